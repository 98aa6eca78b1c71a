// The editing commands by code: every named command of cursor motion,
// typing and deleting, marking, cut, copy, paste and undelete, each with
// the function that carries it out whole, epilogue included. The
// dispatcher runs these entries with no epilogue of its own (running one
// again would change nothing: the epilogues leave what they made alone).
//
// Characters (codes below 0x100) go to TypeCharacterCommand; the three
// epilogues are exported for the commands of other parts that need them.
#pragma once
#include <cstdint>

#include "editor/edit/commandcodes.h"

struct EditCommand {
    uint16_t code;
    void (*run)();
};

extern const EditCommand EditCommandTable[];
extern const int EditCommandCount;

// The entry for a code in a command table of count entries, or null.
const EditCommand* FindCommandIn(const EditCommand* table, int count, uint16_t code);
// The entry for a code, or null.
const EditCommand* FindEditCommand(uint16_t code);

// Typing a character: TypeChar, then the edit epilogue.
void TypeCharacterCommand(uint8_t c);
