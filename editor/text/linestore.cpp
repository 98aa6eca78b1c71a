// The line store's changes, queries, position steps and allocation steps.
// Lines of a file read from disk sit packed in read blocks, each in just
// its length + 1 bytes; the first change that lengthens one moves it to a
// heap block of its own of capacity + 1 bytes (more when it must grow). Table
// entries move with memmove; line text is never copied to insert or
// delete lines. Window and bookmark upkeep is follow.cpp.
#include "editor/text/linestore.h"

#include <climits>
#include <cstring>

#include "common/platform/heap.h"
#include "editor/text/filebuffer.h"
#include "editor/ui/boxes.h"

TextMessageSink LineStoreMessage = MessageBox;
TextMessageSink LineStoreWait = MessageWait;

namespace {

void Report(const char* text) {
    if (LineStoreMessage != nullptr) LineStoreMessage(text);
}

bool ValidLine(const FileBuffer* file, int32_t line) {
    return file != nullptr && file->lineTable != nullptr && line >= 0 && line < file->lineCount;
}

LineEntry* EntryOf(FileBuffer* file, int32_t line) {
    return ValidLine(file, line) ? &file->lineTable[line] : nullptr;
}

int32_t Length(const LineEntry* e) { return static_cast<int32_t>(strlen(e->text)); }

// Makes room for one more line entry, growing the table when it is full.
int EnsureTableRoom(FileBuffer* file, bool quiet) {
    if (file->lineTable != nullptr && file->lineCount < file->tableCapacity) return 0;
    return quiet ? GrowLineTableQuiet(file) : GrowLineTable(file);
}

char ByteOf(char c) { return c == '\0' ? static_cast<char>(250) : c; }

}  // namespace

int32_t ReadCapacityFor(int32_t length) {
    if (length <= ReadLineMinCapacity) return ReadLineMinCapacity;
    return (length + LineGrowStep - 1) / LineGrowStep * LineGrowStep;
}

char* AllocateLineQuiet(int32_t capacity) {
    if (capacity < 0 || capacity == INT32_MAX) return nullptr;
    char* text = static_cast<char*>(HeapAlloc(static_cast<size_t>(capacity) + 1));
    if (text != nullptr) text[0] = '\0';
    return text;
}

char* AllocateLine(int32_t capacity) {
    char* text = AllocateLineQuiet(capacity);
    if (text == nullptr) Report("Out of memory l.a.");
    return text;
}

void ReleaseLine(FileBuffer* file, LineEntry* entry) {
    if (entry == nullptr || entry->text == nullptr) return;
    if (!entry->packed) {
        HeapFree(entry->text);
    } else if (file != nullptr) {
        int32_t b = TextBlockIndex(file, entry->text);
        if (b >= 0 && --file->blocks[b].live <= 0) {
            HeapFree(file->blocks[b].base);
            memmove(&file->blocks[b], &file->blocks[b + 1],
                    sizeof(TextBlock) * static_cast<size_t>(file->blockCount - b - 1));
            file->blockCount--;
        }
    }
    entry->text = nullptr;
    entry->capacity = 0;
    entry->packed = 0;
}

// A packed line moves to a buffer of its own, with room for its capacity,
// before anything lengthens it.
int OwnLine(FileBuffer* file, int32_t line) {
    LineEntry* e = EntryOf(file, line);
    if (e == nullptr) return -1;
    return e->packed ? GrowLine(file, line, 0) : 0;
}

int GrowLine(FileBuffer* file, int32_t line, int32_t n) {
    LineEntry* e = EntryOf(file, line);
    if (e == nullptr || n < 0) return -1;
    if (e->capacity > INT32_MAX - 1 - n) {
        Report("Out of memory m.s.n.");
        return -1;
    }
    int32_t capacity = e->capacity + n;
    size_t bytes = static_cast<size_t>(capacity) + 1;
    char* text;
    if (e->packed) {
        text = static_cast<char*>(HeapAlloc(bytes));
        if (text != nullptr) {
            memcpy(text, e->text, static_cast<size_t>(Length(e)) + 1);
            ReleaseLine(file, e);
        }
    } else {
        text = static_cast<char*>(HeapResize(e->text, bytes));
    }
    if (text == nullptr) {
        Report("Out of memory m.s.n.");
        return -1;
    }
    e->text = text;
    e->capacity = capacity;
    e->packed = 0;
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
    file->lineTable = static_cast<LineEntry*>(table);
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
    file->lineTable[file->lineCount++] = LineEntry{text, EmptyLineCapacity, 0};
    return 0;
}

int InsertChar(char character, int32_t column, int32_t line) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return -1;
    int32_t length = Length(e);
    if (column < 0 || column > length) return -1;
    if (e->capacity <= length) {
        if (GrowLine(CurrentFile, line, LineGrowStep) != 0) return -1;
    } else if (OwnLine(CurrentFile, line) != 0) {
        return -1;
    }
    e = EntryOf(CurrentFile, line);
    memmove(e->text + column + 1, e->text + column, static_cast<size_t>(length - column) + 1);
    e->text[column] = ByteOf(character);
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
    if (source >= e->text && source <= e->text + e->capacity) {
        own = static_cast<char*>(HeapAlloc(static_cast<size_t>(count)));
        if (own == nullptr) {
            Report("Out of memory m.s.n.");
            return -1;
        }
        memcpy(own, source, static_cast<size_t>(count));
        source = own;
    }
    if (e->capacity < need ? GrowLine(CurrentFile, line, need - e->capacity) != 0
                           : OwnLine(CurrentFile, line) != 0) {
        HeapFree(own);
        return -1;
    }
    e = EntryOf(CurrentFile, line);
    memmove(e->text + column + count, e->text + column, static_cast<size_t>(length - column) + 1);
    for (int32_t i = 0; i < count; i++) e->text[column + i] = ByteOf(source[i]);
    HeapFree(own);
    return 0;
}

int AppendChar(char character, int32_t line) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return -1;
    int32_t length = Length(e);
    if (e->capacity <= length) {
        if (GrowLine(CurrentFile, line, LineGrowStep) != 0) return -1;
    } else if (OwnLine(CurrentFile, line) != 0) {
        return -1;
    }
    e = EntryOf(CurrentFile, line);
    e->text[length] = ByteOf(character);
    e->text[length + 1] = '\0';
    return 0;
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
    memcpy(text, file->lineTable[line].text + column, static_cast<size_t>(moved) + 1);
    memmove(&file->lineTable[line + 2], &file->lineTable[line + 1],
            sizeof(LineEntry) * static_cast<size_t>(file->lineCount - line - 1));
    file->lineTable[line + 1] = LineEntry{text, moved + LineGrowStep, 0};
    file->lineCount++;
    file->lineTable[line].text[column] = '\0';
    FollowLineChange(line, +1);
    return 0;
}

int JoinLines(int32_t line) {
    FileBuffer* file = CurrentFile;
    if (file == nullptr || line < 0 || line + 1 >= file->lineCount) return 0;
    int32_t length = Length(&file->lineTable[line]);
    int32_t nextLength = Length(&file->lineTable[line + 1]);
    int32_t capacity = file->lineTable[line].capacity;
    if (capacity <= length + nextLength) {
        // The growth of 20 repeated until the capacity passes the joined
        // length, done as one step.
        int32_t short_by = length + nextLength - capacity;
        int32_t n = (short_by / LineGrowStep + 1) * LineGrowStep;
        if (GrowLine(file, line, n) != 0) return -1;
    } else if (nextLength > 0 && OwnLine(file, line) != 0) {
        return -1;
    }
    memcpy(file->lineTable[line].text + length, file->lineTable[line + 1].text,
           static_cast<size_t>(nextLength) + 1);
    DeleteLine(line + 1);
    return 0;
}

void DeleteChar(int32_t line, int32_t column) {
    LineEntry* e = EntryOf(CurrentFile, line);
    if (e == nullptr) return;
    int32_t length = Length(e);
    if (column < 0 || column >= length) return;
    memmove(e->text + column, e->text + column + 1, static_cast<size_t>(length - column));
}

void DeleteLines(int32_t first, int32_t last) {
    FileBuffer* file = CurrentFile;
    if (file == nullptr || first < 0 || first > last || last >= file->lineCount) return;
    if (first == 0 && last == file->lineCount - 1) {
        // A file keeps at least one line: the first stays, emptied.
        file->lineTable[0].text[0] = '\0';
        if (last == 0) return;
        first = 1;
    }
    int32_t n = last - first + 1;
    for (int32_t i = first; i <= last; i++) ReleaseLine(file, &file->lineTable[i]);
    memmove(&file->lineTable[first], &file->lineTable[last + 1],
            sizeof(LineEntry) * static_cast<size_t>(file->lineCount - last - 1));
    file->lineCount -= n;
    FollowLineChange(first, -n);
}

void DeleteLine(int32_t line) { DeleteLines(line, line); }

int32_t LineLengthOf(const FileBuffer* file, int32_t line) {
    return ValidLine(file, line) ? Length(&file->lineTable[line]) : 0;
}

char* LineTextOf(const FileBuffer* file, int32_t line) {
    return ValidLine(file, line) ? file->lineTable[line].text : nullptr;
}

int32_t LineLength(int32_t line) { return LineLengthOf(CurrentFile, line); }
char* LineText(int32_t line) { return LineTextOf(CurrentFile, line); }

int32_t LineCapacity(int32_t line) {
    return ValidLine(CurrentFile, line) ? CurrentFile->lineTable[line].capacity : 0;
}

char* CharPointer(int32_t line, int32_t column) {
    char* text = LineText(line);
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
