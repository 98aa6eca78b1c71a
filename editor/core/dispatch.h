// The dispatcher: every action of the editor is a CommandCode handed to
// Dispatch. It lets the macro recorder see the code, then types a
// character, runs a range's action or a named command's row of the command
// table (editor/core/commandtable.h). It is re-entrant: menus, macros and
// the scroll-bar commands call it again.
#pragma once
#include <cstdint>

#include "editor/edit/commandcodes.h"

void Dispatch(CommandCode code);
// The recorder's step of Dispatch: while Recording, appends the code to
// the RecordBuffer unless it is a macro or menu code or the buffer is full.
void RecordCode(uint16_t code);
// Whether a named command's row has an action (the range codes, the
// insert toggle and NullCommand have none).
bool CommandHasAction(uint16_t code);
// A command's label in the File, Edit or Window menu, hot-letter marker
// included; null when it stands in no menu.
const char* CommandMenuLabel(uint16_t code);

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
// A click on the scroll bar: its arrows and the track either side of the
// thumb run the scrolling and paging commands.
void ScrollBarClick();
// The decimal reading of the prompts: leading blanks and a sign, stops at
// the first non-digit, no digits gives 0; saturates instead of overflowing.
int32_t ReadDecimal(const char* text);
// Runs the mouse-drag marking action (what dragging past the window continues).
void ContinueDragMarking();
