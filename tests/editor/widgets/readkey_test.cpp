// KeyCodes from keystrokes: every key of the default binding table, named
// as the scenario harness names it, must arrive as its listed KeyCode; and
// the translation's own edge cases on raw keystrokes.
#include <gtest/gtest.h>

#include "common/platform/keynames.h"
#include "editor/widgets/readkey.h"
#include "tests/platform/binding_keys.h"

namespace {

uint16_t CodeOfName(const char* name, bool* ok) {
    KeyStroke k{};
    *ok = KeyStrokeFromName(name, &k) == 0;
    return TranslateBiosKey(k.ascii, k.scan, k.modifiers);
}

TEST(ReadKey, EveryBindingKeyNameGivesItsKeyCode) {
    for (const BindingKey& b : kBindingKeys) {
        bool ok = false;
        uint16_t code = CodeOfName(b.name, &ok);
        EXPECT_TRUE(ok) << b.name;
        EXPECT_EQ(code, b.code) << b.name << std::hex << " gave " << code;
    }
}

TEST(ReadKey, TranslationOfRawKeystrokes) {
    struct Case {
        uint8_t ascii, scan;
        uint16_t flags;
        uint16_t code;
    };
    const Case cases[] = {
        {0x0D, 0x1C, KbdLeftShift, 0x140D},   // Shift+Enter
        {0x1B, 0x01, KbdRightShift, 0x141B},  // Shift+Esc
        {0x00, 0x0F, KbdLeftShift, 0x010F},   // Shift+Tab: shift in the scan code
        {0x00, 0x54, KbdLeftShift, 0x0154},   // Shift+F1
        {0x00, 0x5D, KbdLeftShift, 0x015D},   // Shift+F10
        {0x00, 0x87, KbdLeftShift, 0x0187},   // Shift+F11
        {0x00, 0x88, KbdLeftShift, 0x0188},   // Shift+F12
        {0x00, 0x47, KbdLeftShift, 0x0547},   // Shift+Home reported as the plain key
        {0x37, 0x47, KbdLeftShift, 0x0547},   // Shift+keypad Home as the digit
        {0xE0, 0x47, KbdLeftShift, 0x0647},   // Shift+grey Home
        {0xE0, 0x47, 0, 0x0247},              // grey Home
        {0xE0, 0x00, 0, 0x00E0},              // character 0xE0 typed (scan 0)
        {0x2E, 0x53, KbdLeftShift, 0x042E},   // Shift+keypad Del, NumLock off
        {0x2E, 0x34, KbdLeftShift, 0x042E},   // Shift with a typed "." too
        {0x35, 0x06, KbdLeftShift, 0x054C},   // Shift with any "5"
        {0x35, 0x06, 0, 0x0035},              // "5" without Shift
        {0x41, 0x1E, KbdLeftShift, 0x0041},   // typed characters stay
        {0x0A, 0x1C, KbdCtrl, 0x100A},        // Ctrl+Enter
        {0x0A, 0x24, KbdCtrl, 0x000A},        // Ctrl+J is a control character
        {0x2B, 0x4E, 0, 0x1010},              // keypad +
        {0x2B, 0x0D, KbdLeftShift, 0x002B},   // "+" of the typing block
        {0x2B, 0x4E, KbdShift, 0x1410},       // Shift+keypad +
        {0x2F, 0xE0, 0, 0x1013},              // keypad /
        {0x2F, 0x35, 0, 0x002F},              // "/" of the typing block
        {0x2A, 0x37, 0, 0x1012},              // keypad *
        {0x0D, 0xE0, KbdShift, 0x1414},       // Shift+keypad Enter
        {0x09, 0x0F, 0, 0x1009},              // Tab
        {0x09, 0x17, KbdCtrl, 0x0009},        // Ctrl+I
        {0x08, 0x0E, KbdCtrl | KbdLeftShift, 0x1408},
        {0x00, 0x1E, KbdAlt | KbdLeftShift, 0x051E},  // Shift+Alt+A
        {0x00, 0x1E, KbdAlt | KbdInsert, 0x011E},     // Insert is not Shift
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateBiosKey(c.ascii, c.scan, c.flags), c.code)
            << std::hex << int(c.ascii) << "/" << int(c.scan) << " flags " << c.flags;
}

}  // namespace
