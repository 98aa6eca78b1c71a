// The file operations on the marked entries (or the entry under the bar):
// Copy, Move, Delete, Rename, Attributes and Compare, the switches that
// steer them, the Esc check between entries and the critical-error
// handler. Each operation asks and reports on the prompt row itself and
// returns to the main loop, which redraws what the result says.
#pragma once
#include "dirtool/keypanel.h"

constexpr int CopyBufferSize = 8192;
constexpr int CompareBlockSize = 4096;

extern ToolSwitches Switches;

// What the main loop redraws after an operation.
enum OpRedraw { OpRedrawNone = 0, OpRedrawList = 1, OpRedrawAll = 2 };

OpRedraw CopyFiles();      // F1
OpRedraw DeleteFiles();    // F2
OpRedraw RenameFile();     // F3
OpRedraw MoveFiles();      // F4
OpRedraw CompareFiles();   // Alt+F5
OpRedraw SetAttributes();  // Alt+F6

// Parses an Attributes answer ("+R-A"): the first 8 characters; "+" and
// "-" choose set or clear (set at first); A H R S add their bits; anything
// else ends the reading. Letters in either case.
void ParseAttributeAnswer(const char* answer, uint8_t* setMask, uint8_t* clearMask);

// Opens a regular file (links followed) for reading: a handle, or -1 for
// anything else, so that a pipe or a device never blocks or feeds the tool.
// *error (may be null) gets the DOS error, DosErrBadAccess for a name that
// is not a regular file.
int OpenRegularFile(const char* path, int* error = nullptr);

// Copies one file with its date and time (and, with Verify on, reads it
// back and compares). 0, or -1 after its message.
int CopyOneFile(const char* source, const char* destination);

// The critical-error handler the tool installs at start-up.
int ToolCriticalHandler(int code);
// The name the running operation works on, for the critical-error message.
void SetCriticalSubject(const char* path);
