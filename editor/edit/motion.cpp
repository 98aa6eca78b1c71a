// Cursor motion and scrolling in the current window. The cursor is the
// window's own record (windows.h); its text line is the window's
// cursorLine (firstLine + row), its text column firstColumn + its column.
// Every motion costs time in what it shows, never in the file's size.
#include "editor/edit/motion.h"

#include "editor/edit/marks.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/widgets/events.h"

int32_t GoalColumn = 0;

namespace {

EditWindow& Win() { return *CurrentWindow; }
int Height() { return Win().bottom - Win().top; }  // rows shown - 1
int Row() { return WindowRow(); }
int Column() { return WindowColumn(); }
int32_t LastLine() { return CurrentFile->lineCount - 1; }

// Puts the cursor on a row of the window, keeping its window column, and
// the window's cursorLine with it.
void ToRow(int row) {
    SetCursorInWindow(row, Column());
    Win().cursorLine = Win().firstLine + row;
}

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }

// The character at a column of the cursor line; a blank beyond its end.
char CharAt(const char* text, int32_t length, int32_t column) {
    return column >= 0 && column < length ? text[column] : ' ';
}

// Page motion by h / n rows.
void PageUpBy(int n) {
    EditWindow& w = Win();
    int h = Height(), step = h / n, row = Row();
    if (w.firstLine == 0) {
        ToRow(Max32(row - step, 0));
        return;
    }
    int32_t first = Max32(w.firstLine - step, 0);
    if (n > 1) row = (int)Min32(row + (w.firstLine - first), h);
    w.firstLine = first;
    RedrawFileWindows();
    ToRow(row);
}

void PageDownBy(int n) {
    EditWindow& w = Win();
    int h = Height(), step = h / n, row = Row();
    int32_t first = Min32(w.firstLine + step, LastLine());
    if (n > 1) row -= (int)(first - w.firstLine);
    if (first + row > LastLine()) row = (int)(CurrentFile->lineCount - first - 1);
    if (row < 0) row = 0;
    w.firstLine = first;
    RedrawFileWindows();
    ToRow(row);
}

}  // namespace

int WindowRow() {
    int r = CursorRowInWindow();
    return r < 0 ? 0 : r;
}

int WindowColumn() {
    int c = CursorColumnInWindow();
    return c < 0 ? 0 : c;
}

void GoToColumn(int32_t column) { ShowPosition(Win().cursorLine, column); }

void MotionEpilogue(int kind) {
    FinishMark();
    int32_t len = CurrentLineLength(), col = CursorTextColumn();
    if (col > len) GoToColumn(len);
    if (kind == MotionVertical) {
        if (col > len && col > GoalColumn) GoalColumn = col;
        if (col < GoalColumn) GoToColumn(Min32(len, GoalColumn));
    } else {
        GoalColumn = 0;
    }
    // In a UTF-8 file the cursor stands at the start of a character, never
    // inside one (a column kept from a line of other characters).
    int32_t at = CursorTextColumn(), first, end;
    CharacterAround(Win().cursorLine, at, &first, &end);
    if (first != at) GoToColumn(first);
}

void MotionEpilogueVertical() { MotionEpilogue(MotionVertical); }
void MotionEpilogueHorizontal() { MotionEpilogue(MotionHorizontal); }

void CursorUp() {
    if (Win().cursorLine <= 0) return;
    int row = Row();
    if (row > 0) ToRow(row - 1);
    else ScrollDownOneLine();
}

void CursorDown() {
    if (Win().cursorLine >= LastLine()) return;
    int row = Row();
    if (row < Height()) ToRow(row + 1);
    else ScrollUpOneLine();
}

void CharacterAround(int32_t line, int32_t column, int32_t* first, int32_t* end) {
    *first = column;
    *end = column + 1;
    if (CurrentFile == nullptr || CurrentFile->charset != CharsetUtf8 || column < 0) return;
    // Tabs are one character whatever they show as: the layout's tab stops do not matter here.
    TextSpan s =
        TextSpanAtByte(LineText(line), LineLength(line), column, TextLayout{true, false, 8}, LineColumnCache());
    if (s.kind == TextPastEnd) return;
    *first = s.start;
    *end = s.start + s.length;
}

// By whole characters: never into the middle of one.
void CursorLeft() {
    int32_t col = CursorTextColumn();
    if (col <= 0) return;
    int32_t first, end;
    CharacterAround(Win().cursorLine, col - 1, &first, &end);
    GoToColumn(first);
}

void CursorRight() {
    int32_t first, end;
    CharacterAround(Win().cursorLine, CursorTextColumn(), &first, &end);
    GoToColumn(end);
}
void StartOfLine() { GoToColumn(0); }
void EndOfLine() { GoToColumn(CurrentLineLength()); }
void TopOfWindow() { ToRow(0); }

void BottomOfWindow() {
    int32_t row = Min32(Height(), CurrentFile->lineCount - Win().firstLine - 1);
    ToRow((int)Max32(row, 0));
}

void MiddleOfWindow() {
    int32_t row = Min32(Height() / 2, CurrentFile->lineCount - Win().firstLine - 1);
    ToRow((int)Max32(row, 0));
}

void StartOfFile() {
    EditWindow& w = Win();
    w.firstColumn = 0;
    w.firstLine = 0;
    w.cursorLine = 0;
    RedrawFileWindows();
    SetCursorInWindow(0, 0);
}

void EndOfFile() { ShowPosition(LastLine(), LineLength(LastLine())); }

// The start of the next word: a non-blank after a blank, right of the
// cursor on its line; no move when there is none.
void WordRight() {
    const char* text = CurrentLineText();
    int32_t len = CurrentLineLength(), col = CursorTextColumn();
    if (!text) return;
    for (int32_t p = Max32(col + 1, 1); p < len; p++)
        if (text[p] != ' ' && text[p - 1] == ' ') {
            GoToColumn(p);
            return;
        }
}

// Back over blanks, then over the word before them, to its first character.
void WordLeft() {
    const char* text = CurrentLineText();
    int32_t len = CurrentLineLength(), col = CursorTextColumn();
    if (!text) return;
    int32_t i = col > 0 ? col - 1 : 0;
    while (i > 0 && CharAt(text, len, i) == ' ') i--;
    if (i == 0) {
        GoToColumn(0);
        return;
    }
    while (i >= 0 && CharAt(text, len, i) != ' ') i--;
    GoToColumn(i + 1);
}

void PageUp() { PageUpBy(1); }
void PageDown() { PageDownBy(1); }
void HalfPageUp() { PageUpBy(2); }
void HalfPageDown() { PageDownBy(2); }

void ScrollDownOneLine() {
    EditWindow& w = Win();
    if (w.firstLine <= 0) return;
    ScrollRegionDown(RectOf(w));
    w.firstLine--;
    w.cursorLine--;
    DrawLineInWindow(CurrentFileIndex, w.firstLine, w, 0);
}

void ScrollUpOneLine() {
    EditWindow& w = Win();
    if (w.cursorLine >= LastLine()) return;
    ScrollRegionUp(RectOf(w));
    w.firstLine++;
    w.cursorLine++;
    int h = Height();
    if (w.firstLine + h < CurrentFile->lineCount) DrawLineInWindow(CurrentFileIndex, w.firstLine + h, w, h);
}

void ScrollTextUp() {
    ScrollUpOneLine();
    if (Win().cursorLine != Win().firstLine) CursorUp();
}

void ScrollTextDown() {
    ScrollDownOneLine();
    if (Win().cursorLine != Win().firstLine + Height()) CursorDown();
}

void ScrollColumnLeft() {
    if (Win().firstColumn <= 0) return;
    Win().firstColumn--;
    RedrawFileWindows();
}

void ScrollColumnRight() {
    if (Win().firstColumn >= INT32_MAX - 1024) return;  // far beyond any line
    Win().firstColumn++;
    RedrawFileWindows();
}

void MouseLeftPress() {
    if (!PointerShown()) return;
    int index = -1;
    for (int i = 0; i < WindowCount && index < 0; i++)
        if (WindowContains(WindowTable[i], MouseRow, MouseColumn)) index = i;
    if (index < 0) return;
    if (index != CurrentWindowIndex) {
        if (OptionSwitch(SwitchScrollBars)) RemoveScrollBar();
        SelectWindow(index);
    }
    EditWindow& w = Win();
    // A press below the last line anchors on the last line, as the release
    // places the cursor there.
    int32_t line = Min32(w.firstLine + (MouseRow - w.top), LastLine());
    DragAnchor = {line, w.firstColumn + (MouseColumn - w.left)};
    MarkExtending = false;
}

bool CursorToPointer() {
    EditWindow& w = Win();
    if (!PointerShown() || !WindowContains(w, MouseRow, MouseColumn)) return false;
    int32_t row = Min32(MouseRow - w.top, CurrentFile->lineCount - 1 - w.firstLine);
    if (row < 0) row = 0;
    SetCursorInWindow((int)row, MouseColumn - w.left);
    w.cursorLine = w.firstLine + row;
    return true;
}

void MouseLeftRelease() { CursorToPointer(); }

// Pads the line with blanks out to the clicked column, so the cursor stays
// where it was put; the file is then modified.
void MouseCtrlRelease() {
    if (!CursorToPointer()) return;
    int32_t line = Win().cursorLine, col = CursorTextColumn();
    bool padded = false;
    while (LineLength(line) < col) {
        if (AppendChar(' ', line) != 0) break;
        padded = true;
    }
    if (padded) CurrentFile->modified = 1;
}

void NextFile() {
    if (FileCount < 2) return;
    ShowFileInWindow(CurrentFileIndex + 1 >= FileCount ? 0 : CurrentFileIndex + 1);
}

void PreviousFile() {
    if (FileCount < 2) return;
    ShowFileInWindow(CurrentFileIndex == 0 ? FileCount - 1 : CurrentFileIndex - 1);
}

void ShowFileInWindow(int index) {
    if (index < 0 || index >= FileCount) return;
    SaveView();
    MarkExtending = false;
    MarkDefined = false;
    CurrentWindow->fileIndex = index;
    SetCurrentFile(index);
    RestoreView();
    RedrawFileWindows();
    SetCursorInWindow(CurrentWindow->cursorRow, 0);
    EditWindow& w = *CurrentWindow;
    w.cursorLine = w.firstLine + w.cursorRow;
    // To the saved text column, scrolling sideways when it is off the window.
    GoToColumn(CurrentFile->savedCursorColumn < 0 ? 0 : CurrentFile->savedCursorColumn);
}
