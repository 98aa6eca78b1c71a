// The command table as a whole: the menus' labels and hot letters, the
// numbered ranges against the rows, and the default bindings against the
// actions they reach.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "editor/core/commandtable.h"
#include "editor/core/dispatch.h"
#include "editor/screen/editstate.h"
#include "editor/keys/bindings.h"
#include "editor/options/macrotable.h"
#include "editor/widgets/boxes.h"
#include "editor/ui/menu.h"

namespace {

// The named commands that do nothing on purpose: the keyboard layer flips
// the Insert state itself, and NullCommand is the empty command.
// Ins (the keyboard keeps the Insert state) and the end of a macro do
// nothing; so do the rows kept for commands of their own still to come.
bool DoesNothingOnPurpose(uint16_t code) {
    return code == CmdInsertToggle || code == NullCommand || code == CmdUndo || code == CmdRedo;
}

struct MenuCase {
    const char* name;
    const CommandMenu* menu;
};
const MenuCase Menus[] = {{"File", &FileMenu}, {"Edit", &EditMenu}, {"Window", &WindowMenu}};

// The letter after the label's one hot-key marker, or 0 when the label has
// no marker, more than one, or no letter after it.
char HotLetter(const char* label) {
    const char* marker = strchr(label, (char)HotKeyMarker);
    if (!marker || strchr(marker + 1, (char)HotKeyMarker)) return 0;
    unsigned char letter = (unsigned char)marker[1];
    return isalpha(letter) ? (char)toupper(letter) : 0;
}

TEST(CommandTable, EveryMenuItemHasALabelWithAHotLetterOfItsOwn) {
    for (const MenuCase& m : Menus) {
        ASSERT_GT(m.menu->count, 0) << m.name;
        ASSERT_LE(m.menu->count, MenuItemMax) << m.name;
        std::set<char> letters;
        for (int i = 0; i < m.menu->count; i++) {
            uint16_t code = m.menu->commands[i];
            const char* label = CommandMenuLabel(code);
            ASSERT_NE(label, nullptr) << m.name << " item " << i << " code " << std::hex << code;
            char hot = HotLetter(label);
            EXPECT_NE(hot, 0) << m.name << ": " << label;
            EXPECT_TRUE(letters.insert(hot).second) << m.name << ": hot letter " << hot << " twice";
            EXPECT_TRUE(CommandHasAction(code)) << m.name << ": " << label << " runs nothing";
        }
    }
}

TEST(CommandTable, EveryMenuLabelIsAnItemOfExactlyOneMenu) {
    for (uint16_t code = FirstNamedCommand; code <= LastNamedCommand; code++) {
        int items = 0;
        for (const MenuCase& m : Menus)
            for (int i = 0; i < m.menu->count; i++) items += m.menu->commands[i] == code;
        const char* label = CommandMenuLabel(code);
        EXPECT_EQ(items, label ? 1 : 0) << std::hex << code << " " << (label ? label : "(no label)");
    }
    EXPECT_EQ(CommandMenuLabel('a'), nullptr);
    EXPECT_EQ(CommandMenuLabel(FirstMacroCommand), nullptr);
}

// The codes that carry a number, and how many numbers each takes: as many
// as the table the number indexes holds.
struct RangeCase {
    const char* what;
    uint16_t first, last;
    int numbers;
};
const RangeCase NumberedCodes[] = {
    {"play macro", FirstMacroCommand, LastMacroCommand, MaxMacros},
    {"set bookmark", CmdSetBookmarkFirst, CmdSetBookmarkLast, BookmarkCount},
    {"go to bookmark", CmdGoToBookmarkFirst, CmdGoToBookmarkLast, BookmarkCount},
    {"mark to bookmark", CmdMarkToBookmarkFirst, CmdMarkToBookmarkLast, BookmarkCount},
    {"show file", CmdShowFileFirst, CmdShowFileLast, 9},
};

TEST(CommandTable, TheRangesAreExactlyTheCodesThatCarryANumber) {
    ASSERT_EQ(CommandRangeCount, (int)(sizeof NumberedCodes / sizeof NumberedCodes[0]));
    for (const RangeCase& c : NumberedCodes) {
        EXPECT_EQ(c.last - c.first + 1, c.numbers) << c.what;
        const CommandRange* r = FindCommandRange(c.first);
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->first, c.first) << c.what;
        EXPECT_EQ(r->last, c.last) << c.what;
        EXPECT_NE(r->action, nullptr) << c.what;
        EXPECT_NE(FindCommandRange(c.first - 1), r) << c.what;
        EXPECT_NE(FindCommandRange(c.last + 1), r) << c.what;
    }
    // No code outside these carries a number.
    for (uint32_t code = 0; code <= 0xFFFF; code++) {
        bool numbered = false;
        for (const RangeCase& c : NumberedCodes) numbered = numbered || (code >= c.first && code <= c.last);
        EXPECT_EQ(FindCommandRange((uint16_t)code) != nullptr, numbered) << std::hex << code;
    }
}

TEST(CommandTable, EveryNamedCodeIsARowWithAnActionOrANumberedCode) {
    for (uint16_t code = FirstNamedCommand; code <= LastNamedCommand; code++) {
        const CommandRow* row = FindCommandRow(code);
        ASSERT_NE(row, nullptr) << std::hex << code;
        EXPECT_EQ(row->code, code);
        bool numbered = FindCommandRange(code) != nullptr;
        if (numbered || DoesNothingOnPurpose(code)) {
            // Dispatch never reaches a numbered code's row: an action or
            // epilogue there would be dead, or run with no number.
            EXPECT_EQ(row->action, nullptr) << std::hex << code << " " << row->name;
            EXPECT_EQ(row->epilogue, EpilogueNone) << std::hex << code << " " << row->name;
            EXPECT_EQ(row->menuLabel, nullptr) << std::hex << code << " " << row->name;
        } else {
            EXPECT_NE(row->action, nullptr) << std::hex << code << " " << row->name;
        }
    }
    for (uint32_t code : {0x00u, 0xFFu, LastNamedCommand + 1u, 0x7FFu, 0x800u, 0xFFFFu})
        EXPECT_EQ(FindCommandRow((uint16_t)code), nullptr) << std::hex << code;
}

TEST(CommandTable, RowsAreNamedAndNoTwoShareAnAction) {
    std::set<std::string> names;
    std::set<void (*)()> actions;
    for (const CommandRow& row : CommandTable) {
        ASSERT_NE(row.name, nullptr) << std::hex << row.code;
        std::string name = row.name;
        EXPECT_FALSE(name.empty()) << std::hex << row.code;
        for (char ch : name) EXPECT_TRUE(islower((unsigned char)ch) || ch == ' ' || ch == '-') << name;
        if (!row.action) continue;
        // A row copied without changing its action runs another command.
        EXPECT_TRUE(actions.insert(row.action).second) << std::hex << row.code << " " << name;
        EXPECT_TRUE(names.insert(name).second) << std::hex << row.code << " " << name;
    }
}

TEST(CommandTable, EveryDefaultBindingReachesAnAction) {
    for (const KeyBinding& b : BindingTable) {
        uint16_t c = b.command;
        bool typed = c <= LastTypedCharacter;
        bool numbered = FindCommandRange(c) != nullptr;
        EXPECT_TRUE(typed || numbered || CommandHasAction(c) || DoesNothingOnPurpose(c))
            << "key " << std::hex << b.key << " bound to " << c;
    }
}

}  // namespace
