// The table of the editor's named commands: one row per code from
// FirstNamedCommand to LastNamedCommand, in code order, saying what the
// command does (its action), what follows it (its epilogue) and, for the
// commands of the File, Edit and Window menus, the menu's label. Beside it
// the codes that carry a number (macros, bookmarks, show file N), each
// range with the action that takes the number. Dispatch runs from these
// two tables only; adding a command is adding a row.
#pragma once
#include <cstdint>

#include "editor/edit/commandcodes.h"

// What runs after a command's action: nothing, the horizontal or vertical
// motion epilogue (cursor kept within the line, goal column forgotten or
// kept) or the edit epilogue (modified, goal column forgotten, mark
// removed). A command whose action decides for itself whether an epilogue
// follows (Cut runs the edit epilogue only when it deleted) has none here.
enum CommandEpilogue : uint8_t { EpilogueNone, EpilogueHorizontal, EpilogueVertical, EpilogueEdit };

struct CommandRow {
    uint16_t code;     // FirstNamedCommand + the row's index
    const char* name;  // a short lower-case name, for readers and tests
    void (*action)();  // null: the command does nothing
    CommandEpilogue epilogue;
    const char* menuLabel;  // with its hot-letter marker; null when in no menu
};
extern const CommandRow CommandTable[NamedCommandCount];

// Codes first..last run action(code - first).
struct CommandRange {
    uint16_t first, last;
    void (*action)(int n);
};
extern const CommandRange CommandRanges[];
extern const int CommandRangeCount;

// The row of a named command, or null for any other code.
const CommandRow* FindCommandRow(uint16_t code);
// The range a code falls in, or null.
const CommandRange* FindCommandRange(uint16_t code);
// Runs a named command's action, then its epilogue; nothing for a code
// with no action (the macro recorder is not involved: see Dispatch).
void RunNamedCommand(uint16_t code);
