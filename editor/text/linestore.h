// The line store: a file's text as a table of lines, each line its own
// NUL-terminated buffer with a capacity, and the few operations through
// which every edit changes that text, plus the position arithmetic.
//
// Invariants: a loaded file has at least one line; 0 <= length <= capacity
// for every line; a line never holds the byte 0. Lines read from a file
// live packed in the file's large read blocks (see filebuffer.h), each in
// only its length + 1 bytes, until a change lengthens them: then the line
// moves to a buffer of its own of capacity + 1 bytes (or grows, as the
// capacity rules say). Code outside the store reads a line's bytes (const)
// and never writes them: every change to a file's text goes through the
// store's operations, the one place a record of changes can be kept.
//
// The operations that change a file's text:
//   characters   InsertChar, InsertText, AppendChar, OverwriteChars,
//                DeleteChar, DeleteChars, CutLine
//   lines        SplitLine, JoinLines, DeleteLine, DeleteLines,
//                AppendEmptyLine
//   built apart  lines filled outside the table and then put in: PutLastLine
//                (loading), TakeSpareEntries (after SpareEntry; bulk
//                insertion), SpliceBuiltLines (inserting a file)
//   whole text   FreeFileText (filebuffer.h: closing, reloading)
// Allocation, OwnLine, MoveLineGap, TrimLineTable and the line ends of the
// reader move text or entries without changing what the file holds.
// Every growth step goes through the platform heap; a failure shows its own
// "Out of memory ..." message and leaves the text as it was.
//
// Operations act on CurrentFile unless a FileBuffer is passed. Lines and
// columns are 32-bit. The store knows nothing of windows, drawing or boxes:
// what must follow a change of lines hears of it through Hooks.text, and
// its messages go through Hooks.lineStoreMessage (see hooks.h).
//
// text: the line store, the file buffers and line ends; uses nothing else
// of the editor but the general helpers of base.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/text/hooks.h"
#include "editor/text/linecolumns.h"
#include "editor/text/lineend.h"

struct FileBuffer;

// A place in the text: (line, column); column -1: before the first character.
struct TextPosition {
    int32_t line;
    int32_t column;
};

constexpr int32_t LineTableStep = 256;       // entries added per table growth
constexpr int32_t LineGrowStep = 20;         // characters added when a line is full
constexpr int32_t EmptyLineCapacity = 4;     // AppendEmptyLine
constexpr int32_t ReadLineMinCapacity = 20;  // a line read from a file, an empty file's line

// One line's place in the table: 8 bytes. The text pointer sits in the low
// 48 bits (user-space addresses on x86-64 and aarch64 fit there); a line
// packed in a read block carries its capacity in bits 48..59, its LineEnd
// in bits 60..62 and bit 63 set. A line with a buffer of its own (a heap
// block, aligned to 8 at least) keeps its LineEnd in the pointer's low three
// bits and the high bits clear: its capacity is the size of that heap block
// less one. A line read too long to be packed gets a buffer of its own. Use
// the Entry* functions, never the bits.
struct LineEntry {
    uint64_t bits;
};
static_assert(sizeof(void*) == 8, "the line table folds flags into 64-bit pointers");

// An entry for a buffer of its own (capacity: its heap block size - 1), or
// for text packed in a read block with the given capacity (at most
// PackedCapacityMax); both with LineEndOfFile.
LineEntry OwnEntry(char* text);
LineEntry PackedEntry(char* text, int32_t capacity);
char* EntryText(LineEntry e);
int32_t EntryCapacity(LineEntry e);
bool EntryPacked(LineEntry e);
LineEnd EntryLineEnd(LineEntry e);
LineEntry EntryWithLineEnd(LineEntry e, LineEnd end);
constexpr int32_t PackedCapacityMax = 4095;

// The smallest multiple of 20 that is >= length, at least 20 (a line read from a file).
int32_t ReadCapacityFor(int32_t length);

// Changes (current file). 0 done, -1 failed (with its message) or refused.
int InsertChar(char character, int32_t column, int32_t line);
int InsertText(const char* source, int32_t count, int32_t column, int32_t line);
int AppendChar(char character, int32_t line);
// The second half keeps the line end the line had; the first half ends
// with the file's own.
int SplitLine(int32_t line, int32_t column);
// Nothing (0) when line < 0 or line + 1 >= line count; -1 when growing
// failed. The joined line ends as the second line did.
int JoinLines(int32_t line);
void DeleteChar(int32_t line, int32_t column);
// Removes count characters at column (fewer when the line ends first).
void DeleteChars(int32_t line, int32_t column, int32_t count);
// Overwrites count characters at column with source, keeping the line's
// length: fewer when the line ends first (0; -1 when line or column is out
// of range). A byte 0 goes in as 250, as everywhere.
int OverwriteChars(int32_t line, int32_t column, const char* source, int32_t count);
// Ends the line at column (nothing when column is not inside it).
void CutLine(int32_t line, int32_t column);
void DeleteLines(int32_t first, int32_t last);
void DeleteLine(int32_t line);
int AppendEmptyLine(FileBuffer* file);

// Queries on the current file; out-of-range lines give 0 / null.
int32_t LineLength(int32_t line);
int32_t LineCapacity(int32_t line);
const char* LineText(int32_t line);
const char* CharPointer(int32_t line, int32_t column);  // null when column < 0
// The same on a given buffer.
int32_t LineLengthOf(const FileBuffer* file, int32_t line);
const char* LineTextOf(const FileBuffer* file, int32_t line);
// The line end a line was read with, or LineEndOfFile (also out of range).
LineEnd LineEndOf(const FileBuffer* file, int32_t line);

bool PositionBefore(TextPosition a, TextPosition b);
bool PositionBeforeOrEqual(TextPosition a, TextPosition b);
bool PositionEqual(TextPosition a, TextPosition b);
TextPosition PreviousPosition(TextPosition p);
TextPosition NextPosition(TextPosition p);

// Allocation steps. AllocateLine: an empty buffer of capacity + 1 bytes, or
// null after "Out of memory l.a.". GrowLine: capacity + n, "Out of memory
// m.s.n." on failure (line unchanged). GrowLineTable: 256 more entries,
// "Out of memory m.l." on failure (table unchanged).
char* AllocateLine(int32_t capacity);
int GrowLine(FileBuffer* file, int32_t line, int32_t n);
int GrowLineTable(FileBuffer* file);
// The same without any message, for callers that report themselves.
char* AllocateLineQuiet(int32_t capacity);
int GrowLineTableQuiet(FileBuffer* file);
// Moves a packed line to a buffer of its own of capacity + 1 bytes (0, or
// -1 after "Out of memory m.s.n."); nothing for a line that has one.
int OwnLine(FileBuffer* file, int32_t line);
// Gives a line's buffer back (its own block, or its place in a read block).
void ReleaseLine(FileBuffer* file, LineEntry* entry);
// The store remembers the lengths of a few long lines it measured; a line
// whose length changes without it (a line built apart and then lengthened
// in place) is forgotten with ForgetLineLength, and freeing a whole file's
// text forgets every one. Lengths may change only through the store: code
// outside it changes a line's bytes in place only keeping its length.
void ForgetLineLength(const char* text);
void ForgetLineLengths();

// The table keeps one gap of unused entries (tableCapacity - lineCount of
// them) at the place of the last insertion or removal of lines, so that
// changes near each other move few entries; the gap moves lazily, only when
// lines come or go elsewhere. Entries are reached through LineEntryAt.
//
// The entry of a line (null when out of range); valid until the table is
// grown or lines are inserted or removed.
LineEntry* LineEntryAt(FileBuffer* file, int32_t line);
const LineEntry* LineEntryAt(const FileBuffer* file, int32_t line);
// Moves the gap so that it starts at line (0 .. line count).
void MoveLineGap(FileBuffer* file, int32_t line);
// The k-th unused entry at the gap, or null when the gap is shorter: new
// lines are put there and then counted as lines with TakeSpareEntries.
// Growing the table keeps the gap where it is and its entries as they are.
LineEntry* SpareEntry(FileBuffer* file, int32_t k);
// The first n spare entries become lines at the gap's place (line count + n).
void TakeSpareEntries(FileBuffer* file, int32_t n);
// Puts lines built apart in place of line: first (the line's head with
// what was put after it) takes its place, the first added spare entries at
// the gap, which stands just after line, become the lines after it, and
// tail goes to the end of the last of them, which keeps line's line end.
// Every built line kept room for the tail. Follows the added lines.
void SpliceBuiltLines(FileBuffer* file, int32_t line, LineEntry first, int32_t added, const char* tail);
// Appends a line after the last one; the caller made room (0, or -1 when full).
int PutLastLine(FileBuffer* file, LineEntry entry);
// Lowers the table capacity to the lines in use, rounded up to 256 entries.
void TrimLineTable(FileBuffer* file);

// Tells Hooks.text that lines were inserted (delta > 0) or removed
// (delta < 0) at line of the current file.
void TellLinesChanged(int32_t line, int32_t delta);
