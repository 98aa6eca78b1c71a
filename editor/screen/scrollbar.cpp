// The scroll bar's geometry. The bar is on at most one window; taking and
// giving back its column are paired by the callers, so the window's right
// column is given back exactly once.
#include "editor/screen/scrollbar.h"

int ScrollBarColumn = -1, ScrollBarTop = 0, ScrollBarBottom = 0, ThumbOffset = 0;

namespace {

int barWindow = -1;  // index of the window that carries the bar

}  // namespace

bool ScrollBarOn() { return barWindow >= 0; }
int ScrollBarWindow() { return barWindow; }

void ScrollBarReset() {
    barWindow = -1;
    ScrollBarColumn = -1;
}

int ScrollBarTake(ScreenRect* area, int windowIndex) {
    if (area->right <= area->left) return -1;
    ScrollBarTop = area->top;
    ScrollBarBottom = area->bottom;
    ScrollBarColumn = area->right;
    area->right--;
    barWindow = windowIndex;
    return 0;
}

void ScrollBarGiveBack(int* right) {
    (*right)++;
    ScrollBarReset();
}

bool ScrollBarHolds(int row, int column) {
    return column == ScrollBarColumn && row >= ScrollBarTop && row <= ScrollBarBottom;
}

bool ScrollBarInColumn(int column) { return column == ScrollBarColumn; }

int ScrollBarTrackCells(int top, int bottom) { return bottom - top - 1; }

int ThumbOffsetFor(int top, int bottom, int32_t cursorLine, int32_t lineCount) {
    int trackCells = ScrollBarTrackCells(top, bottom);
    int64_t n = (int64_t)lineCount - 1;
    if (n < 1) n = 1;
    int64_t offset = (int64_t)(bottom - top - 2) * cursorLine / n;
    if (offset > trackCells - 1) offset = trackCells - 1;
    if (offset < 0) offset = 0;
    return (int)offset;
}

void ScrollBarSetThumb(int32_t cursorLine, int32_t lineCount) {
    ThumbOffset = ThumbOffsetFor(ScrollBarTop, ScrollBarBottom, cursorLine, lineCount);
}

int ScrollBarThumbRow() { return ScrollBarTop + 1 + ThumbOffset; }

ScrollBarPart ScrollBarPartAt(int row, int top, int bottom, int thumbOffset) {
    if (row == top) return BarUpArrow;
    if (row == bottom) return BarDownArrow;
    int thumb = top + 1 + thumbOffset;
    if (row < thumb) return BarAboveThumb;
    if (row > thumb) return BarBelowThumb;
    return BarOnThumb;
}
