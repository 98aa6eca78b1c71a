// Starting the editor as other programs start it: "+LINE[:COLUMN]" before a
// name, refused places, and "-" for text piped in (saved under a name asked
// for, binary, and endless input stopped at the memory limit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

constexpr int StatusRow = 24;
constexpr int ReadOnlyFlagColumn = 65;  // "O" on the status line of an 80-column screen

// A hundred lines "N abcdefgh", numbered from 1: the line under the cursor
// names itself.
std::string NumberedLines() {
    std::string text;
    for (int i = 1; i <= 100; i++) text += std::to_string(i) + " abcdefgh\n";
    return text;
}

bool StatusShows(const ScreenShot& s, int line, int column) {
    std::string row = s.Row(StatusRow);
    return row.find("L:" + std::to_string(line) + " ") != std::string::npos &&
           row.find("C:" + std::to_string(column) + " ") != std::string::npos;
}

TEST(StartLoadScenario, TheCursorStartsWhereTheCommandLineSays) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* box;                   // shown first, then Enter; null: none
        std::vector<HeadlessStep> before;  // before the checked snap
        int line, column;                  // from 1, as the status line shows them
    } const cases[] = {
        {"a line", {"+50", "f.txt"}, nullptr, {}, 50, 1},
        {"a line and a column", {"+50:4", "f.txt"}, nullptr, {}, 50, 4},
        {"a comma between them", {"+50,4", "f.txt"}, nullptr, {}, 50, 4},
        {"+ alone: the last line", {"+", "f.txt"}, nullptr, {}, 100, 1},
        {"past the end: the last line", {"+500", "f.txt"}, nullptr, {}, 100, 1},
        {"past the line's end: its end", {"+3:99", "f.txt"}, nullptr, {}, 3, 11},
        {"line 0 is the first", {"+0", "f.txt"}, nullptr, {}, 1, 1},
        {"not a number", {"+abc", "f.txt"}, "Not a line number: +abc", {}, 1, 1},
        {"negative", {"+-3", "f.txt"}, "Not a line number: +-3", {}, 1, 1},
        {"too large", {"+99999999999", "f.txt"}, "Not a line number: +99999999999", {}, 1, 1},
        {"a bad column", {"+5:x", "f.txt"}, "Not a line number: +5:x", {}, 1, 1},
        {"only the file after it", {"+30", "f.txt", "g.txt"}, nullptr, {Key("Alt+=")}, 1, 1},
        {"the second file's own place", {"g.txt", "+40", "f.txt"}, nullptr, {Key("Alt+=")}, 40, 1},
        {"the first match of a wildcard", {"+20", "f*.txt"}, nullptr, {}, 20, 1},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.main = KoMain;
        s.args = c.args;
        s.files = {{"f.txt", NumberedLines()}, {"g.txt", "g\n"}};
        if (c.box) s.steps = {Snap(), Key("Enter")};
        for (const HeadlessStep& step : c.before) s.steps.push_back(step);
        s.steps.push_back(Snap());
        s.steps.push_back(Key("Alt+Q"));
        s.steps.push_back(Text("y"));
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        ASSERT_EQ(r.snaps.size(), c.box ? 2u : 1u) << c.what;
        if (c.box) { EXPECT_TRUE(r.snaps[0].Contains(c.box)) << c.what << "\n" << r.snaps[0].Dump(); }
        const ScreenShot& shown = r.snaps.back();
        EXPECT_TRUE(StatusShows(shown, c.line, c.column)) << c.what << "\n" << shown.Dump();
        if (c.line > 1) {
            // The window scrolled to it: the cursor's row holds that line.
            EXPECT_EQ(shown.Text(shown.cursorRow, 0, (int)std::to_string(c.line).size() + 1),
                      std::to_string(c.line) + " ")
                << c.what << "\n"
                << shown.Dump();
            EXPECT_EQ(shown.cursorColumn, c.column - 1) << c.what;
        }
    }
}

TEST(StartLoadScenario, AfterTheEndOfOptionsAPlaceIsAName) {
    Scenario s;
    s.main = KoMain;
    s.args = {"--", "+5"};
    s.steps = {Snap(), Text("n")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("+5 does not exist. Create it?")) << r.snaps[0].Dump();
}

// Text piped in: an unnamed, modified buffer whose bytes are kept, saved
// under a name asked for by every way of saving.
TEST(StartLoadScenario, StandardInputIsSavedUnderANameAskedFor) {
    const std::string piped = "one\ntwo\r\nthree";
    struct Case {
        const char* what;
        std::vector<HeadlessStep> steps;  // after the first snap
        bool saved;
    } const cases[] = {
        {"Save", {Key("Shift+Alt+S"), Snap(), Text("out.txt"), Key("Enter"), Key("Alt+Q"), Text("y")}, true},
        {"Exit", {Key("Alt+X"), Text("y"), Snap(), Text("out.txt"), Key("Enter")}, true},
        {"Exit, the name refused: still editing",
         {Key("Alt+X"), Text("y"), Snap(), Key("Esc"), Snap(), Key("Alt+Q"), Text("y")},
         false},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.main = KoMain;
        s.args = {"-"};
        s.inputCommand = "printf 'one\\ntwo\\r\\nthree'";
        s.steps = {Snap()};
        for (const HeadlessStep& step : c.steps) s.steps.push_back(step);
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        ASSERT_GE(r.snaps.size(), 2u) << c.what;
        const ScreenShot& first = r.snaps[0];
        EXPECT_EQ(first.Text(1, 0, 3), "one") << c.what << "\n" << first.Dump();
        EXPECT_EQ(first.Text(3, 0, 5), "three") << c.what;
        EXPECT_NE(first.Row(StatusRow).find("Chg"), std::string::npos) << c.what << ": modified";
        EXPECT_TRUE(r.snaps[1].Contains("New name for this file ?")) << c.what << "\n" << r.snaps[1].Dump();
        EXPECT_EQ(r.HasFile("out.txt"), c.saved) << c.what;
        if (c.saved) { EXPECT_EQ(r.File("out.txt"), piped) << c.what; }
        if (!c.saved) { EXPECT_EQ(r.snaps[2].Text(1, 0, 3), "one") << c.what << "\n" << r.snaps[2].Dump(); }
    }
}

TEST(StartLoadScenario, BinaryStandardInputIsReadAsAFileIs) {
    Scenario s;
    s.main = KoMain;
    s.args = {"-"};
    s.inputCommand = "printf 'a\\000b\\n'";
    s.steps = {Snap(), Key("Enter"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("standard input contains ASCII nuls")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Char(1, 0), 'a');
    EXPECT_EQ(r.snaps[1].Char(1, 1), 250);
    EXPECT_EQ(r.snaps[1].Char(1, 2), 'b');
}

// Input that never ends fills the memory there is, then stops: what was
// read stays, read-only, and the editor goes on.
TEST(StartLoadScenario, EndlessStandardInputStopsAtTheMemoryLimit) {
    Scenario s;
    s.main = KoMain;
    s.args = {"-"};
    s.inputCommand = "yes";
    s.heapBudget = 4u << 20;
    s.steps = {Snap(), Key("Enter"), Snap(), Key("Shift+Alt+S"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(r.snaps[0].Contains("Out of memory")) << r.snaps[0].Dump();
    const ScreenShot& after = r.snaps[1];
    EXPECT_EQ(after.Text(1, 0, 2), "y ") << after.Dump();
    EXPECT_EQ(after.Text(2, 0, 2), "y ") << after.Dump();
    EXPECT_EQ(after.Char(StatusRow, ReadOnlyFlagColumn), 'O') << after.Dump();
    EXPECT_FALSE(r.snaps[2].Contains("New name")) << "part of the input is not saved\n" << r.snaps[2].Dump();
}

}  // namespace
