// Copy, Move and Delete under injected faults: every call each makes fails
// once in turn (a move to another file system is a rename that fails with
// EXDEV and then a copy and a delete), and a move is killed at each of its
// file calls. Each fault is said on the prompt row or the operation did its
// work; the source of a failed copy or move is whole, a destination is whole
// or its failure was said, a file whose delete failed is still there; and
// the tool goes on: the same operation succeeds, then Esc ends it with 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "tests/dirtool/mosk_fixture.h"

namespace {

// Several copy blocks.
std::string Alpha() {
    std::string s;
    for (int i = 0; i < 2000; i++) s += "alpha " + std::to_string(i) + "\n";
    return s;
}

std::string Prompt(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Keys the main loop passes over; each puts one message away if one waits.
void PutAwayMessages(std::vector<HeadlessStep>& steps) {
    for (int i = 0; i < 3; i++) steps.push_back(Key("Ctrl+B"));
}

enum Op { OpCopy, OpMove, OpMoveAcross, OpDelete };

struct OpCase {
    const char* name;
    Op op;
    std::vector<HeadlessStep> keys;  // the operation on a.txt, under the bar
};

// Entries: "..", a.txt, b.txt, sub. Protect off; the bar on a.txt. Snap 0
// before the operation, snap 1 after it; with `again`, after putting its
// messages away the operation runs once more (snap 2).
Scenario OnFiles(const OpCase& c, bool again) {
    std::vector<HeadlessStep> steps = {Key("Alt+F3"), Key("Down"), Snap()};
    for (const HeadlessStep& k : c.keys) steps.push_back(k);
    steps.push_back(Settle());
    steps.push_back(Snap());
    PutAwayMessages(steps);
    if (again) {
        // A delete or move that went through moved the bar's entry away:
        // b.txt is now under it, and the operation is tried on that.
        for (const HeadlessStep& k : c.keys) steps.push_back(k);
        steps.push_back(Settle());
        steps.push_back(Snap());
        PutAwayMessages(steps);
    }
    steps.push_back(Key("Esc"));
    return Mosk({{"a.txt", Alpha()}, {"b.txt", "bravo"}}, {Dir("sub")}, steps);
}

const OpCase Cases[] = {
    {"copy", OpCopy, {Key("F1"), Text("sub"), Key("Enter")}},
    {"move", OpMove, {Key("F4"), Text("sub"), Key("Enter")}},
    {"move to another file system", OpMoveAcross, {Key("F4"), Text("sub"), Key("Enter")}},
    {"delete", OpDelete, {Key("F2"), Text("y"), Key("Enter")}},
};

// A move across file systems: the first rename says EXDEV.
std::vector<ScenarioFault> Across(const OpCase& c) {
    if (c.op != OpMoveAcross) return {};
    return {{DosFaultRename, 1, EXDEV, 0}};
}

bool SaysAFailure(const std::string& prompt) {
    for (const char* m : {"Can't open ", "Can't create ", "Can't copy to ", "Verify failed", "Unable to move",
                          "No such directory", "Failed to delete original file", "Can't delete ", "Permission denied",
                          "Error on disk", "Write protect", "not ready", "Out of memory"})
        if (prompt.find(m) != std::string::npos) return true;
    return false;
}

// What the disk must hold after one run of the operation on a.txt.
void ExpectNothingLost(const OpCase& c, const ScenarioResult& r, bool said, const std::string& what) {
    bool source = r.HasFile("a.txt"), destination = r.HasFile("sub/a.txt");
    if (source) { EXPECT_EQ(r.File("a.txt"), Alpha()) << what << ": the source"; }
    if (destination && !said) { EXPECT_EQ(r.File("sub/a.txt"), Alpha()) << what << ": a part of a file, not said"; }
    switch (c.op) {
        case OpCopy: EXPECT_TRUE(source) << what; break;
        case OpMove:
        case OpMoveAcross:
            EXPECT_TRUE(source || (destination && r.File("sub/a.txt") == Alpha())) << what << ": the text is gone";
            break;
        case OpDelete: EXPECT_TRUE(source || !said) << what << ": deleted but said it was not"; break;
    }
    EXPECT_EQ(r.File("b.txt"), "bravo") << what;
}

TEST(FileOpsFaults, EveryCallOfCopyMoveAndDeleteFailsInTurn) {
    for (const OpCase& c : Cases) {
        Scenario cleanRun = OnFiles(c, false);
        cleanRun.faults = Across(c);
        ScenarioResult clean = RunScenario(cleanRun);
        ASSERT_SCENARIO_OK(clean) << c.name;
        ASSERT_EQ(clean.exitStatus, 0) << c.name;
        ASSERT_FALSE(SaysAFailure(Prompt(clean.snaps[1]))) << c.name << "\n" << clean.snaps[1].Dump();
        ASSERT_EQ(clean.HasFile("a.txt"), c.op == OpCopy) << c.name;
        int points = 0;
        for (int kind = 0; kind < DosFaultAnyFile; kind++) {
            // The rename of a move across file systems is the one that says EXDEV.
            if (c.op == OpMoveAcross && kind == DosFaultRename) continue;
            long calls = CallsBetween(clean, kind, 0, 1);
            for (long n = 1; n <= calls; n++, points++) {
                std::string what = std::string(c.name) + ": " + FaultKindName(kind) + " " + std::to_string(n) + " of " +
                                   std::to_string(calls);
                for (bool again : {false, true}) {
                    Scenario s = OnFiles(c, again);
                    s.faults = Across(c);
                    s.faults.push_back({kind, n, ENOSPC, 0});
                    ScenarioResult r = RunScenario(s);
                    EXPECT_SCENARIO_OK(r) << what;
                    EXPECT_EQ(r.exitStatus, 0) << what;
                    if (r.snaps.size() < (again ? 3u : 2u)) continue;
                    bool said = SaysAFailure(Prompt(r.snaps[1]));
                    if (!again) {
                        ExpectNothingLost(c, r, said, what);
                        continue;
                    }
                    // Tried again without a fault: the work is done.
                    EXPECT_FALSE(SaysAFailure(Prompt(r.snaps[2]))) << what << "\n" << r.snaps[2].Dump();
                    if (c.op == OpDelete) {
                        EXPECT_FALSE(r.HasFile("a.txt") && r.HasFile("b.txt")) << what;
                    } else {
                        EXPECT_EQ(r.File("sub/a.txt"), Alpha()) << what;
                    }
                }
            }
        }
        EXPECT_GT(points, 0) << c.name;
        RecordProperty(std::string("points ") + c.name, points);
    }
}

TEST(FileOpsFaults, AMoveKilledAtAnyFileCallLeavesTheTextWhole) {
    for (const OpCase& c : {Cases[1], Cases[2]}) {
        Scenario cleanRun = OnFiles(c, false);
        cleanRun.faults = Across(c);
        ScenarioResult clean = RunScenario(cleanRun);
        ASSERT_SCENARIO_OK(clean) << c.name;
        long calls = CallsBetween(clean, DosFaultAnyFile, 0, 1);
        EXPECT_GT(calls, 0) << c.name;
        for (long n = 1; n <= calls; n++) {
            std::string what =
                std::string(c.name) + ": killed at file call " + std::to_string(n) + " of " + std::to_string(calls);
            Scenario s = OnFiles(c, false);
            s.faults = Across(c);
            s.faults.push_back({DosFaultAnyFile, n, DosFaultDie, 0});
            ScenarioResult r = RunScenario(s);
            EXPECT_EQ(r.signal, SIGKILL) << what;
            // A copy cut short is a part under the destination's name: the
            // source must then still be there.
            bool whole = r.File("sub/a.txt") == Alpha();
            EXPECT_TRUE(whole || r.File("a.txt") == Alpha()) << what;
        }
        RecordProperty(std::string("kill points ") + c.name, (int)calls);
    }
}

}  // namespace
