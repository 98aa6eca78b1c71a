// The window table: up to four windows over the text area (rows 1 to
// ScreenRows - 2), their splits and dividers, and switching windows. Window
// i < WindowCount is in use; the current window's fileIndex always equals
// CurrentFileIndex.
#pragma once
#include <cstdint>

#include "editor/screen/render.h"
#include "editor/screen/screen.h"

struct TextPosition;  // editor/text/linestore.h

constexpr int MaxWindows = 4;

struct EditWindow {
    int top, bottom, left, right;  // the text area (right is one less
                                   // while the scroll bar is on it)
    int cursorRow;                 // the cursor, from top; -1 when left outside
    int cursorColumn;              // from left; -1 when left outside
    int32_t firstColumn;           // text column at the left edge
    int32_t firstLine;             // text line on the top row
    int32_t cursorLine;            // firstLine + cursorRow
    int fileIndex;                 // the FileBuffer shown
    uint8_t fillAttribute;         // the window area's clear colour
};

// A divider: rows first..last, columns first..last. Equal columns: vertical.
struct WindowDivider {
    int firstRow, lastRow, firstColumn, lastColumn;
};

extern EditWindow WindowTable[MaxWindows];
extern int WindowCount;
extern int CurrentWindowIndex;
extern EditWindow* CurrentWindow;
extern WindowDivider DividerTable[MaxWindows - 1];

inline ScreenRect RectOf(const EditWindow& w) { return {w.top, w.bottom, w.left, w.right}; }

// Window 0 as DefaultWindow: rows 1 .. ScreenRows - 2, all columns, the
// Text colour; it becomes current and WindowCount 1.
void InstallDefaultWindow();

void SplitWindow(char kind);  // 'v' stacked, 'h' side by side
void Unsplit();
void NextWindow();
void PreviousWindow();
void SelectWindow(int index);
void RedrawAllWindows();
void DrawDividers();

bool WindowContains(const EditWindow& w, int row, int column);

// The cursor is the window's data, never read back from the screen: its
// row and column in the window (cursorRow, cursorColumn), its text line
// cursorLine and its text column firstColumn + cursorColumn. A row or
// column the rectangle does not hold reads as -1 (left outside).
int RowInWindow(const EditWindow& w);
int ColumnInWindow(const EditWindow& w);
int32_t TextColumnOf(const EditWindow& w);
// The same for the current window.
int CursorRowInWindow();
int CursorColumnInWindow();
int32_t CursorTextColumn();
// Moves a window's cursor, clamped into its rectangle; the screen is not
// touched (no screen is needed).
void MoveWindowCursor(EditWindow& w, int row, int column);
// The screen cursor onto the current window's cursor (nothing while that
// is left outside): a frame puts it there before input is read.
void PlaceCursor();
// MoveWindowCursor, and the screen cursor follows at once.
void SetCursorInWindow(int row, int column);
void SetCursorInWindowOf(EditWindow& w, int row, int column);

// The current window's cursor line and its text (null / 0 without a window).
const char* CurrentLineText();
int32_t CurrentLineLength();
TextPosition CursorPosition();
// Puts the current window's cursor on the position, scrolling only when it
// lies outside the window.
void ShowPosition(int32_t line, int32_t column);

// Saves / restores the view of CurrentFile in the CurrentWindow: restoring
// sets firstLine, cursorRow and cursorLine; the caller brings the cursor to
// savedCursorColumn.
void SaveView();
void RestoreView();
