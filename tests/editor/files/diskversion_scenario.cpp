// A file changed on disk by a child program (the DOS shell), through the
// whole editor: the question when the editor comes back and its answers,
// and reading the file again (Shift+Alt+R), which asks first when the
// buffer holds changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

const char* const Question = "a.txt was changed on disk since it was read. Save over it?";
const char* const ReloadQuestion = "a.txt has changes that are not saved. Reload it from disk and lose them?";

ScenarioResult RunWithShell(const char* shell, std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "mine\n"}};
    s.env = {{"COMSPEC", shell}};
    s.steps = std::move(steps);
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

struct AfterShellCase {
    const char* shell;   // what the shell does to the file
    const char* answer;  // to the question, "" when none comes
    const char* onDisk;  // a.txt at the end
    const char* shown;   // the buffer's first line at the end
};

TEST(ChangedOnDiskScenario, TheQuestionComesWhenTheShellChangedTheFile) {
    const AfterShellCase cases[] = {
        {"printf 'theirs\\n' > a.txt", "y", "xmine\n", "xmine"},
        {"printf 'theirs\\n' > a.txt", "n", "theirs\n", "xmine"},
        {"cat a.txt > seen.txt", "", "xmine\n", "xmine"},
    };
    for (const AfterShellCase& c : cases) {
        SCOPED_TRACE(std::string(c.shell) + " / " + c.answer);
        // The shell saves the change first; then it runs.
        std::vector<HeadlessStep> steps = {Text("x"), Key("Alt+D"), Text("y"), Snap()};
        if (c.answer[0]) steps.push_back(Text(c.answer));
        steps.push_back(Snap());
        ScenarioResult r = RunWithShell(c.shell, steps);
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(r.snaps[0].Contains(Question), c.answer[0] != 0) << r.snaps[0].Dump();
        EXPECT_FALSE(r.snaps[1].Contains(Question)) << r.snaps[1].Dump();
        EXPECT_EQ(r.File("a.txt"), c.onDisk);
        EXPECT_EQ(r.snaps[1].Text(1, 0, 5), c.shown) << r.snaps[1].Dump();
    }
}

struct ReloadCase {
    const char* typed;   // before the reload: "" leaves the buffer as saved
    const char* answer;  // to the reload question, "" when none comes
    const char* shown;   // the first line afterwards
    bool changed;        // the status line shows Chg afterwards
};

TEST(ReloadScenario, ReadsTheFileAgainAskingFirstWhenTheBufferHoldsChanges) {
    const ReloadCase cases[] = {
        {"", "", "theirs", false},
        {"z", "y", "theirs", false},
        {"z", "n", "zmine", true},
    };
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "', answered '" + c.answer + "'");
        // The shell changes the file; the question after it is answered No.
        std::vector<HeadlessStep> steps = {Key("Alt+D"), Text("y"), Text("n")};
        if (c.typed[0]) steps.push_back(Text(c.typed));
        steps.push_back(Key("Shift+Alt+R"));
        steps.push_back(Snap());
        if (c.answer[0]) steps.push_back(Text(c.answer));
        steps.push_back(Snap());
        ScenarioResult r = RunWithShell("printf 'theirs\\n' > a.txt", steps);
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(r.snaps[0].Contains(ReloadQuestion), c.answer[0] != 0) << r.snaps[0].Dump();
        const ScreenShot& after = r.snaps[1];
        EXPECT_EQ(after.Text(1, 0, (int)std::string(c.shown).size() + 1), std::string(c.shown) + " ") << after.Dump();
        EXPECT_EQ(after.Text(24, 0, 80).find("Chg") != std::string::npos, c.changed) << after.Dump();
        EXPECT_EQ(r.File("a.txt"), "theirs\n");
    }
}

// The reloaded file is the one on disk now: saving it again asks nothing,
// and a cursor beyond its shorter text comes back within it.
TEST(ReloadScenario, AfterAReloadTheFileIsTheVersionReadAndTheCursorStaysInIt) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "1\n2\n3\n4\n5\n6\n"}};
    s.env = {{"COMSPEC", "printf 'one\\n' > a.txt"}};
    s.steps = {Key("Ctrl+End"), Key("Alt+D"), Text("y"),          Text("n"), Key("Shift+Alt+R"), Snap(),
               Key("Home"),     Text("w"),    Key("Shift+Alt+S"), Snap(),    Key("Alt+Q"),       Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 4), "one ") << r.snaps[0].Dump();
    EXPECT_NE(r.snaps[0].Text(24, 0, 80).find("L:1 "), std::string::npos) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].cursorRow, 1) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains("changed on disk")) << r.snaps[1].Dump();
    EXPECT_EQ(r.File("a.txt"), "wone\n");
}

}  // namespace
