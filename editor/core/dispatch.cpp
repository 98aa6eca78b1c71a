// The dispatcher: the recorder hook, then a typed character, a code that
// carries a number (the range table) or a named command (its row of the
// command table: action, then epilogue). A code with no action does
// nothing. See editor/core/commandtable.h.
#include "editor/core/dispatch.h"

#include "editor/core/commandtable.h"
#include "editor/edit/typing.h"
#include "editor/options/macrotable.h"

namespace {

bool Recordable(uint16_t code) {
    return code < FirstMacroCommand && code != CmdMacro && code != CmdDeleteAllMacros && code != CmdFileMenu &&
           code != CmdEditMenu && code != CmdWindowMenu && code != CmdOptionsMenu;
}

}  // namespace

bool CommandHasAction(uint16_t code) {
    const CommandRow* row = FindCommandRow(code);
    return row && row->action;
}

const char* CommandMenuLabel(uint16_t code) {
    const CommandRow* row = FindCommandRow(code);
    return row ? row->menuLabel : nullptr;
}

void RecordCode(uint16_t code) {
    if (Recording && RecordCount < RecordBufferSize && Recordable(code)) RecordBuffer[RecordCount++] = code;
}

void Dispatch(CommandCode code) {
    RecordCode(code);
    if (code <= LastTypedCharacter) {
        TypeCharacterCommand((uint8_t)code);
        return;
    }
    if (const CommandRange* range = FindCommandRange(code)) {
        range->action(code - range->first);
        return;
    }
    RunNamedCommand(code);
}

// The drag action continued by dragging past the window (CmdMouseDragMark's).
void ContinueDragMarking() { RunNamedCommand(CmdMouseDragMark); }
