// Cut, Copy, Paste and Undelete over the CutBuffer and the UndeleteBuffer,
// and PasteText. Both buffers hold NUL-terminated text with lines joined
// by line feeds; the CutBuffer's size is CutBufferSize, never less than
// what it holds plus its NUL. A paste costs time in the text it inserts
// (the stream form opens the line table once, whatever its line count).
#include "editor/edit/cutbuffer.h"

#include <climits>
#include <cstring>

#include "common/platform/heap.h"
#include "common/platform/platform.h"
#include "editor/edit/lineinsert.h"
#include "editor/edit/marks.h"
#include "editor/edit/typing.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/widgets/boxes.h"

namespace {

constexpr int BlankRun = 64;

// Blanks on to the end of a line until it is at least column long.
int PadLine(int32_t line, int32_t column) {
    static const char blanks[BlankRun + 1] = "                                                                ";
    while (LineLength(line) < column) {
        int32_t n = column - LineLength(line);
        if (n > BlankRun) n = BlankRun;
        if (InsertText(blanks, n, LineLength(line), line) != 0) return -1;
    }
    return 0;
}

// Column pieces, each at the same column on successive lines; the file
// grows by empty lines as needed, one more after the last piece.
int PasteBlock(const char* text, TextPosition* end) {
    int32_t line = CurrentWindow->cursorLine, column = CursorTextColumn();
    int32_t lastLength = 0;
    const char* p = text;
    for (;;) {
        const char* lf = strchr(p, '\n');
        int32_t length = (int32_t)(lf ? lf - p : (long)strlen(p));
        if (PadLine(line, column) != 0 || InsertText(p, length, column, line) != 0) {
            *end = {line, column + lastLength};
            return -1;
        }
        lastLength = length;
        line++;
        if (line == CurrentFile->lineCount && AppendEmptyLine(CurrentFile) != 0) {
            // The cursor stays on the last line there is.
            *end = {CurrentFile->lineCount - 1, column + lastLength};
            return -1;
        }
        if (!lf) break;
        p = lf + 1;
    }
    *end = {line, column + lastLength};
    return 0;
}

void ToClipboard(const char* text) {
    long n = (long)strlen(text);
    if (n > 0) PlatformSetClipboard(text, n);
}

// Cut and Copy: the mark into the CutBuffer and the clipboard; Cut then
// deletes it.
void CutOrCopy(bool cut) {
    FinishMark();
    if (PrepareCutBuffer() != 0) return;
    if (CopyMark(CutBuffer, CutBufferSize) != 0) return;
    ToClipboard(CutBuffer);
    if (cut) {
        DeleteMark();
        EditEpilogue();
    }
    Unmark();
}

}  // namespace

int PrepareCutBuffer() {
    int64_t needed = (int64_t)MarkLineCount() + MarkCharCount() + 1;
    int64_t exact = MarkTextLength() + 1;
    if (exact > needed) needed = exact;
    if (needed > CutBufferSize) {
        char* grown = needed > INT32_MAX ? nullptr : (char*)HeapResize(CutBuffer, (size_t)needed);
        if (!grown) {
            MessageWait("Not enough memory for cut buffer");
            return -1;
        }
        if (!CutBuffer) grown[0] = 0;
        CutBuffer = grown;
        CutBufferSize = (int32_t)needed;
    } else if (CutBufferSize > CutBufferPreferredSize && needed < CutBufferPreferredSize) {
        char* shrunk = (char*)HeapResize(CutBuffer, CutBufferPreferredSize);
        if (!shrunk) {
            MessageWait("Disaster! Can't shrink cut buffer!");
            return -1;
        }
        shrunk[CutBufferPreferredSize - 1] = 0;
        CutBuffer = shrunk;
        CutBufferSize = CutBufferPreferredSize;
    }
    return 0;
}

void CutCommand() { CutOrCopy(true); }
void CopyCommand() { CutOrCopy(false); }

void PasteCommand() {
    FinishMark();
    if (MarkDefined && MarkDeleteAllowed()) {
        DeleteMarked();
        Unmark();
    }
    if (CutBuffer) PasteText(CutBuffer);
}

void UndeleteCommand() {
    if (UndeleteBuffer) PasteText(UndeleteBuffer);
}

int PasteText(const char* text) {
    if (!text || !text[0] || !CurrentFile) return 0;
    TextPosition end;
    int result;
    if (BlockMode) {
        result = PasteBlock(text, &end);
    } else {
        int32_t line = CurrentWindow->cursorLine;
        int32_t len = LineLength(line), column = CursorTextColumn();
        // Beyond the line's end the text goes at its end, as Enter splits there.
        if (column > len) column = len;
        result = InsertLinesAt(line, column, text, (int64_t)strlen(text), BreakLineFeed, &end);
    }
    if (result != 0) MessageWait("Unable to complete paste");
    ShowPosition(end.line, end.column);
    RedrawFileWindows();
    return result == 0 ? 0 : -1;
}
