// Writing the marked text of the current file to a file the user names
// (Overwrite, Append or Cancel when it exists) or to the printer device,
// and the existing-file question that Save As and the option file share.
//
// The text goes out as marked: a run from its first to its last character,
// a rectangle with every row padded to its full width, characters unchanged
// (250 stays 250), the "End of line" sequence between lines and none after
// the last. Overwriting replaces the file the safe way of save.h; appending
// cuts the file back to its old length when a write fails; every failure
// is reported with the file's name and the reason.
#pragma once
#include <cstdint>

// 'N' when no such file exists; else the answer to "%s\nFile Exists.
// Overwrite, Append, Cancel ? (O/A/C) ": 'O', 'A' or 'C'.
uint8_t AskAboutExistingFile(const char* name);

// Writes the finished mark of the current file to handle with the
// end-of-line choice: 0, or -1 (ChunkErrno says why).
int WriteMarkTo(int handle, int endOfLine);

// The device the "Printer port" setting names ("LPT1" .. "COM4").
const char* PrinterDeviceName();

// Writes the marked text to a named file (toPrinter false) or to the
// printer. 0 written, -1 failed (its message shown), -2 nothing to write or
// cancelled.
int WriteMarkedText(bool toPrinter);

// Write and Print: with nothing marked (and nothing being marked) the whole
// file is marked first; the mark is removed afterwards whatever happened.
void WriteMarkedOrWholeFile(bool toPrinter);
