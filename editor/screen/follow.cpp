// What lies on the text follows it: SavedPosition, the bookmarks and other
// windows' top lines when lines come and go or a file is closed (follow.h);
// and the window's side of the text (windows.h): the cursor queries,
// ShowPosition and the saved view. Draws only through RedrawFileWindows and
// SetCursorInWindow.
#include "editor/screen/follow.h"

#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

namespace {

int32_t ClampLine(int32_t line, int32_t high) {
    if (line > high) line = high;
    if (line < 0) line = 0;
    return line;
}

}  // namespace

void FollowLineChange(int32_t line, int32_t delta) {
    if (CurrentFile == nullptr) return;
    int32_t lastLine = CurrentFile->lineCount - 1;
    if (SavedPosition.line > line) SavedPosition.line += delta;
    SavedPosition.line = ClampLine(SavedPosition.line, lastLine);
    for (Bookmark& b : Bookmarks) {
        if (b.line == -1 || b.fileIndex != CurrentFileIndex) continue;
        if (b.line > line) b.line += delta;
        b.line = ClampLine(b.line, lastLine);
    }
    if (CurrentWindow == nullptr) return;
    for (int i = 0; i < WindowCount; i++) {
        EditWindow& w = WindowTable[i];
        if (&w == CurrentWindow || w.fileIndex != CurrentFileIndex) continue;
        int32_t high = lastLine > 0 ? lastLine - 1 : 0;
        if (w.firstLine <= CurrentWindow->cursorLine) {
            // Lines removed above the cursor may take this window's top line
            // with them: it then shows the file's end, not stale rows.
            if (w.firstLine > lastLine) w.firstLine = high;
            continue;
        }
        w.firstLine = ClampLine(w.firstLine + delta, high);
    }
}

void FollowFileClosed(int index) {
    for (Bookmark& b : Bookmarks) {
        if (b.line == -1) continue;
        if (b.fileIndex == index) {
            b.line = -1;
            b.column = 0;
            b.fileIndex = -1;
        } else if (b.fileIndex > index) {
            b.fileIndex--;
        }
    }
    for (int i = 0; i < WindowCount; i++)
        if (WindowTable[i].fileIndex > index) WindowTable[i].fileIndex--;
}

const char* CurrentLineText() { return CurrentWindow != nullptr ? LineText(CurrentWindow->cursorLine) : nullptr; }

int32_t CurrentLineLength() { return CurrentWindow != nullptr ? LineLength(CurrentWindow->cursorLine) : 0; }

TextPosition CursorPosition() {
    if (CurrentWindow == nullptr) return {0, 0};
    return {CurrentWindow->firstLine + CursorRowInWindow(), CursorTextColumn()};
}

void ShowPosition(int32_t line, int32_t column) {
    EditWindow* w = CurrentWindow;
    if (w == nullptr) return;
    if (column < 0) column = 0;
    if (CurrentFile != nullptr && line > CurrentFile->lineCount - 1) line = CurrentFile->lineCount - 1;
    if (line < 0) line = 0;
    int32_t height = w->bottom - w->top;
    int32_t width = w->right - w->left;
    int32_t firstLine = w->firstLine;
    int32_t firstColumn = w->firstColumn;
    if (line < firstLine || line > firstLine + height) {
        firstLine = line - (5 * height) / 8;
        if (firstLine < 0) firstLine = 0;
    }
    if (column < firstColumn || column > firstColumn + width) firstColumn = column < width ? 0 : column - width + 1;
    bool scrolled = firstLine != w->firstLine || firstColumn != w->firstColumn;
    w->firstLine = firstLine;
    w->firstColumn = firstColumn;
    w->cursorLine = line;
    if (scrolled) RedrawFileWindows();
    SetCursorInWindow(line - firstLine, column - firstColumn);
}

void SaveView() {
    if (CurrentWindow == nullptr || CurrentFile == nullptr) return;
    CurrentFile->savedCursorRow = CursorRowInWindow();
    CurrentFile->savedCursorColumn = CursorTextColumn();
    CurrentFile->savedTopLine = CurrentWindow->firstLine;
}

void RestoreView() {
    if (CurrentWindow == nullptr || CurrentFile == nullptr) return;
    int32_t last = CurrentFile->lineCount > 0 ? CurrentFile->lineCount - 1 : 0;
    int32_t top = CurrentFile->savedTopLine;
    if (top < 0 || top > last) top = top < 0 ? 0 : last;
    int32_t row = CurrentFile->savedCursorRow;
    // A cursor that was outside the window comes back on its top row.
    if (row < 0) row = 0;
    if (top + row > last) row = last - top;
    CurrentWindow->firstLine = top;
    CurrentWindow->cursorRow = row;
    CurrentWindow->cursorLine = top + row;
}
