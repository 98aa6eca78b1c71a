// The Video Mode command and terminal resizing through the editor: which
// modes a terminal of a given size is offered, the change to one, and a
// resize taken as a change to the new size, with one window, the text and
// the cursor's place kept, at any size the terminal takes.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/ui/menudriver.h"

namespace {

using namespace menudriver;

// "line1" to "line<n>", one a line.
std::string Lines(int n) {
    std::string text;
    for (int i = 1; i <= n; i++) text += "line" + std::to_string(i) + "\n";
    return text;
}

TEST(VideoModeScenario, ModesAreOfferedWhereTheTerminalCanShowThem) {
    struct Case {
        int rows, columns;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {25, 80, {"80x25"}},
        {20, 60, {"80x25"}},
        {28, 80, {"80x25", "80x28"}},
        {50, 100, {"80x25", "80x28", "80x50"}},
        {43, 132, {"80x25", "80x28", "132x25", "132x43"}},
        {60, 132, {"80x25", "80x28", "80x50", "80x60", "132x25", "132x43", "132x50", "132x60"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        ScenarioResult r =
            RunKo({Key("Alt+W"), Text("m"), Snap(), Key("Esc")}, {{"a.txt", "hello\n"}}, c.rows, c.columns);
        ASSERT_SCENARIO_OK(r);
        const ScreenShot& s = r.snaps[0];
        Box b = FindBox(s);
        ASSERT_TRUE(b.Found()) << s.Dump();
        EXPECT_EQ(b.bottom - b.top + 1, (int)c.labels.size() + 3) << s.Dump();
        EXPECT_EQ(s.Text(b.top, b.left + 5, 10), "Video Mode");
        for (size_t i = 0; i < c.labels.size(); i++)
            EXPECT_EQ(s.Text(b.top + 2 + (int)i, b.left + 1, (int)c.labels[i].size()), c.labels[i]);
    }
}

TEST(VideoModeScenario, ADigitChangesTheModeAndTheWindowFillsIt) {
    ScenarioResult r = RunKo({Key("Alt+W"), Text("5"), Key("Alt+W"), Text("m"), Text("5"), Snap(), Key("Alt+W"),
                              Text("m"), Text("1"), Snap(), Key("Alt+W"), Text("m"), Text("8"), Snap()},
                             {{"a.txt", Lines(70)}}, 60, 132);
    ASSERT_SCENARIO_OK(r);
    struct Expect {
        int rows, columns;
    };
    const Expect modes[] = {{50, 80}, {25, 132}, {60, 132}};
    for (int i = 0; i < 3; i++) {
        const ScreenShot& s = r.snaps[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.rows, modes[i].rows);
        EXPECT_EQ(s.columns, modes[i].columns);
        EXPECT_EQ(s.Text(0, 3, 4), "File");
        EXPECT_EQ(s.Text(1, 0, 5), "line1");
        // The last text row shows its line; the status line is the last row.
        std::string last = "line" + std::to_string(modes[i].rows - 2);
        EXPECT_EQ(s.Text(modes[i].rows - 2, 0, (int)last.size()), last) << s.Dump();
        EXPECT_EQ(s.Text(modes[i].rows - 1, 0, 9), "1/1 a.txt");
        EXPECT_FALSE(FindBox(s).Found());
    }
}

TEST(VideoModeScenario, AModeNotOfferedIsNoKeyOfTheDialog) {
    ScenarioResult r =
        RunKo({Key("Alt+W"), Text("m"), Text("5"), Text("0"), Snap(), Key("Esc"), Snap()}, {{"a.txt", "hello\n"}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(FindBox(r.snaps[0]).Found()) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].rows, 25);
    EXPECT_FALSE(FindBox(r.snaps[1]).Found());
    EXPECT_EQ(r.snaps[1].Text(1, 0, 5), "hello");
}

TEST(VideoModeScenario, AChangeUnsplitsAndKeepsTheText) {
    // Split at the cursor's row, the eleventh.
    std::vector<HeadlessStep> steps(10, Key("Down"));
    for (HeadlessStep step : {Key("Alt+W"), Text("v"), Snap(), Key("Alt+W"), Text("m"), Text("2"), Snap(),
                              Key("Ctrl+Home"), Text("x"), Snap()})
        steps.push_back(step);
    ScenarioResult r = RunKo(steps, {{"a.txt", Lines(40)}}, 30, 80);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& split = r.snaps[0];
    int divider = -1;
    for (int row = 2; row < 28 && divider < 0; row++)
        if (split.Text(row, 0, 4) != "line") divider = row;
    ASSERT_GT(divider, 0) << split.Dump();
    const ScreenShot& s = r.snaps[1];
    EXPECT_EQ(s.rows, 28);
    for (int row = 1; row <= 26; row++) EXPECT_EQ(s.Text(row, 0, 4), "line") << row << s.Dump();
    EXPECT_EQ(s.Text(27, 0, 9), "1/1 a.txt");
    EXPECT_EQ(r.snaps[2].Text(1, 0, 6), "xline1") << r.snaps[2].Dump();
}

TEST(VideoModeScenario, AResizeIsAModeChangeToTheNewSize) {
    ScenarioResult r = RunKo({Resize(40, 100), Snap(), Key("Down"), Key("Down"), Key("Alt+W"), Text("v"), Snap(),
                              Resize(20, 60), Snap(), Resize(30, 90), Snap(), Key("Ctrl+Home"), Text("x"), Snap()},
                             {{"a.txt", Lines(50)}});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& big = r.snaps[0];
    EXPECT_EQ(big.rows, 40);
    EXPECT_EQ(big.columns, 100);
    EXPECT_EQ(big.Text(38, 0, 6), "line38") << big.Dump();
    EXPECT_EQ(big.Text(39, 0, 9), "1/1 a.txt");
    EXPECT_EQ(big.Char(0, 90), 0xB3);
    EXPECT_NE(r.snaps[1].Text(3, 0, 4), "line") << r.snaps[1].Dump();  // split below the cursor's row
    // Smaller than the layout needs: the editor keeps its 80x25 and goes on.
    const ScreenShot& small = r.snaps[2];
    EXPECT_GE(small.rows, 25) << small.Dump();
    EXPECT_GE(small.columns, 80);
    const ScreenShot& back = r.snaps[3];
    EXPECT_EQ(back.rows, 30);
    EXPECT_EQ(back.columns, 90);
    for (int row = 1; row <= 28; row++) EXPECT_EQ(back.Text(row, 0, 4), "line") << row << back.Dump();
    EXPECT_EQ(back.Text(29, 0, 9), "1/1 a.txt");
    EXPECT_EQ(r.snaps[4].Text(1, 0, 6), "xline1");
}

TEST(VideoModeScenario, TheCursorStaysOnItsTextOrTheNearestRowThatRemains) {
    std::vector<HeadlessStep> steps;
    for (int i = 0; i < 40; i++) steps.push_back(Key("Down"));
    steps.push_back(Key("Right"));
    steps.push_back(Resize(50, 100));
    steps.push_back(Snap());
    steps.push_back(Resize(25, 80));
    steps.push_back(Snap());
    steps.push_back(Text("x"));
    steps.push_back(Snap());
    ScenarioResult r = RunKo(steps, {{"a.txt", Lines(70)}}, 60, 132);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].cursorRow, 41) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].cursorColumn, 1);
    // 23 text rows remain: the cursor goes to the last, and typing goes there.
    EXPECT_EQ(r.snaps[1].cursorRow, 23) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(23, 0, 7), "lxine23") << r.snaps[2].Dump();
}

// Narrowed from 100 to 80 columns with the cursor in column 95, the cursor
// goes to the window's last text column, not onto the scroll bar's.
TEST(VideoModeScenario, ANarrowerScreenKeepsTheCursorOffTheScrollBar) {
    std::string wide(120, 'w');
    ScenarioResult r =
        RunKo({Resize(25, 100), Key("End"), Snap(), Resize(25, 80), Snap()}, {{"a.txt", wide.substr(0, 95) + "\n"}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].cursorColumn, 95) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Char(1, 79), 0x1E) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].cursorColumn, 78) << r.snaps[1].Dump();
}

}  // namespace
