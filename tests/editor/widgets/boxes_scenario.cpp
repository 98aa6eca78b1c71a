// The boxes: geometry and colours, the answers they give for keys and
// clicks, and that closing puts the screen back. Each scenario starts the
// editor, opens one box and writes what it returned to result.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/core/editor.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/dialog.h"
#include "tests/harness/scenario.h"

namespace {

// Waits for one more key (so the screen after the box can be seen), then
// writes the box's answer and ends.
void WriteResult(const char* text) {
    // Under RunBox this is the final Enter, sent after the last snapshot.
    KbdReadKey();
    int h = DosOpen("result.txt", "wb");
    // A negative handle means the open failed; the program then ends without a result.txt.
    if (h >= 0) {
        DosWrite(h, text, (long)strlen(text));
        DosClose(h);
    }
    PlatformExit(0);
}

void WriteNumber(int value) {
    char text[32];
    FormatInto(text, "%d", value);
    WriteResult(text);
}

// Waits for one key first, so a snapshot can show the screen before the box.
void Start(int argc, char** argv) {
    // Ends with 1 when the start fails, so no box is opened on an editor that is not set up.
    if (EditorStartUp(argc, argv) != 0) PlatformExit(1);
    // Draws the editor before the wait, so the first snapshot has a full screen to compare with
    // later.
    RefreshScreen();
    KbdReadKey();
}

// The answers are 1 for Yes, 0 for No and 2 for a cancel by Esc or a right click.
int YesNoMain(int argc, char** argv) {
    Start(argc, argv);
    WriteNumber(YesNoBox("Quit without saving?"));
    return 0;
}

// The box returns the code of the event that ended it, so the result tells which one it was.
int MessageMain(int argc, char** argv) {
    Start(argc, argv);
    WriteNumber(MessageBox("0123456789"));
    return 0;
}

int MessageWaitMain(int argc, char** argv) {
    Start(argc, argv);
    WriteNumber(MessageWait("Can't open x"));
    return 0;
}

// The second argument 1 opens the box and 2 closes it. A call that does its work returns 0;
// opening twice, closing twice or passing 3 returns -1.
int InfoMain(int argc, char** argv) {
    Start(argc, argv);
    char text[64];
    // Declarators are initialised from left to right, so a is the first opening and b the repeated
    // one. As arguments of one call their order would not be fixed.
    int a = InfoBox("Looped", 1), b = InfoBox("Looped", 1);
    // Holds the box open for the snapshot until the script sends Enter.
    KbdReadKey();
    int c = InfoBox("", 2), d = InfoBox("", 2), e = InfoBox("x", 3);
    FormatInto(text, "%d %d %d %d %d", a, b, c, d, e);
    WriteResult(text);
    return 0;
}

// The letters come in pairs, and the answer is the first of its pair: q gives Q. The rest of the
// array is zero, which ends the string.
int ChoiceMain(int argc, char** argv) {
    Start(argc, argv);
    char text[4] = {(char)ChoicePrompt("Replace ? (Y/N/Q to quit)", "YyNnQq"), 0};
    WriteResult(text);
    return 0;
}

// Puts the same frame round every box script: a snapshot before the box, Enter to get past Start,
// the given steps, a snapshot after the box and Enter for WriteResult. So snaps[0] is the
// untouched screen and the steps' own snapshots begin at index 1. The options, when given, become
// ko.opt.
ScenarioResult RunBox(int (*main)(int, char**), std::vector<HeadlessStep> steps, const char* options = nullptr) {
    Scenario s;
    s.main = main;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "some text\nmore text\n"}};
    if (options) s.files.push_back({"ko.opt", options});
    s.steps = {Snap(), Key("Enter")};
    s.steps.insert(s.steps.end(), steps.begin(), steps.end());
    s.steps.push_back(Snap());
    s.steps.push_back(Key("Enter"));
    return RunScenario(s);
}

TEST(YesNoScenario, GeometryAndColours) {
    ScenarioResult r = RunBox(YesNoMain, {Snap(), Text("y")});
    ASSERT_EQ(r.snaps.size(), 3u);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[1];
    // 28 columns by 5 rows, centred: left 26, top 9.
    EXPECT_EQ(f.Char(9, 26), 0xC9) << f.Dump();
    // The corner opposite (9, 26): row 9 + 5 - 1 = 13, column 26 + 28 - 1 = 53.
    EXPECT_EQ(f.Char(13, 53), 0xBC);
    EXPECT_EQ(f.Attr(9, 26), 0x30);
    EXPECT_EQ(f.Text(10, 30, 20), "Quit without saving?");
    EXPECT_EQ(f.Text(11, 36, 9), "[  Yes  ]");
    EXPECT_EQ(f.Text(12, 36, 9), "[  No   ]");
    // Both labels start at column 36 with a bracket and two blanks, so the hot letters Y and N are
    // at column 39. Column 40 is already in the plain colour.
    EXPECT_EQ(f.Attr(11, 39), 0x3F);
    EXPECT_EQ(f.Attr(12, 39), 0x3F);
    EXPECT_EQ(f.Attr(11, 40), 0x30);
    EXPECT_EQ(r.snaps[2].Dump(), r.snaps[0].Dump());  // the screen is back
    EXPECT_EQ(r.File("result.txt"), "1");
}

// One script and the text expected in result.txt; what names the case in a failure message.
struct AnswerCase {
    const char* what;
    std::vector<HeadlessStep> steps;
    const char* result;
};

TEST(YesNoScenario, AnswersFromKeysAndClicks) {
    std::vector<HeadlessStep> clickYes, clickNo, clickText, clickOutside;
    Click(clickYes, 11, 40);
    // Column 30 is left of the "[  No   ]" label, which starts at 36, but inside the box: the
    // whole row answers.
    Click(clickNo, 12, 30);
    Click(clickText, 10, 40);
    // The click leaves the box open, so a key has to follow to end it.
    clickText.push_back(Text("n"));
    // The row of Yes, but beyond the box's right edge at column 53.
    Click(clickOutside, 11, 60);
    clickOutside.push_back(Text("y"));
    std::vector<HeadlessStep> rightClick;
    // Button 1 is the right one; it cancels even here, away from the box.
    Click(rightClick, 5, 5, 1);
    const AnswerCase cases[] = {
        {"y", {Text("y")}, "1"},
        {"Y", {Text("Y")}, "1"},
        {"n", {Text("n")}, "0"},
        {"Esc", {Key("Esc")}, "2"},
        {"other keys wait", {Text("x"), Key("F1"), Text("n")}, "0"},
        {"click on Yes", clickYes, "1"},
        {"click on No", clickNo, "0"},
        {"click on the text row waits", clickText, "0"},
        {"click beside the box waits", clickOutside, "1"},
        {"right click cancels", rightClick, "2"},
    };
    for (const AnswerCase& c : cases) {
        ScenarioResult r = RunBox(YesNoMain, c.steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.result) << c.what;
    }
}

TEST(MessageBoxScenario, TenCharactersGiveSixteenByThree) {
    // The width is the text plus six: 10 + 6 = 16, from column (80 - 16) / 2 = 32 to 47. The text
    // starts at 35, after the frame and two blanks.
    ScenarioResult r = RunBox(MessageMain, {Snap(), Key("F2")});
    ASSERT_EQ(r.snaps.size(), 3u);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[1];
    EXPECT_EQ(f.Char(10, 32), 0xC9) << f.Dump();
    EXPECT_EQ(f.Char(12, 47), 0xBC);
    EXPECT_EQ(f.Text(11, 35, 10), "0123456789");
    EXPECT_EQ(f.Attr(11, 35), 0x4F);
    // A blank beside the text, which must have the box's colour too.
    EXPECT_EQ(f.Attr(11, 33), 0x4F);
    EXPECT_EQ(r.snaps[2].Dump(), r.snaps[0].Dump());
    EXPECT_EQ(r.File("result.txt"), std::to_string(0x013C));  // F2's KeyCode
}

TEST(MessageBoxScenario, MouseEventsAlsoEndIt) {
    std::vector<HeadlessStep> steps;
    Click(steps, 5, 5, 1);
    ScenarioResult r = RunBox(MessageMain, steps);
    ASSERT_SCENARIO_OK(r);
    // A mouse event is returned as a code like a key's; this is the one for the right click.
    EXPECT_EQ(r.File("result.txt"), std::to_string(0x2003));
}

TEST(MessageBoxScenario, MessageWaitAddsPressAnyKey) {
    ScenarioResult r = RunBox(MessageWaitMain, {Snap(), Text("k")});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[1];
    // Two lines, the longer 15 wide: 21 by 4, left 29, top 9.
    EXPECT_EQ(f.Char(9, 29), 0xC9) << f.Dump();
    // Both lines start at the same column, 29 + 3 = 32; the shorter one is not centred.
    EXPECT_EQ(f.Text(10, 32, 12), "Can't open x");
    EXPECT_EQ(f.Text(11, 32, 15), "(Press any key)");
    // The character code of k.
    EXPECT_EQ(r.File("result.txt"), "107");
}

TEST(InfoBoxScenario, OpensOnceClosesOnceAndIsTwelveWide) {
    // The Enter among the steps lets InfoMain go on to close the box, so the last snapshot shows
    // the screen without it.
    ScenarioResult r = RunBox(InfoMain, {Snap(), Key("Enter")});
    ASSERT_EQ(r.snaps.size(), 3u);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[1];
    EXPECT_EQ(f.Char(10, 34), 0xC9) << f.Dump();
    EXPECT_EQ(f.Char(12, 45), 0xBC);
    EXPECT_EQ(f.Text(11, 37, 6), "Looped");
    EXPECT_EQ(f.Attr(11, 37), 0xE0);
    EXPECT_EQ(r.snaps[2].Dump(), r.snaps[0].Dump());
    EXPECT_EQ(r.File("result.txt"), "0 -1 0 -1 -1");
}

TEST(ChoiceScenario, OnlyTheLettersAnswer) {
    // None of these is an answer: the snapshot after them must still show the question, and q then
    // ends it.
    std::vector<HeadlessStep> steps = {Key("F1"), Text("z")};
    Click(steps, 3, 3);
    steps.push_back(Snap());
    steps.push_back(Text("q"));
    ScenarioResult r = RunBox(ChoiceMain, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[1].Contains("Replace ? (Y/N/Q to quit)"));
    EXPECT_EQ(r.File("result.txt"), "Q");
}

TEST(ScreenSaverScenario, WakingShowsTheWaitingBoxAgainAsItWas) {
    // A save time of 1 still waits 36 ticks; the waking key is dropped and
    // the box then takes its answer.
    struct {
        const char* what;
        int (*main)(int, char**);
        const char* answer;
        const char* result;
    } cases[] = {
        {"Yes/No", YesNoMain, "n", "0"},
        {"message", MessageMain, "z", "122"},
        {"choice", ChoiceMain, "y", "Y"},
    };
    for (const auto& c : cases) {
        // The snapshots from index 1 on are the box, the saver, the box after waking and the
        // screen after the answer. Any key ends the message box, so its result of 122, the code of
        // z, shows that the waking Up never reached it.
        ScenarioResult r = RunBox(c.main, {Snap(), Idle(3000), Snap(), Key("Up"), Snap(), Text(c.answer)}, "tss=1\n");
        ASSERT_SCENARIO_OK(r) << c.what;
        ASSERT_EQ(r.snaps.size(), 5u) << c.what;
        const ScreenShot &box = r.snaps[1], &saver = r.snaps[2], &woken = r.snaps[3];
        EXPECT_EQ(saver.Text(15, 58, 2), "ko") << c.what << "\n" << saver.Dump();
        EXPECT_EQ(woken.Dump(), box.Dump()) << c.what;
        // Compares the raw cells byte by byte besides the dumps, and stops at the first difference
        // instead of reporting each one.
        for (int i = 0; i < (int)box.cells.size(); i++)
            ASSERT_EQ(woken.cells[i], box.cells[i]) << c.what << ": cell byte " << i;
        EXPECT_EQ(woken.cursorRow, box.cursorRow) << c.what;
        EXPECT_EQ(woken.cursorColumn, box.cursorColumn) << c.what;
        EXPECT_EQ(woken.cursorVisible, box.cursorVisible) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.result) << c.what;
    }
}

TEST(YesNoScenario, ATooLongQuestionKeepsItsEndOnTheScreen) {
    Scenario s;
    s.main = KoMain;
    // 120 + 11 = 131 characters, more than a row of 80 can hold. The scenario adds no files, so
    // the editor asks whether to create this one.
    std::string name = std::string(120, 'd') + "/letter.txt";
    s.args = {name};
    s.steps = {Snap(), Text("n")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_TRUE(f.Contains("...")) << f.Dump();
    // The start of the name gives way to the dots; the file's own name and the question must stay
    // readable.
    EXPECT_TRUE(f.Contains("/letter.txt does not exist. Create it?"));
    EXPECT_TRUE(f.Contains("[  Yes  ]"));
    EXPECT_TRUE(f.Contains("[  No   ]"));
    EXPECT_EQ(f.Char(9, 0), 0xC9);  // 72 characters: the box spans the screen
    EXPECT_EQ(f.Char(13, 79), 0xBC);
}

}  // namespace
