// The files the editor reads at start (the file to edit, "ko.opt",
// "ko.mac") and writes at exit ("ko.mac", "ko.opt") under injected faults:
// every call of start-up fails once in turn, every call of the exit fails
// once in turn, and the process is killed at each file call of the exit.
// Whatever happens, each file on disk is byte for byte what it was or what
// a clean run leaves, a failure at exit is said, and the editor still ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

const char* const OldText = "old text\n";
const char* const OldOptions = "srm=1\nswm=1\nswo=1\ntts=4\n";
const char* const OldMacros = "316,98,344\n";

// Snap 0 after start-up, snap 1 after a save, snap 2 only when a box
// still waits after the exit began.
Scenario StartEditExit() {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", OldText}, {"ko.opt", OldOptions}, {"ko.mac", OldMacros}};
    s.steps = {Snap()};
    for (int i = 0; i < 3; i++) s.steps.push_back(Key("Home"));  // boxes of start-up, if any
    for (const HeadlessStep& k : {Text("x"), Key("Shift+Alt+S"), Snap(), Key("Alt+Q"), Text("y"), Snap()})
        s.steps.push_back(k);
    for (int i = 0; i < 3; i++) s.steps.push_back(Key("Home"));  // boxes of the exit, if any
    return s;
}

struct Outcome {
    std::string text, options, macros;
};

Outcome OnDisk(const ScenarioResult& r) { return {r.File("a.txt"), r.File("ko.opt"), r.File("ko.mac")}; }

void ExpectOldOrClean(const Outcome& now, const Outcome& clean, const std::string& what) {
    EXPECT_TRUE(now.text == OldText || now.text == clean.text) << what << ": a.txt holds \"" << now.text << "\"";
    EXPECT_TRUE(now.options == OldOptions || now.options == clean.options)
        << what << ": ko.opt holds \"" << now.options << "\"";
    EXPECT_TRUE(now.macros == OldMacros || now.macros == clean.macros)
        << what << ": ko.mac holds \"" << now.macros << "\"";
}

struct CleanRun {
    ScenarioResult r;
    Outcome disk;
};

CleanRun Clean() {
    CleanRun c{RunScenario(StartEditExit()), {}};
    c.disk = OnDisk(c.r);
    return c;
}

TEST(StartExitFaults, EveryCallOfStartUpFailsInTurn) {
    CleanRun clean = Clean();
    ASSERT_SCENARIO_OK(clean.r);
    ASSERT_EQ(clean.r.snaps.size(), 2u) << "a clean exit shows nothing";
    ASSERT_EQ(clean.disk.text, "xold text\n");
    ASSERT_NE(clean.disk.macros, "");
    int points = 0;
    for (int kind = 0; kind < DosFaultAnyFile; kind++) {
        long calls = clean.r.snapCounts[0][kind];
        for (long n = 1; n <= calls; n++, points++) {
            std::string what = std::string("start-up ") + FaultKindName(kind) + " " + std::to_string(n) + " of " +
                               std::to_string(calls);
            Scenario s = StartEditExit();
            s.faults = {{kind, n, EIO, -1}};
            ScenarioResult r = RunScenario(s);
            EXPECT_SCENARIO_OK(r) << what;
            ExpectOldOrClean(OnDisk(r), clean.disk, what);
        }
    }
    EXPECT_GT(points, 0) << "start-up made no call to fail";
    RecordProperty("points", points);
}

TEST(StartExitFaults, EveryCallOfTheExitFailsInTurnAndIsSaid) {
    CleanRun clean = Clean();
    ASSERT_SCENARIO_OK(clean.r);
    int points = 0;
    for (int kind = 0; kind < DosFaultAnyFile; kind++) {
        long calls = CallsBetween(clean.r, kind, 1, -1);
        for (long n = 1; n <= calls; n++, points++) {
            std::string what =
                std::string("exit ") + FaultKindName(kind) + " " + std::to_string(n) + " of " + std::to_string(calls);
            Scenario s = StartEditExit();
            s.faults = {{kind, n, ENOSPC, 1}};
            ScenarioResult r = RunScenario(s);
            EXPECT_SCENARIO_OK(r) << what;
            Outcome now = OnDisk(r);
            ExpectOldOrClean(now, clean.disk, what);
            bool lost = now.options != clean.disk.options || now.macros != clean.disk.macros;
            if (lost) {
                ASSERT_EQ(r.snaps.size(), 3u) << what << ": a file not written is said";
                const ScreenShot& box = r.snaps[2];
                EXPECT_TRUE((box.Contains("Error writing") || box.Contains("Can't open")) &&
                            (box.Contains("ko.opt") || box.Contains("ko.mac")))
                    << what << "\n"
                    << box.Dump();
            }
        }
    }
    EXPECT_GT(points, 6);
    RecordProperty("points", points);
}

TEST(StartExitFaults, AKillAtAnyFileCallOfTheExitLeavesOldOrNewFiles) {
    CleanRun clean = Clean();
    ASSERT_SCENARIO_OK(clean.r);
    long calls = CallsBetween(clean.r, DosFaultAnyFile, 1, -1);
    EXPECT_GT(calls, 4);
    for (long n = 1; n <= calls; n++) {
        std::string what = "killed at exit file call " + std::to_string(n) + " of " + std::to_string(calls);
        Scenario s = StartEditExit();
        s.faults = {{DosFaultAnyFile, n, DosFaultDie, 1}};
        ScenarioResult r = RunScenario(s);
        EXPECT_EQ(r.signal, SIGKILL) << what << " " << r.where;
        ExpectOldOrClean(OnDisk(r), clean.disk, what);
    }
    RecordProperty("points", (int)calls);
}

}  // namespace
