// Line ends: the four byte sequences a line of text can end with, and the
// code that names one. A line keeps the code of the line end it was read
// with, so a file whose lines end in several ways is written back as it
// was; a line made by editing has LineEndOfFile, which stands for the
// file's own line end (the first one found when it was read, LF for a file
// that had none and for a new file). Whether the last line is followed by
// a line end is a property of the file, not of a line (FileBuffer).
#pragma once
#include <cstdint>

enum LineEnd : uint8_t {
    LineEndOfFile = 0,  // whatever the file's own line end is
    LineEndLf,          // 10
    LineEndCrLf,        // 13 10
    LineEndCr,          // 13
    LineEndLfCr,        // 10 13
    LineEndKinds
};

// The bytes of a line end (LineEndOfFile and anything out of range: LF);
// their count in *length.
const char* LineEndBytes(LineEnd end, int* length);
// A short name for the user: "LF", "CR LF", "CR", "LF CR".
const char* LineEndName(LineEnd end);
