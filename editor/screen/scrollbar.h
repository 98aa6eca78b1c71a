// The scroll bar's geometry and state: which window carries it, its column
// and rows, where the thumb stands for a cursor line, and which part of the
// bar a row is. Arithmetic over a window's text area only: render.cpp
// draws from it, the event reader and the click command ask it.
#pragma once
#include <cstdint>

#include "editor/screen/screen.h"

// The screen cells of the bar (column -1 while no window carries it) and
// the thumb's row counted from the first track cell, top + 1.
extern int ScrollBarColumn, ScrollBarTop, ScrollBarBottom, ThumbOffset;

// Whether a window carries the bar now, and which (-1 for none).
bool ScrollBarOn();
int ScrollBarWindow();
// Forgets the bar without giving any column back (a fresh layout).
void ScrollBarReset();
// Puts the bar on the window numbered windowIndex whose text area is
// *area: the bar takes the area's right column, so area->right drops by
// one. -1 when the area has no column to give.
int ScrollBarTake(ScreenRect* area, int windowIndex);
// Takes the bar off its window, giving the column back to the right edge
// *right of the window that carried it.
void ScrollBarGiveBack(int* right);

// Whether a screen cell is on the bar; whether a column is its column.
bool ScrollBarHolds(int row, int column);
bool ScrollBarInColumn(int column);

// The track cells between the two arrows (may be below 1 on a tiny window).
int ScrollBarTrackCells(int top, int bottom);
// Where the thumb stands for the cursor on cursorLine of a file of
// lineCount lines: the first track cell at line 0, the last at the last
// line, proportional between.
int ThumbOffsetFor(int top, int bottom, int32_t cursorLine, int32_t lineCount);
// Moves the thumb of the bar to the cursor line.
void ScrollBarSetThumb(int32_t cursorLine, int32_t lineCount);
int ScrollBarThumbRow();

// What a click on a row of the bar means.
enum ScrollBarPart { BarUpArrow, BarDownArrow, BarAboveThumb, BarOnThumb, BarBelowThumb };
ScrollBarPart ScrollBarPartAt(int row, int top, int bottom, int thumbOffset);
