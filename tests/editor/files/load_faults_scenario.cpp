// Loading under injected faults: every open, read and allocation that
// opening a further file makes (Alt+L, a file of several read blocks and
// many lines) fails once in turn. The load then either took the whole file
// in or said why not; a part of a file is kept from being written (a save
// would cut the file); and the editor goes on: it types, saves and quits.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

// Lines enough for several read blocks and many line allocations.
std::string BigText() {
    std::string s;
    for (int i = 0; i < 6000; i++) s += "line " + std::to_string(i) + " " + std::string(90, 'a' + i % 26) + "\n";
    return s;
}

// Snap 0 before the open, snap 1 after it; then boxes are put away, "z"
// typed and saved in whatever file is current, and the editor quits.
Scenario OpenFurtherFile() {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "A\n"}, {"b.txt", BigText()}};
    s.steps = {Snap(), Key("Alt+L"), Text("b.txt"), Key("Enter"), Snap()};
    for (int i = 0; i < 3; i++) s.steps.push_back(Key("Home"));
    for (const HeadlessStep& k : {Text("z"), Key("Shift+Alt+S"), Snap(), Key("Alt+Q"), Text("y")}) s.steps.push_back(k);
    return s;
}

bool Shows(const ScreenShot& shot, const char* text) { return shot.Contains(text); }

TEST(LoadFaults, EveryOpenReadAndAllocationOfALoadFailsInTurn) {
    ScenarioResult clean = RunScenario(OpenFurtherFile());
    ASSERT_SCENARIO_OK(clean);
    ASSERT_EQ(clean.File("b.txt"), "z" + BigText());
    int points = 0;
    for (int kind : {DosFaultOpen, DosFaultRead, DosFaultAlloc}) {
        long calls = CallsBetween(clean, kind, 0, 1);
        EXPECT_GT(calls, 0) << FaultKindName(kind);
        for (long n = 1; n <= calls; n++, points++) {
            std::string what =
                std::string(FaultKindName(kind)) + " " + std::to_string(n) + " of " + std::to_string(calls);
            Scenario s = OpenFurtherFile();
            s.faults = {{kind, n, EIO, 0}};
            ScenarioResult r = RunScenario(s);
            EXPECT_SCENARIO_OK(r) << what;
            if (r.snaps.size() < 3) continue;
            std::string b = r.File("b.txt");
            bool loaded = r.snaps[1].Text(24, 0, 10) == "2/2 b.txt " && !r.snaps[1].Contains("(Press any key)");
            if (loaded) {
                EXPECT_EQ(b, "z" + BigText()) << what;
            } else {
                // Said, and the text on disk is whole: b.txt as it was, or
                // saved in full when the load got all of it after all.
                EXPECT_TRUE(Shows(r.snaps[1], "Can't open b.txt") || Shows(r.snaps[1], "Error reading") ||
                            Shows(r.snaps[1], "Out of memory") || Shows(r.snaps[1], "Last operation caused error"))
                    << what << "\n"
                    << r.snaps[1].Dump();
                EXPECT_TRUE(b == BigText() || b == "z" + BigText()) << what << ": b.txt has " << b.size() << " bytes";
            }
            EXPECT_TRUE(r.File("a.txt") == "A\n" || r.File("a.txt") == "zA\n") << what;
            // The save went through, unless what was loaded is a part kept
            // from being written (read-only), and then the file is whole.
            std::string status = r.snaps[2].Text(24, 0, 80);
            if (status.find("Chg") != std::string::npos) {
                EXPECT_EQ(status.substr(0, 10), "2/2 b.txt ") << what << "\n" << r.snaps[2].Dump();
                EXPECT_EQ(b, BigText()) << what;
            }
        }
    }
    RecordProperty("points", points);
}

}  // namespace
