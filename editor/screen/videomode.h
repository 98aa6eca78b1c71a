// The text modes as the user picks them (the Video Mode dialog of the
// option menus) and the mode change that follows, which is also how the editor follows a resize
// of the terminal: one window over the whole new screen, the cursor kept
// on its text, everything redrawn. A mode is offered and set only where
// the terminal is large enough to show it whole; 80x25 (mode 3, the
// terminal's own size) always is.
#pragma once
#include <cstdint>

// The modes of the dialog, in its order.
struct VideoModeChoice {
    const char* label;  // hot-key marker before the digit
    int code;
    int rows, columns;
};
constexpr int VideoModeChoiceCount = 8;
extern const VideoModeChoice VideoModeChoices[VideoModeChoiceCount];

// Whether the mode can be shown on the terminal as it is now.
bool VideoModeOffered(int code);
// The mode for a hot-key digit of the dialog ('0' .. '8'), or -1.
int VideoModeForDigit(uint16_t key);

// Changes to the mode: windows unsplit, the cursor kept on its text
// (clamped to the new size), scroll bar and windows redrawn. 0, or -1 (and
// nothing changes) for a mode the terminal cannot show.
int ChangeVideoMode(int code);
// After a change of mode: the cursor line follows the cursor's row, and
// the status line shows it.
void FollowCursorRow();
// The terminal changed size: mode 3 at the new size, as ChangeVideoMode.
void HandleTerminalResize();
