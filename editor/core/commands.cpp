// The commands the dispatcher carries out itself: go to line and go back,
// tab spacing, the information box on the mark, About, the read-only
// toggle, showing the user screen, dragging past the window and clicks on
// the scroll bar.
#include <climits>
#include <cstring>

#include "editor/base/format.h"
#include "editor/core/dispatch.h"
#include "editor/files/save.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"

#ifndef KO_VERSION
// Must be a string literal, because AboutCommand joins it to its neighbours at compile time.
#define KO_VERSION "0"
#endif

namespace {

constexpr int GoToLineMax = 10;
constexpr int TabSpacingMax = 16;

}  // namespace

// Skips spaces, takes one sign and stops at the first non-digit: " -12ab" gives -12, and text
// without digits gives 0.
int32_t ReadDecimal(const char* text) {
    const char* p = text;
    while (*p == ' ') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        // Capping at 2147483648 on each digit keeps v from overflowing, yet lets INT32_MIN through
        // once negated.
        if (v > (int64_t)INT32_MAX + 1) v = (int64_t)INT32_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return (int32_t)v;
}

void GoToLineCommand() {
    TextPosition here = CursorPosition();
    char answer[GoToLineMax + 1] = "";
    if (InputLine(GoToLineMax, "Go to line number?", answer) == KeyEsc) return;
    // The user counts lines from 1. An empty answer becomes -1 and is refused below; 64 bits keep
    // the subtraction from wrapping.
    int64_t line = (int64_t)ReadDecimal(answer) - 1;
    if (line < 0 || line >= CurrentFile->lineCount) return;
    ShowPosition((int32_t)line, 0);
    // Stored only after a real move, so Esc or a bad number keeps the earlier position.
    SavedPosition = here;
}

// Swaps the two positions, so a second go back returns to where the first began.
void GoBackCommand() {
    TextPosition here = CursorPosition();
    TextPosition there = SavedPosition;
    // SavedPosition may come from a longer file; it never leads past the end.
    if (there.line > CurrentFile->lineCount - 1) there.line = CurrentFile->lineCount - 1;
    // Comes after the upper limit, which gives -1 when lineCount is 0.
    if (there.line < 0) there.line = 0;
    ShowPosition(there.line, there.column);
    SavedPosition = here;
}

void TabSpacingCommand() {
    char answer[TabSpacingMax + 1];
    FormatIntoSized(answer, (int)sizeof answer, "%d", (int)SettingValues[SettingTabSpacing]);
    if (InputLine(TabSpacingMax, "Enter tab spacing", answer) == KeyEsc) return;
    int32_t v = ReadDecimal(answer);
    // Anything outside 1 to 80, unreadable text included, sets 1 and not the previous spacing.
    if (v < 1 || v > 80) v = 1;
    SetOptionSetting(SettingTabSpacing, v);
}

void InformationBoxCommand() {
    FinishMark();
    int64_t lines = MarkLineCount(), chars = MarkCharCount();
    // Capped before the cast to int that "%d" needs.
    if (chars > INT32_MAX) chars = INT32_MAX;
    char saving[64];
    DescribeSaving(CurrentFile, CurrentSaveSettings(), true, saving, (int)sizeof saving);
    char text[160];
    FormatIntoSized(text, (int)sizeof text, "Lines:      %d\nCharacters: %d\nSaves:      %s", (int)lines, (int)chars,
                    saving);
    MessageBox(text);
}

void AboutCommand() {
    MessageBox(
        "    ko version 1.02\n"
        "A text editor for four files in four windows\n"
        "Release " KO_VERSION
        " for Linux terminals\n"
        "Help: F1, or Help in the Edit menu (ko.hlp)");
}

void ReadOnlyToggleCommand() {
    // Turning the status on asks nothing; only taking it off needs a yes.
    if (!CurrentFile->readOnly) {
        CurrentFile->readOnly = 1;
        return;
    }
    if (AskYesNo("Do you want to remove readonly status?")) CurrentFile->readOnly = 0;
}

// The closing calls undo the opening ones in reverse order. The event read merely ends the view
// and is discarded.
void UserScreenCommand() {
    SaveCursor();
    HideMouse();
    RestoreUserScreen();
    ReadEvent();
    SaveUserScreen();
    RedrawAllWindows();
    ShowMouse();
    RestoreCursor();
}

// MouseRow and the pointer are moved back one row together, before marking continues, so that they
// agree.
void DragBelowCommand() {
    if (!MarkExtending) return;
    Dispatch(CmdScrollTextUp);
    MouseRow--;
    WarpPointer(MouseRow, MouseColumn);
    ContinueDragMarking();
}

void DragAboveCommand() {
    if (!MarkExtending) return;
    Dispatch(CmdScrollTextDown);
    MouseRow++;
    WarpPointer(MouseRow, MouseColumn);
    ContinueDragMarking();
}

void ScrollBarClick() {
    switch (ScrollBarPartAt(MouseRow, ScrollBarTop, ScrollBarBottom, ThumbOffset)) {
        // With the first line already at the top there is nothing to scroll, so the arrow moves
        // the cursor up instead.
        case BarUpArrow: Dispatch(CurrentWindow->firstLine == 0 ? CmdCursorUp : CmdScrollTextDown); break;
        case BarDownArrow: Dispatch(CmdScrollTextUp); break;
        case BarAboveThumb: Dispatch(CmdPageUp); break;
        case BarBelowThumb: Dispatch(CmdPageDown); break;
        case BarOnThumb: break;
    }
}
