// The prompt row and the message row: typing, Backspace, Esc, the answer's
// case; the critical-error message of a failing write and what follows it;
// Verify on a copy.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/platform/dos.h"
#include "tests/dirtool/mosk_fixture.h"

namespace {

std::string Prompt(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

TEST(Prompt, TypingBackspaceAndCase) {
    // Rename: the answer keeps its case, so "New.TXT" is the new name.
    ScenarioResult r = RunScenario(Mosk({{"a", "x"}}, {},
                                        {Key("Down"), Key("F3"), Key("Backspace"), Snap(), Text("Nex"),
                                         Key("Backspace"), Text("w.TXT"), Snap(), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    std::string question = "Rename " + r.dir + "/a to ? ";
    EXPECT_EQ(Prompt(r.snaps[0]) + " ", question);  // Backspace on nothing: the question stays
    EXPECT_EQ(r.snaps[0].Attr(23, 0), 0x0A);
    EXPECT_TRUE(r.snaps[0].cursorVisible);
    EXPECT_EQ(r.snaps[0].cursorColumn, (int)question.size());
    EXPECT_EQ(Prompt(r.snaps[1]), question + "New.TXT");
    EXPECT_EQ(r.snaps[1].Attr(23, (int)question.size()), 0x0A);
    EXPECT_EQ(r.File("New.TXT"), "x");
    EXPECT_FALSE(r.snaps[2].cursorVisible);
}

TEST(Prompt, ALongAnswerScrollsAndIsKeptWhole) {
    // New path with a path longer than the row: the row shows its end.
    std::string deep = "a-directory-with-a-rather-long-name/and-another-one-below-it/and-a-third";
    Scenario s =
        Mosk({{deep + "/f", ""}}, {}, {Key("Alt+F8"), Text(deep.c_str()), Snap(), Key("Enter"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    std::string row = Prompt(r.snaps[0]);
    EXPECT_EQ(row.substr(0, 16), "New directory? ~");
    EXPECT_EQ(row.size(), 79u);
    EXPECT_EQ(row.substr(16), deep.substr(deep.size() - 63));
    EXPECT_EQ(r.snaps[0].cursorColumn, 79);
    std::string path = r.snaps[1].Text(0, 0, 49);
    EXPECT_NE(path.find("and-a-third/"), std::string::npos) << path;
}

TEST(Prompt, EscEmptiesTheAnswer) {
    ScenarioResult r =
        RunScenario(Mosk({{"a", "x"}}, {}, {Key("Down"), Key("F3"), Text("b"), Key("Esc"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.HasFile("a"));
    EXPECT_FALSE(r.HasFile("b"));
    EXPECT_EQ(Prompt(r.snaps[0]), "a");  // the status row again
}

TEST(CriticalError, WriteProtectShowsItsMessageThenTheCopyFails) {
    Scenario s = Mosk({{"a.txt", "alpha"}}, {Dir("sub")},
                      {Key("Down"), Key("F1"), Text("sub"), Key("Enter"), Snap(), Key("Enter"), Snap(), Key("Enter"),
                       Settle(), Snap(), Key("Esc")});
    s.main = [](int argc, char** argv) {
        DosInjectWriteFailure(1, EROFS);
        return FixtureMain(argc, argv);
    };
    FixtureSteps() = {Dir("sub")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    std::string destination = r.dir + "/sub/a.txt";
    EXPECT_EQ(Prompt(r.snaps[0]), "Write protect on " + destination);
    EXPECT_EQ(r.snaps[0].Attr(23, 0), 0x0E);
    EXPECT_EQ(Prompt(r.snaps[1]), "Can't copy to " + destination);
    EXPECT_EQ(r.File("a.txt"), "alpha");
}

TEST(Verify, ACopyIsReadBackAndStillCopies) {
    ScenarioResult r = RunScenario(
        Mosk({{"a.txt", std::string(20000, 'v')}}, {Dir("sub")},
             {Key("Alt+F1"), Key("Down"), Key("F1"), Text("sub"), Key("Enter"), Settle(), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("sub/a.txt"), std::string(20000, 'v'));
    EXPECT_EQ(r.snaps[0].Attr(3, 67), 0x3F);
    EXPECT_EQ(Prompt(r.snaps[0]), "a.txt");  // no message
}

}  // namespace
