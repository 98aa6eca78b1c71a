// Bracket matching through the editor: where the cursor ends and which two
// cells carry the fixed highlight.
#include <gtest/gtest.h>

#include "editor/search/brackets.h"
#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

// Alt+[ looks forward from the cursor and Alt+] backward, each starting with the cursor's own
// cell; the cursor then goes to the partner of the first bracket met. Only brackets of that kind
// count for nesting. In "x ((a)b) y" the search from column 0 meets the bracket at 2, passes the
// inner pair at 3 and 5 and ends at 7, which the status line shows as C:8.
TEST(BracketScenario, CursorEndsOnThePartnerAndBothArePainted) {
    struct Case {
        const char* what;
        const char* text;
        const char* script;
        int line, column;          // the cursor afterwards, from 1
        std::vector<int> painted;  // screen columns of row 1 in the highlight
    } cases[] = {
        {"nested, forward", "x ((a)b) y\n", "{Alt+[}", 1, 8, {2, 7}},
        {"from the bracket itself", "x ((a)b) y\n", "{Right}{Right}{Right}{Alt+[}", 1, 6, {3, 5}},
        {"other kinds ignored", "([)]\n", "{Alt+[}", 1, 3, {0, 2}},
        {"no partner: stays on the bracket", "ab(cd\n", "{Alt+[}", 1, 3, {2}},
        {"no bracket: nothing", "abcd\n", "{Right}{Alt+[}", 1, 2, {}},
        {"backward", "a(b)c\n", "{End}{Alt+]}", 1, 2, {1, 3}},
        {"backward, other kinds ignored", "{[}]\n", "{End}{Left}{Alt+]}", 1, 2, {1, 3}},
    };
    for (const Case& c : cases) {
        ScenarioResult r = RunFiles({{"a.txt", c.text}}, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        const ScreenShot& s = r.snaps[0];
        EXPECT_EQ(StatusNumber(s, "L:"), c.line) << c.what;
        EXPECT_EQ(StatusNumber(s, "C:"), c.column) << c.what;
        // Twelve columns reach past the longest text, so a highlight on a wrong cell fails as
        // surely as a missing one.
        for (int col = 0; col < 12; col++) {
            bool want = std::find(c.painted.begin(), c.painted.end(), col) != c.painted.end();
            EXPECT_EQ(s.Attr(1, col) == BracketHighlight, want) << c.what << " column " << col;
        }
    }
}

TEST(BracketScenario, PartnerOnAnotherLineOutOfView) {
    std::string text = "{\n";
    for (int i = 0; i < 60; i++) text += "  line\n";
    text += "}\n";
    ScenarioResult r = RunFiles({{"a.txt", text}}, Join(Script("{Alt+[}"), {Snap()}));
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& s = r.snaps[0];
    EXPECT_EQ(StatusNumber(s, "L:"), 62);
    EXPECT_EQ(StatusNumber(s, "C:"), 1);
    EXPECT_EQ(s.Attr(s.cursorRow, 0), BracketHighlight) << s.Dump();
}

}  // namespace
