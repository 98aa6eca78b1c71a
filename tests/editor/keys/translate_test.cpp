// TranslateKey and the binding table: the order of the rules (Alt-keypad
// control characters, macros first, bindings, typed characters, unbound).
#include <gtest/gtest.h>

#include <set>

#include "common/platform/platform.h"
#include "editor/core/dispatch.h"
#include "editor/keys/bindings.h"
#include "editor/options/macrotable.h"
#include "editor/options/options.h"

namespace {

// A typed character has its own code as the expected command, so 'x' with no flags gives 'x', and
// NullCommand marks a key that does nothing.
struct TranslateCase {
    const char* what;
    uint16_t key;
    uint16_t flags;
    uint16_t command;
};

class TranslateKeyTest : public ::testing::Test {
protected:
    // Modifier flags and macros are global state, and a zero MacroCount leaves old MacroTable
    // entries out of play without wiping them.
    void SetUp() override {
        ResetOptions();
        MacroCount = 0;
        KbdSetFlags(0);
    }
    void TearDown() override { KbdSetFlags(0); }
};

TEST_F(TranslateKeyTest, FollowsTheRulesInOrder) {
    const TranslateCase cases[] = {
        {"Ctrl+C is Copy", 0x0003, KbdCtrl, 0x132},
        {"character 3 from Alt+keypad is typed", 0x0003, KbdAlt, 0x0003},
        {"Ctrl+A has no binding and types 0x01", 0x0001, KbdCtrl, 0x0001},
        {"Ctrl+G goes to a line", 0x0007, KbdCtrl, 0x118},
        {"a plain letter is typed", 'x', 0, 'x'},
        {"Shift+Right extends the mark", 0x054D, KbdShift, 0x128},
        {"Shift+grey Right extends the mark", 0x064D, KbdShift, 0x128},
        {"right press is unbound", 0x2003, 0, NullCommand},
        {"right release removes the mark", 0x2004, 0, 0x130},
        {"an empty macro button is unbound", 0x2404, 0, NullCommand},
        {"top-row cell 0 opens the File menu", 0x2400, 0, 0x123},
        {"Alt+Q quits", 0x0110, KbdAlt, 0x100},
        {"F1 is help", 0x013B, 0, 0x169},
        {"Shift+keypad Enter extends to the cursor", 0x1414, KbdShift, 0x19D},
        {"an unlisted extended key is unbound", 0x0101, 0, NullCommand},
    };
    for (const TranslateCase& c : cases) {
        // TranslateKey takes no modifiers as arguments, so the flags must be set first. Code
        // 0x0003 gives 0x132 under Ctrl but stays 0x0003 under Alt.
        KbdSetFlags(c.flags);
        EXPECT_EQ(TranslateKey(KeyCode(c.key)), c.command) << c.what;
    }
}

// A macro's command is FirstMacroCommand plus its place in MacroTable. F1 sits in entry 1, so it
// gives FirstMacroCommand + 1 here instead of its bound 0x169.
TEST_F(TranslateKeyTest, MacroOverridesTheBinding) {
    MacroTable[0] = {0x0200, nullptr, 0};  // a key nothing binds
    MacroTable[1] = {0x013B, nullptr, 0};  // F1
    MacroCount = 2;
    EXPECT_EQ(TranslateKey(KeyCode(0x013B)), FirstMacroCommand + 1);
    EXPECT_EQ(TranslateKey(KeyCode(0x0200)), FirstMacroCommand + 0);
    // A control character typed with Alt is never looked up as a macro.
    MacroTable[0].key = 0x0003;
    KbdSetFlags(KbdAlt);
    EXPECT_EQ(TranslateKey(KeyCode(0x0003)), 0x0003);
}

TEST(BindingTable, HasNoKeyTwiceAndEveryCommandNamed) {
    std::set<uint16_t> keys;
    for (const KeyBinding& b : BindingTable) {
        // insert reports false in second when the key is already in the set, which exposes a key
        // bound twice.
        EXPECT_TRUE(keys.insert(b.key).second) << std::hex << b.key;
        EXPECT_GE(b.command, FirstNamedCommand);
        EXPECT_LE(b.command, LastNamedCommand);
    }
    // Commands that have no default key.
    for (uint16_t none : {0x151, 0x158, 0x15C, 0x15D, 0x16A}) {
        for (const KeyBinding& b : BindingTable) EXPECT_NE(b.command, none) << std::hex << none;
    }
    EXPECT_EQ(FindBinding(0x2420), FindBinding(0x2420));
    EXPECT_EQ(BindingTable[FindBinding(0x2420)].command, 0x189);
    // A key without an entry gives -1, not an index, which fits the NullCommand that the same
    // right press gets from TranslateKey.
    EXPECT_EQ(FindBinding(0x2003), -1);
}

}  // namespace
