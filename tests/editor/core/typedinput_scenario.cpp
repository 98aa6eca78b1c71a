// Input through the editor's main loop: a bracketed paste is one insertion of the
// text as it stands, where typing the same keys would auto-indent.
#include <gtest/gtest.h>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

std::string AfterEnd(HeadlessStep insert) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "    indented\n"}};
    s.steps = {Key("End"), insert, Key("Shift+Alt+S"), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    EXPECT_SCENARIO_OK(r);
    return r.File("a.txt");
}

TEST(Paste, GoesInAsItStandsWhereTypingIndents) {
    EXPECT_EQ(AfterEnd(Text("\nab")), "    indented\n    ab\n");
    EXPECT_EQ(AfterEnd(Paste("\nab\r\ncd\rx\t!")), "    indented\nab\ncd\nx\t!\n");
}

}  // namespace

namespace {

// A character typed with the cursor beyond the line's end (a bookmark on a
// line that has since become shorter) goes where it was typed.
TEST(TypingBeyondTheEnd, PadsTheLineInsteadOfDroppingTheCharacter) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "abcdef\n"}};
    s.steps = {Key("End"), Key("Shift+F1"),    Key("Home"),  Key("Ctrl+Del"), Key("Alt+F1"),
               Text("x"),  Key("Shift+Alt+S"), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("a.txt"), "      x\n");
}

}  // namespace
