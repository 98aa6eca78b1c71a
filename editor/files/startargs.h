// The editor's operands at start: a file name, "-" for standard input, and
// "+LINE", "+LINE:COLUMN", "+LINE,COLUMN" or a lone "+" (the last line)
// for where the cursor starts in the file named after it. Only operands
// that stood before "--" have these meanings; after it every one is a name.
// Pure: reads argv, changes nothing.
#pragma once
#include <cstdint>

enum StartPlaceKind : uint8_t {
    StartPlaceNone,  // the file's start
    StartPlaceAt,    // line and column
    StartPlaceLast,  // the last line
    StartPlaceBad,   // a "+..." that is no place (bad names it)
};

struct StartPlace {
    StartPlaceKind kind;
    int32_t line;     // from 0; past the text is clamped when applied
    int32_t column;   // from 0
    const char* bad;  // the refused argument (StartPlaceBad)
};

// Reads one "+..." argument. Numbers count from 1 ("+0" is the first line
// or column too); a number past 2147483647, a sign, a blank or anything
// else after the digits makes it StartPlaceBad.
StartPlace ParseStartPlace(const char* argument);

struct StartArgument {
    const char* name;    // the file; null for places after the last name
    bool standardInput;  // "-": read standard input, name is null
    StartPlace place;    // the last good "+..." before it (a bad one only
                         // when none was good)
    const char* bad;     // a refused "+..." before it, to report; else null
};

// The next operand from argv[*index] on (argv[1..plainOperands] may be
// places and "-"): 0 with *argument filled and *index past it, -1 at the
// end. Places after the last name come back as one argument without a name.
int NextStartArgument(int argc, char* const* argv, int plainOperands, int* index, StartArgument* argument);
