// Inserting text that holds line breaks at a position of the current file,
// as InsertText and SplitLine would piece by piece, but with the new lines
// made first and put into the line table at once: the cost is the inserted
// text plus one move of the table's gap, whatever the number of lines.
#pragma once
#include <cstdint>

#include "editor/text/linestore.h"

enum LineBreakRule : int {
    BreakLineFeed,  // LF only (the cut buffer's form)
    BreakAny,       // CR LF, LF or CR (text from the terminal)
};

// Inserts n bytes of text at (line, column) (0 <= column <= its length),
// breaking lines where the rule says; a NUL byte becomes 250 as everywhere
// in the text. *end receives the position right after the inserted text.
// 0 done; -1 when memory ran out (its message shown): the text inserted up
// to there stays and *end is where it stopped.
int InsertLinesAt(int32_t line, int32_t column, const char* text, int64_t n, LineBreakRule rule, TextPosition* end);
