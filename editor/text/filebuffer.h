// File buffers: the record of one loaded file (its lines, name, flags and
// the view it was left with), the fixed table of four, and the current one.
// The view is kept here as plain numbers; the windows save and restore it.
//
// Invariants: records 0 .. FileCount - 1 are in use, filled from 0 without
// gaps; CurrentFile is &FileTable[CurrentFileIndex]; a record owns its line
// table, every line buffer and its read blocks, and closing frees them all.
// The name holds a full path (up to DosPathMax - 1 characters).
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/platform/dos.h"
#include "editor/text/linestore.h"

constexpr int FileTableSize = 4;
constexpr int FileNameMax = DosPathMax;  // bytes of a name, NUL included

// A large block holding lines read from a file, packed one after another
// (each in its length + 1 bytes). live counts the lines still in it; the
// block is freed when that reaches 0.
struct TextBlock {
    char* base;
    size_t size;
    int32_t live;
};

// How a file's bytes are shown and edited: each byte its code page 437
// glyph, or UTF-8 characters. Only the showing: the bytes stay as read.
enum FileCharset : uint8_t { CharsetPc437, CharsetUtf8 };

struct FileBuffer {
    LineEntry* lineTable;  // null until the first line is added; see LineEntryAt
    int32_t lineCount;
    int32_t tableCapacity;   // a multiple of 256
    int32_t gapStart;        // first unused entry; lines at and after it follow the gap
    int32_t savedCursorRow;  // -1: the cursor was outside the window
    int32_t savedCursorColumn;
    int32_t savedTopLine;
    char name[FileNameMax];
    uint8_t modified;
    uint8_t readOnly;
    // How the text was stored on disk, so that saving writes it back the
    // same: the file's own line end (the first one read; LF when there was
    // none, and for a new file), whether a line end follows the last line,
    // whether lines ended in more than one way, and whether NUL bytes were
    // read as 250 (then 250 is written as NUL again).
    LineEnd lineEnd;
    uint8_t finalLineEnd;
    uint8_t mixedLineEnds;
    uint8_t nulsRead;
    uint8_t charset;  // a FileCharset, decided when the file is read
    // Read blocks, sorted by base address.
    TextBlock* blocks;
    int32_t blockCount;
    int32_t blockCapacity;
    // The file on disk as it was when read or last saved, to see whether
    // another program changed it since (editor/files/diskstate.h). It
    // belongs to the name: a new name forgets it.
    DosFileStatus disk;
    uint8_t diskState;
};

// FileBuffer::diskState.
enum : uint8_t {
    DiskUnknown = 0,  // nothing recorded (a blank buffer, a name just given): never checked
    DiskAbsent,       // there was no file under the name
    DiskPresent,      // FileBuffer::disk holds what was there
};

extern FileBuffer FileTable[FileTableSize];
extern int FileCount;
extern int CurrentFileIndex;
extern FileBuffer* CurrentFile;

// Makes record index current (CurrentFileIndex and CurrentFile together).
void SetCurrentFile(int index);
// Clears every field (no table, no lines, flags 0, view 0); frees nothing.
void ClearFileBuffer(FileBuffer* file);
// Frees every line, the line table and the read blocks; the record is then
// as ClearFileBuffer leaves it (the way the text was stored forgotten too),
// but keeps its name.
void FreeFileText(FileBuffer* file);
// True when every line of the file is valid UTF-8 and no NUL was read (an
// empty file too): its text can be shown as UTF-8 characters.
bool FileIsUtf8(const FileBuffer* file);
// A buffer of one empty line named name, to be saved with LF line ends and
// a line end after the last line. -1 with "Out of memory c.b.f."
// (after "Out of memory m.l.") when the table cannot be had, -1 when the
// line cannot be added, else 0.
int CreateBlankBuffer(const char* name, FileBuffer* file);
// Copies name into the record, cut to fit (the result says whether it fit);
// a name other than the record's own forgets what was on disk.
int SetFileName(FileBuffer* file, const char* name);
// Frees record index and closes the gap: FileCount falls by one and
// Hooks.text.fileClosed is told (bookmarks and windows follow there).
void CloseBuffer(int index);

// Adds a read block of size bytes to the file (live 0); its base, or null
// (no message).
char* AddTextBlock(FileBuffer* file, size_t size);
// The index of the read block holding text, or -1.
int32_t TextBlockIndex(const FileBuffer* file, const char* text);
