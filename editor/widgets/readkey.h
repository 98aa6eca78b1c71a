// Keystrokes to KeyCodes: the BIOS character and scan code of one key and
// the Shift state become the 16-bit KeyCode the editor binds (0x0100 +
// scan for character 0, 0x0200 + scan for the grey keys, 0x10xx for the
// keys a table names, 0x0400 added for Shift).
#pragma once
#include <cstdint>

#include "common/platform/keyboard.h"

// The translation alone, for a keystroke and the keyboard-flags word.
uint16_t TranslateBiosKey(uint8_t ascii, uint8_t scan, uint16_t flags);
// Waits for one key (the enhanced BIOS read) and returns its KeyCode.
uint16_t ReadKey();
// The keystroke ReadKey took last (its pasted flag tells a bracketed
// paste from typing).
extern KeyStroke LastKeyStroke;
