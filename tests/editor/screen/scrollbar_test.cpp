// The scroll bar's geometry: taking and giving back a window's column, the
// thumb position for a cursor line and the part of the bar a row is.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/screen/scrollbar.h"

namespace {

// The offset counts track cells below the up arrow, so with arrows on rows 1 and 23 the track is
// rows 2 to 22 and the offset runs from 0 to 20. The expected values fit cursorLine * (cells - 1)
// / (lineCount - 1), rounded down and kept on the track: 2499 * 20 / 4999 gives 9, and 60 * 9 /
// 120 in the lower split gives 4. Files of no or one line, and tracks of one cell or none, expect
// 0.
TEST(ScrollBarGeometry, ThumbStandsForTheCursorLine) {
    struct Case {
        const char* what;
        int top, bottom;
        int32_t cursorLine, lineCount;
        int offset;
    } cases[] = {
        {"one-line file", 1, 23, 0, 1, 0},
        {"first line of many", 1, 23, 0, 5000, 0},
        {"last line of many", 1, 23, 4999, 5000, 20},
        {"halfway", 1, 23, 2499, 5000, 9},
        {"second of two lines", 1, 23, 1, 2, 20},
        {"empty file", 1, 23, 0, 0, 0},
        {"cursor past the last line stays on the track", 1, 23, 10, 5, 20},
        {"a 50-row screen", 1, 48, 50, 100, 22},
        {"a huge file does not overflow the product", 1, 23, INT32_MAX - 1, INT32_MAX, 20},
        {"one track cell", 1, 3, 7, 10, 0},
        {"no track cell", 1, 2, 7, 10, 0},
        {"a lower split window", 12, 23, 60, 121, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbOffsetFor(c.top, c.bottom, c.cursorLine, c.lineCount), c.offset) << c.what;
}

// The thumb's row is top + 1 + offset, so offset 5 puts it on row 7 and the rows either side
// belong to the track above and below. At offsets 0 and 20 it touches an arrow, leaving no track
// on that side.
TEST(ScrollBarGeometry, ARowOfTheBarIsOneOfItsParts) {
    struct Case {
        int row, thumbOffset;
        ScrollBarPart part;
    } cases[] = {
        {1, 5, BarUpArrow},    {23, 5, BarDownArrow}, {2, 5, BarAboveThumb},   {6, 5, BarAboveThumb},
        {7, 5, BarOnThumb},    {8, 5, BarBelowThumb}, {22, 5, BarBelowThumb},  {2, 0, BarOnThumb},
        {3, 0, BarBelowThumb}, {22, 20, BarOnThumb},  {21, 20, BarAboveThumb},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollBarPartAt(c.row, 1, 23, c.thumbOffset), c.part) << c.row << " " << c.thumbOffset;
}

TEST(ScrollBarGeometry, TheBarTakesTheRightColumnAndGivesItBack) {
    // The bar's state outlives a test, so each test that takes a bar resets it first.
    ScrollBarReset();
    ScreenRect area = {1, 23, 0, 79};
    ASSERT_EQ(ScrollBarTake(&area, 2), 0);
    EXPECT_EQ(area.right, 78);
    EXPECT_TRUE(ScrollBarOn());
    EXPECT_EQ(ScrollBarWindow(), 2);
    EXPECT_EQ(ScrollBarColumn, 79);
    EXPECT_EQ(ScrollBarTop, 1);
    EXPECT_EQ(ScrollBarBottom, 23);
    EXPECT_TRUE(ScrollBarInColumn(79));
    EXPECT_FALSE(ScrollBarInColumn(78));
    struct Cell {
        int row, column;
        bool on;
    } cells[] = {{1, 79, true}, {23, 79, true}, {12, 79, true}, {0, 79, false}, {24, 79, false}, {12, 78, false}};
    // Both arrow rows belong to the bar; the rows just outside them and the column to its left do
    // not.
    for (const Cell& c : cells) EXPECT_EQ(ScrollBarHolds(c.row, c.column), c.on) << c.row << " " << c.column;

    // Last line of 5000: offset 20 is row 1 + 1 + 20 = 22, just above the down arrow.
    ScrollBarSetThumb(4999, 5000);
    EXPECT_EQ(ThumbOffset, 20);
    EXPECT_EQ(ScrollBarThumbRow(), 22);
    ScrollBarSetThumb(0, 5000);
    EXPECT_EQ(ScrollBarThumbRow(), 2);

    // Only the right edge is passed, and it goes from 78 back to 79.
    ScrollBarGiveBack(&area.right);
    EXPECT_EQ(area.right, 79);
    EXPECT_FALSE(ScrollBarOn());
    EXPECT_EQ(ScrollBarWindow(), -1);
    EXPECT_FALSE(ScrollBarHolds(12, 79));
    EXPECT_FALSE(ScrollBarInColumn(79));
}

TEST(ScrollBarGeometry, AWindowWithoutASpareColumnGetsNoBar) {
    ScrollBarReset();
    // Left and right are both 40, so taking the only column would leave none for text.
    ScreenRect area = {1, 23, 40, 40};
    EXPECT_EQ(ScrollBarTake(&area, 1), -1);
    EXPECT_EQ(area.right, 40);
    EXPECT_FALSE(ScrollBarOn());
    EXPECT_FALSE(ScrollBarHolds(5, 40));
}

TEST(ScrollBarGeometry, AResetForgetsTheBarWithoutGivingTheColumnBack) {
    ScrollBarReset();
    ScreenRect area = {1, 23, 0, 79};
    ASSERT_EQ(ScrollBarTake(&area, 0), 0);
    // The reset has no access to the area, so its right edge stays at 78 where the take left it.
    ScrollBarReset();
    EXPECT_FALSE(ScrollBarOn());
    EXPECT_EQ(area.right, 78);
    EXPECT_FALSE(ScrollBarHolds(5, 79));
}

}  // namespace
