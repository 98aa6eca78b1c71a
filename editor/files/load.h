// files: loading, saving, backups, writing marked text, the file commands
// and the option file on disk; may use edit, widgets, screen, options, text
// and base.
//
// Loading files: the common reader that turns a file's bytes into lines
// (four terminators, NUL bytes as 250, tab expansion, trailing blanks, lines
// of any length), load-or-create, the command-line loader with wildcards,
// and inserting a file at the cursor.
//
// The byte rules live in a LineReader that is fed blocks of bytes and
// builds a FileBuffer's lines without showing anything, so it can be tested
// and fuzzed alone; the operations below it add the messages and boxes.
// Files are read in large blocks; nothing is quadratic in the file's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <climits>

#include "editor/text/filebuffer.h"

constexpr size_t ReadBlockSize = 256 << 10;  // bytes read from the file per call
// The longest line the editor holds (its lengths are 32-bit); a longer one
// is as far as memory goes: the read stops there, as when memory runs out.
constexpr int64_t ReadLineLimit = INT32_MAX - 4096;

struct ReadSettings {
    bool expandTabs;     // "Expand tabs"
    bool stripTrailing;  // "Strip trailing blanks"
    int32_t tabSpacing;  // at least 1
};
// The settings as the option table holds them now (tab spacing made safe).
ReadSettings CurrentReadSettings();
// The character set a file just read or made gets under the "Character
// set" setting: the one it forces, or under Auto UTF-8 when the text is
// valid UTF-8 all through (FileIsUtf8), else PC 437.
FileCharset CharsetForRead(const FileBuffer* file);

struct ReadNotes {
    bool sawNul;
    bool saw250;
};

// Why a read stopped early.
enum ReadStop : int {
    ReadStopNone = 0,
    ReadStopNoTable,    // the line table could not grow: lines so far kept
    ReadStopNoLine,     // a line could not be allocated (or is past ReadLineLimit): lines so far kept
    ReadStopReadError,  // the file could not be read further: lines so far kept
};

// The reader's state while one file is read into one buffer.
struct LineReader {
    FileBuffer* file;
    ReadSettings settings;
    ReadNotes notes;
    ReadStop stop;
    char* line;                       // the line gathered so far (stored bytes), a heap block
    int64_t lineCapacity;             // bytes line can hold
    int64_t length;                   // bytes stored in line
    int64_t pendingBlanks;            // trailing spaces seen but not yet stored
    int32_t gathered;                 // nonzero once a byte of this line was seen
    int32_t column;                   // column for tab expansion
    int lastTerminator;               // 13, 10 or 0 (none, or a pair was completed)
    bool lastUnterminated;            // the last line stored had no line end
    int64_t endCounts[LineEndKinds];  // lines stored with each line end
    char* blockBase;                  // the current read block
    char* blockNext;                  // its free room
    char* blockEnd;
    int32_t blockLines;    // lines placed in it, not yet counted as live
    size_t blockSize;      // size of the last block made
    uint64_t sizeHint;     // bytes the file is expected to hold
    uint64_t consumed;     // bytes fed so far
    size_t unread;         // of those, bytes of the current feed not yet gone through
    uint8_t special[256];  // bytes that leave the plain copying run
};

// Starts reading into file (whose lines must be empty); sizeHint is the
// file's length when known (0 otherwise), to size the read blocks.
void ReaderStart(LineReader* reader, FileBuffer* file, const ReadSettings& settings, uint64_t sizeHint = 0);
// Feeds bytes; false once the reader has stopped (reader->stop says why).
bool ReaderFeed(LineReader* reader, const char* bytes, size_t count);
// Ends the file: the last line, the empty-file line; sets the line count
// and how the text was stored (the file's line end, whether one follows the
// last line, mixed line ends, NULs read). 0, or -1 when the lines were given
// up (no memory for the single line of an empty file). Frees the reader's
// own buffer, as ReaderAbandon does.
int ReaderFinish(LineReader* reader);
// Frees the reader's own buffer without finishing (the lines stay as read).
void ReaderAbandon(LineReader* reader);

// Opens a file by name for reading ("rb" or "rt"). A directory, a FIFO, a
// device or anything that cannot be read shows "Can't open %s" (with
// MessageWait) and gives -1; it is never read. quiet: no message.
int OpenForReading(const char* name, const char* mode, bool quiet = false);
// Reads name into file: 0 (perhaps partly, after an out-of-memory message),
// -1 not read (its message shown).
int ReadFile(const char* name, FileBuffer* file);
// Reads the file, or offers to create it ("%s does not exist. Create it?"):
// 0 read or created, -1 failed, -2 declined (the creation, or a file
// another running ko has changed; nothing is left in file).
int LoadOrCreate(const char* name, FileBuffer* file);
// Fills the FileTable from the command line (argv[1..]); without arguments
// asks "File to edit ? ". 0 when at least one file is loaded, -1 when none
// (the caller ends the editor).
int LoadCommandLineFiles(int argc, char** argv);
// Asks "File to insert at cursor? " and inserts that file's text at the
// cursor of the current file: 0 inserted, -1 stopped by a failure, 1 when
// nothing was asked for (cancelled or empty).
int InsertFileAtCursor();
// Inserts the named file at (line, column) of the current file, without
// asking; what InsertFileAtCursor does after the prompt.
int InsertFileAt(const char* name, int32_t line, int32_t column);
// The messages about NUL bytes after a read or an insert; true when both
// notes are set (the buffer is to be marked read-only).
bool ReportNuls(const char* name, const ReadNotes& notes);

// The loader's questions and notices go through Hooks.load (hooks.h, by
// way of filebuffer.h): the boxes of editor/ui by default.
