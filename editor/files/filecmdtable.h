// The commands of files, the DOS shell and printing, by code, for the
// dispatcher. Every entry's function runs its command whole; none needs an
// epilogue (saving changes only the modified flag, Write and Print remove
// the mark themselves).
//   0x121 Write      0x124 Open       0x127 Dos Shell   0x16D Close
//   0x172 Save       0x173 Print      0x174 Form feed   0x177 Save As
// The Exit command saves through SaveFileAt once InstallFileSaving has run.
#pragma once
#include <cstdint>

#include "editor/edit/editcommands.h"

extern const EditCommand FileCommandTable[];
extern const int FileCommandCount;
// The entry for a code, or null.
const EditCommand* FindFileCommand(uint16_t code);
