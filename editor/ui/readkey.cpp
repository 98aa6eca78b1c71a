// ReadKey and its translation of a BIOS keystroke into a KeyCode. The
// tables are fixed; the only state read is the keyboard-flags word.
#include "editor/ui/readkey.h"

#include "common/platform/keyboard.h"

namespace {

struct KeyTranslation {
    uint16_t code;
    uint8_t scan;
    uint16_t result;
};

// Keys whose character and scan code together name them; every row is
// tried in order.
const KeyTranslation kTranslations[] = {
    {0x09, 0x0F, 0x1009},  // Tab
    {0x08, 0x0E, 0x1008},  // Backspace
    {0x0A, 0x1C, 0x100A},  // Ctrl+Enter
    {0x0D, 0x1C, 0x100D},  // Enter
    {0x1B, 0x01, 0x101B},  // Esc
    {0x2B, 0x4E, 0x1010},  // keypad +
    {0x2D, 0x4A, 0x1011},  // keypad -
    {0x2A, 0x37, 0x1012},  // keypad *
    {0x2F, 0xE0, 0x1013},  // keypad /
    {0x0D, 0xE0, 0x1014},  // keypad Enter
};

// Codes the BIOS already reports as shifted keys: Shift adds nothing.
bool ShiftInScan(uint16_t code) {
    return code == 0x10F || (code >= 0x154 && code <= 0x15D) || code == 0x187 || code == 0x188;
}

// Shift with "." or a digit: the shifted keypad cursor keys.
struct ShiftedDigit {
    uint8_t ch;
    uint16_t result;
};
const ShiftedDigit kShiftedDigits[] = {
    {'.', 0x042E}, {'0', 0x0552}, {'1', 0x054F}, {'2', 0x0550}, {'3', 0x0551}, {'4', 0x054B},
    {'5', 0x054C}, {'6', 0x054D}, {'7', 0x0547}, {'8', 0x0548}, {'9', 0x0549},
};

}  // namespace

uint16_t TranslateBiosKey(uint8_t ascii, uint8_t scan, uint16_t flags) {
    uint16_t code = ascii;
    if (ascii == 0) code = uint16_t(0x100 + scan);
    else if (ascii == 0xE0 && scan != 0) code = uint16_t(0x200 + scan);
    for (const KeyTranslation& t : kTranslations)
        if (code == t.code && scan == t.scan) code = t.result;
    bool shift = (flags & 3) != 0;
    if (code > 0xFF && shift && !ShiftInScan(code)) code = uint16_t(code + 0x400);
    if (shift)
        for (const ShiftedDigit& d : kShiftedDigits)
            if (code == d.ch) code = d.result;
    return code;
}

KeyStroke LastKeyStroke = {};

uint16_t ReadKey() {
    KeyStroke key = KbdReadKey();
    LastKeyStroke = key;
    return TranslateBiosKey(key.ascii, key.scan, KbdFlags());
}
