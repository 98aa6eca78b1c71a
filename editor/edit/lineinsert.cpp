// Bulk insertion of multi-line text. The new lines are allocated (quietly)
// and filled before anything changes; only then is the first line extended
// and the table's gap moved to the place with one move. When memory is short the insertion
// goes piece by piece through InsertText and SplitLine instead, so the
// line store's own messages report the step that failed.
#include "editor/edit/lineinsert.h"

#include <climits>
#include <cstring>

#include "common/platform/heap.h"
#include "editor/text/filebuffer.h"

namespace {

constexpr char NulStandIn = (char)250;

struct Piece {
    int64_t start, length;
    bool broken;   // a line break follows
    int64_t next;  // where the next piece starts
};

Piece NextPiece(const char* text, int64_t n, int64_t from, LineBreakRule rule) {
    Piece p{from, 0, false, n};
    for (int64_t i = from; i < n; i++) {
        char c = text[i];
        if (c == '\n' || (rule == BreakAny && c == '\r')) {
            p.length = i - from;
            p.broken = true;
            p.next = i + 1;
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') p.next = i + 2;
            return p;
        }
    }
    p.length = n - from;
    return p;
}

void CopyBytes(char* to, const char* from, int64_t n) {
    for (int64_t i = 0; i < n; i++) to[i] = from[i] == 0 ? NulStandIn : from[i];
}

// Piece by piece, with the line store's messages on failure.
int InsertPiecewise(int32_t line, int32_t column, const char* text, int64_t n, LineBreakRule rule, TextPosition* end) {
    int64_t at = 0;
    *end = {line, column};
    for (;;) {
        Piece p = NextPiece(text, n, at, rule);
        if (InsertText(text + p.start, (int32_t)p.length, column, line) != 0) return -1;
        column += (int32_t)p.length;
        *end = {line, column};
        if (!p.broken) return 0;
        if (SplitLine(line, column) != 0) return -1;
        line++;
        column = 0;
        *end = {line, 0};
        at = p.next;
    }
}

void FreeStaged(LineEntry* staged, int64_t count) {
    for (int64_t i = 0; i < count; i++) HeapFree(EntryText(staged[i]));
    HeapFree(staged);
}

}  // namespace

int InsertLinesAt(int32_t line, int32_t column, const char* text, int64_t n, LineBreakRule rule, TextPosition* end) {
    FileBuffer* file = CurrentFile;
    *end = {line, column};
    if (!file || line < 0 || line >= file->lineCount || column < 0 || column > LineLength(line)) return -1;
    if (n <= 0) return 0;
    if (n > INT32_MAX / 2) return -1;

    int64_t breaks = 0;
    for (Piece p = NextPiece(text, n, 0, rule); p.broken; p = NextPiece(text, n, p.next, rule)) breaks++;
    Piece first = NextPiece(text, n, 0, rule);
    if (breaks == 0) {
        if (InsertText(text, (int32_t)n, column, line) != 0) return -1;
        *end = {line, column + (int32_t)n};
        return 0;
    }
    if (breaks > INT32_MAX - file->lineCount) return -1;

    // The new lines, filled; the last one takes the rest of the line.
    const char* rest = LineText(line) + column;
    int32_t restLength = LineLength(line) - column;
    LineEntry* staged = (LineEntry*)HeapAlloc(sizeof(LineEntry) * (size_t)breaks);
    int64_t made = 0;
    bool shortOfMemory = staged == nullptr;
    int32_t lastLength = 0;
    for (Piece p = NextPiece(text, n, first.next, rule); !shortOfMemory && made < breaks;
         p = NextPiece(text, n, p.next, rule)) {
        bool last = made == breaks - 1;
        int64_t length = p.length + (last ? restLength : 0);
        char* buffer = AllocateLineQuiet((int32_t)(length + LineGrowStep));
        if (!buffer) {
            shortOfMemory = true;
            break;
        }
        CopyBytes(buffer, text + p.start, p.length);
        if (last) memcpy(buffer + p.length, rest, (size_t)restLength);
        buffer[length] = 0;
        staged[made++] = OwnEntry(buffer);  // capacity length + 20
        if (last) lastLength = (int32_t)p.length;
    }
    while (!shortOfMemory && file->tableCapacity - file->lineCount < breaks)
        if (GrowLineTableQuiet(file) != 0) shortOfMemory = true;
    if (shortOfMemory) {
        if (staged) FreeStaged(staged, made);
        return InsertPiecewise(line, column, text, n, rule, end);
    }

    // The first line: its head and the first piece.
    if (InsertText(text + first.start, (int32_t)first.length, column, line) != 0) {
        FreeStaged(staged, made);
        return -1;
    }
    CutLine(line, (int32_t)(column + first.length));

    MoveLineGap(file, line + 1);
    memcpy(SpareEntry(file, 0), staged, sizeof(LineEntry) * (size_t)breaks);
    TakeSpareEntries(file, (int32_t)breaks);
    HeapFree(staged);
    TellLinesChanged(line, (int32_t)breaks);
    *end = {line + (int32_t)breaks, lastLength};
    return 0;
}
