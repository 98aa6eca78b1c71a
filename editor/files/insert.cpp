// Inserting a file's text at a position of the current file. The bytes
// follow the insert rules (every terminator splits, tabs expand from the
// start of the insertion line, NUL becomes 250, no stripping and no length
// limit) and the capacities are those that inserting character by character
// and splitting would give; but the new lines are built apart and spliced
// into the table with one move, so inserting is linear in the file's size.
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/heap.h"
#include "editor/core/editor.h"
#include "editor/files/load.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/system/format.h"
#include "editor/text/linestore.h"

namespace {

constexpr unsigned char CR = 13, LF = 10, TAB = 9, NUL = 0, DOT250 = 250;

// The lines being built: line 0 is the insertion line itself (its text up
// to the insertion column), the others are new. Each keeps room for the
// tail that will follow the last of them.
struct InsertWork {
    FileBuffer lines;       // only the table and own buffers are used
    int32_t tail;           // length of the text after the insertion column
    LineEntry first;        // the insertion line while it is built
};

LineEntry* Building(InsertWork& w) {
    return w.lines.lineCount == 0 ? &w.first : &w.lines.lineTable[w.lines.lineCount - 1];
}

// Appends one character as InsertChar would (grow by 20 when the line,
// counted with the tail, is full).
bool PutByte(InsertWork& w, char c, int32_t* length) {
    LineEntry* e = Building(w);
    if (e->capacity <= *length + w.tail) {
        if (e->capacity > INT32_MAX - 1 - LineGrowStep) return false;
        char* text = static_cast<char*>(HeapResize(e->text, static_cast<size_t>(e->capacity) + LineGrowStep + 1));
        if (text == nullptr) {
            LineStoreMessage("Out of memory m.s.n.");
            return false;
        }
        e->text = text;
        e->capacity += LineGrowStep;
    }
    e->text[(*length)++] = c;
    e->text[*length] = '\0';
    return true;
}

// Starts a new line as SplitLine would (capacity tail + 20).
bool NewLine(InsertWork& w, int32_t* length) {
    FileBuffer& f = w.lines;
    if ((f.lineTable == nullptr || f.lineCount == f.tableCapacity) && GrowLineTable(&f) != 0) {
        LineStoreMessage("Out of memory a.b.l.1");
        return false;
    }
    char* text = AllocateLine(w.tail + LineGrowStep);
    if (text == nullptr) {
        LineStoreMessage("Out of memory (split)");
        return false;
    }
    f.lineTable[f.lineCount++] = LineEntry{text, w.tail + LineGrowStep, 0};
    *length = 0;
    return true;
}

void FreeWork(InsertWork& w) {
    for (int32_t i = 0; i < w.lines.lineCount; i++) HeapFree(w.lines.lineTable[i].text);
    HeapFree(w.lines.lineTable);
    w.lines.lineTable = nullptr;
    w.lines.lineCount = 0;
}

// Puts the built lines into the current file after line; the tail goes to
// the end of the last of them. False when the table could not grow (the
// new lines are then given up and only the first line's text stays).
bool Splice(InsertWork& w, int32_t line, const char* tail) {
    FileBuffer* f = CurrentFile;
    int32_t m = w.lines.lineCount;
    bool ok = true;
    if (m > 0 && f->lineCount > f->tableCapacity - m) {
        int32_t need = f->lineCount + m;
        int32_t capacity = (need + LineTableStep - 1) / LineTableStep * LineTableStep;
        void* table = HeapResize(f->lineTable, sizeof(LineEntry) * static_cast<size_t>(capacity));
        if (table == nullptr) {
            LineStoreMessage("Out of memory m.l.");
            FreeWork(w);
            m = 0;
            ok = false;
        } else {
            f->lineTable = static_cast<LineEntry*>(table);
            f->tableCapacity = capacity;
        }
    }
    // The insertion line takes its new buffer (the old one goes).
    ReleaseLine(f, &f->lineTable[line]);
    f->lineTable[line] = w.first;
    if (m > 0) {
        memmove(&f->lineTable[line + 1 + m], &f->lineTable[line + 1],
                sizeof(LineEntry) * static_cast<size_t>(f->lineCount - line - 1));
        memcpy(&f->lineTable[line + 1], w.lines.lineTable, sizeof(LineEntry) * static_cast<size_t>(m));
        f->lineCount += m;
        HeapFree(w.lines.lineTable);
        w.lines.lineTable = nullptr;
        w.lines.lineCount = 0;
    }
    LineEntry& last = f->lineTable[line + m];
    strcat(last.text, tail);   // room for the tail was kept in every line
    if (m > 0) FollowLineChange(line, m);
    return ok;
}

}  // namespace

int InsertFileAt(const char* name, int32_t line, int32_t column) {
    FileBuffer* f = CurrentFile;
    if (f == nullptr || line < 0 || line >= f->lineCount) return -1;
    int handle = OpenForReading(name, "rb");
    if (handle < 0) return -1;
    LoadBoxCalls.infoBox("Reading...", 1);
    const char* text = f->lineTable[line].text;
    int32_t lineLength = static_cast<int32_t>(strlen(text));
    if (column < 0) column = 0;
    if (column > lineLength) column = lineLength;

    InsertWork w{};
    w.tail = lineLength - column;
    // The tail, held apart while the lines are built.
    char* tail = static_cast<char*>(HeapAlloc(static_cast<size_t>(w.tail) + 1));
    // The insertion line in a buffer of its own with its current capacity.
    w.first.capacity = f->lineTable[line].capacity;
    w.first.text = static_cast<char*>(HeapAlloc(static_cast<size_t>(w.first.capacity) + 1));
    if (tail == nullptr || w.first.text == nullptr) {
        HeapFree(tail);
        HeapFree(w.first.text);
        DosClose(handle);
        LoadBoxCalls.infoBox("", 2);
        LineStoreMessage("Out of memory m.s.n.");
        LoadBoxCalls.messageWait("Can't complete file read");
        return -1;
    }
    memcpy(tail, text + column, static_cast<size_t>(w.tail) + 1);
    memcpy(w.first.text, text, static_cast<size_t>(column));
    w.first.text[column] = '\0';

    ReadSettings settings = CurrentReadSettings();
    ReadNotes notes{};
    int32_t length = column;      // of the line being built
    bool onlyTabSpaces = true;    // nothing but tab spaces on it yet
    int lastTerminator = 0;
    bool failed = false;
    char chunk[1 << 16];
    for (;;) {
        long n = DosRead(handle, chunk, sizeof chunk);
        if (n <= 0) break;
        for (long i = 0; i < n && !failed; i++) {
            unsigned char c = static_cast<unsigned char>(chunk[i]);
            if (c == TAB && settings.expandTabs) {
                do {
                    failed = !PutByte(w, ' ', &length);
                } while (!failed && length % settings.tabSpacing != 0);
            } else if (c == CR || c == LF) {
                int other = c == CR ? LF : CR;
                if (onlyTabSpaces && lastTerminator == other) {
                    lastTerminator = 0;
                } else {
                    failed = !NewLine(w, &length);
                    lastTerminator = c;
                    onlyTabSpaces = true;
                }
            } else {
                if (c == NUL) {
                    notes.sawNul = true;
                    c = DOT250;
                } else if (c == DOT250) {
                    notes.saw250 = true;
                }
                failed = !PutByte(w, static_cast<char>(c), &length);
                onlyTabSpaces = false;
            }
        }
        if (failed) break;
    }
    DosClose(handle);
    if (!Splice(w, line, tail)) failed = true;
    HeapFree(tail);
    LoadBoxCalls.infoBox("", 2);
    if (CurrentWindow != nullptr) CurrentWindow->cursorLine = line;
    RedrawFileWindows();
    if (failed) LoadBoxCalls.messageWait("Can't complete file read");
    if (ReportNuls(name, notes)) f->readOnly = 1;
    return failed ? -1 : 0;
}

int InsertFileAtCursor() {
    if (LoadBoxCalls.fileNamePrompt("File to insert at cursor? ") <= 0) return 1;
    if (CurrentWindow == nullptr) return -1;
    return InsertFileAt(FileNameBuffer, CurrentWindow->cursorLine, CursorTextColumn());
}
