// tavel on the headless backend: start-up and exit codes, links followed by
// key and mouse, the link rules, scrolling and paging, the back history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpview/tavel.h"
#include "tests/harness/scenario.h"

namespace {

// Runs the whole viewer on a headless screen with help files built in memory, feeds it scripted
// keys and mouse events, and compares the screens captured on the way. Each RunTavel call starts a
// new viewer with its own file, steps and arguments. A Snap step captures the screen as it is at
// that point in the script, so snaps are numbered in the order of their steps. Scripts normally
// end the viewer with Esc; those without such a step expect it to end by itself with an exit code.
const std::string FF = "\x0c", TM = "\x14", LM = "\x02", EM = "\x05";
std::string Topic(const std::string& name) { return TM + name + TM; }
std::string Link(const std::string& text) { return LM + text + LM; }

// Lines joined as the help file holds them.
std::string Page(const std::vector<std::string>& lines) {
    // The line break goes between the lines and not after the last, since a trailing one would add
    // an empty line to the page.
    std::string s;
    for (size_t i = 0; i < lines.size(); i++) s += (i ? "\r\n" : "") + lines[i];
    return s;
}

// Ends without a line break, so count is exactly the number of lines on a page made of this alone,
// which the scroll tests depend on.
std::string Numbered(const std::string& prefix, int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += (i ? "\r\n" : "") + prefix + std::to_string(i);
    return s;
}

ScenarioResult RunTavel(const std::string& help, std::vector<HeadlessStep> steps, bool mouse = false,
                        std::vector<std::string> args = {"ko.hlp"}) {
    // The file is stored as ko.hlp whatever args say. That lets a test name a file that does not
    // exist, or none at all, while the content stays in place.
    Scenario s;
    s.main = TavelMain;
    s.program = "tavel";
    s.args = args;
    s.files = {{"ko.hlp", help}};
    s.steps = steps;
    s.mouse = mouse;
    return RunScenario(s);
}

// The window's text of a row, trailing blanks dropped.
std::string WindowRow(const ScreenShot& shot, int row) {
    // Leaves out the frame in columns 0 and 79, so the first character returned is column 0 of the
    // page.
    std::string s = shot.Text(row, 1, 78);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The index links to three pages; page 1 has a topic halfway down.
const std::string Help = Page({"Index", Link("First") + " " + Link("Second"), Link("Nowhere")}) + FF + Topic("First") +
                         EM + "First page" + EM + "\r\n" + Numbered("one ", 40) + "\r\n" + Topic("Second") +
                         "Second topic\r\n" + Link("First") + FF + Topic("Third") + "Third page";

TEST(TavelScreen, FrameKeyLineAndTheIndexPage) {
    // The frame spans rows 0 to 23, which leaves rows 1 to 22 for text; the key line is row 24.
    ScenarioResult r = RunTavel(Help, {Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 1u);
    const ScreenShot& s = r.snaps[0];
    EXPECT_EQ(s.Char(0, 0), 0xC9);
    EXPECT_EQ(s.Char(0, 79), 0xBB);
    EXPECT_EQ(s.Char(23, 0), 0xC8);
    EXPECT_EQ(s.Char(23, 79), 0xBC);
    EXPECT_EQ(s.Char(12, 0), 0xBA);
    EXPECT_EQ(s.Char(0, 40), 0xCD);
    EXPECT_EQ(s.Attr(0, 0), 0x17);
    EXPECT_EQ(s.Row(24),
              " Esc: quit     F10: index    F9: back    PgDn    PgUp    +\x19\x19\x19+    "
              "-\x18\x18\x18-         ");
    EXPECT_EQ(s.Attr(24, 50), 0x70);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_EQ(WindowRow(s, 1), "Index");
    EXPECT_EQ(WindowRow(s, 2), "[First] [Second]");
    // On row 2 "[First]" takes columns 1 to 7: the bracket and the letters share the link colour,
    // and the blank at column 8 is back in the text colour.
    EXPECT_EQ(s.Attr(2, 1), 0x1C);
    EXPECT_EQ(s.Attr(2, 3), 0x1C);
    EXPECT_EQ(s.Attr(2, 8), 0x17);
    EXPECT_EQ(s.Attr(5, 10), 0x17);
}

struct ExitCase {
    const char* what;
    std::vector<std::string> args;
    std::string help;
    int status;
};

TEST(TavelScreen, FaultsEndWithTheirExitCodes) {
    const ExitCase cases[] = {
        {"no help file named", {}, Help, 1},
        {"a file that cannot be opened", {"missing.hlp"}, Help, 2},
        {"an empty file", {"ko.hlp"}, "", 3},
        {"a page break in a topic name", {"ko.hlp"}, "x" + TM + "a" + FF + "b" + TM, 5},
        {"an unpaired topic marker", {"ko.hlp"}, "x" + TM + "ab", 6},
        {"a long link on the index", {"ko.hlp"}, Link(std::string(41, 'a')), 8},
    };
    for (const ExitCase& c : cases) {
        // No steps are given: the viewer has to end by itself during start-up. The overlong link
        // belongs here because the index is the first page shown and its links are scanned before
        // any key is read.
        ScenarioResult r = RunTavel(c.help, {}, false, c.args);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.exitStatus, c.status) << c.what;
    }
}

TEST(TavelLinks, TabSelectsEnterFollowsAndBackReturnsToTheSamePlace) {
    ScenarioResult r =
        RunTavel(Help, {Key("Tab"), Snap(), Key("Tab"), Snap(), Key("Enter"), Snap(), Key("PgDn"), Snap(), Key("Tab"),
                        Key("Enter"), Snap(), Key("F9"), Snap(), Key("F9"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 7u);
    EXPECT_EQ(r.snaps[0].Attr(2, 2), 0x74) << "First selected";
    EXPECT_EQ(r.snaps[0].Attr(2, 1), 0x1C) << "its bracket keeps the link colour";
    EXPECT_EQ(r.snaps[1].Attr(2, 2), 0x1C) << "First deselected";
    EXPECT_EQ(r.snaps[1].Attr(2, 10), 0x74) << "Second selected";
    // Second leads to the line of its topic on page 1.
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "Second topic");
    EXPECT_EQ(WindowRow(r.snaps[2], 2), "[First]");
    // The page is shorter than a window from there: PgDn does nothing.
    EXPECT_EQ(WindowRow(r.snaps[3], 1), "Second topic");
    EXPECT_EQ(WindowRow(r.snaps[4], 1), "First page");
    EXPECT_EQ(r.snaps[4].Attr(1, 1), 0x1F) << "emphasis";
    EXPECT_EQ(WindowRow(r.snaps[4], 2), "one 0");
    // Back: the place left, scrolled as it was; then the index.
    EXPECT_EQ(WindowRow(r.snaps[5], 1), "Second topic");
    EXPECT_EQ(WindowRow(r.snaps[6], 1), "Index");
}

TEST(TavelLinks, ALinkToNoTopicAndBackOnAnEmptyHistory) {
    // The third Tab reaches Nowhere, which no topic answers, so Enter must leave both page and
    // selection alone. F9 then shows the index from its top, as nothing had been followed.
    ScenarioResult r =
        RunTavel(Help, {Key("Tab"), Key("Tab"), Key("Tab"), Key("Enter"), Snap(), Key("F9"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Attr(3, 2), 0x74) << "Nowhere stays selected";
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "Index");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "Index");
}

TEST(TavelLinks, ATopicOnTheIndexPageCanBeReached) {
    std::string help =
        Page({"Index", Link("Lower"), "", Topic("Lower") + "lower part"}) + FF + Topic("Other") + Link("Lower");
    // The index itself, then follow from page 1 back to the index topic.
    ScenarioResult r = RunTavel(help, {Key("Tab"), Key("Enter"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "lower part");
}

// Links in three rows, as the rule tests draw them:
//   [aaaa]              [bbbbbbbbbb]
//      [cccc] [dd]              [eeeeeeeeee]
const std::string Grid = Page({Link("aaaa") + std::string(14, ' ') + Link("bbbbbbbbbb"),
                               "   " + Link("cccc") + " " + Link("dd") + std::string(14, ' ') + Link("eeeeeeeeee")});

TEST(TavelLinks, ArrowKeysFollowTheRules) {
    // Row and column name a screen cell that must have the selection colour. Screen columns are
    // one more than page columns because of the frame: "aaaa" starts at page column 1, so its
    // first cell is column 2. "Down" from "dd" finds nothing beneath and steps on to the wide link
    // on the right, whose cells run from 30 to 39; from there "Up" shares columns with
    // "bbbbbbbbbb".
    struct {
        const char* what;
        std::vector<const char*> keys;
        int row, column;
    } cases[] = {
        {"Down from nothing selects the first", {"Down"}, 1, 2},
        {"Down finds the overlapping link below", {"Tab", "Down"}, 2, 5},
        {"Up from it returns", {"Tab", "Down", "Up"}, 1, 2},
        {"Down without overlap acts like Tab", {"Tab", "Down", "Right", "Down"}, 2, 31},
        {"Up with its last column overlapping", {"Tab", "Down", "Right", "Down", "Up"}, 1, 22},
        {"Left steps back", {"Tab", "Tab", "Left"}, 1, 2},
        {"Shift+Tab on the first stays", {"Tab", "Shift+Tab"}, 1, 2},
        {"Shift+Tab steps back", {"Tab", "Tab", "Tab", "Shift+Tab"}, 1, 22},
        {"Tab wraps to the first visible", {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}, 1, 2},
    };
    // Each case runs in a viewer of its own, so its keys start with nothing selected.
    for (auto& c : cases) {
        std::vector<HeadlessStep> steps;
        for (const char* k : c.keys) steps.push_back(Key(k));
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunTavel(Grid, steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        const ScreenShot& s = r.snaps[0];
        EXPECT_EQ(s.Attr(c.row, c.column), 0x74) << c.what << "\n" << s.Dump();
        int selected = 0;
        for (int row = 1; row <= 2; row++) {
            for (int column = 1; column <= 78; column++) selected += s.Attr(row, column) == 0x74;
        }
        EXPECT_GT(selected, 0) << c.what;
    }
}

TEST(TavelLinks, ALinkPastTheWindowsEdgeIsNotSelectable) {
    // Far's text would start in column 79: Tab and Shift+Tab keep to Near.
    std::string help = Page({std::string(78, 'x') + Link("Far"), Link("Near")}) + FF + Topic("Near") + "near page" +
                       FF + Topic("Far") + "far page";
    // Far comes first in the page, so a viewer that stepped by table order alone would select it
    // on the first Tab. The final Enter shows that the link followed is the one highlighted.
    ScenarioResult r = RunTavel(
        help, {Key("Tab"), Snap(), Key("Shift+Tab"), Snap(), Key("Tab"), Snap(), Key("Enter"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), std::string(78, 'x')) << "nothing of Far shows";
    for (int i = 0; i < 3; i++) EXPECT_EQ(r.snaps[i].Attr(2, 2), 0x74) << "Near selected at snap " << i;
    EXPECT_EQ(WindowRow(r.snaps[3], 1), "near page");
}

TEST(TavelScroll, PagingATwentyThreeLinePageKeepsOneLineOfOverlap) {
    ScenarioResult r =
        RunTavel(Numbered("line ", 23), {Key("PgDn"), Snap(), Key("PgDn"), Snap(), Key("PgUp"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "line 21");
    EXPECT_EQ(WindowRow(r.snaps[0], 2), "line 22");
    EXPECT_EQ(WindowRow(r.snaps[0], 3), "");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "line 21");
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "line 0");
    EXPECT_EQ(WindowRow(r.snaps[2], 22), "line 21");
}

TEST(TavelScroll, ALinkToTheLastLineShowsItAloneAndMinusBringsTheRestBack) {
    std::string help = Link("End") + FF + Numbered("row ", 29) + "\r\n" + Topic("End") + "last";
    ScenarioResult r = RunTavel(help, {Key("Tab"), Key("Enter"), Snap(), Key("+"), Key("PgDn"), Snap(), Key("-"),
                                       Snap(), Key("-"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "last");
    EXPECT_EQ(WindowRow(r.snaps[0], 2), "");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "last") << "plus and PgDn do nothing";
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "row 28");
    EXPECT_EQ(WindowRow(r.snaps[2], 2), "last");
    EXPECT_EQ(WindowRow(r.snaps[3], 1), "row 27");
    EXPECT_EQ(WindowRow(r.snaps[3], 3), "last");
}

TEST(TavelScroll, PlusAndMinusMoveByALineAndTheSelectionMovesAlong) {
    std::string help = Page({"zero", Link("one")}) + "\r\n" + Numbered("more ", 30);
    ScenarioResult r = RunTavel(help, {Key("Tab"), Key("+"), Snap(), Key("+"), Snap(), Key("-"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "[one]");
    EXPECT_EQ(r.snaps[0].Attr(1, 2), 0x74);
    EXPECT_EQ(WindowRow(r.snaps[0], 22), "more 20");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "more 0");
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "[one]");
    EXPECT_EQ(r.snaps[2].Attr(1, 2), 0x74) << "scrolled back in, still selected";
}

TEST(TavelMouse, ClicksOnLinksKeyLineZonesAndTheRightButton) {
    std::vector<HeadlessStep> steps;
    // There is no snap after the first three clicks; the click on First checks them, since it only
    // lands on the link if the index is still showing unscrolled.
    Click(steps, 5, 5);    // plain text: nothing
    Click(steps, 0, 3);    // the frame: nothing
    Click(steps, 24, 12);  // the key line between zones: nothing
    Click(steps, 2, 3);    // on First
    steps.push_back(Snap());
    Click(steps, 24, 42);  // PgDn zone
    steps.push_back(Snap());
    Click(steps, 10, 10, 1);  // right click: back
    steps.push_back(Snap());
    Click(steps, 2, 1);  // the bracket is not the link
    steps.push_back(Snap());
    Click(steps, 24, 3);  // Esc zone
    ScenarioResult r = RunTavel(Help, steps, true);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "First page");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "one 20");
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "Index");
    EXPECT_EQ(WindowRow(r.snaps[3], 1), "Index");
}

TEST(TavelMouse, HoldingOnThePlusZoneRepeatsAndTheWheelScrolls) {
    std::string help = Numbered("line ", 100);
    // The button goes down on the plus zone and stays there for a second. With the repeat starting
    // after 150 ms and a line every 50 ms, about 18 lines are expected; the wide bounds below
    // allow for timing.
    ScenarioResult r = RunTavel(help,
                                {Press(24, 58), Idle(1000), Release(24, 58), Snap(), Wheel(10, 10, 3), Snap(),
                                 Wheel(10, 10, -2), Snap(), Key("Esc")},
                                true);
    ASSERT_SCENARIO_OK(r);
    std::string top = WindowRow(r.snaps[0], 1);
    // Must stop the test on a mismatch, because std::stoi throws when the rest of the row is not a
    // number.
    ASSERT_EQ(top.compare(0, 5, "line "), 0);
    // The distance reached varies from run to run, so the wheel checks are relative to it: three
    // notches down add 3 lines, two back up leave 1.
    int scrolled = std::stoi(top.substr(5));
    EXPECT_GE(scrolled, 10) << "about one line every 50 ms after the first 150";
    EXPECT_LE(scrolled, 25);
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "line " + std::to_string(scrolled + 3));
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "line " + std::to_string(scrolled + 1));
}

TEST(TavelHistory, TwentyFiveLinksFollowedNineteenBacks) {
    // A chain of pages, each linking to the next.
    std::string help = Link("p1");
    // Each page has a single link, to the next one, so one Tab and Enter always move on by a page.
    // The link on page 26 goes back to p1, which keeps every link's topic in the file.
    for (int i = 1; i <= 26; i++) {
        help += FF + Topic("p" + std::to_string(i)) + "page " + std::to_string(i) + "\r\n" +
                Link("p" + std::to_string(i + 1 > 26 ? 1 : i + 1));
    }
    std::vector<HeadlessStep> steps;
    for (int i = 0; i < 25; i++) {
        steps.push_back(Key("Tab"));
        steps.push_back(Key("Enter"));
    }
    steps.push_back(Snap());
    // The 25 follows leave the index and pages 1 to 24 behind, of which the ring holds the last
    // 19, pages 6 to 24. Nineteen backs therefore end on page 6, and the next finds nothing and
    // falls back to the index.
    for (int i = 0; i < 19; i++) steps.push_back(Key("F9"));
    steps.push_back(Snap());
    steps.push_back(Key("F9"));
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunTavel(help, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "page 25");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "page 6") << "the nineteenth back";
    EXPECT_EQ(WindowRow(r.snaps[2], 1), "[p1]") << "the twentieth shows the index";
}

TEST(TavelFile, LinksPastFiftyShowButCannotBeChosen) {
    std::string help;
    // Five links to a row: L0 to L49 fill rows 1 to 10 and the link table, and L50 to L54 on row
    // 11 are drawn but have no entry in it.
    for (int i = 0; i < 55; i++) help += Link("L" + std::to_string(i)) + (i % 5 == 4 ? "\r\n" : " ");
    help += FF + Topic("L0") + "zero" + FF + Topic("L52") + "fifty-two";
    std::vector<HeadlessStep> steps;
    for (int i = 0; i < 51; i++) steps.push_back(Key("Tab"));
    steps.push_back(Snap());
    Click(steps, 11, 7);  // on L52, drawn on the eleventh line
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunTavel(help, steps, true);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(WindowRow(r.snaps[0], 11), "[L50] [L51] [L52] [L53] [L54]");
    EXPECT_EQ(r.snaps[0].Attr(1, 2), 0x74) << "the 51st Tab wraps to the first link";
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "[L0] [L1] [L2] [L3] [L4]") << "L52 leads nowhere";
}

TEST(TavelFile, NulAfterAPageBreakAndTopicsPastThePageTable) {
    // The NUL keeps "hidden" out of the page table: page 0 ends at the
    // break, and what follows it is never drawn.
    std::string nul = "A" + FF + std::string(1, '\0') + "hidden" + FF + "B";
    // Page 0 is the single line "A", so neither PgDn nor plus may move it, not even towards the
    // text behind the break.
    ScenarioResult r = RunTavel(nul, {Snap(), Key("PgDn"), Key("+"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "A");
    EXPECT_EQ(WindowRow(r.snaps[0], 2), "");
    EXPECT_EQ(WindowRow(r.snaps[1], 1), "A");

    // A topic on the 201st page cannot be shown: the link keeps to its page.
    std::string many = "index\r\n" + Numbered("row ", 30) + "\r\n" + Link("Far");
    for (int i = 1; i < 200; i++) many += FF + "page";
    many += FF + Topic("Far") + "far";
    ScenarioResult s = RunTavel(many, {Key("PgDn"), Key("Tab"), Key("Enter"), Snap(), Key("F9"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(s);
    EXPECT_EQ(WindowRow(s.snaps[0], 1), "index") << "the page left, from its top";
    EXPECT_EQ(WindowRow(s.snaps[1], 1), "row 20") << "back: where it was left";
}

TEST(TavelLinks, ALongLinkEndsTheViewerWhenItsPageIsShown) {
    std::string help = Link("Bad") + FF + Topic("Bad") + Link(std::string(41, 'x'));
    // The script has no Esc: the viewer ends on its own when Enter leads to the page with the
    // 41-character link. The snap before it shows that the fault on page 1 does not keep the index
    // from being shown.
    ScenarioResult r = RunTavel(help, {Snap(), Key("Tab"), Key("Enter")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 8);
    EXPECT_EQ(WindowRow(r.snaps[0], 1), "[Bad]");
}

}  // namespace
