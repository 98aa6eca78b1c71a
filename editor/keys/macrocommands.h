// What the macro part hands to the editor's spine:
//   MacroCommandTable  the named commands 0x14D (Macro) and 0x16A (delete
//                      all macros), in the layout of the editing commands'
//                      table, for the dispatcher's lookup;
//   PlayMacro          (macros.h) the action of the range 0x800..0x827;
//   ReadMacroFileAtStart, WriteMacroFileAtExit  the macro file at start-up
//                      and at exit, each by its switch.
#pragma once
#include <cstdint>

#include "editor/edit/editcommands.h"
#include "editor/keys/macros.h"

extern const EditCommand MacroCommandTable[];
extern const int MacroCommandCount;
// The entry for a code, or null.
const EditCommand* FindMacroCommand(uint16_t code);

// Start-up, after the option file: when "Read macros at start" is on, reads
// "ko.mac" quietly from the current directory and, when that fails (missing
// or an illegal line), from the configuration directory (ProgramDirectory).
// 0 when a file was read to its end or the switch is off; -1 when neither
// place gave a whole file (a missing file says nothing; an illegal line
// has shown its message).
int ReadMacroFileAtStart();
// Exit: when "Write macros at end" is on, writes "ko.mac" in the current
// directory, whatever directory it was read from; but not over a "ko.mac"
// start-up could not take in whole. 0 when written, skipped or the switch
// is off; -1 when it could not be written (its message shown).
int WriteMacroFileAtExit();
