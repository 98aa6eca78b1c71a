// The key panel's mouse zones: function-key labels, the Enter row, the
// cursor-key cells and the cells that do nothing; holding the left button.
#include <gtest/gtest.h>

#include "tests/dirtool/mosk_fixture.h"

namespace {

std::string Prompt(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Entries: "..", a, b, c, sub.
Scenario Panel(std::vector<HeadlessStep> steps) {
    steps.push_back(Key("Esc"));
    return Mosk({{"a", "1"}, {"b", "2"}, {"c", "3"}}, {Dir("sub")}, steps);
}

TEST(PanelZones, CursorCellsMoveTheBar) {
    struct {
        const char* what;
        int row, column;
        int clicks;
        int bar;
    } cases[] = {
        {"down arrow", 16, 57, 2, 2},
        {"down arrow, left edge", 16, 56, 1, 1},
        {"End", 18, 62, 1, 4},
        {"border between cells: nothing", 16, 55, 1, 0},
        {"number column of F1: nothing", 3, 51, 1, 0},
        {"heading row: nothing", 1, 58, 1, 0},
        {"the empty cell: nothing", 18, 76, 1, 0},
    };
    for (const auto& c : cases) {
        std::vector<HeadlessStep> steps;
        for (int i = 0; i < c.clicks; i++) Click(steps, c.row, c.column);
        steps.push_back(Snap());
        ScenarioResult r = RunScenario(Panel(steps));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(BarRow(r.snaps[0]), c.bar) << c.what;
    }
}

TEST(PanelZones, LabelsStartTheirCommands) {
    {
        // F1's label starts Copy; its prompt takes a click on the Esc cell as Esc.
        std::vector<HeadlessStep> steps = {Key("Down")};
        Click(steps, 3, 60);
        steps.push_back(Snap());
        Click(steps, 16, 76);
        steps.push_back(Snap());
        ScenarioResult r = RunScenario(Panel(steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), "copy a to ?");
        EXPECT_EQ(Prompt(r.snaps[1]), "a");  // back in the listing: the status row
    }
    {
        // Alt-F3's label toggles Protect; "+" and "-" cells mark and unmark.
        std::vector<HeadlessStep> steps;
        Click(steps, 5, 70);
        Click(steps, 18, 52);  // "-" on an unmarked entry: nothing
        Click(steps, 16, 52);  // up arrow on the first entry: nothing
        Click(steps, 16, 57);  // down
        Click(steps, 18, 57);  // "+" marks a and moves down
        steps.push_back(Snap());
        ScenarioResult r = RunScenario(Panel(steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(r.snaps[0].Attr(5, 67), 0x17);
        EXPECT_EQ(r.snaps[0].Char(2, 1), 0x04);
        EXPECT_EQ(BarRow(r.snaps[0]), 2);
    }
    {
        // Change to on a directory enters it; View on a file opens the viewer.
        std::vector<HeadlessStep> steps = {Key("End")};
        Click(steps, 14, 70);
        steps.push_back(Snap());
        steps.push_back(Key("Down"));
        Click(steps, 14, 56);
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));  // closes the viewer
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk({{"sub/inner.txt", "inside"}}, {}, steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(ListNames(r.snaps[0]), (std::vector<std::string>{"..", "inner"}));
        EXPECT_EQ(r.snaps[1].Text(0, 0, 6), "inside");
        EXPECT_EQ(r.snaps[1].Text(24, 24, 11), "File viewer");
    }
}

TEST(PanelZones, HoldingTheLeftButtonRepeats) {
    std::vector<HeadlessStep> steps;
    steps.push_back(Press(16, 57));
    steps.push_back(Idle(1000));
    steps.push_back(Release(16, 57));
    steps.push_back(Snap());
    ScenarioResult r = RunScenario(Panel(steps));
    ASSERT_SCENARIO_OK(r);
    // One press, then repeats while held: the bar reaches the last entry.
    EXPECT_EQ(BarRow(r.snaps[0]), 4);
}

TEST(PanelZones, TheWheelMovesTheBar) {
    ScenarioResult r = RunScenario(Panel({Wheel(5, 10, 3), Settle(), Snap(), Wheel(5, 10, -2), Settle(), Snap()}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(BarRow(r.snaps[0]), 3);
    EXPECT_EQ(BarRow(r.snaps[1]), 1);
}

}  // namespace
