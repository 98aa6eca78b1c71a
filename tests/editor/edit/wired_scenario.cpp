// The editing commands in the editor itself (KoMain, its own dispatcher):
// typing, marking and cutting, the mouse wheel and dragging past the
// window. A command the dispatcher does not run fails its case.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

TEST(WiredScenario, TypingAndCuttingInTheEditor) {
    ScenarioResult r =
        RunEdit("hello world\n", Join(Script("{End}!{Home}{Shift+Ctrl+Right}{Ctrl+X}{End}{Ctrl+V}"), {Snap()}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 13), "world!hello  ") << r.snaps[0].Dump();
    EXPECT_EQ(Written(r), "world!hello \n");
    EXPECT_NE(StatusOf(r.snaps[0]).find("Chg"), std::string::npos);
}

TEST(WiredScenario, TheWheelScrollsThreeLinesANotch) {
    ScenarioResult r = RunEdit(Lines(100), {Key("Down"), Wheel(5, 10, 2), Snap(), Wheel(5, 10, -1), Snap()});
    ASSERT_SCENARIO_OK(r);
    // Six lines up, the cursor kept on its text line while it can be.
    EXPECT_EQ(r.snaps[0].Text(1, 0, 7), "line 7 ") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 4 ") << r.snaps[1].Dump();
}

TEST(WiredScenario, DraggingPastTheBottomScrollsAndMarks) {
    // Pressed on line 3, dragged down and twice past the window's bottom:
    // the text scrolls two lines and the mark reaches line 25.
    ScenarioResult r = RunEdit(Lines(100), {Press(3, 0), Move(10, 0), Move(24, 0), Move(24, 1), Snap(), Release(23, 1),
                                            Key("Ctrl+X"), Key("Ctrl+Home"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 7), "line 3 ") << r.snaps[0].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), 25) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 1 ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(2, 0, 7), "line 2 ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(3, 0, 7), "ine 25 ") << r.snaps[1].Dump();
}

}  // namespace
