// Cursor motion and scrolling through the editor: the goal column, the
// edges of every motion, word motion, page and half-page motion, the
// one-line scrolls, horizontal scrolling and the mouse commands.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

// Drives the editor with scripted keys and clicks, then reads the cursor and the text back from
// screen snapshots. The table test turns the script of a case into steps, adds a Snap and reads
// r.snaps[0]; the other tests put their Snap steps between the keys and index r.snaps in that
// order. The generated lines carry their own numbers from 1, so the text on a screen row tells how
// far the view has moved. Two bases meet in the checks: L: and C: count from 1, while screen
// columns count from 0 and the text starts on screen row 1.
std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

// One row of the motion table. The script starts with the cursor on the first character of the
// text, so a case needing another position must first move there with keys.
struct MotionCase {
    const char* name;
    std::string text;
    std::string script;
    int line, column;  // the status line's L: and C: afterwards (from 1)
    int screenRow;     // the cursor's screen row, -1: not checked
};

TEST(MotionScenario, MotionsStopWhereTheyShould) {
    const std::string goal = "0123456789012345678901234\nshort\n012345678901234567890123456789\n";
    const MotionCase cases[] = {
        {"right at the end of a line", "abc\ndef\n", "{End}{Right}{Right}", 1, 4, 1},
        {"left at column 0", "abc\ndef\n", "{Down}{Left}", 2, 1, 2},
        {"up on line 0", "abc\n", "{Up}", 1, 1, 1},
        {"down on the last line", "abc\ndef\n", "{Down}{Down}{Down}", 2, 1, 2},
        {"goal column kept over a short line", goal, Repeat("Right", 20) + "{Down}{Down}", 3, 21, 3},
        {"short line stops at its end", goal, Repeat("Right", 20) + "{Down}", 2, 6, 2},
        {"typing forgets the goal column", goal, Repeat("Right", 20) + "{Down}x{Down}", 3, 7, 3},
        {"a horizontal motion forgets it", goal, Repeat("Right", 20) + "{Down}{Left}{Down}", 3, 5, 3},
        {"word right", "foo   bar baz\n", "{Ctrl+Right}", 1, 7, 1},
        {"word right on the last word stays", "foo bar\n", "{Ctrl+Right}{Ctrl+Right}", 1, 5, 1},
        {"word right from a blank", "a   b\n", "{Right}{Ctrl+Right}", 1, 5, 1},
        {"word left from the end", "foo bar baz\n", "{End}{Ctrl+Left}", 1, 9, 1},
        {"word left over blanks", "foo bar   \n", "{End}{Ctrl+Left}", 1, 5, 1},
        {"word left inside the first word", "foo bar\n", "{Right}{Right}{Ctrl+Left}", 1, 1, 1},
        {"word left with leading blanks", "   foo\n", "{End}{Ctrl+Left}{Ctrl+Left}", 1, 1, 1},
        {"end of file", Lines(100), "{Ctrl+End}", 100, 9, -1},
        {"start of file", Lines(100), "{Ctrl+End}{Ctrl+Home}", 1, 1, 1},
        {"page up at the top moves only the cursor", Lines(100), Repeat("Down", 10) + "{PgUp}", 1, 1, 1},
        {"page down", Lines(100), "{PgDn}", 23, 1, 1},
        {"half page down keeps the text line", Lines(100), Repeat("Down", 15) + "{Alt+PgDn}", 16, 1, 5},
        {"half page up keeps the text line", Lines(100), "{PgDn}{PgDn}" + Repeat("Down", 3) + "{Alt+PgUp}", 48, 1, 15},
        {"bottom of window", Lines(100), "{PgDn}{Ctrl+Down}", 45, 1, 23},
        {"bottom of window in a short file", Lines(5), "{Ctrl+Down}", 5, 1, 5},
        {"middle of window", Lines(100), "{PgDn}{Keypad 5}", 34, 1, 12},
        {"top of window", Lines(100), "{PgDn}{Ctrl+Down}{Ctrl+Up}", 23, 1, 1},
        {"scroll up keeps the cursor on its line", Lines(100), Repeat("Down", 5) + "{Ctrl+PgDn}", 6, 1, 5},
        {"scroll up from row 0 takes the next line", Lines(100), "{Ctrl+PgDn}", 2, 1, 1},
        {"scroll up on the last line moves up", Lines(5), "{Ctrl+End}{Ctrl+PgDn}", 4, 7, 4},
        {"scroll down at the top moves down", Lines(5), "{Ctrl+PgUp}", 2, 1, 2},
        {"scroll down keeps the cursor on its line", Lines(100), "{PgDn}" + Repeat("Down", 2) + "{Ctrl+PgUp}", 25, 1,
         4},
    };
    for (const MotionCase& c : cases) {
        // The Snap has to be the last step, since the expected position is the one after the whole
        // script.
        ScenarioResult r = RunEdit(c.text, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.name;
        const ScreenShot& f = r.snaps[0];
        EXPECT_EQ(StatusNumber(f, "L:"), c.line) << c.name << "\n" << f.Dump();
        EXPECT_EQ(StatusNumber(f, "C:"), c.column) << c.name << "\n" << f.Dump();
        // Where the cursor's row is not part of what the case pins down, as with the end of a long
        // file, -1 skips this check.
        if (c.screenRow >= 0) { EXPECT_EQ(f.cursorRow, c.screenRow) << c.name << "\n" << f.Dump(); }
    }
}

TEST(MotionScenario, PageDownStopsWithTheLastLineOnTop) {
    ScenarioResult r = RunEdit(Lines(100), Join(Script(Repeat("PgDn", 6)), {Snap()}));
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(1, 0, 9), "line 100 ") << f.Dump();
    EXPECT_EQ(f.Text(2, 0, 9), "         ") << f.Dump();
    EXPECT_EQ(StatusNumber(f, "L:"), 100);
}

TEST(MotionScenario, ScrollingShowsTheTextMoved) {
    // The first snapshot comes after three scrolls and the second after one scroll back, so the
    // top line goes from 4 to 3.
    ScenarioResult r = RunEdit(Lines(100), Join(Script(Repeat("Ctrl+PgDn", 3)), {Snap(), Key("Ctrl+PgUp"), Snap()}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 7), "line 4 ") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Text(23, 0, 7), "line 26") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 3 ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(2, 0, 7), "line 4 ") << r.snaps[1].Dump();
}

TEST(MotionScenario, HorizontalScrollMovesTheViewAndComesBackOnShortLines) {
    std::string longLine(120, 'x');
    // The Y marks text column 100, so that the long line can be located on the screen among
    // identical characters.
    longLine[100] = 'Y';
    ScenarioResult r =
        RunEdit("abc\n" + longLine + "\n",
                Join(Script("{Alt+Left}"), Join({Snap()}, Join(Script("{Down}{End}{Alt+Right}"), {Snap()}))));
    ASSERT_SCENARIO_OK(r);
    // Offset + 1 on a short line: the view moves one column, the cursor keeps its cell.
    EXPECT_EQ(r.snaps[0].Text(1, 0, 3), "bc ") << r.snaps[0].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 2);
    // Offset - 1 at the end of a long line: the cursor's text column drops by one.
    EXPECT_EQ(StatusNumber(r.snaps[1], "C:"), 120) << r.snaps[1].Dump();
    int y = (int)r.snaps[1].Row(2).find('Y');
    // The view's offset is not known here, so the cursor is measured from the Y. End puts it at
    // text column 120, the scroll takes it to 119, and the distance to column 100 is 19 whatever
    // the offset.
    EXPECT_EQ(r.snaps[1].cursorColumn - y, 119 - 100) << r.snaps[1].Dump();
}

TEST(MotionScenario, ClickPlacesTheCursorWithinTheLine) {
    std::vector<HeadlessStep> steps;
    Click(steps, 3, 30);  // line 3 ("line 3"): stops at its end
    steps.push_back(Snap());
    Click(steps, 2, 2);
    steps.push_back(Snap());
    Click(steps, 20, 2);  // below the last line: the last line
    steps.push_back(Snap());
    ScenarioResult r = RunEdit(Lines(5), steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), 3) << r.snaps[0].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 7);
    EXPECT_EQ(StatusNumber(r.snaps[1], "L:"), 2);
    EXPECT_EQ(StatusNumber(r.snaps[1], "C:"), 3);
    EXPECT_EQ(StatusNumber(r.snaps[2], "L:"), 5) << r.snaps[2].Dump();
}

// The click position has to be converted from screen to window columns before the line is padded.
// Screen column 73 is text column 12 in the window that starts at 61; padding to 73 would mean the
// window's origin had been ignored.
TEST(MotionScenario, CtrlClickPadsTheLineInAWindowOffTheLeftEdge) {
    // A 60-character first line; split side by side at its end, so the new
    // window starts at screen column 61.
    std::string text = std::string(60, 'a') + "\nab\n";
    std::vector<HeadlessStep> steps = Script("{End}{Alt+H}");
    Click(steps, 2, 61 + 12, 0, "Ctrl");
    steps.push_back(Snap());
    ScenarioResult r = RunEdit(text, steps);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(StatusNumber(f, "L:"), 2) << f.Dump();
    EXPECT_EQ(StatusNumber(f, "C:"), 13) << f.Dump();
    EXPECT_EQ(f.cursorColumn, 61 + 12);
    EXPECT_NE(StatusOf(f).find("Chg"), std::string::npos) << f.Dump();
    // "ab" gets ten blanks, making 12 characters, so the cursor at column 12 stands right at the
    // end of the padded line. The first line must come out untouched.
    EXPECT_EQ(Written(r), std::string(60, 'a') + "\nab          \n");
}

// The counterpart of the Ctrl click: the cursor stops after "ab" at C: 3, the status line shows no
// "Chg", and the file keeps its text.
TEST(MotionScenario, ClickBeyondTheEndWithoutCtrlLeavesTheLine) {
    std::vector<HeadlessStep> steps;
    Click(steps, 2, 12);
    steps.push_back(Snap());
    ScenarioResult r = RunEdit("abc\nab\n", steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 3);
    EXPECT_EQ(StatusOf(r.snaps[0]).find("Chg"), std::string::npos);
    EXPECT_EQ(Written(r), "abc\nab\n");
}

}  // namespace
