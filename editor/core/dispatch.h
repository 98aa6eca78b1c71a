// The dispatcher: every action of the editor is a CommandCode handed to
// Dispatch. It lets the macro recorder see the code, then runs the range
// handlers and the table of the 158 named commands 0x100 .. 0x19E. It is
// re-entrant: menus, macros and the scroll-bar commands call it again.
#pragma once
#include <cstdint>

#include "editor/edit/commandcodes.h"

void Dispatch(CommandCode code);
// The recorder's step of Dispatch: while Recording, appends the code to
// the RecordBuffer unless it is a macro or menu code or the buffer is full.
void RecordCode(uint16_t code);
// Whether a named command is bound to an action yet (later parts of the
// editor fill the rest of the table).
bool CommandHasAction(uint16_t code);

// The commands the dispatcher carries out itself.
void GoToLineCommand();
void GoBackCommand();
void TabSpacingCommand();
void InformationBoxCommand();
void AboutCommand();
void ReadOnlyToggleCommand();
void UserScreenCommand();
void DragBelowCommand();
void DragAboveCommand();
// The decimal reading of the prompts: leading blanks and a sign, stops at
// the first non-digit, no digits gives 0; saturates instead of overflowing.
int32_t ReadDecimal(const char* text);
// Runs the mouse-drag marking action (what dragging past the window continues).
void ContinueDragMarking();
