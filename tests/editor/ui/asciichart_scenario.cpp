// The ASCII chart through the editor: what it shows, what a click types,
// what it ignores, and the windows coming back when it closes.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

TEST(AsciiChartScenario, ShowsTheEntriesAndTypesClickedCharacters) {
    std::vector<HeadlessStep> steps = {Key("Alt+A"), Snap()};
    Click(steps, 3, 18);  // entry 35: character 130
    steps.push_back(Text("a"));
    steps.push_back(Key("Right"));  // ignored
    Click(steps, 20, 5);            // below the chart: nothing
    Click(steps, 24, 5);            // the status line: nothing
    Click(steps, 1, 0);             // entry 1
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    steps.push_back(Snap());
    // A PC 437 file: the chart types the bytes of the glyphs.
    ScenarioResult r = RunFiles({{"a.txt", "xyz\n"}, {"ko.opt", "tcs=1\n"}}, steps, JustExit, {"a.txt"});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r),
              "\x82"
              "a\x01xyz\n");
    const ScreenShot& chart = r.snaps[0];
    EXPECT_EQ(chart.Text(1, 0, 8), std::string(" \x01   1  "));
    EXPECT_EQ(chart.Text(16, 8, 8), std::string("    32  "));
    EXPECT_EQ(chart.Text(3, 16, 8), std::string(" \x82 130  "));
    EXPECT_EQ(chart.Text(1, 72, 8), std::string(" \xF0 240  "));
    EXPECT_EQ(chart.Text(16, 72, 8), std::string(" \xFF 255  "));
    EXPECT_EQ(chart.Attr(1, 0), chart.Attr(16, 79));
    EXPECT_NE(chart.Attr(1, 0), chart.Attr(17, 0));
    // While it is open, typing does not draw over it; the cursor moved on.
    const ScreenShot& typed = r.snaps[1];
    EXPECT_EQ(typed.Text(1, 0, 8), std::string(" \x01   1  "));
    EXPECT_EQ(StatusNumber(typed, "C:"), 4);
    // Closed: the text is back.
    EXPECT_EQ(r.snaps[2].Text(1, 0, 6),
              "\x82"
              "a\x01xyz");
    EXPECT_EQ(r.snaps[2].Text(2, 0, 8), "        ");
}

// In a UTF-8 file a picked glyph goes in as its character in UTF-8; a key
// typed while the chart is open as itself.
TEST(AsciiChartScenario, InAUtf8FileThePickedGlyphGoesInAsItsCharacter) {
    std::vector<HeadlessStep> steps = {Key("Alt+A")};
    Click(steps, 3, 18);  // entry 35: character 130, e acute
    steps.push_back(Text("a"));
    Click(steps, 1, 0);    // entry 1: the smiling face
    Click(steps, 16, 72);  // 255: a blank that is not a space
    Click(steps, 1, 72);   // 240: identical to
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunFiles({{"a.txt", "xyz\n"}}, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r),
              "\xc3\xa9"
              "a\xe2\x98\xba\xc2\xa0\xe2\x89\xa1xyz\n");
}

TEST(AsciiChartScenario, RightClickCloses) {
    std::vector<HeadlessStep> steps = {Key("Alt+A")};
    Click(steps, 10, 10, 1);
    steps.push_back(Text("b"));  // typed into the text, the chart closed
    ScenarioResult r = RunFiles({{"a.txt", "xyz\n"}}, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r), "bxyz\n");
}

TEST(AsciiChartScenario, AfterTheScreenSaverTheChartShowsAgainAndStaysOpen) {
    // The key that wakes the saver is used up; the chart is back as it was.
    std::vector<HeadlessStep> steps = {Key("Alt+A"), Snap(),    Idle(125000), Snap(),     Key("Up"),
                                       Snap(),       Text("b"), Snap(),       Key("Esc"), Snap()};
    ScenarioResult r = RunFiles({{"a.txt", "xyz\n"}, {"ko.opt", "tss=120\n"}}, steps);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 5u);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 8), std::string(" \x01   1  ")) << r.snaps[0].Dump();
    EXPECT_NE(r.snaps[1].Text(1, 0, 8), r.snaps[0].Text(1, 0, 8)) << "the saver blanked it";
    EXPECT_EQ(r.snaps[2].Dump(), r.snaps[0].Dump());
    EXPECT_EQ(r.snaps[3].Text(1, 0, 8), std::string(" \x01   1  ")) << r.snaps[3].Dump();
    EXPECT_EQ(r.snaps[4].Text(1, 0, 4), "bxyz");
    EXPECT_EQ(Written(r), "bxyz\n");
}

}  // namespace
