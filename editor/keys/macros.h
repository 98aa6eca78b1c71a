// Macros at work: the Macro command and its dialog, starting and ending a
// recording, assigning the recorded codes to a key or a macro button with
// its questions, playing a macro, and deleting them all. The records
// themselves (MacroTable, RecordBuffer, ButtonText) are macrotable.h's.
//
// Invariants: MacroCount never passes MaxMacros; every stored code list
// is a heap block ended by NullCommand and holds no NullCommand before
// its end; a key is in the table at most once.
#pragma once
#include <cstdint>

// How deep macros may run one another; a deeper call stops the whole
// playback with a message, so a macro that runs itself, directly or
// through others, ends at once instead of running on.
constexpr int MacroNestingMax = 16;

// The Macro command (0x14D): while recording, stops and assigns the
// recording; otherwise the "Macro" dialog: Record, Write file, Read file,
// Delete all.
void MacroCommand();
// Command 0x16A: "Delete all macros? ", on Yes DeleteAllMacros.
void DeleteAllMacrosCommand();

// Plays macro index (the dispatcher's range 0x800..0x827): dispatches its
// codes up to the end marker; nothing when index is not a macro. The codes
// are copied first, so a step that replaces or deletes macros cannot pull
// them from under the playback.
void PlayMacro(int index);

// Stores the RecordBuffer as the macro of key; key 0 asks for it ("Press
// the key which will..."). text is the label for a button key given by the
// caller; quiet replaces a key in use without asking. 0 stored or
// abandoned with Esc; -1 refused or out of memory (its message shown).
int AssignMacro(uint16_t key, const char* text, bool quiet);
// The same for any list of codes; keyGiven says the key came from the
// caller (the macro file), so it is never asked for unless the user
// declines to replace it. A key from the caller that cannot be taken
// (Alt+M, a full table) is refused once with its message, never asked for.
int AssignMacroCodes(const uint16_t* codes, int count, uint16_t key, bool keyGiven, const char* text, bool quiet);
// Puts a macro into slot (an existing index, or MacroCount for a new one):
// a fresh heap copy of the codes without NullCommand, ended by it; the old
// list is released. Shows nothing. 0, or -1 when memory ran out (the slot
// keeps what it had; a new one is not counted) or the slot is not usable.
int StoreMacro(int slot, uint16_t key, const uint16_t* codes, int count);

// Forgets every macro: count 0, bindings that named a macro do nothing,
// button labels emptied, the top row redrawn.
void DeleteAllMacros();
