// Inserting a file's text at a position of the current file. The bytes
// follow the insert rules (every terminator splits, tabs expand from the
// start of the insertion line, NUL becomes 250, no stripping and no length
// limit) and the capacities are those that inserting character by character
// and splitting would give; but the new lines are built apart and spliced
// into the table with one move, so inserting is linear in the file's size.
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/heap.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/linestore.h"

namespace {

constexpr unsigned char CR = 13, LF = 10, TAB = 9, NUL = 0, DOT250 = 250;

// The lines being built: the insertion line (its text up to the insertion
// column) in a buffer of its own, and the new lines, which are put into the
// spare entries of the table's gap (moved to just after the insertion line)
// and counted as lines at the end. Each keeps room for the tail that will
// follow the last of them.
struct InsertWork {
    FileBuffer* file;
    int32_t added;  // new lines in the gap
    int32_t tail;   // length of the text after the insertion column
    LineEntry first;
};

LineEntry* Building(InsertWork& w) { return w.added == 0 ? &w.first : SpareEntry(w.file, w.added - 1); }

// Appends one character as InsertChar would (grow by 20 when the line,
// counted with the tail, is full).
bool PutByte(InsertWork& w, char c, int32_t* length) {
    LineEntry* e = Building(w);
    int32_t capacity = EntryCapacity(*e);
    if (capacity <= *length + w.tail) {
        char* text =
            capacity > INT32_MAX - 1 - LineGrowStep
                ? nullptr
                : static_cast<char*>(HeapResize(EntryText(*e), static_cast<size_t>(capacity) + LineGrowStep + 1));
        if (text == nullptr) {
            Hooks.lineStoreMessage("Out of memory m.s.n.");
            return false;
        }
        *e = OwnEntry(text);
    }
    char* text = EntryText(*e);
    text[(*length)++] = c;
    text[*length] = '\0';
    return true;
}

// Starts a new line as SplitLine would (capacity tail + 20).
bool NewLine(InsertWork& w, int32_t* length) {
    FileBuffer* f = w.file;
    if (f->lineCount + w.added >= f->tableCapacity && GrowLineTable(f) != 0) {
        Hooks.lineStoreMessage("Out of memory a.b.l.1");
        return false;
    }
    char* text = AllocateLine(w.tail + LineGrowStep);
    if (text == nullptr) {
        Hooks.lineStoreMessage("Out of memory (split)");
        return false;
    }
    *SpareEntry(f, w.added++) = OwnEntry(text);
    *length = 0;
    return true;
}

}  // namespace

int InsertFileAt(const char* name, int32_t line, int32_t column) {
    FileBuffer* f = CurrentFile;
    if (f == nullptr || line < 0 || line >= f->lineCount) return -1;
    int handle = OpenForReading(name, "rb");
    if (handle < 0) return -1;
    Hooks.load.infoBox("Reading...", 1);
    const char* text = LineText(line);
    int32_t lineLength = static_cast<int32_t>(strlen(text));
    if (column < 0) column = 0;
    if (column > lineLength) column = lineLength;

    InsertWork w{};
    w.file = f;
    w.tail = lineLength - column;
    // The tail, held apart while the lines are built.
    char* tail = static_cast<char*>(HeapAlloc(static_cast<size_t>(w.tail) + 1));
    // The insertion line in a buffer of its own with its current capacity.
    char* head = static_cast<char*>(HeapAlloc(static_cast<size_t>(LineCapacity(line)) + 1));
    if (tail == nullptr || head == nullptr) {
        HeapFree(tail);
        HeapFree(head);
        DosClose(handle);
        Hooks.load.infoBox("", 2);
        Hooks.lineStoreMessage("Out of memory m.s.n.");
        Hooks.load.messageWait("Can't complete file read");
        return -1;
    }
    memcpy(tail, text + column, static_cast<size_t>(w.tail) + 1);
    memcpy(head, text, static_cast<size_t>(column));
    head[column] = '\0';
    w.first = OwnEntry(head);
    // The new lines are built in the gap just after the insertion line.
    MoveLineGap(f, line + 1);

    ReadSettings settings = CurrentReadSettings();
    ReadNotes notes{};
    int32_t length = column;    // of the line being built
    bool onlyTabSpaces = true;  // nothing but tab spaces on it yet
    int lastTerminator = 0;
    bool failed = false;
    char chunk[1 << 16];
    for (;;) {
        long n = DosRead(handle, chunk, sizeof chunk);
        if (n < 0) failed = true;  // the file could not be read to its end
        if (n <= 0) break;
        for (long i = 0; i < n && !failed; i++) {
            unsigned char c = static_cast<unsigned char>(chunk[i]);
            if (c == TAB && settings.expandTabs) {
                do { failed = !PutByte(w, ' ', &length); } while (!failed && length % settings.tabSpacing != 0);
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
    SpliceBuiltLines(f, line, w.first, w.added, tail);
    w.added = 0;
    HeapFree(tail);
    Hooks.load.infoBox("", 2);
    if (CurrentWindow != nullptr) CurrentWindow->cursorLine = line;
    RedrawFileWindows();
    if (failed) Hooks.load.messageWait("Can't complete file read");
    if (ReportNuls(name, notes)) f->readOnly = 1;
    return failed ? -1 : 0;
}

int InsertFileAtCursor() {
    if (Hooks.load.fileNamePrompt("File to insert at cursor? ") <= 0) return 1;
    if (CurrentWindow == nullptr) return -1;
    return InsertFileAt(FileNameBuffer, CurrentWindow->cursorLine, CursorTextColumn());
}
