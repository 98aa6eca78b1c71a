// FormatText: conversions, widths, comma groups, errors and buffer bounds.
#include "dirtool/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks FormatText against tables of samples. Fmt formats one sample into a local buffer and
// pairs the outcome with the wanted text and count, and the first two tests loop over such pairs.
// The last test calls FormatText directly, as it needs a limit smaller than its array.
struct Case {
    const char* name;
    std::string expected;
    int count;
    std::string got;
    int gotCount;
};

template <typename... A>
Case Fmt(const char* name, const char* expected, int count, const char* format, A... args) {
    char buffer[128];
    int n = FormatText(buffer, sizeof buffer, format, args...);
    // The buffer ends with this call, so got keeps its own copy of the text.
    return Case{name, expected, count, buffer, n};
}

// %ld groups by thousands, %d does not. Commas count towards the width: 12,345 fills six of nine
// columns and gets three blanks.
TEST(FormatText, ConversionsAndWidths) {
    Case cases[] = {
        Fmt("grouped in a width", "   12,345", 9, "%9ld", 12345L),
        Fmt("ten digits are not cut", "1,234,567,890", 13, "%9ld", 1234567890L),
        Fmt("seven digits", "1,234,567", 9, "%ld", 1234567L),
        Fmt("three digits have no comma", "999", 3, "%ld", 999L),
        Fmt("four digits", "1,000", 5, "%ld", 1000L),
        Fmt("zero", "0", 1, "%ld", 0L),
        Fmt("zero padding", "05", 2, "%02d", 5),
        Fmt("left-justified string", "ABC     |", 9, "%-8s|", "ABC"),
        Fmt("right-justified string", "  ABC", 5, "%5s", "ABC"),
        Fmt("doubled percent", "100%", 4, "100%%"),
        Fmt("character", "[x]", 3, "[%c]", 'x'),
        Fmt("negative decimal", "-42", 3, "%d", -42),
        Fmt("counts beyond 16 bits", "100000 files", 12, "%d files", 100000),
        Fmt("negative grouped keeps its sign in front", "-1,234", 6, "%ld", -1234L),
        Fmt("negative with zeros", "-0042", 5, "%05d", -42),
        Fmt("two-digit width with a zero in it", "         5", 10, "%10ld", 5L),
        Fmt("several", " 3 files;  2 dirs", 17, " %d files;  %d dirs", 3, 2),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
        EXPECT_EQ(c.gotCount, c.count) << c.name;
    }
}

// Text before the bad conversion stays and the rest of the format is dropped: "size " (5) plus "
// ERROR" (6) gives 11.
TEST(FormatText, ErrorsAppendErrorAndStop) {
    Case cases[] = {
        Fmt("unknown letter", "size  ERROR", 11, "size %x more", 5),
        Fmt("l without d", "n= ERROR", 8, "n=%lx", 5L),
        Fmt("doubled minus", " ERROR", 6, "%--5d", 5),
        Fmt("at the end", "abc ERROR", 9, "abc%"),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
        EXPECT_EQ(c.gotCount, c.count) << c.name;
    }
}

TEST(FormatText, NeverOverrunsTheBuffer) {
    char buffer[8];
    memset(buffer, 'Z', sizeof buffer);
    char guard[4] = {'G', 'G', 'G', 'G'};
    // The limit is 6 in an array of 8, so a write past the limit would replace a Z.
    int n = FormatText(buffer, 6, "%s and %ld", "abcdef", 1234567L);
    // The count is that of the whole text, 20, though only five characters and the terminator fit.
    EXPECT_EQ(n, 6 + 5 + 9);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(buffer[6], 'Z');
    EXPECT_EQ(guard[0], 'G');
    // Size 0 leaves no room even for a terminator; the call only measures.
    EXPECT_EQ(FormatText(nullptr, 0, "%d", 12), 2);
}

}  // namespace
