// tavel's window title names the help file it shows.
#include <gtest/gtest.h>

#include "helpview/tavel.h"
#include "tests/harness/scenario.h"

namespace {

TEST(TavelTitle, NamesTheHelpFile) {
    Scenario s;
    s.main = TavelMain;
    s.program = "tavel";
    s.args = {"docs/suite.hlp"};
    s.files = {{"docs/suite.hlp", "The index page"}};
    s.steps = {Snap(), Key("Esc")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 1u);
    EXPECT_EQ(r.snaps[0].title, "tavel - suite.hlp");
}

}  // namespace
