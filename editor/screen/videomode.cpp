// The text modes and the mode change. On a terminal the adapter is
// the terminal window: mode 3 takes its size, the other modes are offered
// only while it can hold them (the VESA ones as the mode information says,
// the font modes by their size) and then use that part of it. Asks the
// platform for the terminal's size each time, so a resize since start-up
// counts. Draws only through the screen and window layers.
#include "editor/screen/videomode.h"

#include <cstdint>
#include <cstring>

#include "common/platform/video.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"

const VideoModeChoice VideoModeChoices[VideoModeChoiceCount] = {
    {"\xAF"
     "80x25",
     VideoModeText, 25, 80},
    {"80x\xAF"
     "28",
     VideoMode8028, 28, 80},
    {"80x\xAF"
     "50",
     VideoMode8050, 50, 80},
    {"80x\xAF"
     "60",
     VideoModeVesa8060, 60, 80},
    {"\xAF"
     "132x25",
     VideoModeVesa13225, 25, 132},
    {"132x\xAF"
     "43",
     VideoModeVesa13243, 43, 132},
    {"1\xAF"
     "32x50",
     VideoModeVesa13250, 50, 132},
    {"132x6\xAF"
     "0",
     VideoModeVesa13260, 60, 132},
};

namespace {

// The code each digit stands for ('7' and '8' both mean 80x25).
const int DigitModes[] = {VideoModeVesa13260, VideoModeVesa13225, VideoMode8028, VideoModeVesa13250, VideoModeVesa13243,
                          VideoMode8050,      VideoModeVesa8060,  VideoModeText, VideoModeText};
constexpr int DigitModeCount = (int)(sizeof DigitModes / sizeof DigitModes[0]);

const VideoModeChoice* ChoiceOf(int code) {
    for (const VideoModeChoice& c : VideoModeChoices)
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace

bool VideoModeOffered(int code) {
    if (code == VideoModeText) return true;
    const VideoModeChoice* c = ChoiceOf(code);
    if (!c) return false;
    if (code >= VideoModeVesaFirst && code <= VideoModeVesaLast) {
        uint8_t info[256];
        memset(info, 0, sizeof info);
        return VideoVesaModeInfo(code, info) == 0x004F && (info[0] & 1);
    }
    return VideoModeFits(c->rows, c->columns) != 0;
}

int VideoModeForDigit(uint16_t key) {
    if (key < '0' || key >= '0' + DigitModeCount) return -1;
    return DigitModes[key - '0'];
}

int ChangeVideoMode(int code) {
    if (!VideoModeOffered(code)) return -1;
    Unsplit();
    int r = CursorRowInWindow(), c = CursorColumnInWindow();
    SetVideoMode(code);
    SetPointerRange(ScreenRows, ScreenColumns);
    SetScreenBounds();
    // The bar's column belonged to the old geometry.
    ScrollBarReset();
    EditWindow& w = WindowTable[0];
    w.top = 1;
    w.bottom = ScreenRows - 2;
    w.left = 0;
    w.right = ScreenColumns - 1;
    // The bar first, so that the cursor is kept off its column.
    if (OptionSwitch(SwitchScrollBars)) DrawScrollBar();
    if (r < 0) r = 0;
    if (c < 0) c = 0;
    if (r > w.bottom - w.top) r = w.bottom - w.top;
    if (c > w.right - w.left) c = w.right - w.left;
    SetCursorInWindow(r, c);
    RedrawAllWindows();
    return 0;
}

void FollowCursorRow() {
    int row = CursorRowInWindow();
    if (row >= 0) CurrentWindow->cursorLine = CurrentWindow->firstLine + row;
    DrawStatusLine();
}

void HandleTerminalResize() {
    ChangeVideoMode(VideoModeText);
    FollowCursorRow();
}
