// Editing state that several parts of the editor read and the editing
// commands change: the mark, the twelve bookmarks and the position Go back
// returns to, and the cut and undelete buffers. Plain globals for the whole
// run, beside the windows: drawing shows the mark and the bookmarks.
#pragma once
#include <cstdint>

#include "editor/text/linestore.h"

typedef TextPosition EditPosition;

// The mark: two positions in the current file; MarkExtending while it is
// being drawn, MarkDefined once finished; BlockMode for rectangles.
extern EditPosition MarkStart, MarkEnd;
extern bool MarkExtending, MarkDefined, BlockMode;

constexpr int BookmarkCount = 12;
struct Bookmark {
    int fileIndex;
    int32_t line;  // -1 when unset
    int32_t column;
};
extern Bookmark Bookmarks[BookmarkCount];
// The label characters of the bookmarks, "123456789ABC".
extern const char BookmarkLabels[BookmarkCount + 1];

// Where Go back returns; starts at (0, 0).
extern EditPosition SavedPosition;

// Finishing the mark: an extended mark becomes defined, its ends in order.
void FinishMark();
// Lines and characters of the mark (line breaks not counted; a block is
// its width times its lines); both finish it first and give 0 when none.
int32_t MarkLineCount();
int64_t MarkCharCount();

// The two text buffers made at start: the cut buffer (its size changes
// with what it holds) and the undelete buffer.
constexpr int32_t CutBufferPreferredSize = 2048;
constexpr int32_t UndeleteBufferSize = 512;
extern char* CutBuffer;
extern int32_t CutBufferSize;
extern char* UndeleteBuffer;
