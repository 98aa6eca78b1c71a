// The help viewer's load under injected faults: every open, read and
// allocation of start-up fails once in turn. Each ends the viewer cleanly
// with the exit code of its cause (2 not opened, 3 no memory for the text,
// 4 read short), never a crash, and the file is left as it was; without a
// fault the viewer shows its index and Esc ends it with 0.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "helpview/tavel.h"
#include "tests/harness/scenario.h"

namespace {

const std::string FF = "\x0c", TM = "\x14", LM = "\x02";

std::string Help() {
    std::string s = "Index\r\n" + LM + "First" + LM + "\r\n";
    for (int i = 0; i < 2000; i++) s += "index line " + std::to_string(i) + "\r\n";
    return s + FF + TM + "First" + TM + "First page";
}

Scenario Tavel() {
    Scenario s;
    s.main = TavelMain;
    s.program = "tavel";
    s.args = {"ko.hlp"};
    s.files = {{"ko.hlp", Help()}};
    s.mouse = false;
    s.steps = {Snap(), Key("Esc")};
    return s;
}

TEST(HelpFileFaults, EveryCallOfTheLoadFailsInTurnWithItsExitCode) {
    ScenarioResult clean = RunScenario(Tavel());
    ASSERT_SCENARIO_OK(clean);
    ASSERT_EQ(clean.exitStatus, 0);
    ASSERT_EQ(clean.snaps.size(), 1u);
    struct Kind {
        int kind;
        const char* name;
        int status;
    } kinds[] = {{DosFaultOpen, "open", 2}, {DosFaultRead, "read", 4}, {DosFaultAlloc, "alloc", 3}};
    int points = 0;
    for (const Kind& k : kinds) {
        long calls = clean.snapCounts[0][k.kind];
        EXPECT_GT(calls, 0) << k.name;
        for (long n = 1; n <= calls; n++, points++) {
            std::string what = std::string(k.name) + " " + std::to_string(n) + " of " + std::to_string(calls);
            for (int err : {EIO, EACCES}) {
                Scenario s = Tavel();
                s.faults = {{k.kind, n, err, -1}};
                ScenarioResult r = RunScenario(s);
                EXPECT_SCENARIO_OK(r) << what;
                EXPECT_EQ(r.exitStatus, k.status) << what << " errno " << err;
                EXPECT_TRUE(r.snaps.empty()) << what << ": no page is shown";
                EXPECT_EQ(r.File("ko.hlp"), Help()) << what;
            }
        }
    }
    RecordProperty("points", points);
}

}  // namespace
