// keys: the key bindings and macros (recording, playing, the macro file);
// may use system, search, files, edit, widgets, screen, options, text and
// base.
//
// The fixed table of 199 (KeyCode, CommandCode) pairs and the translation
// of a key into a command: macros first, then the bindings, else the
// character itself. Only the command half of an entry ever changes.
#pragma once
#include <cstdint>

#include "editor/widgets/keycodes.h"

enum CommandCode : uint16_t;  // editor/edit/commandcodes.h

struct KeyBinding {
    uint16_t key;
    uint16_t command;
};
constexpr int BindingCount = 199;
extern KeyBinding BindingTable[BindingCount];

CommandCode TranslateKey(KeyCode key);
// Index of the entry for the key, or -1.
int FindBinding(uint16_t key);
