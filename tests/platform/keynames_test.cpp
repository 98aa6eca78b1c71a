// Key names to BIOS keystrokes: the forms the harness accepts and the
// keystrokes a PC gives, including the ones a name must refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "common/platform/keynames.h"

namespace {

// Checks how key names and single characters turn into the keystroke a PC BIOS reports: character,
// scan code and modifiers. A table of NameCase rows and two oversized names go through
// KeyStrokeFromName, then characters go through KeyStrokeForChar, and last the key table itself is
// held against PcKeyByName. The functions are called directly, with no program or screen behind
// them.
struct NameCase {
    const char* name;
    // 0 for an accepted name, -1 for a refused one; the fields after it are compared only for
    // accepted names.
    int result;
    // Character 0 means the key gives none. The same scan code can serve several keystrokes: 0x4D
    // is 00 for "Keypad 6", 0xE0 for "grey right" and '6' for "Shift+Right".
    uint8_t ascii, scan, modifiers;
};

TEST(KeyNames, NamesGiveBiosKeystrokes) {
    // Modifiers may come in either order and in any case, but a single letter's case counts: "A"
    // brings its own Shift and equals "Shift+a".
    const NameCase cases[] = {
        {"a", 0, 'a', 0x1E, 0},
        {"A", 0, 'A', 0x1E, KbdLeftShift},
        {"%", 0, '%', 0x06, KbdLeftShift},
        {"+", 0, '+', 0x0D, KbdLeftShift},
        {"-", 0, '-', 0x0C, 0},
        {"Space", 0, ' ', 0x39, 0},
        {" ", 0, ' ', 0x39, 0},
        {"alt+f", 0, 0, 0x21, KbdAlt},
        {"ALT+F", 0, 0, 0x21, KbdAlt},
        {"Ctrl+a", 0, 0x01, 0x1E, KbdCtrl},
        {"Ctrl+Z", 0, 0x1A, 0x2C, KbdCtrl},
        {"Shift+a", 0, 'A', 0x1E, KbdLeftShift},
        {"Ctrl+Shift+Left", 0, 0, 0x73, KbdCtrl | KbdLeftShift},
        {"Shift+Ctrl+Left", 0, 0, 0x73, KbdCtrl | KbdLeftShift},
        {"Shift+Ctrl+Grey Left", 0, 0xE0, 0x73, KbdCtrl | KbdLeftShift},
        {"Grey Ctrl+Left", 0, 0xE0, 0x73, KbdCtrl},
        {"grey right", 0, 0xE0, 0x4D, 0},
        {"Shift+Grey Right", 0, 0xE0, 0x4D, KbdLeftShift},
        {"Shift+Right", 0, '6', 0x4D, KbdLeftShift},
        {"Keypad 6", 0, 0, 0x4D, 0},
        {"Keypad 5", 0, 0, 0x4C, 0},
        {"Shift+Keypad 5", 0, '5', 0x4C, KbdLeftShift},
        {"Keypad +", 0, '+', 0x4E, 0},
        {"Alt+Keypad +", 0, 0, 0x4E, KbdAlt},
        {"Keypad -", 0, '-', 0x4A, 0},
        {"Keypad *", 0, '*', 0x37, 0},
        {"Keypad /", 0, '/', 0xE0, 0},
        {"Keypad Enter", 0, 0x0D, 0xE0, 0},
        {"Ctrl+Keypad Enter", 0, 0x0A, 0xE0, KbdCtrl},
        {"Keypad Del", 0, 0, 0x53, 0},
        {"Shift+Del", 0, '.', 0x53, KbdLeftShift},
        {"Keypad 0", 0, 0, 0x52, 0},
        {"Enter", 0, 0x0D, 0x1C, 0},
        {"Ctrl+Enter", 0, 0x0A, 0x1C, KbdCtrl},
        {"Shift+Enter", 0, 0x0D, 0x1C, KbdLeftShift},
        {"Alt+Enter", 0, 0, 0x1C, KbdAlt},
        {"Esc", 0, 0x1B, 0x01, 0},
        {"Backspace", 0, 0x08, 0x0E, 0},
        {"Alt+Backspace", 0, 0, 0x0E, KbdAlt},
        {"Tab", 0, 0x09, 0x0F, 0},
        {"Shift+Tab", 0, 0, 0x0F, KbdLeftShift},
        {"Alt+Tab", 0, 0, 0xA5, KbdAlt},
        {"F1", 0, 0, 0x3B, 0},
        {"Shift+F10", 0, 0, 0x5D, KbdLeftShift},
        {"Ctrl+F1", 0, 0, 0x5E, KbdCtrl},
        {"Ctrl+F12", 0, 0, 0x8A, KbdCtrl},
        {"Alt+F12", 0, 0, 0x8C, KbdAlt},
        {"Alt+=", 0, 0, 0x83, KbdAlt},
        {"Alt+-", 0, 0, 0x82, KbdAlt},
        {"Alt+[", 0, 0, 0x1A, KbdAlt},
        {"Alt+.", 0, 0, 0x34, KbdAlt},
        {"Alt+,", 0, 0, 0x33, KbdAlt},
        {"Shift+Alt+1", 0, 0, 0x78, KbdAlt | KbdLeftShift},
        {"Alt+!", 0, 0, 0x78, KbdAlt | KbdLeftShift},
        {"Alt+Up", 0, 0, 0x98, KbdAlt},
        {"Alt+Grey Up", 0, 0, 0x98, KbdAlt},
        {"Ctrl+Grey Del", 0, 0xE0, 0x93, KbdCtrl},
        {"Ctrl+Ins", 0, 0, 0x92, KbdCtrl},
        {"Ctrl+PgUp", 0, 0, 0x84, KbdCtrl},
        {"Ctrl+2", 0, 0, 0x03, KbdCtrl},
        {"Ctrl+-", 0, 0x1F, 0x0C, KbdCtrl},
        // Refused: no key, or no keystroke for the combination.
        {"Ctrl+1", -1, 0, 0, 0},
        {"Alt+Keypad 5", -1, 0, 0, 0},
        {"Hyper+A", -1, 0, 0, 0},
        {"F13", -1, 0, 0, 0},
        {"", -1, 0, 0, 0},
        {"Alt+", -1, 0, 0, 0},
        {"\x7f", -1, 0, 0, 0},
        {"Grey a", -1, 0, 0, 0},
        {"Grey Keypad 5", -1, 0, 0, 0},
    };
    for (const NameCase& c : cases) {
        // Cleared for each row, so a value left from the row before can't pass for a result.
        KeyStroke k{};
        int r = KeyStrokeFromName(c.name, &k);
        EXPECT_EQ(r, c.result) << '"' << c.name << '"';
        // A wrong result is already reported above; going on would only add failures about fields
        // that mean nothing.
        if (r != 0 || c.result != 0) continue;
        EXPECT_EQ(k.ascii, c.ascii) << c.name;
        EXPECT_EQ(k.scan, c.scan) << c.name;
        EXPECT_EQ(k.modifiers, c.modifiers) << c.name;
        EXPECT_EQ(k.pasted, 0) << c.name;
    }
}

TEST(KeyNames, LongNamesAreRefusedNotOverrun) {
    char name[300];
    // Fills 299 characters and leaves the last byte for the terminator.
    std::memset(name, 'x', sizeof name - 1);
    name[sizeof name - 1] = 0;
    KeyStroke k{};
    EXPECT_EQ(KeyStrokeFromName(name, &k), -1);
    // Copies 11 characters without a terminator, so the name stays 299 long: a valid prefix, then
    // 288 of 'x'. The length must be refused after the modifiers are read too.
    std::memcpy(name, "Grey Shift+", 11);
    EXPECT_EQ(KeyStrokeFromName(name, &k), -1);
}

TEST(KeyNames, EveryPrintableCharacterIsTypedByItsKey) {
    // Each character found has a key whose plain or shifted word carries it.
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        KeyStroke k{};
        ASSERT_EQ(KeyStrokeForChar(uint8_t(ch), &k), 0) << ch;
        EXPECT_EQ(k.ascii, ch);
        EXPECT_NE(k.scan, 0) << ch;
        // Only Shift may be needed: 'a' comes with no modifier, 'A' with left Shift.
        EXPECT_EQ(k.modifiers & ~KbdLeftShift, 0) << ch;
    }
    KeyStroke k{};
    EXPECT_EQ(KeyStrokeForChar(0x0A, &k), 0);
    EXPECT_EQ(k.scan, 0x24);  // Ctrl+J, not Ctrl+Enter
    EXPECT_EQ(k.modifiers, KbdCtrl);
    // Here 0x1C is a character, Ctrl with the backslash key, and not the scan code of Enter.
    EXPECT_EQ(KeyStrokeForChar(0x1C, &k), 0);
    EXPECT_EQ(k.scan, 0x2B);
    // No key types 0x80, yet the keystroke is still filled in: the character is kept and the scan
    // code 0x2B from the call before is replaced by 0.
    EXPECT_EQ(KeyStrokeForChar(0x80, &k), -1);
    EXPECT_EQ(k.ascii, 0x80);
    EXPECT_EQ(k.scan, 0);
}

TEST(KeyNames, TableWordsAreConsistent) {
    // Every key has a plain keystroke and a unique name; grey keys give 0xE0.
    const PcKey* keys = PcKeyTable();
    for (int i = 0; i < PcKeyCount(); ++i) {
        EXPECT_NE(keys[i].plain, 0) << keys[i].name;
        // Comparing addresses also catches duplicates: two entries with one name would get the
        // same pointer back, and one of them would fail.
        EXPECT_EQ(PcKeyByName(keys[i].name), &keys[i]) << keys[i].name;
        if (std::strncmp(keys[i].name, "Grey ", 5) == 0) {
            // The low byte of a table word is the character.
            EXPECT_EQ(keys[i].plain & 0xFF, 0xE0) << keys[i].name;
            EXPECT_EQ(keys[i].ctrl & 0xFF, 0xE0) << keys[i].name;
            // Grey keys have no digit for Shift to bring out: "Shift+Grey Right" keeps 0xE0, where
            // "Shift+Right" turns into '6'.
            EXPECT_EQ(keys[i].shift, keys[i].plain) << keys[i].name;
        }
    }
}

}  // namespace
