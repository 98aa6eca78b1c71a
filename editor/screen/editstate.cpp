// The shared editing state: the mark, the bookmarks and SavedPosition.
#include "editor/screen/editstate.h"

EditPosition MarkStart{0, 0}, MarkEnd{0, 0};
bool MarkExtending = false, MarkDefined = false, BlockMode = false;

Bookmark Bookmarks[BookmarkCount] = {
    {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0},
    {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0},
};
const char BookmarkLabels[BookmarkCount + 1] = "123456789ABC";

EditPosition SavedPosition{0, 0};

char* CutBuffer = nullptr;
int32_t CutBufferSize = 0;
char* UndeleteBuffer = nullptr;

// Only whole positions are swapped, by line and then column. A block from (2, 9) to (5, 3) keeps
// its columns in falling order, so users of a block must sort them.
void FinishMark() {
    if (MarkExtending) {
        MarkExtending = false;
        MarkDefined = true;
    }
    if (MarkDefined &&
        (MarkEnd.line < MarkStart.line || (MarkEnd.line == MarkStart.line && MarkEnd.column < MarkStart.column))) {
        EditPosition t = MarkStart;
        MarkStart = MarkEnd;
        MarkEnd = t;
    }
}

int32_t MarkLineCount() {
    FinishMark();
    if (!MarkDefined) return 0;
    return MarkEnd.line - MarkStart.line + 1;
}

int64_t MarkCharCount() {
    FinishMark();
    if (!MarkDefined) return 0;
    int64_t c1 = MarkStart.column, c2 = MarkEnd.column;
    if (BlockMode) {
        int64_t w = c2 > c1 ? c2 - c1 : c1 - c2;
        return (w + 1) * MarkLineCount();
    }
    if (MarkStart.line == MarkEnd.line) return c2 - c1 + 1;
    int64_t n = LineLength(MarkStart.line) - c1;
    for (int32_t l = MarkStart.line + 1; l < MarkEnd.line; l++) n += LineLength(l);
    return n + c2 + 1;
}
