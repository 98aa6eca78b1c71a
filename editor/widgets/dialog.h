// The option dialog: a titled list of items, each with a hot key and, for
// most kinds, a value beside it that the hot key (or a click) flips, steps
// or edits in place; a kind-0 item ends the dialog. Used by the Colours,
// Switches and Settings dialogs, the Video Mode and Macro dialogs and the
// search dialogs.
#pragma once
#include <cstdint>

#include "editor/options/options.h"

// Returns the key that ended it: Enter, Esc, the right release, or the
// hot key of a kind-0 item as typed (case kept). Values change as the
// user goes.
uint16_t OptionDialog(int count, const char* title, const OptionItem* items);
// The same with a note under the items: a line of text that note writes
// into its buffer, asked again after every change the user makes (so it
// can say what the values now mean). Null: no note.
typedef void (*DialogNote)(char* text, int size);
uint16_t OptionDialogWithNote(int count, const char* title, const OptionItem* items, DialogNote note);

// Reads a number as the dialogs do: leading blanks and a sign, digits of
// the base (10 or 16) until the first other character, none gives 0.
int32_t ReadNumber(const char* text, int base);
