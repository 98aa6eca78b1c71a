// Saving a file buffer to disk without ever losing the text that was there:
// the new text goes to a temporary file beside the target, is flushed and
// checked, the backups are made, and only then does it take the target's
// place in one rename. A failure anywhere leaves the file on disk as it
// was, removes the temporary, keeps the modified flag and says what went
// wrong, naming the file.
//
// The replaced file keeps its permission bits (and owner and group where
// they may be set); a name that is a symbolic link writes the file it leads
// to and stays a link; a file with several hard links is rewritten in place,
// after the new text and a copy of the old one are safely on disk beside
// it, so every link sees the new text. Where the directory takes no new
// names (not writable, read-only) but the file itself may be written, the
// old text is first copied whole to a private file away from it (the
// user's cache directory ko/, else the temporary directory) and the file
// is rewritten in place; a failed rewrite puts the old text back, else the
// copy stays and the message names it. Read-only buffers are never written.
//
// Also here: the end-of-line sequences, the chunked writer every text
// output goes through, and the boxes the file commands talk through.
#pragma once
#include <cstdint>

#include "editor/text/filebuffer.h"

// The line end an "End of line" choice forces on every line: LineEndOfFile
// for "As read" (and anything out of range), where each line keeps its own.
LineEnd ForcedLineEnd(int choice);
// The line end written after line of file under that choice: the forced
// one, else the one the line was read with, else the file's own.
LineEnd LineEndToWrite(const FileBuffer* file, int32_t line, int choice);
// Whether a line end follows the last line: when the file was read with
// one (a new file has one), or always with "EOL at EOF" on.
bool FinalLineEndToWrite(const FileBuffer* file, bool eolAtEof);
// Whether byte 250 goes out as NUL: with "Write 250 as nul" on, and always
// for a file whose NUL bytes were read as 250.
bool NulsToWrite(const FileBuffer* file, bool write250AsNul);

struct SaveSettings;
// What saving file with settings writes, for the user: "LF, LF at end",
// "CR LF, none at end", "mixed, LF at end"; with nuls, ", 250 as NUL" when
// byte 250 goes out as NUL.
void DescribeSaving(const FileBuffer* file, const SaveSettings& settings, bool nuls, char* text, int size);

struct SaveSettings {
    int32_t endOfLine;   // the "End of line" choice (EndOfLineAsRead ...)
    bool eolAtEof;       // a line end after the last line in any case
    bool write250AsNul;  // byte 250 goes out as 0
    bool backupOnSave;
};
SaveSettings CurrentSaveSettings();

// The writer of every text output: bytes gathered in a fixed chunk and
// written to the handle a chunk at a time. After a failed write the rest is
// dropped and ChunkEnd reports it.
void ChunkStart(int handle);
void ChunkPut(const char* bytes, int32_t count);
// 0 when everything reached the handle, else -1 (ChunkErrno says why).
int ChunkEnd();
int ChunkErrno();

// Writes the whole text of file to handle as a save writes it: 0 or -1.
// With a stop test, asked every StopCheckLines lines: once it says true
// the writing ends there with -1 (ChunkErrno 0), the text cut short.
constexpr int32_t StopCheckLines = 4096;
int WriteBufferText(int handle, const FileBuffer* file, const SaveSettings& settings, bool (*stop)() = nullptr);
// The number of bytes WriteBufferText writes for file.
int64_t BufferTextBytes(const FileBuffer* file, const SaveSettings& settings);

// The reason of a failure, from the errno behind it, for the messages.
const char* FailureReason(int err);

// Puts the text a writer produces (into the handle it is given: 0 or -1,
// through the chunked writer; context is the one given to ReplaceFileText)
// in the place of the file name, in the safe way described above, with the
// backups first when asked. 0 done, -1 failed (message shown, the file as
// it was).
typedef int (*TextWriter)(int handle, const void* context);
// Writes text whose lines end in '\n' through the chunk writer with CR LF
// after each line instead, as a text-mode file holds them (a last line
// without '\n' gets one too); ChunkEnd's result. For TextWriters.
int WriteTextAsCrlf(int handle, const char* text, int length);
int ReplaceFileText(const char* name, TextWriter writer, const void* context, bool backups);

// Saves file to its own name with the current settings. 0 saved (or
// read-only: nothing written, nothing shown), -1 failed (message shown,
// modified flag kept, the file on disk as it was).
int SaveBuffer(FileBuffer* file);
// SaveBuffer of FileTable[index]; the form the Exit command takes.
int SaveFileAt(int index);
// Saves, in table order, every modified buffer (read-only ones skipped):
// 0, or -1 when any of them could not be saved (each said why).
int SaveAllModified();

// The file commands' questions and messages go through Hooks.file (hooks.h,
// by way of filebuffer.h): the boxes of editor/ui and the file-name prompt
// by default.
// A message with one %s filled in, shown with Hooks.file.messageWait.
void FileMessage(const char* format, const char* name);
// The same with the reason of errno err on a second line.
void FileMessageWithReason(const char* format, const char* name, int err);
