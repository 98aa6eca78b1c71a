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
        int column;           // the cursor afterwards, from 1
    } cases[] = {
        {"flip letter by letter", "aB1\x82x\n", "{Shift+Alt+C}{Shift+Alt+C}{Shift+Alt+C}{Shift+Alt+C}",
         "Ab1\x82x\n", 5},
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

}  // namespace
