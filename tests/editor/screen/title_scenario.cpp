// The window title and the too-small notice through the editor: the title
// names the current file after every change of it (another file in the
// window, another window, Save As, a close), and a terminal smaller than
// 80x25 shows the platform's notice until it is large enough, with the
// editor's own screen whole again afterwards, the keys typed meanwhile
// taken and the mouse reports dropped.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

Scenario OnFiles(std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt", "b.txt"};
    s.files = {{"a.txt", "alpha\n2\n3\n4\n5\n6\n"}, {"b.txt", "beta\n"}};
    s.steps = std::move(steps);
    return s;
}

TEST(TitleScenario, TheTitleNamesTheCurrentFile) {
    ScenarioResult r = RunScenario(OnFiles({
        Snap(),  // 0: a.txt
        Key("Down"),
        Key("Down"),
        Key("Down"),
        Key("Alt+V"),
        Key("Alt+="),
        Snap(),  // 1: the lower window shows b.txt
        Key("Alt+."),
        Snap(),  // 2: the upper window, a.txt
        Key("Shift+Alt+A"),
        Text("new.txt"),
        Key("Enter"),
        Snap(),  // 3: Save As
        Key("Alt+C"),
        Snap(),  // 4: closed: b.txt is left
        Key("Alt+Q"),
        Text("y"),
    }));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    const char* want[] = {"ko - a.txt", "ko - b.txt", "ko - a.txt", "ko - new.txt", "ko - b.txt"};
    for (int i = 0; i < 5; i++) EXPECT_EQ(r.snaps[i].title, want[i]) << "snap " << i << "\n" << r.snaps[i].Dump();
    EXPECT_EQ(r.File("new.txt").substr(0, 5), "alpha");
}

TEST(TitleScenario, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
    std::vector<HeadlessStep> steps = {
        Snap(),    Resize(20, 60), Snap(),  // the notice
        Text("x"), Snap(),                  // a key typed meanwhile still goes in
    };
    Click(steps, 4, 3);                                 // a click over the notice does nothing
    for (HeadlessStep step : {Resize(24, 100), Snap(),  // one row short: still the notice
                              Resize(25, 80), Snap(),   // the editor's screen again
                              Key("Alt+Q"), Text("y")})
        steps.push_back(step);
    ScenarioResult r = RunScenario(OnFiles(steps));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].notice, "");
    EXPECT_EQ(r.snaps[1].notice, "This terminal is 60x20. Make it at least 80x25 to go on.");
    EXPECT_EQ(r.snaps[3].notice, "This terminal is 100x24. Make it at least 80x25 to go on.");
    const ScreenShot& back = r.snaps[4];
    EXPECT_EQ(back.notice, "");
    EXPECT_EQ(back.rows, 25);
    EXPECT_EQ(back.columns, 80);
    EXPECT_EQ(back.Text(1, 0, 6), "xalpha") << back.Dump();
    EXPECT_EQ(back.Text(24, 0, 20), "1/2 a.txt   L:1  C:2") << back.Dump();
    EXPECT_EQ(back.title, "ko - a.txt");
}

}  // namespace
