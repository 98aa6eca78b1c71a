// The commands that run the editor's child programs other than the DOS
// shell, by code, for the dispatcher. Each entry runs its command whole;
// neither needs an epilogue (nothing in the text changes):
//   0x169 Help        the help viewer
//   0x16C Directory   the directory tool
#pragma once
#include <cstdint>

#include "editor/edit/editcommands.h"

extern const EditCommand SystemCommandTable[];
extern const int SystemCommandCount;
// The entry for a code, or null.
const EditCommand* FindSystemCommand(uint16_t code);
