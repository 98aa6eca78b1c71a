// Case conversion through the editor: letter by letter without a mark,
// a stream mark, a block drawn from right to left, and the modified flag.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

TEST(CaseScenario, ConvertsAndMoves) {
    struct Case {
        const char* what;
        const char* text;
        const char* script;
        const char* after;
        int column;  // the cursor afterwards, from 1
    } cases[] = {
        {"flip letter by letter", "aB1\x82x\n", "{Shift+Alt+C}{Shift+Alt+C}{Shift+Alt+C}{Shift+Alt+C}", "Ab1\x82x\n",
         5},
        {"at the end of a line nothing", "ab\n", "{End}{Shift+Alt+C}", "ab\n", 3},
        {"upper of a mark", "abcdef\n", "{Right}{Shift+Right}{Shift+Right}{Shift+Right}{Ctrl+F3}", "aBCDef\n", 5},
        {"lower of a mark over lines", "ABC\nDEF\n", "{Right}{Shift+Down}{Ctrl+F2}", "Abc\ndEF\n", 2},
        // A rectangle from (0,4) to (2,2), made with a bookmark.
        {"block drawn from right to left", "abcdef\nabcdef\nabcdef\n",
         "{Right}{Right}{Right}{Right}{Shift+F1}{Down}{Down}{Left}{Left}{Shift+Alt+F1}{Alt+B}{Ctrl+F3}",
         "abCDEf\nabCDEf\nabCDEf\n", 5},
    };
    for (const Case& c : cases) {
        ScenarioResult r = RunFiles({{"a.txt", c.text}}, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.what << "\n" << r.snaps[0].Dump();
        EXPECT_NE(StatusOf(r.snaps[0]).find("Chg"), std::string::npos) << c.what;
    }
}

// In a UTF-8 file every letter changes, by whole characters, and the line
// grows or shrinks with a case of other bytes; a PC 437 file keeps its
// bytes above 127 as they are (above).
TEST(CaseScenario, UTF8FilesConvertWholeCharacters) {
    struct Case {
        const char* what;
        const char* text;
        const char* script;
        const char* after;
    } cases[] = {
        {"upper of a marked line",
         "Gr\xc3\xbc\xc3\x9f"
         "e caf\xc3\xa9 \xce\xb1\xce\xb2\n",
         "{Shift+End}{Ctrl+F3}",
         "GR\xc3\x9c\xc3\x9f"
         "E CAF\xc3\x89 \xce\x91\xce\x92\n"},
        {"lower over two lines", "\xd0\x96\xd0\xa3\xd0\x9a\n\xc3\x89T\xc3\x89\n", "{Shift+Down}{Shift+Right}{Ctrl+F2}",
         "\xd0\xb6\xd1\x83\xd0\xba\n\xc3\xa9T\xc3\x89\n"},
        {"the line shrinks: dotless i",
         "a\xc4\xb1\xc4\xb1"
         "b\n",
         "{Shift+End}{Ctrl+F3}", "AIIB\n"},
        {"the line grows: turned a", "x\xc9\x90y\n", "{Shift+End}{Ctrl+F3}", "X\xe2\xb1\xafY\n"},
        {"the character under the cursor, whole", "\xc3\xa9\xc3\xa9\n", "{Shift+Alt+C}", "\xc3\x89\xc3\xa9\n"},
        {"a mark ending inside a character takes it whole", "\xc3\xa9\xc3\xa9\n",
         "{Shift+Right}{Shift+Right}{Shift+Right}{Ctrl+F3}", "\xc3\x89\xc3\x89\n"},
    };
    for (const Case& c : cases) {
        ScenarioResult r = RunFiles({{"a.txt", c.text}}, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        EXPECT_NE(StatusOf(r.snaps[0]).find("Chg"), std::string::npos) << c.what;
    }
}

}  // namespace
