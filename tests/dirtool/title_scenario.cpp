// MOSK's window title names the directory listed, and follows it into
// another one.
#include <gtest/gtest.h>

#include "tests/dirtool/mosk_fixture.h"

namespace {

TEST(MoskTitle, NamesTheDirectoryListed) {
    // Entries: "..", "sub", "x.txt"; the bar goes down to "sub".
    ScenarioResult r = RunScenario(
        Mosk({{"sub/in.txt", "i"}, {"x.txt", "x"}}, {}, {Snap(), Key("Down"), Key("Alt+Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[0].title, "MOSK - " + r.dir + "/");
    EXPECT_EQ(r.snaps[1].title, "MOSK - " + r.dir + "/sub/");
}

}  // namespace
