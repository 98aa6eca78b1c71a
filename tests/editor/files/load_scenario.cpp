// Loading as the user meets it: starting ko on files that are missing, not
// ordinary, binary or too many, and with no name at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

// Runs the whole editor through KoMain and judges it by its screen snaps, its exit status and the
// files it leaves. The first test is driven by a table: a row's arguments, files and steps become
// a Scenario, and the first snap must show the row's text. Rows that are to be quit by keys get
// one more snap, which proves that the box has gone. The second test looks at the screen cells
// after a load.
struct StartCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<HeadlessStep> steps;  // the first Snap shows `shown`
    const char* shown;
    bool quits;  // Alt+Q y at the end
};

TEST(LoadScenario, StartingOnNames) {
    const StartCase cases[] = {
        {"missing file offered", {"new.txt"}, {}, {Snap(), Text("y")}, "new.txt does not exist. Create it?", true},
        {"declined: nothing to edit, the editor ends",
         {"new.txt"},
         {},
         {Snap(), Text("n")},
         "new.txt does not exist. Create it?",
         false},
        {"a directory cannot be opened",
         {"adir/", "b.txt"},
         {{"adir/x", "x"}, {"b.txt", "bee"}},
         {Snap(), Key("Enter")},
         "Can't open adir/",
         true},
        {"NUL bytes",
         {"bin"},
         {{"bin", std::string("a\0b\n", 4)}},
         {Snap(), Key("Enter")},
         "bin contains ASCII nuls which have",
         true},
        {"five files",
         {"1", "2", "3", "4", "5"},
         {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}},
         {Snap(), Key("Enter")},
         "Maximum possible number of",
         true},
        {"no name: asked, then noname.txt", {}, {}, {Snap(), Key("Esc"), Snap(), Text("y")}, "File to edit ? ", true},
    };
    for (const StartCase& c : cases) {
        Scenario s;
        s.main = KoMain;
        s.args = c.args;
        s.files = c.files;
        s.steps = c.steps;
        // The snap comes before Alt+Q, so the last one shows the editor at work and not the
        // question asked on quitting.
        if (c.quits) {
            s.steps.push_back(Snap());
            s.steps.push_back(Key("Alt+Q"));
            s.steps.push_back(Text("y"));
        }
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(r.exitStatus, 0) << c.name;
        ASSERT_FALSE(r.snaps.empty()) << c.name;
        EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << c.name << "\n" << r.snaps[0].Dump();
        // The declined row has a single snap, and that one still shows the question, so the check
        // for a vanished box can't apply to it.
        if (!c.quits) continue;
        const ScreenShot& last = r.snaps.back();
        EXPECT_FALSE(last.Contains(c.shown)) << c.name << ": the box is gone\n" << last.Dump();
        EXPECT_FALSE(r.HasFile("new.txt")) << c.name;  // nothing written before a save
    }
}

TEST(LoadScenario, WhatTheEditorShowsAfterLoading) {
    Scenario s;
    s.main = KoMain;
    s.args = {"bin", "*.txt"};
    s.files = {{"bin", std::string("a\0b\n", 4)}, {"x.txt", "first\r\n\tsecond  \r\n"}};
    // The NUL in bin brings up a message, which Enter puts away before the snap.
    s.steps = {Key("Enter"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Char(1, 0), 'a');
    // The NUL between a and b is loaded as character 250 and takes one cell of its own.
    EXPECT_EQ(f.Char(1, 1), 250);
    EXPECT_EQ(f.Char(1, 2), 'b');
    // The pattern matches just x.txt, so with bin there are two files, and the first is current.
    EXPECT_NE(f.Row(24).find("1/2"), std::string::npos) << f.Dump();
}

}  // namespace
