// The commands the dispatcher carries out itself: go to line and go back,
// tab spacing, the switch toggles, the read-only toggle, the information
// box, About and the user screen.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

// Line k of the file reads "line k", counted from 1, so the text on a screen row tells which file
// line is shown there. Every line ends in LF, and n = 0 gives an empty file.
std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

// Runs ko on a.txt and adds Alt+Q and "y" after the given steps, so every run leaves without
// saving. The caller's steps must therefore close any box they open, or these two keys would go to
// the box instead of the editor.
ScenarioResult RunKo(const std::string& text, std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", text}};
    s.steps = std::move(steps);
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

// Screen rows count from 0: the menu bar is row 0, the text starts at row 1 and the status line is
// row 24.
std::string StatusLine(const ScreenShot& f) { return f.Text(24, 0, 80); }

struct GoToCase {
    const char* answer;
    const char* status;  // the status line's line part afterwards
    int firstRowLine;    // the line number shown on screen row 1
};

TEST(GoToLineScenario, GoesOnlyToLinesThatExist) {
    const GoToCase cases[] = {
        {"30", "L:30 ", 17},  // shown about five eighths down: first line 16
        {"1", "L:1 ", 1},    {"   +50", "L:50 ", 37}, {"0", "L:1 ", 1}, {"-3", "L:1 ", 1},
        {"51", "L:1 ", 1},   {"7x9", "L:7 ", 1},      {"", "L:1 ", 1},
    };
    for (const GoToCase& c : cases) {
        ScenarioResult r = RunKo(Lines(50), {Key("Ctrl+G"), Text(c.answer), Key("Enter"), Snap()});
        ASSERT_SCENARIO_OK(r) << c.answer;
        const ScreenShot& f = r.snaps[0];
        EXPECT_NE(StatusLine(f).find(c.status), std::string::npos) << c.answer << "\n" << f.Dump();
        EXPECT_EQ(f.Text(1, 0, 8), "line " + std::to_string(c.firstRowLine) + (c.firstRowLine < 10 ? "  " : " "))
            << c.answer << "\n"
            << f.Dump();
    }
}

TEST(GoToLineScenario, PromptShowsAndEscLeavesEverything) {
    ScenarioResult r = RunKo(Lines(50), {Key("Ctrl+G"), Snap(), Text("30"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Go to line number?")) << r.snaps[0].Dump();
    EXPECT_NE(StatusLine(r.snaps[1]).find("L:1 "), std::string::npos);
    EXPECT_FALSE(r.snaps[1].Contains("Go to line number?"));
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "line 1");
}

// Each jump saves the position it leaves, and Alt+G swaps the two. Going to 30 saves 1; Alt+G
// returns to 1 and saves 30; the next Alt+G is at 30 again and saves 1. Going to 5 then replaces
// the saved 1 with 30, so the last Alt+G lands on 30.
TEST(GoToLineScenario, GoBackExchangesWithTheSavedPosition) {
    ScenarioResult r = RunKo(Lines(50), {Key("Ctrl+G"), Text("30"), Key("Enter"), Key("Alt+G"), Snap(), Key("Alt+G"),
                                         Snap(), Key("Ctrl+G"), Text("5"), Key("Enter"), Key("Alt+G"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_NE(StatusLine(r.snaps[0]).find("L:1 "), std::string::npos) << r.snaps[0].Dump();
    EXPECT_NE(StatusLine(r.snaps[1]).find("L:30 "), std::string::npos) << r.snaps[1].Dump();
    EXPECT_NE(StatusLine(r.snaps[2]).find("L:30 "), std::string::npos) << r.snaps[2].Dump();
    EXPECT_EQ(r.snaps[1].cursorRow, 1 + 29 - 16);
}

TEST(GoToLineScenario, AltMTypesTheMarkedText) {
    std::string text = "42 is the answer\n" + Lines(49);
    ScenarioResult r = RunKo(
        text, {Key("Shift+Right"), Key("Shift+Right"), Key("Ctrl+G"), Key("Alt+M"), Snap(), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(11, 30, 3), "42 ") << r.snaps[0].Dump();
    EXPECT_NE(StatusLine(r.snaps[1]).find("L:42 "), std::string::npos) << r.snaps[1].Dump();
}

TEST(GoToLineScenario, GoBackAtStartStaysAtTheTop) {
    ScenarioResult r = RunKo(Lines(5), {Key("Alt+G"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_NE(StatusLine(r.snaps[0]).find("L:1  C:1 "), std::string::npos);
}

struct TabCase {
    std::vector<HeadlessStep> keys;
    const char* shownNext;  // the pre-filled answer when asked again
};

// Every case is a new run that starts with a spacing of 3. Typing at once replaces the offered
// "3", while End keeps it, so adding "0" gives 30. 81 is out of range and "abc" has no digits, so
// both end as 1. Esc keeps the 3.
TEST(TabSpacingScenario, AcceptsOneToEightyElseOne) {
    const TabCase cases[] = {
        {{Text("5"), Key("Enter")}, "5"},   {{Text("80"), Key("Enter")}, "80"},
        {{Text("0"), Key("Enter")}, "1"},   {{Text("81"), Key("Enter")}, "1"},
        {{Text("abc"), Key("Enter")}, "1"}, {{Text("-4"), Key("Enter")}, "1"},
        {{Text("9"), Key("Esc")}, "3"},     {{Key("End"), Text("0"), Key("Enter")}, "30"},
    };
    for (const TabCase& c : cases) {
        // The accepted value is read by asking a second time and looking at the offered answer.
        // The last Esc closes that second box, so the keys RunKo adds reach the editor.
        std::vector<HeadlessStep> steps = {Key("Alt+T"), Snap()};
        steps.insert(steps.end(), c.keys.begin(), c.keys.end());
        steps.push_back(Key("Alt+T"));
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunKo("x\n", steps);
        ASSERT_SCENARIO_OK(r) << c.shownNext;
        // The box: 23 columns, 4 rows, centred; the field at its third column.
        const ScreenShot& first = r.snaps[0];
        EXPECT_EQ(first.Text(10, 31, 17), "Enter tab spacing") << first.Dump();
        EXPECT_EQ(first.Text(11, 30, 2), "3 ");
        EXPECT_EQ(first.Attr(11, 30), 0x3F);
        // With 23 of 80 columns the box starts at column 28 and ends at 28 + 22 = 50. Its four
        // rows are 9 to 12, so these two checks look at opposite corners.
        EXPECT_EQ(first.Char(9, 28), 0xC9);
        EXPECT_EQ(first.Char(12, 50), 0xBC);
        std::string shown = r.snaps[1].Text(11, 30, 4);
        EXPECT_EQ(shown.substr(0, strlen(c.shownNext)), c.shownNext) << r.snaps[1].Dump();
        // The blank after the number matters: without it an expected "3" would also accept "30".
        EXPECT_EQ(shown[strlen(c.shownNext)], ' ');
    }
}

struct ToggleCase {
    const char* key;
    int column;
    const char* on;
};

TEST(ToggleScenario, SwitchTogglesShowOnTheStatusLine) {
    const ToggleCase cases[] = {
        {"Alt+I", 71, "  "},  // Auto indent starts on
        {"Shift+Alt+P", 69, "W "},
        {"Alt+B", 67, "B "},
        {"Shift+Alt+O", 65, "O "},
    };
    for (const ToggleCase& c : cases) {
        ScenarioResult r = RunKo("x\n", {Snap(), Key(c.key), Snap()});
        ASSERT_SCENARIO_OK(r) << c.key;
        EXPECT_EQ(r.snaps[1].Text(24, c.column, 2), c.on) << c.key << "\n" << r.snaps[1].Dump();
        EXPECT_NE(r.snaps[0].Text(24, c.column, 2), c.on) << c.key;
    }
}

TEST(ToggleScenario, InsertKeyFlipsInsAndOvr) {
    ScenarioResult r = RunKo("x\n", {Key("Ins"), Snap(), Key("Ins"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(24, 77, 3), "Ovr");
    EXPECT_EQ(r.snaps[1].Text(24, 77, 3), "Ins");
}

// The first press sets the mark without asking. The second asks, and "n" keeps the mark; the third
// asks again, and only "y" clears it.
TEST(ToggleScenario, ReadOnlyIsSetAtOnceAndClearedOnlyOnYes) {
    ScenarioResult r = RunKo("x\n", {Key("Shift+Alt+O"), Snap(), Key("Shift+Alt+O"), Snap(), Text("n"), Snap(),
                                     Key("Shift+Alt+O"), Text("y"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(24, 65, 2), "O ");
    EXPECT_TRUE(r.snaps[1].Contains("Do you want to remove readonly status?"));
    EXPECT_EQ(r.snaps[2].Text(24, 65, 2), "O ");
    EXPECT_EQ(r.snaps[3].Text(24, 65, 2), "  ");
}

TEST(InformationScenario, CountsNothingWhenNothingIsMarked) {
    ScenarioResult r = RunKo("abc\n", {Key("Shift+Alt+T"), Snap(), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Lines:      0")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("Characters: 0"));
    EXPECT_TRUE(r.snaps[0].Contains("Saves:      LF, LF at end")) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains("Lines:"));
    EXPECT_EQ(r.snaps[1].Text(1, 0, 3), "abc");
}

// The box says how the file will be saved: its own line ends, its end,
// and NULs read as 250 going back as NUL.
TEST(InformationScenario, SaysHowTheFileWillBeSaved) {
    // The length is given because the text holds a NUL; built from the bare literal, the string
    // would end after "a". The Enter adds a line break of its own, and the box must still say CR
    // LF, not mixed.
    ScenarioResult r = RunKo(std::string("a\0b\r\nc", 6), {Key("Enter"), Key("Shift+Alt+T"), Snap(), Key("Enter")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Saves:      CR LF, none at end, 250 as NUL")) << r.snaps[0].Dump();
    r = RunKo("a\r\nb\nc\n", {Key("Shift+Alt+T"), Snap(), Key("Enter")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Saves:      mixed, LF at end")) << r.snaps[0].Dump();
}

// The cursor is at the top, so "x" becomes the first line. b.txt has no line end after "y", so "y"
// joins the old first line as "y1234". The file on disk stays as it was, because the run quits
// without saving.
TEST(ReadInsertScenario, InsertsAtTheCursorAndMarksTheFileChanged) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "1234\n"}, {"b.txt", "x\r\ny"}};
    s.steps = {Key("Alt+R"), Snap(),     Text("b.txt"), Key("Enter"), Snap(),
               Key("Alt+R"), Key("Esc"), Snap(),        Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("File to insert at cursor?  (Alt-D for directory)")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 2), "x ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(2, 0, 6), "y1234 ");
    EXPECT_EQ(r.snaps[1].Text(24, 73, 3), "Chg");
    EXPECT_EQ(r.File("a.txt"), "1234\n");
}

// Esc at the prompt inserts nothing, yet the changed mark appears: Alt+R sets it whether or not a
// file is read.
TEST(ReadInsertScenario, CancelledStillCountsAsChanged) {
    ScenarioResult r = RunKo("abc\n", {Key("Alt+R"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(24, 73, 3), "Chg");
    EXPECT_EQ(r.snaps[0].Text(1, 0, 4), "abc ");
}

TEST(AboutScenario, FirstLineIsTheVersion) {
    ScenarioResult r = RunKo("abc\n", {Key("Shift+Alt+U"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("    ko version 1.02")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("ko.hlp"));
}

// The "q" only ends the user screen. It must not reach the text, so row 1 still starts with "abc",
// and the menu bar is back.
TEST(UserScreenScenario, ShowsTheUserScreenUntilAKey) {
    ScenarioResult r = RunKo("abc\n", {Key("Alt+K"), Snap(), Text("q"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].userScreen);
    EXPECT_FALSE(r.snaps[1].userScreen);
    EXPECT_EQ(r.snaps[1].Text(1, 0, 3), "abc");
    EXPECT_EQ(r.snaps[1].Text(0, 3, 4), "File");
}

}  // namespace
