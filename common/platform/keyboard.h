// BIOS keyboard services (INT 16h) and the keyboard-flags word (0040:0017).
// Keystrokes wait in a queue as the BIOS buffer holds them: a character
// code and a scan code. The flags word carries Shift, Ctrl and Alt of the
// keystroke last taken (or the mouse event last reported), and the Insert
// state, which the layer flips on each Ins key as the BIOS does.
#pragma once
#include <cstdint>

enum : uint16_t {
    KbdRightShift = 0x01,
    KbdLeftShift = 0x02,
    KbdShift = 0x03,
    KbdCtrl = 0x04,
    KbdAlt = 0x08,
    KbdInsert = 0x80,
};

// Scan code of the keystroke that tells a program the terminal changed
// size (character 0), queued only after KbdSetResizeKey(1).
constexpr uint8_t KbdResizeScan = 0xFF;

struct KeyStroke {
    uint8_t ascii;      // character code: 0 for extended keys, 0xE0 grey keys
    uint8_t scan;       // scan code
    uint8_t modifiers;  // KbdShift, KbdCtrl, KbdAlt held with this key
    uint8_t pasted;     // 1: the byte came from a bracketed paste
};

// INT 16h AH=11h: 1 when a keystroke waits (copied to *peek when not null),
// else 0. Presents the frame (at most about 60 times a second) first.
int KbdKeyWaiting(KeyStroke* peek);
// INT 16h AH=10h: waits for a keystroke and takes it; the flags word then
// holds its modifiers. Presents the frame before waiting.
KeyStroke KbdReadKey();
// The same as one word, scan code high, character low (AX of AH=10h).
uint16_t KbdReadKeyWord();
// INT 16h AH=00h, the standard service: grey keys report character 0.
uint16_t KbdReadKeyStandard();
// The flags word at 0040:0017 and a way to set it (SetInsertOn).
uint16_t KbdFlags();
void KbdSetFlags(uint16_t flags);
// Whether a terminal resize is queued as a keystroke (KbdResizeScan).
void KbdSetResizeKey(int on);
// Drops every waiting keystroke.
void KbdFlush();
