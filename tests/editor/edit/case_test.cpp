// Case conversion of a range: the byte rule, stream ranges over lines, and
// block rectangles however the mark was drawn.
#include <gtest/gtest.h>

#include "editor/edit/case.h"
#include "tests/editor/search/textfixture.h"

namespace {

// Checks case conversion at two levels: ConvertedCase on single bytes, then ConvertRange over
// positions in loaded text. The second test reloads its lines for each row of its table, so no
// case sees what an earlier one converted. Mismatches are reported without stopping, which lets
// one run show all failing rows.
TEST(CaseByte, OnlyAsciiLettersChange) {
    // The punctuation rows are the bytes just outside the two letter ranges: '@' and '[' around A
    // to Z, '`' and '{' around a to z. They catch a range test that is off by one.
    struct Case {
        uint8_t in, upper, lower, flip;
    } cases[] = {
        {'a', 'A', 'a', 'A'},     {'B', 'B', 'b', 'b'}, {'1', '1', '1', '1'},
        {0x82, 0x82, 0x82, 0x82}, {'z', 'Z', 'z', 'Z'}, {'@', '@', '@', '@'},
        {'[', '[', '[', '['},     {'`', '`', '`', '`'}, {'{', '{', '{', '{'},
    };
    for (const Case& c : cases) {
        // The cast makes a failure print the byte's number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(ConvertedCase(c.in, CaseUpper), c.upper) << (int)c.in;
        EXPECT_EQ(ConvertedCase(c.in, CaseLower), c.lower) << (int)c.in;
        EXPECT_EQ(ConvertedCase(c.in, CaseFlip), c.flip) << (int)c.in;
    }
}

class CaseRange : public TextFixture {};

TEST_F(CaseRange, StreamAndBlockRanges) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Both ends are inclusive, so (0, 1) to (0, 1) converts one character.
        TextPosition start, end;
        // A block takes the same columns on each line, whichever corner came first: (0, 4) to (2,
        // 2) converts columns 2 to 4.
        bool block;
        int mode;
        std::vector<std::string> after;
    } cases[] = {
        {"one character", {"abc"}, {0, 1}, {0, 1}, false, CaseUpper, {"aBc"}},
        {"beyond the end", {"abc"}, {0, 3}, {0, 3}, false, CaseUpper, {"abc"}},
        {"flip four", {"aB1\x82"}, {0, 0}, {0, 3}, false, CaseFlip, {"Ab1\x82"}},
        {"over lines", {"abcd", "efgh", "ijkl"}, {0, 2}, {2, 1}, false, CaseUpper, {"abCD", "EFGH", "IJkl"}},
        {"from before the first character", {"ab", "cd"}, {0, -1}, {1, 0}, false, CaseUpper, {"AB", "Cd"}},
        {"block", {"abcdef", "ab", "abcdef"}, {0, 1}, {2, 3}, true, CaseUpper, {"aBCDef", "aB", "aBCDef"}},
        {"block drawn right to left",
         {"abcdef", "abcdef", "abcdef"},
         {0, 4},
         {2, 2},
         true,
         CaseUpper,
         {"abCDEf", "abCDEf", "abCDEf"}},
        {"block to the last line", {"ABCD", "ABCD"}, {0, 1}, {1, 2}, true, CaseLower, {"AbcD", "AbcD"}},
    };
    for (const Case& c : cases) {
        Load(c.lines);
        ConvertRange(c.start, c.end, c.block, c.mode);
        EXPECT_EQ(Lines(), c.after) << c.what;
    }
}

}  // namespace
