// A bracketed paste through the editor's main loop: one insertion of the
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
    EXPECT_EQ(AfterEnd(Text("\nab")), "    indented\r\n    ab\r\n");
    EXPECT_EQ(AfterEnd(Paste("\nab\r\ncd\rx\t!")), "    indented\r\nab\r\ncd\r\nx\t!\r\n");
}

}  // namespace
