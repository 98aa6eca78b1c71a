// Start-up, the screen it leaves, the option file places and leaving.
#include <gtest/gtest.h>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

Scenario OnFile(const std::string& text) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", text}};
    return s;
}

TEST(StartScenario, ShowsTopRowTextAndStatusLine) {
    Scenario s = OnFile(Lines(3));
    s.steps = {Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 1u);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(0, 3, 4), "File") << f.Dump();
    EXPECT_EQ(f.Text(0, 13, 4), "Edit");
    EXPECT_EQ(f.Text(0, 22, 6), "Window");
    EXPECT_EQ(f.Text(0, 32, 7), "Options");
    for (int c = 10; c < 80; c += 10) EXPECT_EQ(f.Char(0, c), 0xB3) << c;
    EXPECT_EQ(f.Attr(0, 3), 0x70);
    EXPECT_EQ(f.Text(1, 0, 6), "line 1");
    EXPECT_EQ(f.Text(3, 0, 6), "line 3");
    EXPECT_EQ(f.Attr(1, 0), 0x17);
    EXPECT_EQ(f.Attr(5, 10), 0x17);
    EXPECT_EQ(f.Text(24, 0, 22), "1/1 a.txt   L:1  C:1  ");
    EXPECT_EQ(f.Text(24, 52, 12), "............");
    EXPECT_EQ(f.Text(24, 65, 15), "      A     Ins");
    EXPECT_EQ(f.Attr(24, 0), 0x70);
    // The scroll bar of the current window, the thumb at the first line.
    EXPECT_EQ(f.Char(1, 79), 0x1E);
    EXPECT_EQ(f.Char(23, 79), 0x1F);
    EXPECT_EQ(f.Char(2, 79), 0xDB);
    EXPECT_EQ(f.Char(3, 79), 0xB0);
    EXPECT_EQ(f.Attr(3, 79), 0x13);
    EXPECT_EQ(f.cursorRow, 1);
    EXPECT_EQ(f.cursorColumn, 0);
}

}  // namespace
