// The viewer's window arithmetic and the link rules next, previous, below
// and above.
#include "helpview/navigation.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Checks the window arithmetic and the link rules on hand-made link tables and page views, without
// a help file or a screen. Table turns short entries into a LinkTable and View opens a page with a
// given selection. The view functions move topLine and lastLine and return 1 if the window moved,
// 0 if not. The rules change nothing: they answer the index of a link in the table, or -1 for
// none.
struct L {
    int line, first, last;
};

// Entries must be given in page order, by line and then by column, since next and previous step
// through the indexes. Names stay empty because the rules look only at positions.
LinkTable Table(std::initializer_list<L> entries) {
    LinkTable t{};
    for (const L& e : entries) {
        LinkEntry& link = t.links[t.count++];
        link.line = e.line;
        link.firstColumn = e.first;
        link.lastColumn = e.last;
    }
    t.found = t.count;
    return t;
}

// The selection is set after ViewOpen, so whatever the opening does to that field cannot undo it.
PageView View(int lines, int top, int selected) {
    PageView v{};
    ViewOpen(&v, 1, lines, top);
    v.selected = selected;
    return v;
}

TEST(PageWindow, OpensAtTheRequestedLineOrTheTop) {
    // The window shows 22 lines, so opening at 10 ends at 31. A top on the last line (29 of 30) is
    // kept and shows that line alone; a top past the end (30 of 30, or 5 of 1) falls back to 0.
    struct {
        int lines, top, wantTop, wantLast;
    } cases[] = {
        {10, 0, 0, 9}, {23, 0, 0, 21}, {30, 29, 29, 29}, {30, 30, 0, 21}, {50, 10, 10, 31}, {1, 5, 0, 0},
    };
    for (auto c : cases) {
        PageView v = View(c.lines, c.top, -1);
        EXPECT_EQ(v.topLine, c.wantTop) << c.lines << " lines from " << c.top;
        EXPECT_EQ(v.lastLine, c.wantLast) << c.lines << " lines from " << c.top;
    }
}

TEST(PageWindow, ATenLinePageDoesNotMove) {
    PageView v = View(10, 0, -1);
    EXPECT_EQ(ViewLineForward(&v), 0);
    EXPECT_EQ(ViewLineBack(&v), 0);
    EXPECT_EQ(ViewPageForward(&v), 0);
    EXPECT_EQ(ViewPageBack(&v), 0);
    EXPECT_EQ(v.topLine, 0);
    EXPECT_EQ(v.lastLine, 9);
}

TEST(PageWindow, PagingKeepsOneLineOfOverlap) {
    PageView v = View(23, 0, -1);
    ASSERT_EQ(ViewPageForward(&v), 1);
    EXPECT_EQ(v.topLine, 21);
    EXPECT_EQ(v.lastLine, 22);
    EXPECT_EQ(ViewPageForward(&v), 0);
    ASSERT_EQ(ViewPageBack(&v), 1);
    EXPECT_EQ(v.topLine, 0);
    EXPECT_EQ(v.lastLine, 21);

    PageView w = View(100, 0, -1);
    ViewPageForward(&w);
    ViewPageForward(&w);
    EXPECT_EQ(w.topLine, 42);
    EXPECT_EQ(w.lastLine, 63);
}

TEST(PageWindow, FromTheLastLineMinusBringsEarlierLinesBackOneByOne) {
    PageView v = View(30, 29, -1);
    EXPECT_EQ(ViewLineForward(&v), 0);
    EXPECT_EQ(ViewPageForward(&v), 0);
    // Opened on its last line, the window holds one line and grows upwards while lastLine stays at
    // 29. At top 8 it spans 8 to 29, the full 22 lines; only from there on does the bottom move
    // too.
    for (int top = 28; top >= 8; top--) {
        ASSERT_EQ(ViewLineBack(&v), 1);
        EXPECT_EQ(v.topLine, top);
        EXPECT_EQ(v.lastLine, 29) << "the window fills up first";
    }
    ASSERT_EQ(ViewLineBack(&v), 1);
    EXPECT_EQ(v.topLine, 7);
    EXPECT_EQ(v.lastLine, 28) << "a full window drops its last line";
    ASSERT_EQ(ViewLineForward(&v), 1);
    EXPECT_EQ(v.topLine, 8);
    EXPECT_EQ(v.lastLine, 29);
    EXPECT_EQ(ViewLineForward(&v), 0);
}

// Three rows of links:
//   line 0:  [0: 1-5]        [1: 20-30]
//   line 1:     [2: 4-8]  [3: 10-12]      [4: 28-40]
//   line 3:  [5: 1-3]
const LinkTable Grid = Table({{0, 1, 5}, {0, 20, 30}, {1, 4, 8}, {1, 10, 12}, {1, 28, 40}, {3, 1, 3}});

// selected and the four answers are indexes into Grid, with -1 for no link.
struct RuleCase {
    const char* what;
    int top, selected;
    int next, previous, below, above;
};

TEST(LinkRules, NextPreviousBelowAbove) {
    const RuleCase cases[] = {
        {"nothing selected", 0, -1, 0, -1, -1, -1},
        {"first link", 0, 0, 1, 0, 2, -1},
        {"right on line 0", 0, 1, 2, 0, 4, -1},
        {"nothing on the next line below", 0, 2, 3, 1, -1, 0},
        {"no column overlap above", 0, 3, 4, 2, -1, -1},
        {"above overlaps by its last column", 0, 4, 5, 3, -1, 1},
        {"a line gap stops below and above", 0, 5, 0, 4, -1, -1},
        {"scrolled: the first visible link follows", 1, -1, 2, -1, -1, -1},
        {"scrolled: the selected link is out of view", 1, 0, 2, 0, -1, -1},
        {"top line: no rule above", 1, 2, 3, 2, -1, -1},
    };
    for (const RuleCase& c : cases) {
        PageView v = View(30, c.top, c.selected);
        EXPECT_EQ(RuleNext(&Grid, &v), c.next) << c.what;
        EXPECT_EQ(RulePrevious(&Grid, &v), c.previous) << c.what;
        EXPECT_EQ(RuleBelow(&Grid, &v), c.below) << c.what;
        EXPECT_EQ(RuleAbove(&Grid, &v), c.above) << c.what;
    }
}

TEST(LinkRules, NoRuleBelowFromTheWindowsLastLine) {
    LinkTable t = Table({{21, 1, 5}, {22, 1, 5}});
    PageView v = View(40, 0, 0);
    EXPECT_EQ(RuleBelow(&t, &v), -1);
    v.topLine = 1;
    v.lastLine = 22;
    EXPECT_EQ(RuleBelow(&t, &v), 1);
}

TEST(LinkRules, NextOnAPageWithoutVisibleLinksSelectsNothing) {
    LinkTable none{};
    PageView v = View(10, 0, -1);
    EXPECT_EQ(RuleNext(&none, &v), -1);
    LinkTable far = Table({{40, 1, 5}});
    PageView w = View(50, 0, -1);
    EXPECT_EQ(RuleNext(&far, &w), -1);
    w.topLine = 20;
    w.lastLine = 41;
    EXPECT_EQ(RuleNext(&far, &w), 0);
}

TEST(LinkRules, ALinkPastTheLastColumnIsNeverSelected) {
    // Text starts at column 79 (the frame) or 78 (its bracket in the last
    // window column): nothing of it shows. A link from column 76 shows in part.
    struct Case {
        const char* what;
        LinkTable links;
        int selected;
        int next, previous, below, above;
    } cases[] = {
        {"Tab steps over it", Table({{0, 1, 5}, {0, 79, 78}, {1, 4, 8}}), 0, 2, 0, 2, -1},
        {"Shift+Tab steps over it", Table({{0, 1, 5}, {0, 79, 78}, {1, 4, 8}}), 2, 0, 0, -1, 0},
        {"the first link of the window is past the edge", Table({{0, 79, 78}, {1, 4, 8}}), -1, 1, -1, -1, -1},
        {"wrapping skips it", Table({{0, 79, 78}, {1, 4, 8}}), 1, 1, 1, -1, -1},
        {"alone on the page: nothing to select", Table({{0, 78, 77}}), -1, -1, -1, -1, -1},
        {"below and above never answer it", Table({{0, 70, 77}, {1, 78, 77}, {2, 70, 77}}), 0, 2, 0, -1, -1},
        {"above from the far side", Table({{0, 70, 77}, {1, 78, 77}, {2, 70, 77}}), 2, 0, 0, -1, -1},
        {"partly shown is shown", Table({{0, 1, 5}, {0, 76, 77}}), 0, 1, 0, -1, -1},
    };
    // Column 77 is the last one in the window. A link starting at 76 can be selected, one starting
    // at 78 or later is passed over by all four rules, even where its neighbours line up with it.
    for (const Case& c : cases) {
        PageView v = View(30, 0, c.selected);
        EXPECT_EQ(RuleNext(&c.links, &v), c.next) << c.what;
        EXPECT_EQ(RulePrevious(&c.links, &v), c.previous) << c.what;
        EXPECT_EQ(RuleBelow(&c.links, &v), c.below) << c.what;
        EXPECT_EQ(RuleAbove(&c.links, &v), c.above) << c.what;
    }
}

TEST(LinkRules, CellsOfALinkAreItsTextInTheWindow) {
    LinkTable t = Table({{0, 3, 6}, {5, 1, 2}, {6, 79, 78}});
    PageView v = View(30, 0, -1);
    EXPECT_EQ(LinkAtCell(&t, &v, 1, 4), 0);
    EXPECT_EQ(LinkAtCell(&t, &v, 1, 7), 0);
    EXPECT_EQ(LinkAtCell(&t, &v, 1, 3), -1) << "the bracket is not the link";
    EXPECT_EQ(LinkAtCell(&t, &v, 1, 8), -1);
    EXPECT_EQ(LinkAtCell(&t, &v, 6, 2), 1);
    EXPECT_EQ(LinkAtCell(&t, &v, 7, 79), -1);
    v.topLine = 1;
    v.lastLine = 22;
    EXPECT_EQ(LinkAtCell(&t, &v, 0, 4), -1) << "a link scrolled out above is not under the frame";
    EXPECT_EQ(LinkAtCell(&t, &v, 5, 2), 1);
}

}  // namespace
