// The ASCII chart's layout and click mapping.
#include <gtest/gtest.h>

#include "editor/ui/asciichart.h"

namespace {

// Checks the chart's layout arithmetic in both directions: from an entry number to its character
// and cell, and from a clicked cell back to the character. Entries run from 1 to 160 in columns of
// 16 rows, each eight cells wide. From 33 on the code is the entry plus 95, so 33 gives 128 and
// 160 gives 255.
TEST(AsciiChartLayout, ColumnsHoldTheirCodes) {
    struct Case {
        int p;
        uint8_t c;
        int row, column;
    } cases[] = {
        {1, 1, 1, 0},     {16, 16, 16, 0},                        // first column: 1 .. 16
        {17, 17, 1, 8},   {32, 32, 16, 8},                        // second: 17 .. 32
        {33, 128, 1, 16}, {48, 143, 16, 16},                      // third: 128 .. 143
        {35, 130, 3, 16}, {145, 240, 1, 72}, {160, 255, 16, 72},  // last: 240 .. 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartEntryChar(c.p), c.c) << c.p;
        EXPECT_EQ(ChartEntryRow(c.p), c.row) << c.p;
        EXPECT_EQ(ChartEntryColumn(c.p), c.column) << c.p;
    }
    // One below and one above the valid entries 1 to 160; both must give 0.
    EXPECT_EQ(ChartEntryChar(0), 0);
    EXPECT_EQ(ChartEntryChar(161), 0);
}

TEST(AsciiChartLayout, ClicksPickTheEntryUnderThePointer) {
    struct Case {
        int row, column;
        uint8_t c;  // 0: nothing
    } cases[] = {
        {3, 16, 130}, {3, 23, 130}, {3, 24, 146},  // all eight cells of an entry
        {1, 0, 1},    {16, 7, 16},  {16, 8, 32},  {16, 79, 255}, {1, 72, 240}, {17, 10, 0},  // below the chart
        {24, 0, 0},                                                                          // the status line
        {0, 5, 0},                                                                           // the top row
        {5, 80, 0},   {5, -1, 0},
    };
    // The cell at row 3, column 24 is entry 3 * 16 + 3 = 51, so 51 + 95 = 146.
    for (const Case& c : cases)
        EXPECT_EQ(ChartEntryChar(ChartEntryAt(c.row, c.column)), c.c) << c.row << "," << c.column;
}

}  // namespace
