// The window table: up to four windows over the text area, splitting,
// unsplitting, switching windows and the file a window shows, dividers.
// Windows are never freed; a split takes the next record and only Unsplit
// gives them up. A split that would leave a window without a row or a
// column does nothing.
#include "editor/screen/windows.h"

#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/toprow.h"
#include "editor/text/filebuffer.h"

EditWindow WindowTable[MaxWindows];
int WindowCount = 1;
int CurrentWindowIndex = 0;
EditWindow* CurrentWindow = &WindowTable[0];
WindowDivider DividerTable[MaxWindows - 1];

namespace {

void MakeCurrent(int index) {
    CurrentWindowIndex = index;
    CurrentWindow = &WindowTable[index];
    SetCurrentFile(CurrentWindow->fileIndex);
}

// The current window's cursor as it is left: a row or column that its
// rectangle no longer holds (a split took it) is recorded as outside (-1).
void RememberCursor() {
    CurrentWindow->cursorRow = CursorRowInWindow();
    CurrentWindow->cursorColumn = CursorColumnInWindow();
}

}  // namespace

void InstallDefaultWindow() {
    EditWindow w{};
    w.top = 1;
    w.bottom = ScreenRows - 2;
    w.left = 0;
    w.right = ScreenColumns - 1;
    w.fillAttribute = RoleColour(RoleText);
    WindowTable[0] = w;
    WindowCount = 1;
    CurrentWindowIndex = 0;
    CurrentWindow = &WindowTable[0];
    ScrollBarReset();
}

bool WindowContains(const EditWindow& w, int row, int column) {
    return w.top <= row && row <= w.bottom && w.left <= column && column <= w.right;
}

int RowInWindow(const EditWindow& w) { return w.cursorRow < 0 || w.cursorRow > w.bottom - w.top ? -1 : w.cursorRow; }

int ColumnInWindow(const EditWindow& w) {
    return w.cursorColumn < 0 || w.cursorColumn > w.right - w.left ? -1 : w.cursorColumn;
}

int32_t TextColumnOf(const EditWindow& w) { return ColumnInWindow(w) + w.firstColumn; }

int CursorRowInWindow() { return RowInWindow(*CurrentWindow); }
int CursorColumnInWindow() { return ColumnInWindow(*CurrentWindow); }
int32_t CursorTextColumn() { return TextColumnOf(*CurrentWindow); }

void MoveWindowCursor(EditWindow& w, int row, int column) {
    int maxRow = w.bottom - w.top, maxColumn = w.right - w.left;
    if (row > maxRow) row = maxRow;
    if (row < 0) row = 0;
    if (column > maxColumn) column = maxColumn;
    if (column < 0) column = 0;
    w.cursorRow = row;
    w.cursorColumn = column;
}

void PlaceCursor() {
    if (CurrentWindow == nullptr) return;
    const EditWindow& w = *CurrentWindow;
    int row = RowInWindow(w), column = ColumnInWindow(w);
    if (row >= 0 && column >= 0) SetCursor(w.top + row, w.left + column);
}

void SetCursorInWindowOf(EditWindow& w, int row, int column) {
    MoveWindowCursor(w, row, column);
    SetCursor(w.top + w.cursorRow, w.left + w.cursorColumn);
}

void SetCursorInWindow(int row, int column) { SetCursorInWindowOf(*CurrentWindow, row, column); }

void SplitWindow(char kind) {
    if (!CurrentFile || CurrentFile->lineCount < 1 || WindowCount >= MaxWindows) return;
    EditWindow& cur = *CurrentWindow;
    int cursorRow = CursorRowInWindow(), cursorColumn = CursorColumnInWindow();
    if (kind == 'v' && (cursorRow <= 0 || cursorRow >= cur.bottom - cur.top)) return;
    if (kind == 'h') {
        // The scroll bar's column is given back first; the cursor stays.
        int right = cur.right + (ScrollBarOn() ? 1 : 0);
        if (cursorColumn <= 0 || cur.left + cursorColumn >= right) return;
    }
    if (kind != 'v' && kind != 'h') return;
    int d = WindowCount - 1;
    HideMouse();
    if (OptionSwitch(SwitchScrollBars)) RemoveScrollBar();
    RememberCursor();
    EditWindow fresh = cur;
    if (kind == 'v') {
        int r = cur.top + cursorRow;
        fresh.top = r + 1;
        fresh.firstLine = cur.firstLine + (r + 1 - cur.top);
        if (fresh.firstLine > CurrentFile->lineCount - 1) {
            fresh.firstLine = CurrentFile->lineCount - 1;
            fresh.cursorRow = 0;
        }
        // The copied cursor row may lie below the file's end in the new window.
        if (fresh.cursorRow > CurrentFile->lineCount - 1 - fresh.firstLine)
            fresh.cursorRow = CurrentFile->lineCount - 1 - fresh.firstLine;
        DividerTable[d] = {r, r, cur.left, cur.right};
        cur.bottom = r - 1;
    } else {
        int c = cur.left + cursorColumn;
        fresh.left = c + 1;
        int b = cur.bottom == ScreenRows - 2 ? cur.bottom : cur.bottom + 1;
        DividerTable[d] = {cur.top, b, c, c};
        cur.right = c - 1;
    }
    WindowTable[WindowCount] = fresh;
    WindowCount++;
    ShowMouse();
    RedrawFileWindows();
    SelectWindow(WindowCount - 1);
    DrawDividers();
}

void SelectWindow(int index) {
    if (index < 0 || index >= WindowCount) return;
    RememberCursor();
    CurrentWindowIndex = index;
    CurrentWindow = &WindowTable[index];
    ClearRect(RectOf(*CurrentWindow), CurrentWindow->fillAttribute);
    SetCurrentFile(CurrentWindow->fileIndex);
    // Lines may have gone through another window since this one was left:
    // its view and cursor come back no lower than the file's last line.
    EditWindow& w = *CurrentWindow;
    int32_t last = CurrentFile->lineCount > 0 ? CurrentFile->lineCount - 1 : 0;
    if (w.firstLine > last) w.firstLine = last;
    if (w.cursorRow > last - w.firstLine) w.cursorRow = (int)(last - w.firstLine);
    RedrawFileWindows();
    if (OptionSwitch(SwitchScrollBars)) DrawScrollBar();
    SetCursorInWindow(CurrentWindow->cursorRow, CurrentWindow->cursorColumn);
    CurrentWindow->cursorLine = CurrentWindow->firstLine + CurrentWindow->cursorRow;
}

void NextWindow() {
    if (WindowCount < 2) return;
    int i = CurrentWindowIndex + 1 >= WindowCount ? 0 : CurrentWindowIndex + 1;
    if (OptionSwitch(SwitchScrollBars)) RemoveScrollBar();
    SelectWindow(i);
}

void PreviousWindow() {
    if (WindowCount < 2) return;
    int i = CurrentWindowIndex == 0 ? WindowCount - 1 : CurrentWindowIndex - 1;
    if (OptionSwitch(SwitchScrollBars)) RemoveScrollBar();
    SelectWindow(i);
}

void Unsplit() {
    if (OptionSwitch(SwitchScrollBars)) RemoveScrollBar();
    RememberCursor();
    EditWindow& cur = *CurrentWindow;
    // The cursor stays on the same text (row and column from the view).
    int row = cur.cursorRow < 0 ? 0 : cur.cursorRow;
    int column = cur.cursorColumn < 0 ? 0 : cur.cursorColumn;
    WindowTable[0] = cur;
    WindowCount = 1;
    EditWindow& w = WindowTable[0];
    w.top = 1;
    w.bottom = ScreenRows - 2;
    w.left = 0;
    w.right = ScreenColumns - 1;
    w.cursorRow = row;
    w.cursorColumn = column;
    // SelectWindow remembers the cursor of the window it leaves: that must
    // be the old one, not window 0, whose new rectangle would turn the
    // cursor's screen position into a different row and column.
    SelectWindow(0);
}

void DrawDividers() {
    uint8_t attr = RoleColour(RoleDivider);
    uint8_t vertical = (uint8_t)OptionSetting(SettingVertDividerChar);
    uint8_t horizontal = (uint8_t)OptionSetting(SettingHorDividerChar);
    for (int d = 0; d <= WindowCount - 2; d++) {
        const WindowDivider& v = DividerTable[d];
        if (v.firstColumn == v.lastColumn) {
            for (int r = v.firstRow; r <= v.lastRow; r++) PutCell(r, v.firstColumn, vertical, attr);
        } else {
            for (int c = v.firstColumn; c <= v.lastColumn; c++) PutCell(v.firstRow, c, horizontal, attr);
        }
    }
}

void RedrawAllWindows() {
    int keep = CurrentWindowIndex;
    for (int i = 0; i < WindowCount; i++) {
        MakeCurrent(i);
        EditWindow& w = *CurrentWindow;
        w.fillAttribute = RoleColour(RoleText);
        ClearRect(RectOf(w), w.fillAttribute);
        RedrawFileWindows();
    }
    MakeCurrent(keep);
    DrawDividers();
    DrawTopRow();
    RemoveScrollBar();
    if (OptionSwitch(SwitchScrollBars)) DrawScrollBar();
}
