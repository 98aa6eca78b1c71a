// The dispatcher's recorder step, its table and the decimal reading of
// its prompts.
#include <gtest/gtest.h>

#include <climits>

#include "editor/core/dispatch.h"
#include "editor/options/macrotable.h"

namespace {

// The recorder's state is global. Each test starts with an empty recording switched on, and
// TearDown switches it off so that tests run later do not record by accident.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recording = true;
        RecordCount = 0;
    }
    void TearDown() override { Recording = false; }
};

// Twelve codes go in and four are kept, in the order they came and without gaps for the skipped
// ones.
TEST_F(RecorderTest, RecordsCommandsButNotMenusMacrosOrTheMacroCommand) {
    const uint16_t codes[] = {0x0078, 0x0123, 0x0131, 0x0159, 0x0164, 0x0165,
                              0x014D, 0x016A, 0x0800, 0x0827, 0x0102, 0x1A0};
    for (uint16_t c : codes) RecordCode(c);
    ASSERT_EQ(RecordCount, 4);
    EXPECT_EQ(RecordBuffer[0], 0x0078);
    EXPECT_EQ(RecordBuffer[1], 0x0131);  // Cut chosen from the Edit menu
    EXPECT_EQ(RecordBuffer[2], 0x0102);
    EXPECT_EQ(RecordBuffer[3], 0x1A0);
}

// Codes after the hundredth are dropped, not written over earlier ones. Entry 99 is 'a' + 21, or
// 'v'; had the last of the 150 codes landed there, it would be 't'.
TEST_F(RecorderTest, KeepsExactlyTheFirstHundred) {
    for (int i = 0; i < 150; i++) RecordCode((uint16_t)('a' + i % 26));
    ASSERT_EQ(RecordCount, RecordBufferSize);
    EXPECT_EQ(RecordBuffer[99], 'a' + 99 % 26);
}

// SetUp has switched recording on, so it is switched off here first.
TEST_F(RecorderTest, NothingWhenNotRecording) {
    Recording = false;
    RecordCode('x');
    EXPECT_EQ(RecordCount, 0);
}

TEST(CommandTable, OwnCommandsHaveActionsAndOtherCodesNone) {
    for (uint16_t c : {0x100, 0x101, 0x118, 0x119, 0x120, 0x125, 0x126, 0x14C, 0x157, 0x15F, 0x160, 0x161,
                       0x162, 0x163, 0x166, 0x16E, 0x176, 0x183, 0x189, 0x18A, 0x18B, 0x18C, 0x18E, 0x19E})
        EXPECT_TRUE(CommandHasAction(c)) << std::hex << c;
    for (uint16_t c : {0x00, 0x78, 0xFF, 0x158, 0x19F, 0x800, 0x1234, 0xFFFF})
        EXPECT_FALSE(CommandHasAction(c)) << std::hex << c;
}

struct DecimalCase {
    const char* text;
    int32_t value;
};

// Blanks may come before the sign but not after it, so "- 5" gives 0. Leading zeros do not mean
// octal: "0081" is 81. Numbers too large for 32 bits stop at the nearest limit instead of wrapping
// round.
TEST(ReadDecimal, BlanksSignDigitsAndOverflow) {
    const DecimalCase cases[] = {
        {"42", 42},
        {"  7", 7},
        {"+12", 12},
        {"-3", -3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0081", 81},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const DecimalCase& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
}

}  // namespace
