// The commands of the menus and the option dialogs by code, each with the
// function that carries it out whole: the four menus and the Video Mode
// dialog. The Options menu's own actions (the three dialogs, Save and Read
// Options) have no codes; they are in editor/ui/optionmenus.h.
#pragma once
#include <cstdint>

#include "editor/edit/editcommands.h"

extern const EditCommand MenuCommandTable[];
extern const int MenuCommandCount;

// The entry for a code, or null.
const EditCommand* FindMenuCommand(uint16_t code);
