// The commands of search and replace, bracket matching, case conversion,
// the ASCII chart, inserting a file and the bookmarks, by code, for the
// dispatcher. Every entry's function runs its command whole, with what the
// dispatcher would run after it:
//   0x14E .. 0x151, 0x18F, 0x190   search / replace / mark to a match: none
//                                  (a replacement sets the modified flag)
//   0x15C .. 0x15E                 case: the edit epilogue (and, with
//                                  nothing marked, the horizontal motion
//                                  epilogue after the step right)
//   0x167                          ASCII chart: none (each typed character
//                                  runs the typing command whole)
//   0x175                          insert a file: the modified flag
//   0x178, 0x179                   bracket matching: none
// The bookmark ranges carry the bookmark's number (code - first) and run
// no epilogue.
#pragma once
#include <cstdint>

#include "editor/edit/editcommands.h"

extern const EditCommand SearchCommandTable[];
extern const int SearchCommandCount;
// The entry for a code, or null.
const EditCommand* FindSearchCommand(uint16_t code);

struct SearchCommandRange {
    uint16_t first, last;
    void (*run)(int n);      // n = code - first
};
// 0x134 .. 0x13F set, 0x140 .. 0x14B go to, 0x191 .. 0x19C mark to bookmark n.
extern const SearchCommandRange SearchCommandRanges[];
extern const int SearchCommandRangeCount;
