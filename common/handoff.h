// The hand-off between the editor and the directory tool: the argument
// "MOSK @%04x:%04x$%04x" on the tool's command line, the 200-byte block the
// tool writes the chosen paths into, and the path list in it.
//
// The block is a sealed anonymous memory file (memfd) of exactly
// HandoffBlockSize bytes that only the editor and the child it runs can
// reach: it is close-on-exec except while the tool runs. The argument's
// three numbers are the descriptor, the offset in the object and the
// length. The tool writes only into a descriptor that is such an object
// (a memfd named HandoffObjectName, sealed against growing and shrinking,
// large enough for offset + length); anything else gets nothing.
//
// List: NUL-terminated paths one after another, ended by an empty string.
// Capacity rule: a path of length n goes in only while n + 2 is less than
// the bytes still free; the first that does not fit ends the list; the
// final NUL is always written.
//
// How the editor runs the tool (the Alt-D branch of the file-name prompt
// and the Directory command):
//
//   static HandoffBlock block = {-1, false};  // opened on first use, kept
//   PrepareForChild();
//   HandoffRunTool(&block, editorDirectory, FileNameBuffer, sizeof FileNameBuffer);
//   RestoreAfterChild();
//   // Alt-D only: HandoffShortenPath(FileNameBuffer, currentDir, ...), and
//   // the prompt shown again with the buffer.
//
// HandoffRunTool is HandoffBeforeRun, DosRunCommand with the editor's own
// directory in front of PATH, and HandoffAfterRun; the pieces are there
// for a caller that runs the command itself.
//
// This file is the one place that makes the system calls for the shared
// object (memfd_create, fcntl, pread/pwrite) and sets PATH for the child.
#pragma once
#include <cstdint>

constexpr int HandoffBlockSize = 200;
constexpr int HandoffCommandMax = 64;
constexpr const char* HandoffObjectName = "ko-handoff";

// The three numbers of the argument.
struct HandoffArgument {
    unsigned segment;  // here: the descriptor of the shared object
    unsigned offset;   // offset of the block in it
    unsigned length;   // 0: no hand-off
};

// "@SSSS:OOOO$LLLL": each number hexadecimal up to the first character
// that is not a hex digit. A missing ":" or "$" part makes the length 0.
// Returns 0, or -1 when the text does not start with "@" (all fields 0).
int HandoffParseArgument(const char* text, HandoffArgument* out);
// "MOSK @%04x:%04x$%04x" into buffer. Returns its length, -1 if too small.
int HandoffFormatCommand(char* buffer, int size, const HandoffArgument* arg);

// Building the list in a block of memory.
struct HandoffList {
    uint8_t* block;
    int offset;  // where the next path goes
    int free;    // bytes still free from offset
};
void HandoffListStart(HandoffList* list, uint8_t* block, int length);
// Appends the path with its NUL under the capacity rule: 0, or -1 when it
// does not fit (the list is then to be finished).
int HandoffListAppend(HandoffList* list, const char* path);
// Writes the final NUL (when there is a byte for it).
void HandoffListFinish(HandoffList* list);
// Copies the first path of a list (up to its NUL or the end of the block)
// into out, cut to size - 1 bytes; returns its length, 0 for an empty list.
int HandoffListFirst(const uint8_t* block, int length, char* out, int size);

// Tool side: writes bytes [0, length) of data into the block the argument
// names, after checking that it is a hand-off object. 0, or -1 when it is
// not one (nothing written) or the write failed.
int HandoffWriteBlock(const HandoffArgument* arg, const uint8_t* data, int length);
// Whether the argument names a hand-off object (1) or not (0).
int HandoffIsBlock(const HandoffArgument* arg);

// Editor side.
struct HandoffBlock {
    int fd;  // the shared object, -1 when closed
    bool open;
};
// Creates the object (HandoffBlockSize zero bytes, sealed). 0 / -1.
int HandoffOpen(HandoffBlock* block);
void HandoffClose(HandoffBlock* block);
// Empties the block, lets the next child inherit it and formats the command
// "MOSK @%04x:%04x$%04x" that names it. 0 / -1.
int HandoffBeforeRun(HandoffBlock* block, char* command, int size);
// Stops the object from reaching later children, copies the first path
// into out (cut to size - 1) and returns its length (0: nothing chosen).
int HandoffAfterRun(HandoffBlock* block, char* out, int size);
// The whole run: opens the block when needed, empties it, runs "MOSK
// @%04x:%04x$%04x" through the command interpreter with editorDirectory
// (may be null or empty) first on the child's PATH, and copies the first
// path handed back into out. Returns its length (0: nothing chosen), or
// -1 when the block could not be had (out is then empty).
int HandoffRunTool(HandoffBlock* block, const char* editorDirectory, char* out, int size);
// The whole block as the tool left it (HandoffBlockSize bytes). 0 / -1.
int HandoffReadBlock(const HandoffBlock* block, uint8_t* out);

// The Alt-D shortening: when path lies directly in currentDir (which ends
// with exactly one "/"), out gets only its name, else the path unchanged.
// Returns the length of out, or -1 when it does not fit in size bytes.
int HandoffShortenPath(const char* path, const char* currentDir, char* out, int size);
