// The microseconds the system wait is asked for, and the screen saver's
// position sequence.
#include <gtest/gtest.h>

#include "editor/widgets/events.h"

namespace {

// Checks SleepMicros and SaverNextPlace, the screen saver's walk over the screen, against exact
// numbers and bounds.
TEST(SleepMicros, BuiltAsTheSystemWaitTakesThem) {
    EXPECT_EQ(SleepMicros(20), 20000u);
    // 1000 is 15 * 66 + 10, and 15 * 65536 + 10 * 1000 makes 993040.
    EXPECT_EQ(SleepMicros(1000), 993040u);
    EXPECT_EQ(SleepMicros(66), 65536u);
    EXPECT_EQ(SleepMicros(0), 0u);
    EXPECT_EQ(SleepMicros(-5), 0u);
}

TEST(SaverNextPlace, FollowsTheSeedSequence) {
    // The seed is global and moves with each call, so the test sets it first.
    SaverSeed = 5;
    int row, column;
    SaverNextPlace(&row, &column);
    EXPECT_EQ(column, 58);  // seeds 5 -> 50 -> 47
    EXPECT_EQ(row, 15);
    SaverNextPlace(&row, &column);
    EXPECT_EQ(column, 68);  // 47 -> 60 -> 25
    EXPECT_EQ(row, 8);
    for (int i = 0; i < 200; i++) {
        SaverNextPlace(&row, &column);
        EXPECT_LT(SaverSeed, 64);
        EXPECT_GE(column, 8);
        EXPECT_LE(column, 71);
        EXPECT_LE(row, 21);
    }
}

}  // namespace
