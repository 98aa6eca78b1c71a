// Macros in the whole editor: recording, assigning to a bound key (Yes and
// No), to a key in no use and to a macro button, playing, the refusals
// (Alt+M, a full table, too deep a nesting), deleting them all, the macro
// file written and read from the Macro dialog, read at start from the
// current and the configuration directory, written at exit and working in
// the next run, and its illegal lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

// Screen rows count from 0: the macro buttons are in row 0, the first line of the text is in row
// 1, and "Rec" shows in this row while recording.
constexpr int StatusRow = 24;
const char* const AskKey = "Press the key which will";
const char* const Perverse = "Don't be perverse!";

// Path and contents of each file that exists before the editor starts; the paths are relative, as
// in ".config/ko/ko.mac".
typedef std::vector<std::pair<std::string, std::string>> Files;

// Runs the editor on a.txt with the given files and steps, then quits it. The steps must end with
// no dialog or question open, which is why several tests finish with Esc: the closing Alt+Q and y
// have to reach the editor itself.
ScenarioResult RunKo(const Files& files, std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = files;
    // Only the first entry is looked at, so a test that brings its own a.txt must put it first.
    // Otherwise the three default lines are used, and the expected screens below count on them.
    if (s.files.empty() || s.files[0].first != "a.txt")
        s.files.insert(s.files.begin(), {"a.txt", "hello\nworld\nthird\n"});
    s.steps = std::move(steps);
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

// Steps that record the keys given and stop the recording with Alt+M.
std::vector<HeadlessStep> Record(std::vector<HeadlessStep> keys) {
    // The keys also act on the text while they are recorded, so Record({Text("ab")}) already
    // leaves "ab" in the file. After the last Alt+M the editor waits for the key to assign: the
    // caller's next step must be that key, a button press or Esc.
    std::vector<HeadlessStep> steps = {Key("Alt+M"), Text("r")};
    steps.insert(steps.end(), keys.begin(), keys.end());
    steps.push_back(Key("Alt+M"));
    return steps;
}

// Strings the groups together in order, so that results of Record can stand between plain lists of
// steps.
std::vector<HeadlessStep> Join(std::vector<std::vector<HeadlessStep>> parts) {
    std::vector<HeadlessStep> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Recording types the first x and moves down a line. The two later presses of F1 each play Home,
// x, Down, so they mark "world" and "third" in turn; had Help stayed on F1, neither line would
// change.
TEST(MacroScenario, RecordedOnF1AfterYesItRunsInsteadOfHelp) {
    ScenarioResult r = RunKo({}, Join({{Key("Alt+M"), Text("r"), Snap()},
                                       {Key("Home"), Text("x"), Key("Down"), Key("Alt+M"), Snap()},
                                       {Key("F1"), Snap(), Text("y"), Snap()},
                                       {Key("F1"), Key("F1"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_NE(r.snaps[0].Row(StatusRow).find("Rec"), std::string::npos) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[1].Contains(AskKey)) << r.snaps[1].Dump();
    EXPECT_TRUE(r.snaps[2].Contains("Key 315 in use - replace?")) << r.snaps[2].Dump();
    // Recording ended at the second Alt+M, so "Rec" must be gone once the key is settled.
    EXPECT_EQ(r.snaps[3].Row(StatusRow).find("Rec"), std::string::npos) << r.snaps[3].Dump();
    EXPECT_FALSE(r.snaps[3].Contains("replace?"));
    EXPECT_EQ(r.snaps[4].Text(1, 0, 6), "xhello");
    EXPECT_EQ(r.snaps[4].Text(2, 0, 6), "xworld");
    EXPECT_EQ(r.snaps[4].Text(3, 0, 6), "xthird") << r.snaps[4].Dump();
}

// The text grows step by step: recording gives "abhello", F2 at the line's end adds "ab", and the
// second recording adds "zz". The blanks at the end of the compared strings prove that nothing
// more was typed.
TEST(MacroScenario, NoAsksForAnotherKeyAndEscAbandons) {
    // No to F1: the key is asked for again; F2 is bound to nothing and is
    // taken without a question. F1 keeps Help, so it is never pressed.
    ScenarioResult r = RunKo({}, Join({Record({Text("ab")}),
                                       {Key("F1"), Text("n"), Snap(), Key("F2"), Snap()},
                                       {Key("End"), Key("F2"), Snap()},
                                       Record({Text("zz")}),
                                       {Key("Esc"), Key("End"), Key("F3"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_TRUE(r.snaps[0].Contains(AskKey)) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains(AskKey));
    EXPECT_FALSE(r.snaps[1].Contains("replace?")) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(1, 0, 11), "abhelloab  ");
    // Esc dropped the second recording: F3 does nothing.
    EXPECT_EQ(r.snaps[3].Text(1, 0, 13), "abhelloabzz  ") << r.snaps[3].Dump();
}

// Each digit is typed once by its recording and once more by each F2 that plays. "1" and "2" are
// recorded, then F2 still plays the first macro and gives "121"; "3" is recorded and takes its
// place, so the next F2 gives "12133".
TEST(MacroScenario, AssigningAgainReplacesInPlaceOrAsksAgainOnNo) {
    ScenarioResult r = RunKo({}, Join({Record({Text("1")}),
                                       {Key("F2")},
                                       Record({Text("2")}),
                                       {Key("F2"), Snap(), Text("n"), Key("Esc")},
                                       {Key("F2"), Snap()},
                                       Record({Text("3")}),
                                       {Key("F2"), Text("y"), Key("F2"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains("Key 316 in use - replace?")) << r.snaps[0].Dump();
    // The first macro stayed after No and Esc; the third replaced it.
    EXPECT_EQ(r.snaps[1].Text(1, 0, 8), "121hello") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(1, 0, 8), "12133hel") << r.snaps[2].Dump();
}

TEST(MacroScenario, AButtonAsksForItsTextAndShowsIt) {
    std::vector<HeadlessStep> steps = Record({Text("ab")});
    // With the key question open, a press on a button answers it in place of a key. 0x2404 is
    // 9220, the number that stands for this button in a macro file.
    steps.push_back(Press(0, 45));  // the first button: 0x2404
    steps.push_back(Release(0, 45));
    steps.push_back(Snap());
    steps.push_back(Text("Go here now"));  // cut at 8 by the field
    steps.push_back(Key("Enter"));
    steps.push_back(Snap());
    // Another column of the same button, now outside the question, so the click plays the macro:
    // "ab" from the recording and "ab" from the click.
    Click(steps, 0, 47);
    steps.push_back(Snap());
    ScenarioResult r = RunKo({}, steps);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains("Text for this button?")) << r.snaps[0].Dump();
    // Eight characters centred in columns 41..49 start at column 41.
    EXPECT_EQ(r.snaps[1].Text(0, 41, 8), "Go here ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(1, 0, 9), "ababhello") << r.snaps[2].Dump();
}

// The refusal is a message that Enter closes, after which the key question comes back. The last
// Esc closes the Macro dialog, so that the run can end.
TEST(MacroScenario, AltMCannotBeAssignedAndIsAskedAgain) {
    ScenarioResult r = RunKo({}, Join({Record({Text("q")}),
                                       {Key("Alt+M"), Snap(), Key("Enter"), Snap(), Key("Esc")},
                                       {Key("Alt+M"), Snap(), Key("Esc")}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains(Perverse)) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("Alt-M cannot be reassigned."));
    EXPECT_TRUE(r.snaps[1].Contains(AskKey)) << r.snaps[1].Dump();
    // Alt+M still opens the Macro dialog.
    EXPECT_TRUE(r.snaps[2].Contains("Record")) << r.snaps[2].Dump();
    EXPECT_TRUE(r.snaps[2].Contains("Delete all"));
}

// F1 types x and the first button types y, so each press that still works shows in row 1. After
// No, F1 adds a second x; after Yes, F1 and the button together add nothing.
TEST(MacroScenario, DeleteAllLeavesTheKeysDoingNothingAndTheButtonsBlank) {
    Files files = {{"ko.mac", "315,120,344\n9220,121,344\"Up\n"}};
    ScenarioResult r =
        RunKo(files, {Snap(), Key("F1"), Snap(), Key("Alt+M"), Text("a"), Snap(), Text("n"), Key("F1"), Snap(),
                      Key("Alt+M"), Text("a"), Text("y"), Key("F1"), Press(0, 45), Release(0, 45), Snap()});
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    // Two characters centred in the nine columns 41 to 49 leave three blanks in front, so the
    // label starts at column 44.
    EXPECT_EQ(r.snaps[0].Text(0, 44, 2), "Up") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "xhello");
    EXPECT_TRUE(r.snaps[2].Contains("Delete all macros?")) << r.snaps[2].Dump();
    EXPECT_EQ(r.snaps[3].Text(1, 0, 7), "xxhello");  // No kept them
    EXPECT_EQ(r.snaps[4].Text(0, 41, 9), "         ") << r.snaps[4].Dump();
    // F1 is neither the macro nor Help now; the button is empty.
    EXPECT_EQ(r.snaps[4].Text(1, 0, 8), "xxhello ") << r.snaps[4].Dump();
    EXPECT_FALSE(r.screen.userScreen);
}

// F2 holds Home and x when my.mac is written, and the file read afterwards names the same key 316.
// After Yes, F2 types y where the cursor stands, behind the x of the recording, which gives
// "xyhello".
TEST(MacroScenario, WrittenFromTheDialogAndReadBackAskingForKeysInUse) {
    ScenarioResult r = RunKo({{"other.mac", "316,121,344\n"}},
                             Join({Record({Key("Home"), Text("x")}),
                                   {Key("F2")},
                                   {Key("Alt+M"), Text("w"), Snap(), Text("my.mac"), Key("Enter")},
                                   {Key("Alt+M"), Text("d"), Text("other.mac"), Key("Enter"), Snap(), Text("y")},
                                   {Key("F2"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains("Filename for macro write?")) << r.snaps[0].Dump();
    // Home is written as 267 and x as 120; 344 ends the macro. Neither the Alt+M that stopped the
    // recording nor the F2 that took it is among the codes.
    EXPECT_EQ(r.File("my.mac"), "316,267,120,344\r\n");
    EXPECT_TRUE(r.snaps[1].Contains("Key 316 in use - replace?")) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(1, 0, 7), "xyhello") << r.snaps[2].Dump();
}

TEST(MacroScenario, MacrosSavedAtExitWorkInTheNextRun) {
    // swm=1 in ko.opt is what makes the editor write ko.mac on leaving; the two later runs have no
    // ko.opt and leave the file as it was, or absent.
    ScenarioResult first =
        RunKo({{"ko.opt", "swm=1\n"}}, Join({Record({Key("End"), Text("!")}),
                                             {Key("F2")},
                                             Record({Key("Home"), Text("-")}),
                                             {Press(0, 55), Release(0, 55), Text("Dash"), Key("Enter")}}));
    ASSERT_SCENARIO_OK(first);
    ASSERT_EQ(first.File("ko.mac"), "316,268,33,344\r\n9221,267,45,344\"Dash\r\n");

    // The second run gets the very bytes the first one wrote. Column 55 lies on the second button,
    // key 9221, whose label "Dash" starts at column 53.
    ScenarioResult second =
        RunKo({{"ko.mac", first.File("ko.mac")}}, {Key("F2"), Key("Down"), Press(0, 55), Release(0, 55), Snap()});
    ASSERT_SCENARIO_OK(second);
    EXPECT_EQ(second.snaps[0].Text(1, 0, 6), "hello!");
    EXPECT_EQ(second.snaps[0].Text(2, 0, 6), "-world") << second.snaps[0].Dump();
    EXPECT_EQ(second.snaps[0].Text(0, 53, 4), "Dash");
    // Not switched on: nothing is written at exit.
    EXPECT_EQ(second.File("ko.mac"), first.File("ko.mac"));
    // Started without a ko.mac, so a file written at exit would show up as a new one.
    ScenarioResult third = RunKo({}, Join({Record({Text("q")}), {Key("Esc")}}));
    ASSERT_SCENARIO_OK(third);
    EXPECT_FALSE(third.HasFile("ko.mac"));
}

struct StartCase {
    const char* name;
    Files files;
    // An empty string means neither key typed anything, and the line must still begin with
    // "hello".
    const char* typed;  // what F2 then F3 type at the start of the first line
};

// The two directories are not merged. In the second case F3 has a macro only in the configuration
// directory, and since ko.mac in the current directory was read, F2 types b and F3 types nothing.
TEST(MacroScenario, ReadAtStartFromTheCurrentThenTheConfigurationDirectory) {
    const StartCase cases[] = {
        {"configuration directory only", {{".config/ko/ko.mac", "316,97,344\n"}}, "a"},
        {"current directory first",
         {{"ko.mac", "316,98,344\n"}, {".config/ko/ko.mac", "316,97,344\n317,99,344\n"}},
         "b"},
        {"switched off", {{"ko.opt", "srm=0\n"}, {"ko.mac", "316,98,344\n"}}, ""},
    };
    for (const StartCase& c : cases) {
        ScenarioResult r = RunKo(c.files, {Key("F2"), Key("F3"), Snap()});
        ASSERT_SCENARIO_OK(r) << c.name;
        std::string expect = std::string(c.typed) + "hello";
        EXPECT_EQ(r.snaps[0].Text(1, 0, (int)expect.size()), expect) << c.name << "\n" << r.snaps[0].Dump();
    }
}

// Reading stops at the bad line: F2 from the line before it types a, while F3 does nothing, even
// where its own line is well formed. F4 comes from the configuration directory and types d, hence
// "adhello".
TEST(MacroScenario, IllegalLinesAreShownAndTheEarlierMacrosStay) {
    struct Case {
        const char* file;
        const char* shown;
    } cases[] = {
        {"316,97,344\n316;98,344\n317,99,344\n", "316;98,344"},
        {"316,97,344\n317,99,344", "317,99,344"},  // a last line without a line feed
    };
    for (const Case& c : cases) {
        // The copy in the configuration directory is tried after a bad one.
        ScenarioResult r = RunKo({{"ko.mac", c.file}, {".config/ko/ko.mac", "318,100,344\n"}},
                                 {Snap(), Key("Enter"), Snap(), Key("Enter"), Key("F2"), Key("F3"), Key("F4"), Snap()});
        // Two boxes follow each other, first the message and then the refused line, and each needs
        // its own Enter before the function keys reach the text.
        ASSERT_SCENARIO_OK(r) << c.file;
        ASSERT_EQ(r.snaps.size(), 3u);
        EXPECT_TRUE(r.snaps[0].Contains("Illegal data in macro file")) << r.snaps[0].Dump();
        EXPECT_TRUE(r.snaps[1].Contains(c.shown)) << r.snaps[1].Dump();
        EXPECT_EQ(r.snaps[2].Text(1, 0, 7), "adhello") << c.file << "\n" << r.snaps[2].Dump();
    }
}

// Key 306 is Alt+M, which can't take a macro from a file either. Unlike an illegal line this one
// does not stop the reading: the next line still gives F2 its a.
TEST(MacroScenario, AnAltMLineIsPassedOverWithOneMessage) {
    ScenarioResult r = RunKo({{"ko.mac", "306,120,344\n316,97,344\n"}},
                             {Snap(), Key("Enter"), Snap(), Key("F2"), Key("Alt+M"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains(Perverse)) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains(Perverse)) << r.snaps[1].Dump();
    EXPECT_FALSE(r.snaps[1].Contains(AskKey));
    EXPECT_EQ(r.snaps[2].Text(1, 0, 6), "ahello");
    EXPECT_TRUE(r.snaps[2].Contains("Record")) << r.snaps[2].Dump();  // Alt+M kept its dialog
}

// Codes from 2048 up run macros by their place in the table, counted from 0: 2048 is F2's, 2049
// F3's and 2050 F4's. Playback stops after 16 levels. F2 types an x on each level, so 16 come out;
// F3 and F4 take turns and only F4 types, so 8 y come out.
TEST(MacroScenario, AMacroThatRunsItselfStopsAtTheNestingLimit) {
    // F2 types x and runs itself; F3 runs F4, which runs F3.
    ScenarioResult r =
        RunKo({{"ko.mac", "316,120,2048,344\n317,2050,344\n318,121,2049,344\n"}},
              {Key("F2"), Snap(), Key("Enter"), Key("Down"), Key("Home"), Key("F3"), Snap(), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains("playback stopped")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 16), std::string(16, 'x')) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 16, 5), "hello");
    EXPECT_TRUE(r.snaps[1].Contains("playback stopped"));
    EXPECT_EQ(r.snaps[2].Text(2, 0, 13), "yyyyyyyyworld") << r.snaps[2].Dump();
}

// Keys 1000 to 1039 fill all 40 places. A refused assignment from the keyboard returns to the key
// question, so Esc is needed to drop the recording.
TEST(MacroScenario, AFortyFirstMacroIsRefused) {
    std::string forty;
    for (int i = 0; i < 40; i++) forty += std::to_string(1000 + i) + ",97,344\n";
    // A 41st and 42nd line from the file: one message for both.
    ScenarioResult r = RunKo({{"ko.mac", forty + "316,98,344\n317,99,344\n"}},
                             Join({{Snap(), Key("Enter"), Snap(), Key("F2"), Key("F3")},
                                   Record({Text("z")}),
                                   {Key("F4"), Snap(), Key("Enter"), Snap(), Key("Esc")},
                                   {Key("F4"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_TRUE(r.snaps[0].Contains("No room for another macro")) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains("No room")) << r.snaps[1].Dump();
    EXPECT_TRUE(r.snaps[2].Contains("No room for another macro")) << r.snaps[2].Dump();
    EXPECT_TRUE(r.snaps[3].Contains(AskKey)) << r.snaps[3].Dump();
    // The only z is the one typed while recording. F2 and F3 from the refused lines would have put
    // b and c in front of it, and F4 would have added another z.
    EXPECT_EQ(r.snaps[4].Text(1, 0, 6), "zhello") << r.snaps[4].Dump();
}

// The recording leaves "abc" and playing F3 adds another "abc". Since F3 holds 97, 98, 99 rather
// than a call of F2's macro, a later change to F2 cannot alter it.
TEST(MacroScenario, AMacroPlayedWhileRecordingIsRecordedStepByStep) {
    ScenarioResult r = RunKo({{"ko.mac", "316,97,98,344\n"}},
                             Join({Record({Key("F2"), Text("c")}),
                                   {Key("F3"), Key("F3")},
                                   {Key("Alt+M"), Text("w"), Text("out.mac"), Key("Enter"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 11), "abcabchello");
    // The steps of F2, not F2 itself: the new macro stands alone.
    EXPECT_EQ(r.File("out.mac"), "316,97,98,344\r\n317,97,98,99,344\r\n");
}

// What is typed into the question is not part of the macro. The recording answers 3 and marks
// "third"; when F2 plays, the question waits again, and the answer 2 puts the mark on "world".
TEST(MacroScenario, AQuestionInAMacroIsAskedEachTimeItPlays) {
    ScenarioResult r = RunKo({}, Join({Record({Key("Ctrl+G"), Text("3"), Key("Enter"), Text("!")}),
                                       {Key("F2")},
                                       {Key("Ctrl+Home"), Key("F2"), Snap(), Text("2"), Key("Enter"), Snap()}}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_TRUE(r.snaps[0].Contains("Go to line number?")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 5), "hello");
    EXPECT_EQ(r.snaps[1].Text(2, 0, 6), "!world");
    EXPECT_EQ(r.snaps[1].Text(3, 0, 6), "!third") << r.snaps[1].Dump();
}

// The macro's own table entry is gone once the question is answered with y, yet x and y must still
// follow, so playback can't depend on that entry. The second F2 finds no macro and adds nothing.
TEST(MacroScenario, AMacroThatDeletesAllMacrosPlaysOnToItsEnd) {
    // F2: delete all macros (0x16A), then type x and y.
    ScenarioResult r = RunKo({{"ko.mac", "316,362,120,121,344\n"}}, {Key("F2"), Snap(), Text("y"), Key("F2"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Delete all macros?")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 8), "xyhello ") << r.snaps[1].Dump();
}

}  // namespace
