// Read/insert through the editor: the inserted lines, the cursor back where
// the insertion began, and the file marked modified whatever happened.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

// Drives the editor on a.txt, which holds 1234, and opens the insert prompt with Alt+R. Two
// presses of Right put the cursor in column 3, so b.txt, with its CR LF, splits the line into 12x
// and y34. Cancelling the prompt or naming a file that isn't there leaves the text alone. In all
// three cases the last snap must show the starting line and column and the Chg mark.
TEST(InsertFileScenario, InsertsAtTheCursorAndMarksModified) {
    struct Case {
        const char* what;
        std::string script;
        const char* after;
        int line, column;
        const char* message;  // shown on the way, or ""
    } cases[] = {
        {"inserted", "{Right}{Right}{Alt+R}b.txt{Enter}", "12x\ny34\n", 1, 3, ""},
        {"cancelled", "{Right}{Right}{Alt+R}{Esc}", "1234\n", 1, 3, ""},
        {"no such file", "{Right}{Alt+R}nothere.txt{Enter}", "1234\n", 1, 2, "Can't open"},
    };
    for (const Case& c : cases) {
        std::vector<HeadlessStep> steps = Script(c.script);
        // This extra snap becomes snaps[0], taken while the message is up; Esc then puts it away
        // before the last snap reads the status line.
        if (*c.message) {
            steps.push_back(Snap());
            steps.push_back(Key("Esc"));
        }
        steps.push_back(Snap());
        ScenarioResult r = RunFiles({{"a.txt", "1234\n"}, {"b.txt", "x\r\ny"}}, steps, JustExit, {"a.txt"});
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        const ScreenShot& last = r.snaps.back();
        EXPECT_EQ(StatusNumber(last, "L:"), c.line) << c.what;
        EXPECT_EQ(StatusNumber(last, "C:"), c.column) << c.what << "\n" << last.Dump();
        EXPECT_NE(StatusOf(last).find("Chg"), std::string::npos) << c.what;
        if (*c.message) { EXPECT_TRUE(r.snaps[0].Contains(c.message)) << c.what << "\n" << r.snaps[0].Dump(); }
    }
}

}  // namespace
