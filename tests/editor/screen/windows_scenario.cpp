// Splitting, unsplitting and switching windows and files.
#include <gtest/gtest.h>

#include "editor/core/editor.h"
#include "editor/screen/windows.h"
#include "tests/harness/scenario.h"

namespace {

std::string Lines(int n, int width = 0) {
    std::string s;
    for (int i = 1; i <= n; i++) {
        std::string line = "line " + std::to_string(i);
        while ((int)line.size() < width) line += (char)('a' + line.size() % 26);
        s += line + "\n";
    }
    return s;
}

// Starts the editor with its cursor on (row 4, column 40) of the window.
int StartAtColumn40(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    SetCursorInWindow(4, 40);
    EditorMainLoop();
}

// Four windows: stacked at rows 10 and 16, then side by side at column 40
// in the lowest; then a fifth split that must do nothing.
int StartWithFourWindows(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    SetCursorInWindow(9, 0);
    SplitWindow('v');
    SetCursorInWindow(5, 0);
    SplitWindow('v');
    SetCursorInWindow(2, 40);
    SplitWindow('h');
    SetCursorInWindow(3, 10);
    SplitWindow('v');
    SplitWindow('h');
    EditorMainLoop();
}

ScenarioResult RunKo(int (*main)(int, char**), std::vector<std::string> args,
                     std::vector<std::pair<std::string, std::string>> files, std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = main;
    s.args = std::move(args);
    s.files = std::move(files);
    s.steps = std::move(steps);
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

TEST(SplitScenario, StackedSplitOnRowTen) {
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(60)}},
                             {Key("Ctrl+G"), Text("10"), Key("Enter"), Key("Alt+V"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(1, 0, 7), "line 1 ") << f.Dump();
    EXPECT_EQ(f.Text(9, 0, 7), "line 9 ");
    for (int c = 0; c < 80; c++) {
        EXPECT_EQ(f.Char(10, c), 0xDC) << c;
        EXPECT_EQ(f.Attr(10, c), 0x13) << c;
    }
    EXPECT_EQ(f.Text(11, 0, 7), "line 11");  // line 10 lies under the divider
    EXPECT_EQ(f.Text(23, 0, 7), "line 23");
    // The bar moved to the new, current window.
    EXPECT_EQ(f.Char(11, 79), 0x1E);
    EXPECT_EQ(f.Char(23, 79), 0x1F);
    EXPECT_EQ(f.Char(1, 79), ' ');
    EXPECT_GE(f.cursorRow, 11);
}

TEST(SplitScenario, SideBySideSplitOnColumnForty) {
    ScenarioResult r = RunKo(StartAtColumn40, {"a.txt"}, {{"a.txt", Lines(60, 70)}}, {Key("Alt+H"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    std::string first = Lines(1, 70).substr(0, 70);
    EXPECT_EQ(f.Text(1, 0, 40), first.substr(0, 40)) << f.Dump();
    for (int row = 1; row <= 23; row++) {
        EXPECT_EQ(f.Char(row, 40), 0xDB) << row;
        if (row != 12) { EXPECT_EQ(f.Attr(row, 40), 0x13) << row; }  // the pointer sits on (12, 40)
    }
    EXPECT_EQ(f.Text(1, 41, 38), first.substr(0, 38));
    EXPECT_EQ(f.Char(1, 79), 0x1E);
    EXPECT_GE(f.cursorColumn, 41);
}

TEST(SplitScenario, StackedSplitBelowTheLastLineShowsTheLastLine) {
    ScenarioResult r =
        RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(5)}}, {Key("Ctrl+G"), Text("5"), Key("Enter"), Key("Alt+V"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(4, 0, 7), "line 4 ") << f.Dump();
    EXPECT_EQ(f.Char(5, 0), 0xDC);
    EXPECT_EQ(f.Text(6, 0, 7), "line 5 ");
    EXPECT_EQ(f.Text(7, 0, 7), "       ");
    EXPECT_EQ(f.cursorRow, 6);
    EXPECT_NE(f.Text(24, 0, 30).find("L:5 "), std::string::npos);
}

// The new window below starts on the last line; the cursor row copied from
// the upper window (8) would put the cursor seven lines past the file's end.
TEST(SplitScenario, StackedSplitNearTheEndKeepsTheCursorOnTheText) {
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(9)}},
                             {Key("Ctrl+G"), Text("8"), Key("Enter"), Key("Alt+V"), Snap(), Key("Down"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(9, 0, 7), "line 9 ") << f.Dump();
    EXPECT_EQ(f.cursorRow, 9);
    EXPECT_NE(f.Text(24, 0, 30).find("L:9 "), std::string::npos) << f.Dump();
    EXPECT_NE(r.snaps[1].Text(24, 0, 30).find("L:9 "), std::string::npos) << r.snaps[1].Dump();
}

// Lines deleted through the upper window shorten the file below the lower
// window's remembered cursor row: going back puts the cursor on the last
// line, not below the file's end.
TEST(SplitScenario, BackToAWindowWhoseLinesWentKeepsTheCursorOnTheText) {
    std::vector<HeadlessStep> steps = {Key("Ctrl+G"), Text("10"), Key("Enter"), Key("Alt+V"),
                                       Key("Ctrl+G"), Text("25"), Key("Enter"), Key("Alt+."),
                                       Key("Ctrl+G"), Text("1"),  Key("Enter")};
    for (int i = 0; i < 20; i++) steps.push_back(Key("Shift+Down"));
    for (const char* k : {"Del", "Alt+."}) steps.push_back(Key(k));
    steps.push_back(Snap());
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(30)}}, steps);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(11, 0, 7), "line 30") << f.Dump();
    EXPECT_EQ(f.cursorRow, 11);
    EXPECT_NE(f.Text(24, 0, 30).find("L:10 "), std::string::npos) << f.Dump();
}

// Typing over a mark from line 3 down to line 17 in the upper window, its
// cursor at the mark's end, below the lower window's top line (10): the
// lower window then shows the file's end, not rows of text that is gone.
TEST(SplitScenario, LinesGoneAboveTheCursorTakeTheOtherWindowToTheEnd) {
    std::vector<HeadlessStep> steps = {Key("Ctrl+G"), Text("10"),    Key("Enter"), Key("Alt+V"),
                                       Key("Alt+."),  Key("Ctrl+G"), Text("3"),    Key("Enter")};
    for (int i = 0; i < 14; i++) steps.push_back(Key("Shift+Down"));
    steps.push_back(Text("x"));
    steps.push_back(Snap());
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(20)}}, steps);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(3, 0, 8), "xline 17") << f.Dump();
    EXPECT_EQ(f.Text(11, 0, 7), "line 20") << f.Dump();
    EXPECT_EQ(f.Text(12, 0, 7), "       ") << f.Dump();
}

// Unsplit from a one-column window in the last screen column, below a
// stacked split: the bar window 0 takes back must not move the cursor off
// its line (the cursor stood on the bar's column before it was placed).
TEST(SplitScenario, UnsplitFromTheLastColumnKeepsTheCursorLine) {
    std::vector<HeadlessStep> steps = {Key("Ctrl+G"), Text("5"), Key("Enter"), Key("Alt+V"), Key("Home")};
    for (int i = 0; i < 78; i++) steps.push_back(Key("Right"));
    for (const char* k : {"Alt+H", "Down", "Down", "Down"}) steps.push_back(Key(k));
    steps.push_back(Snap());
    steps.push_back(Key("Alt+1"));
    steps.push_back(Snap());
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(30, 100)}}, steps);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& before = r.snaps[0];
    const ScreenShot& after = r.snaps[1];
    EXPECT_EQ(before.cursorColumn, 79) << before.Dump();
    std::string status = before.Text(24, 0, 30);
    size_t at = status.find("L:");
    ASSERT_NE(at, std::string::npos) << before.Dump();
    std::string line = "line " + status.substr(at + 2, status.find(' ', at) - at - 2);
    EXPECT_EQ(after.Text(24, 0, 30).substr(0, at + 5), status.substr(0, at + 5)) << after.Dump();
    EXPECT_EQ(after.Text(after.cursorRow, 0, (int)line.size()), line) << after.Dump();
    EXPECT_FALSE(isdigit(after.Char(after.cursorRow, (int)line.size()))) << after.Dump();
}

TEST(SplitScenario, SplitOnTheWindowEdgeDoesNothing) {
    // The cursor on the window's first row and in its first column.
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(60)}}, {Snap(), Key("Alt+V"), Key("Alt+H"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Dump(), r.snaps[1].Dump());
}

TEST(SplitScenario, FourWindowsAtMostAndSwitchingWraps) {
    ScenarioResult r = RunKo(StartWithFourWindows, {"a.txt"}, {{"a.txt", Lines(60)}},
                             {Snap(), Key("Alt+."), Snap(), Key("Alt+,"), Snap(), Key("Alt+,"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Char(10, 5), 0xDC) << f.Dump();
    EXPECT_EQ(f.Char(16, 5), 0xDC);
    for (int row = 17; row <= 23; row++) EXPECT_EQ(f.Char(row, 40), 0xDB) << row;
    // No fifth window: nothing divides the last window.
    for (int c = 41; c < 79; c++) EXPECT_NE(f.Char(20, c), 0xDC) << c;
    for (int row = 17; row <= 23; row++) EXPECT_NE(f.Char(row, 51), 0xDB) << row;
    // Window 3 (right of the last divider) is current; next goes to window 0.
    EXPECT_GE(f.cursorColumn, 41);
    EXPECT_GE(r.snaps[1].cursorRow, 1);
    EXPECT_LE(r.snaps[1].cursorRow, 9);
    EXPECT_EQ(r.snaps[1].Char(1, 79), 0x1E);
    // Previous from window 0 goes to the last window, then to window 2.
    EXPECT_GE(r.snaps[2].cursorColumn, 41);
    EXPECT_GE(r.snaps[2].cursorRow, 17);
    EXPECT_LE(r.snaps[3].cursorColumn, 39);
    EXPECT_GE(r.snaps[3].cursorRow, 17);
}

TEST(SplitScenario, UnsplitFromTheLowerWindowKeepsItsView) {
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(60)}},
                             {Key("Ctrl+G"), Text("10"), Key("Enter"), Key("Alt+V"), Key("Alt+1"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(1, 0, 7), "line 11") << f.Dump();
    EXPECT_EQ(f.Text(10, 0, 7), "line 20");
    EXPECT_EQ(f.Text(23, 0, 7), "line 33");
    EXPECT_EQ(f.Char(1, 79), 0x1E);
    EXPECT_EQ(f.Char(23, 79), 0x1F);
}

// The cursor stays on the text it stood on, for either kind of split.
TEST(SplitScenario, UnsplitKeepsTheCursorOnItsText) {
    const char* splits[] = {"Alt+V", "Alt+H"};
    for (const char* split : splits) {
        ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", Lines(60, 70)}},
                                 {Key("Ctrl+G"), Text("10"), Key("Enter"), Key("End"), Key("Left"), Key("Left"),
                                  Key(split), Snap(), Key("Alt+1"), Snap()});
        ASSERT_SCENARIO_OK(r);
        const ScreenShot& a = r.snaps[0];
        const ScreenShot& b = r.snaps[1];
        std::string status = a.Text(24, 0, 30);
        EXPECT_EQ(b.Text(24, 0, 30), status) << split << "\n" << b.Dump();
        EXPECT_EQ(b.Char(b.cursorRow, b.cursorColumn), a.Char(a.cursorRow, a.cursorColumn)) << split;
    }
}

TEST(FileSwitchScenario, NextAndPreviousFileWrapAndKeepEachView) {
    ScenarioResult r = RunKo(KoMain, {"a.txt", "b.txt"}, {{"a.txt", Lines(50)}, {"b.txt", "bee\n"}},
                             {Key("Ctrl+G"), Text("30"), Key("Enter"), Key("Alt+="), Snap(), Key("Alt+="), Snap(),
                              Key("Alt+-"), Snap(), Key("Shift+Alt+1"), Snap(), Key("Shift+Alt+3"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(24, 0, 9), "2/2 b.txt") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Text(1, 0, 4), "bee ");
    EXPECT_EQ(r.snaps[1].Text(24, 0, 9), "1/2 a.txt");
    EXPECT_NE(r.snaps[1].Text(24, 0, 40).find("L:30 "), std::string::npos) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 17");
    EXPECT_EQ(r.snaps[2].Text(24, 0, 9), "2/2 b.txt");
    EXPECT_EQ(r.snaps[3].Text(24, 0, 9), "1/2 a.txt");
    EXPECT_EQ(r.snaps[4].Text(24, 0, 9), "1/2 a.txt");  // no third file
}

TEST(FileSwitchScenario, OneFileStaysPut) {
    ScenarioResult r = RunKo(KoMain, {"a.txt"}, {{"a.txt", "x\n"}}, {Snap(), Key("Alt+="), Key("Alt+-"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Dump(), r.snaps[1].Dump());
}

TEST(FileSwitchScenario, TwoWindowsOnTwoFiles) {
    ScenarioResult r =
        RunKo(KoMain, {"a.txt", "b.txt"}, {{"a.txt", Lines(50)}, {"b.txt", "bee\n"}},
              {Key("Ctrl+G"), Text("10"), Key("Enter"), Key("Alt+V"), Key("Alt+="), Snap(), Key("Alt+."), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(1, 0, 7), "line 1 ") << f.Dump();
    EXPECT_EQ(f.Text(11, 0, 4), "bee ");
    EXPECT_EQ(f.Text(24, 0, 9), "2/2 b.txt");
    EXPECT_EQ(r.snaps[1].Text(24, 0, 9), "1/2 a.txt");
    EXPECT_LE(r.snaps[1].cursorRow, 9);
}

}  // namespace
