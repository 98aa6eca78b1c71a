// Moving between directories: Change to with Alt+Enter and Ctrl+Enter,
// "..", Prev. dir., New path with its answers, Re-read, the directory
// argument, and going back to the start directory on the way out.
#include <gtest/gtest.h>

#include "tests/dirtool/mosk_fixture.h"

namespace {

std::string Path(const ScreenShot& shot) {
    std::string t = shot.Text(0, 0, 49);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

std::string Prompt(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Entries at the top: "..", "deep", "sub", "x.txt".
std::vector<std::pair<std::string, std::string>> Tree() {
    return {{"sub/in.txt", "i"}, {"deep/er/most.txt", "m"}, {"x.txt", "x"}};
}

TEST(Directories, ChangeToParentAndPrevious) {
    ScenarioResult r =
        RunScenario(Mosk(Tree(), {},
                         {Key("Down"), Key("Down"), Key("Alt+Enter"), Snap(), Key("Ctrl+Enter"), Snap(), Key("Alt+F7"),
                          Snap(), Key("Alt+F7"), Snap(), Key("End"), Key("Alt+Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Path(r.snaps[0]), r.dir + "/sub/");
    EXPECT_EQ(ListNames(r.snaps[0]), (std::vector<std::string>{"..", "in"}));
    EXPECT_EQ(BarRow(r.snaps[0]), 0);
    EXPECT_EQ(Path(r.snaps[1]), r.dir + "/");      // ".." with Ctrl+Enter
    EXPECT_EQ(Path(r.snaps[2]), r.dir + "/sub/");  // previous
    EXPECT_EQ(Path(r.snaps[3]), r.dir + "/");      // pressed twice, it returns
    EXPECT_EQ(Path(r.snaps[4]), r.dir + "/");      // a file: nothing
}

TEST(Directories, NewPathAnswers) {
    struct {
        const char* what;
        std::string answer;
        std::string path;  // relative to the scenario's directory; "" the same
        const char* message;
    } cases[] = {
        {"relative", "deep/er", "/deep/er/", ""},
        {"absolute", "@/deep", "/deep/", ""},
        {"empty: read again", "", "/", ""},
        {"missing", "nowhere", "/", "Can't change to @/nowhere"},
    };
    for (const auto& c : cases) {
        // "@" stands for the scenario's directory, known only once it exists;
        // the absolute case names it through the link "here".
        std::string answer = c.answer;
        if (answer.rfind("@", 0) == 0) answer = "here" + answer.substr(1);
        std::vector<HeadlessStep> steps = {Key("Alt+F8"), Snap()};
        if (!answer.empty()) steps.push_back(Text(answer.c_str()));
        steps.push_back(Key("Enter"));
        steps.push_back(Snap());
        if (*c.message) steps.push_back(Key("Enter"));
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(Tree(), {Link("here", ".")}, steps));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Prompt(r.snaps[0]), "New directory?") << c.what;
        if (*c.message) {
            std::string m = c.message;
            m.replace(m.find('@'), 1, r.dir);
            EXPECT_EQ(Prompt(r.snaps[1]), m) << c.what;
        }
        EXPECT_EQ(Path(r.snaps.back()), r.dir + c.path) << c.what;
    }
}

TEST(Directories, ReReadShowsNewFiles) {
    // Copy makes a file beside the others; Re-read lists it, the page reset.
    ScenarioResult r = RunScenario(Mosk(
        Tree(), {}, {Key("End"), Key("F1"), Text("y.txt"), Key("Enter"), Settle(), Key("Alt+F9"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(ListNames(r.snaps[0]), (std::vector<std::string>{"..", "deep", "sub", "x", "y"}));
    EXPECT_EQ(BarRow(r.snaps[0]), 0);
}

TEST(Directories, ArgumentAndBackToTheStartOnTheWayOut) {
    Scenario s = Mosk(Tree(), {}, {Snap(), Key("Down"), Key("Alt+Enter"), Snap(), Key("Esc")});
    s.args = {"deep"};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Path(r.snaps[0]), r.dir + "/deep/");
    EXPECT_EQ(Path(r.snaps[1]), r.dir + "/deep/er/");
    EXPECT_EQ(r.exitStatus, 0);
    // The start screen comes back: the mode the tool found.
    EXPECT_EQ(r.screen.mode, 3);

    Scenario bad = Mosk(Tree(), {}, {Snap(), Key("Enter"), Snap(), Key("Esc")});
    bad.args = {"missing"};
    ScenarioResult b = RunScenario(bad);
    ASSERT_SCENARIO_OK(b);
    EXPECT_EQ(Prompt(b.snaps[0]), "Can't change to " + b.dir + "/missing");
    EXPECT_EQ(ListNames(b.snaps[1]), std::vector<std::string>{});  // empty until Re-read
    EXPECT_EQ(Path(b.snaps[1]), b.dir + "/");
}

TEST(Directories, UnreadableDirectoryIsNotEntered) {
    // A directory that can be entered but not read (search permission
    // only): the listing stays where it was, so the way back is not lost.
    Scenario s = Mosk({{"shut/secret.txt", "s"}, {"x.txt", "x"}}, {},
                      {Key("Down"), Key("Alt+Enter"), Snap(), Key("Enter"), Snap(), Key("Esc")});
    s.main = [](int argc, char** argv) {
        chmod(".", 0755);
        chmod("shut", 0311);
        // Root reads any directory: run as an ordinary user.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 97;
        return MoskMain(argc, argv);
    };
    ScenarioResult r = RunScenario(s);
    chmod((r.dir + "/shut").c_str(), 0755);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "Error reading directory");
    EXPECT_EQ(Path(r.snaps[1]), r.dir + "/");
    EXPECT_EQ(ListNames(r.snaps[1]), (std::vector<std::string>{"..", "shut", "x"}));
    EXPECT_EQ(BarRow(r.snaps[1]), 1);
}

TEST(Directories, UnreadableStartDirectoryIsFatal) {
    // A current directory that has been removed cannot be read.
    Scenario s = Mosk({}, {}, {Snap(), Key("Enter")});
    s.main = [](int argc, char** argv) {
        mkdir("gone", 0755);
        (void)!chdir("gone");
        rmdir("../gone");
        return MoskMain(argc, argv);
    };
    ScenarioResult r = RunScenario(s);
    ASSERT_TRUE(r.exited) << r.where;
    EXPECT_EQ(r.exitStatus, 99);
    ASSERT_FALSE(r.snaps.empty());
    EXPECT_EQ(r.snaps[0].Text(1, 0, 23), "Error reading directory");
    EXPECT_EQ(r.snaps[0].Attr(1, 0), 0x4E);
    EXPECT_EQ(r.snaps[0].Text(3, 0, 13), "Press any key");
}

}  // namespace
