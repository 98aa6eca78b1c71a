// The keys of a PC enhanced keyboard and the keystroke (character code,
// scan code) the enhanced keyboard BIOS service gives for each with Shift,
// Ctrl or Alt, plus the parser of the key names tests and scripts use
// ("Alt+F", "Shift+Ctrl+Left", "Grey Del", "Keypad 5", "a", "%").
//
// The table is fixed data; nothing here touches the terminal or any state.
// Navigation names without "Grey" mean the numeric keypad with NumLock off
// (character 0); "Grey ..." the separate block (character 0xE0).
#pragma once
#include <cstdint>

#include "common/platform/keyboard.h"

// One key and the BIOS word (scan << 8 | character) it gives plain, with
// Shift, with Ctrl and with Alt; 0 where the BIOS gives no keystroke.
struct PcKey {
    const char* name;   // "A", "1", "F1", "Home", "Grey Home", "Keypad +"
    const char* alias;  // a second name ("Keypad 7"), or null
    uint8_t typing;     // 1: a key of the typing block (its characters
                        // are found by KeyStrokeForChar)
    uint16_t plain, shift, ctrl, alt;
};

// The whole table, and its length.
const PcKey* PcKeyTable();
int PcKeyCount();

// Parses a key name: modifiers "Shift+", "Ctrl+", "Alt+" in any order, then
// a key name (case-insensitive) or one printable character (case matters
// for a letter only without modifiers: "a" and "A" are different typed
// characters). 0 and *out filled, or -1 for a name that is not a key or a
// combination for which the BIOS gives no keystroke (Ctrl+1).
int KeyStrokeFromName(const char* name, KeyStroke* out);

// The keystroke of the typing-block key that produces the character (0x01
// to 0x7E: Ctrl for control characters, Shift for shifted characters).
// 0, or -1 when no key produces it (then *out holds the character with
// scan 0 and no modifiers).
int KeyStrokeForChar(uint8_t ch, KeyStroke* out);

// The keystroke of the typing-block key that produces the character, pressed
// with the modifiers; Shift is added when the character is the shifted one
// of its key ("A", "%"). Control characters are their Ctrl keystroke (LF is
// Ctrl+J; TAB, CR, ESC and BS their own keys), 0x7F is Backspace. 0 or -1.
int KeyStrokeOfChar(uint8_t ch, uint8_t modifiers, KeyStroke* out);

// The keystroke of a row of the table with the modifiers (KbdShift,
// KbdCtrl, KbdAlt bits); 0 or -1 when the BIOS gives none.
int KeyStrokeOfKey(const PcKey* key, uint8_t modifiers, KeyStroke* out);

// Finds a row by a key name (no modifiers), case-insensitive; null if none.
const PcKey* PcKeyByName(const char* name);
