// The line store's changes, queries, position steps and allocation steps.
// Lines of a file read from disk sit packed in read blocks, each in just
// its length + 1 bytes; the first change that lengthens one moves it to a
// heap block of its own of capacity + 1 bytes (more when it must grow). The
// table has one gap of unused entries, moved with memmove to where lines
// come or go; line text is never copied to insert or delete lines. What
// lies on the text above the store hears of changes through Hooks.text.
#include "editor/text/linestore.h"

#include <climits>
#include <cstring>

#include "common/platform/heap.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linecolumns.h"

namespace {

void Report(const char* text) {
    if (Hooks.lineStoreMessage != nullptr) Hooks.lineStoreMessage(text);
}

constexpr uint64_t PointerBits = (1ull << 48) - 1;
constexpr uint64_t PackedBit = 1ull << 63;
constexpr int CapacityShift = 48;
// A packed line keeps its line end in bits 60..62; a line with a buffer of
// its own in the low three bits of the pointer (heap blocks are aligned to
// at least 8), so that its word still points into its block, as a leak
// checker looking for the block's pointers needs.
constexpr int LineEndShift = 60;
constexpr uint64_t LineEndBits = 7ull << LineEndShift;
constexpr uint64_t OwnLineEndBits = 7;

bool ValidLine(const FileBuffer* file, int32_t line) {
    return file != nullptr && file->lineTable != nullptr && line >= 0 && line < file->lineCount;
}

int32_t GapLength(const FileBuffer* file) { return file->tableCapacity - file->lineCount; }

LineEntry* EntryOf(FileBuffer* file, int32_t line) { return LineEntryAt(file, line); }

// The lengths of the last few long lines measured, so that working on a
// line of many megabytes does not scan it for its end at every step. Every
// change of a line's length goes through this file, which keeps the memo
// right: a change notes the new length, giving a buffer back forgets it.
constexpr int32_t MemoMinLength = 4096;  // shorter lines are measured each time
constexpr int MemoSlots = 4;
struct LengthMemo {
    const char* text;
    int32_t length;
};
LengthMemo memo[MemoSlots];
int memoNext = 0;

void ForgetLength(const char* text) {
    for (LengthMemo& m : memo)
        if (m.text == text) m = LengthMemo{nullptr, 0};
}

void NoteLength(const char* text, int32_t length) {
    ForgetLength(text);
    if (text == nullptr || length < MemoMinLength) return;
    memo[memoNext] = LengthMemo{text, length};
    memoNext = (memoNext + 1) % MemoSlots;
}

int32_t MeasureText(const char* text) {
    for (const LengthMemo& m : memo)
        if (m.text == text && text != nullptr) return m.length;
    int32_t length = static_cast<int32_t>(strlen(text));
    NoteLength(text, length);
    return length;
}

int32_t Length(const LineEntry* e) { return MeasureText(EntryText(*e)); }

// Makes room for one more line entry, growing the table when it is full.
int EnsureTableRoom(FileBuffer* file, bool quiet) {
    if (file->lineTable != nullptr && file->lineCount < file->tableCapacity) return 0;
    return quiet ? GrowLineTableQuiet(file) : GrowLineTable(file);
}

char ByteOf(char c) { return c == '\0' ? static_cast<char>(250) : c; }

}  // namespace

void TellLinesChanged(int32_t line, int32_t delta) {
    if (Hooks.text.linesChanged != nullptr) Hooks.text.linesChanged(line, delta);
}

int32_t ReadCapacityFor(int32_t length) {
    if (length <= ReadLineMinCapacity) return ReadLineMinCapacity;
    return (length + LineGrowStep - 1) / LineGrowStep * LineGrowStep;
}

LineEntry OwnEntry(char* text) { return LineEntry{reinterpret_cast<uint64_t>(text) & PointerBits}; }

LineEntry PackedEntry(char* text, int32_t capacity) {
    if (capacity < 0) capacity = 0;
    if (capacity > PackedCapacityMax) capacity = PackedCapacityMax;
    return LineEntry{(reinterpret_cast<uint64_t>(text) & PointerBits) | PackedBit |
                     (static_cast<uint64_t>(capacity) << CapacityShift)};
}

char* EntryText(LineEntry e) {
    uint64_t mask = EntryPacked(e) ? PointerBits : PointerBits & ~OwnLineEndBits;
    return reinterpret_cast<char*>(e.bits & mask);
}

LineEnd EntryLineEnd(LineEntry e) {
    auto end = static_cast<LineEnd>(EntryPacked(e) ? (e.bits & LineEndBits) >> LineEndShift : e.bits & OwnLineEndBits);
    return end < LineEndKinds ? end : LineEndOfFile;
}

LineEntry EntryWithLineEnd(LineEntry e, LineEnd end) {
    if (end >= LineEndKinds) end = LineEndOfFile;
    if (EntryPacked(e)) return LineEntry{(e.bits & ~LineEndBits) | (static_cast<uint64_t>(end) << LineEndShift)};
    return LineEntry{(e.bits & ~OwnLineEndBits) | static_cast<uint64_t>(end)};
}

bool EntryPacked(LineEntry e) { return (e.bits & PackedBit) != 0; }

int32_t EntryCapacity(LineEntry e) {
    if (EntryPacked(e)) return static_cast<int32_t>((e.bits >> CapacityShift) & PackedCapacityMax);
    size_t size = HeapBlockSize(EntryText(e));
    return size == 0 ? 0 : static_cast<int32_t>(size - 1);
}

LineEntry* LineEntryAt(FileBuffer* file, int32_t line) {
    if (!ValidLine(file, line)) return nullptr;
    return &file->lineTable[line < file->gapStart ? line : line + GapLength(file)];
}

const LineEntry* LineEntryAt(const FileBuffer* file, int32_t line) {
    return LineEntryAt(const_cast<FileBuffer*>(file), line);
}

void MoveLineGap(FileBuffer* file, int32_t line) {
    if (file == nullptr || file->lineTable == nullptr) return;
    if (line < 0) line = 0;
    if (line > file->lineCount) line = file->lineCount;
    int32_t gap = GapLength(file);
    LineEntry* t = file->lineTable;
    if (line < file->gapStart) {
        // Lines line .. gapStart - 1 go behind the gap.
        memmove(t + line + gap, t + line, sizeof(LineEntry) * static_cast<size_t>(file->gapStart - line));
    } else if (line > file->gapStart) {
        // Lines gapStart .. line - 1 come before it.
        memmove(t + file->gapStart, t + file->gapStart + gap,
                sizeof(LineEntry) * static_cast<size_t>(line - file->gapStart));
    }
    file->gapStart = line;
}

LineEntry* SpareEntry(FileBuffer* file, int32_t k) {
    if (file == nullptr || file->lineTable == nullptr || k < 0 || k >= GapLength(file)) return nullptr;
    return &file->lineTable[file->gapStart + k];
}

void TakeSpareEntries(FileBuffer* file, int32_t n) {
    if (file == nullptr || n <= 0 || n > GapLength(file)) return;
    file->gapStart += n;
    file->lineCount += n;
}

int PutLastLine(FileBuffer* file, LineEntry entry) {
    if (file == nullptr || file->lineTable == nullptr || GapLength(file) <= 0) return -1;
    MoveLineGap(file, file->lineCount);
    file->lineTable[file->gapStart] = entry;
    TakeSpareEntries(file, 1);
    return 0;
}

void TrimLineTable(FileBuffer* file) {
    if (file == nullptr || file->lineTable == nullptr) return;
    int32_t fit = (file->lineCount + LineTableStep - 1) / LineTableStep * LineTableStep;
    if (fit <= 0 || fit >= file->tableCapacity) return;
    // The gap goes to the end, where the table is cut.
    MoveLineGap(file, file->lineCount);
    void* table = HeapResize(file->lineTable, sizeof(LineEntry) * static_cast<size_t>(fit));
    if (table == nullptr) return;
    file->lineTable = static_cast<LineEntry*>(table);
    file->tableCapacity = fit;
}

char* AllocateLineQuiet(int32_t capacity) {
    if (capacity < 0 || capacity == INT32_MAX) return nullptr;
    char* text = static_cast<char*>(HeapAlloc(static_cast<size_t>(capacity) + 1));
    if (text != nullptr) text[0] = '\0';
    LineColumnsForget(text);  // a buffer given back outside the store may come back here
    return text;
}

char* AllocateLine(int32_t capacity) {
    char* text = AllocateLineQuiet(capacity);
    if (text == nullptr) Report("Out of memory l.a.");
    return text;
}

void ForgetLineLengths() {
    for (LengthMemo& m : memo) m = LengthMemo{nullptr, 0};
    LineColumnsForgetAll();
}

void ReleaseLine(FileBuffer* file, LineEntry* entry) {
    if (entry == nullptr || EntryText(*entry) == nullptr) return;
    ForgetLength(EntryText(*entry));
    LineColumnsForget(EntryText(*entry));
    if (!EntryPacked(*entry)) {
        HeapFree(EntryText(*entry));
    } else if (file != nullptr) {
        int32_t b = TextBlockIndex(file, EntryText(*entry));
        if (b >= 0 && --file->blocks[b].live <= 0) {
            HeapFree(file->blocks[b].base);
            memmove(&file->blocks[b], &file->blocks[b + 1],
                    sizeof(TextBlock) * static_cast<size_t>(file->blockCount - b - 1));
            file->blockCount--;
        }
    }
    *entry = LineEntry{0};
}

// A packed line moves to a buffer of its own, with room for its capacity,
// before anything lengthens it.
int OwnLine(FileBuffer* file, int32_t line) {
    LineEntry* e = EntryOf(file, line);
    if (e == nullptr) return -1;
    return EntryPacked(*e) ? GrowLine(file, line, 0) : 0;
}

int GrowLine(FileBuffer* file, int32_t line, int32_t n) {
    LineEntry* e = EntryOf(file, line);
    if (e == nullptr || n < 0) return -1;
    int32_t old = EntryCapacity(*e);
    if (old > INT32_MAX - 1 - n) {
        Report("Out of memory m.s.n.");
        return -1;
    }
    size_t bytes = static_cast<size_t>(old + n) + 1;
    LineEnd end = EntryLineEnd(*e);
    int32_t length = Length(e);
    char* text;
    if (EntryPacked(*e)) {
        text = static_cast<char*>(HeapAlloc(bytes));
        if (text != nullptr) {
            memcpy(text, EntryText(*e), static_cast<size_t>(length) + 1);
            LineColumnsMoved(EntryText(*e), text);
            ReleaseLine(file, e);
        }
    } else {
        char* was = EntryText(*e);
        text = static_cast<char*>(HeapResize(was, bytes));
        if (text != nullptr) {
            ForgetLength(was);
            LineColumnsMoved(was, text);
        }
    }
    if (text == nullptr) {
        Report("Out of memory m.s.n.");
        return -1;
    }
    *e = EntryWithLineEnd(OwnEntry(text), end);  // its capacity is now old + n
    NoteLength(text, length);
    return 0;
}

int GrowLineTableQuiet(FileBuffer* file) {
    if (file == nullptr) return -1;
    // Steps of 256 entries while the table is small, a half of it beyond
    // (rounded to 256), so reading a long file copies the table a bounded
    // number of times.
    int32_t step = file->tableCapacity / 2 / LineTableStep * LineTableStep;
    if (step < LineTableStep) step = LineTableStep;
    if (file->tableCapacity > INT32_MAX - step) return -1;
    int32_t capacity = file->tableCapacity + step;
    void* table = HeapResize(file->lineTable, sizeof(LineEntry) * static_cast<size_t>(capacity));
    if (table == nullptr) return -1;
    // The lines behind the gap go to the new end; the gap, with whatever
    // spare entries are being filled at its start, stays where it was.
    LineEntry* t = static_cast<LineEntry*>(table);
    int32_t oldGapEnd = file->gapStart + GapLength(file);
    int32_t behind = file->tableCapacity - oldGapEnd;
    memmove(t + capacity - behind, t + oldGapEnd, sizeof(LineEntry) * static_cast<size_t>(behind));
    file->lineTable = t;
    file->tableCapacity = capacity;
    return 0;
}

int GrowLineTable(FileBuffer* file) {
    if (GrowLineTableQuiet(file) == 0) return 0;
    Report("Out of memory m.l.");
    return -1;
}

int AppendEmptyLine(FileBuffer* file) {
    if (file == nullptr) return -1;
    if (EnsureTableRoom(file, false) != 0) {
        Report("Out of memory a.b.l.1");
        return -1;
    }
    char* text = AllocateLine(EmptyLineCapacity);
    if (text == nullptr) {
        Report("Out of memory a.b.l.2");
        return -1;
    }
    PutLastLine(file, OwnEntry(text));
    return 0;
}

int InsertChar(char character, int32_t column, int32_t line) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return -1;
    int32_t length = Length(e);
    if (column < 0 || column > length) return -1;
    if (EntryCapacity(*e) <= length) {
        if (GrowLine(CurrentFile, line, LineGrowStep) != 0) return -1;
    } else if (OwnLine(CurrentFile, line) != 0) {
        return -1;
    }
    e = EntryOf(CurrentFile, line);
    char* text = EntryText(*e);
    memmove(text + column + 1, text + column, static_cast<size_t>(length - column) + 1);
    text[column] = ByteOf(character);
    NoteLength(text, length + 1);
    LineColumnsChanged(text, column);
    return 0;
}

int InsertText(const char* source, int32_t count, int32_t column, int32_t line) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr || count < 0 || (count > 0 && source == nullptr)) return -1;
    int32_t length = Length(e);
    if (column < 0 || column > length) return -1;
    if (count == 0) return 0;
    if (length > INT32_MAX - 2 - count) {
        Report("Out of memory m.s.n.");
        return -1;
    }
    int32_t need = length + count + 1;
    // Text taken from the line itself would move under the copy: take it
    // apart first.
    char* own = nullptr;
    if (source >= EntryText(*e) && source <= EntryText(*e) + EntryCapacity(*e)) {
        own = static_cast<char*>(HeapAlloc(static_cast<size_t>(count)));
        if (own == nullptr) {
            Report("Out of memory m.s.n.");
            return -1;
        }
        memcpy(own, source, static_cast<size_t>(count));
        source = own;
    }
    int32_t capacity = EntryCapacity(*e);
    if (capacity < need ? GrowLine(CurrentFile, line, need - capacity) != 0 : OwnLine(CurrentFile, line) != 0) {
        HeapFree(own);
        return -1;
    }
    e = EntryOf(CurrentFile, line);
    char* text = EntryText(*e);
    memmove(text + column + count, text + column, static_cast<size_t>(length - column) + 1);
    for (int32_t i = 0; i < count; i++) text[column + i] = ByteOf(source[i]);
    NoteLength(text, length + count);
    LineColumnsChanged(text, column);
    HeapFree(own);
    return 0;
}

int AppendChar(char character, int32_t line) {
    // Inserting at the line's end: the same growth step and message.
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return -1;
    return InsertChar(character, Length(e), line);
}

int SplitLine(int32_t line, int32_t column) {
    FileBuffer* file = CurrentFile;
    LineEntry* e = EntryOf(file, line);
    if (e == nullptr) return -1;
    int32_t length = Length(e);
    if (column < 0 || column > length) return -1;
    // Room for one more entry first (what appending an empty line would
    // need), so a failure leaves the text as it was.
    if (EnsureTableRoom(file, false) != 0) {
        Report("Out of memory a.b.l.1");
        return -1;
    }
    int32_t moved = length - column;
    char* text = AllocateLine(moved + LineGrowStep);
    if (text == nullptr) {
        Report("Out of memory (split)");
        return -1;
    }
    e = LineEntryAt(file, line);  // the table may have moved
    char* first = EntryText(*e);
    LineEnd end = EntryLineEnd(*e);
    *e = EntryWithLineEnd(*e, LineEndOfFile);
    memcpy(text, first + column, static_cast<size_t>(moved) + 1);
    MoveLineGap(file, line + 1);
    *SpareEntry(file, 0) = EntryWithLineEnd(OwnEntry(text), end);
    TakeSpareEntries(file, 1);
    first[column] = '\0';
    NoteLength(first, column);
    NoteLength(text, moved);
    LineColumnsChanged(first, column);
    LineColumnsForget(text);
    TellLinesChanged(line, +1);
    return 0;
}

int JoinLines(int32_t line) {
    FileBuffer* file = CurrentFile;
    if (file == nullptr || line < 0 || line + 1 >= file->lineCount) return 0;
    int32_t length = Length(LineEntryAt(file, line));
    int32_t nextLength = Length(LineEntryAt(file, line + 1));
    int32_t capacity = EntryCapacity(*LineEntryAt(file, line));
    if (capacity <= length + nextLength) {
        // The growth of 20 repeated until the capacity passes the joined
        // length, done as one step.
        int32_t short_by = length + nextLength - capacity;
        int32_t n = (short_by / LineGrowStep + 1) * LineGrowStep;
        if (GrowLine(file, line, n) != 0) return -1;
    } else if (nextLength > 0 && OwnLine(file, line) != 0) {
        return -1;
    }
    LineEntry* e = LineEntryAt(file, line);
    const LineEntry* next = LineEntryAt(file, line + 1);
    memcpy(EntryText(*e) + length, EntryText(*next), static_cast<size_t>(nextLength) + 1);
    *e = EntryWithLineEnd(*e, EntryLineEnd(*next));
    NoteLength(EntryText(*e), length + nextLength);
    LineColumnsChanged(EntryText(*e), length);
    DeleteLine(line + 1);
    return 0;
}

void DeleteChar(int32_t line, int32_t column) { DeleteChars(line, column, 1); }

void DeleteChars(int32_t line, int32_t column, int32_t count) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return;
    int32_t length = Length(e);
    if (column < 0 || column >= length || count <= 0) return;
    if (count > length - column) count = length - column;
    char* text = EntryText(*e);
    memmove(text + column, text + column + count, static_cast<size_t>(length - column - count) + 1);
    NoteLength(text, length - count);
    LineColumnsChanged(text, column);
}

int OverwriteChars(int32_t line, int32_t column, const char* source, int32_t count) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr || count < 0 || (count > 0 && source == nullptr)) return -1;
    int32_t length = Length(e);
    if (column < 0 || column > length) return -1;
    if (count > length - column) count = length - column;
    // In place, packed or not: the length stays, so the line stays where it is.
    char* text = EntryText(*e) + column;
    memmove(text, source, static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) text[i] = ByteOf(text[i]);
    LineColumnsChanged(EntryText(*e), column);
    return 0;
}

void SpliceBuiltLines(FileBuffer* file, int32_t line, LineEntry first, int32_t added, const char* tail) {
    // The line end after the tail stays with it, on the last line.
    LineEnd end = LineEndOf(file, line);
    ReleaseLine(file, LineEntryAt(file, line));
    *LineEntryAt(file, line) = first;
    TakeSpareEntries(file, added);
    LineEntry* last = LineEntryAt(file, line + added);
    *last = EntryWithLineEnd(*last, end);
    char* text = EntryText(*last);
    strcat(text, tail);  // every built line kept room for the tail
    ForgetLength(text);
    LineColumnsForget(text);
    if (added > 0) TellLinesChanged(line, added);
}

void CutLine(int32_t line, int32_t column) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr || column < 0 || column >= Length(e)) return;
    EntryText(*e)[column] = '\0';
    NoteLength(EntryText(*e), column);
    LineColumnsChanged(EntryText(*e), column);
}

void ForgetLineLength(const char* text) {
    ForgetLength(text);
    LineColumnsForget(text);
}

void DeleteLines(int32_t first, int32_t last) {
    FileBuffer* file = CurrentFile;
    if (file == nullptr || first < 0 || first > last || last >= file->lineCount) return;
    if (first == 0 && last == file->lineCount - 1) {
        // A file keeps at least one line: the first stays, emptied.
        EntryText(*LineEntryAt(file, 0))[0] = '\0';
        ForgetLength(EntryText(*LineEntryAt(file, 0)));
        if (last == 0) return;
        first = 1;
    }
    int32_t n = last - first + 1;
    for (int32_t i = first; i <= last; i++) ReleaseLine(file, LineEntryAt(file, i));
    // With the gap at first, the removed entries lie right behind it and
    // join it.
    MoveLineGap(file, first);
    file->lineCount -= n;
    TellLinesChanged(first, -n);
}

void DeleteLine(int32_t line) { DeleteLines(line, line); }

int32_t LineLengthOf(const FileBuffer* file, int32_t line) {
    const LineEntry* e = LineEntryAt(file, line);
    return e != nullptr ? MeasureText(EntryText(*e)) : 0;
}

const char* LineTextOf(const FileBuffer* file, int32_t line) {
    const LineEntry* e = LineEntryAt(file, line);
    return e != nullptr ? EntryText(*e) : nullptr;
}

LineEnd LineEndOf(const FileBuffer* file, int32_t line) {
    const LineEntry* e = LineEntryAt(file, line);
    return e != nullptr ? EntryLineEnd(*e) : LineEndOfFile;
}

int32_t LineLength(int32_t line) { return LineLengthOf(CurrentFile, line); }
const char* LineText(int32_t line) { return LineTextOf(CurrentFile, line); }

int32_t LineCapacity(int32_t line) {
    const LineEntry* e = LineEntryAt(CurrentFile, line);
    return e != nullptr ? EntryCapacity(*e) : 0;
}

const char* CharPointer(int32_t line, int32_t column) {
    const char* text = LineText(line);
    if (text == nullptr || column < 0) return nullptr;
    return text + column;
}

bool PositionBefore(TextPosition a, TextPosition b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

bool PositionBeforeOrEqual(TextPosition a, TextPosition b) { return !PositionBefore(b, a); }

bool PositionEqual(TextPosition a, TextPosition b) { return a.line == b.line && a.column == b.column; }

TextPosition PreviousPosition(TextPosition p) {
    if (p.column != -1) return {p.line, p.column - 1};
    if (p.line <= 0) return {0, -1};
    return {p.line - 1, LineLength(p.line - 1) - 1};
}

TextPosition NextPosition(TextPosition p) {
    if (p.column < LineLength(p.line)) return {p.line, p.column + 1};
    if (CurrentFile == nullptr || p.line >= CurrentFile->lineCount - 1) return p;
    return {p.line + 1, -1};
}
