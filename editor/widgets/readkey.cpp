// ReadKey and its translation of a BIOS keystroke into a KeyCode. The
// tables are fixed; the only state read is the keyboard-flags word.
#include "editor/widgets/readkey.h"

#include "common/platform/keyboard.h"
#include "editor/widgets/keycodes.h"

namespace {

struct KeyTranslation {
    uint16_t code;
    uint8_t scan;
    uint16_t result;
};

// Keys whose character and scan code together name them; every row is
// tried in order.
const KeyTranslation kTranslations[] = {
    {0x09, 0x0F, KeyTab},      {0x08, 0x0E, KeyBackspace}, {0x0A, 0x1C, KeyCtrlEnter}, {0x0D, 0x1C, KeyEnter},
    {0x1B, 0x01, KeyEsc},      {0x2B, 0x4E, KeyPadPlus},   {0x2D, 0x4A, KeyPadMinus},  {0x2A, 0x37, KeyPadStar},
    {0x2F, 0xE0, KeyPadSlash}, {0x0D, 0xE0, KeyPadEnter},
};

// Codes the BIOS already reports as shifted keys: Shift adds nothing.
bool ShiftInScan(uint16_t code) {
    return code == KeyShiftTab || (code >= KeyShiftF1 && code <= KeyShiftF10) || code == KeyShiftF11 ||
           code == KeyShiftF12;
}

// Shift with "." or a digit: the shifted keypad cursor keys.
struct ShiftedDigit {
    uint8_t ch;
    uint16_t result;
};
const ShiftedDigit kShiftedDigits[] = {
    {'.', KeyShiftPadDel}, {'0', KeyShiftIns},  {'1', KeyShiftEnd},  {'2', KeyShiftDown},
    {'3', KeyShiftPgDn},   {'4', KeyShiftLeft}, {'5', KeyShiftPad5}, {'6', KeyShiftRight},
    {'7', KeyShiftHome},   {'8', KeyShiftUp},   {'9', KeyShiftPgUp},
};

}  // namespace

uint16_t TranslateBiosKey(uint8_t ascii, uint8_t scan, uint16_t flags) {
    uint16_t code = ascii;
    if (ascii == 0) code = uint16_t(KeyScanBase + scan);
    else if (ascii == 0xE0 && scan != 0) code = uint16_t(KeyGreyBase + scan);
    for (const KeyTranslation& t : kTranslations)
        if (code == t.code && scan == t.scan) code = t.result;
    bool shift = (flags & 3) != 0;
    if (code > 0xFF && shift && !ShiftInScan(code)) code = uint16_t(code + KeyShiftAdd);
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
