// FormatInto: conversions, flags, width, the error rule and the bounded form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/base/format.h"

namespace {

struct IntCase {
    const char* format;
    int value;
    const char* expected;
};

TEST(FormatInto, IntegerConversions) {
    const IntCase cases[] = {
        {"%02x", 10, "0a"},
        {"%04x", 0x1F, "001f"},
        {"%x", -1, "ffff"},
        {"%x", 0x12345, "2345"},  // the low 16 bits only
        {"%3d", 65, " 65"},
        {"%d", -32768, "-32768"},
        {"%d", 1000000, "1000000"},  // 32-bit values print whole
        {"%d", -2147483647 - 1, "-2147483648"},
        {"%04d", -5, "00-5"},  // the fill goes before the sign
        {"%-4d|", 7, "7   |"},
        {"%-04d|", 7, "7   |"},   // '0' not right after '%' is a width digit
        {"%0-4d|", 7, "7000|"},   // zero fill also after left-aligned text
        {"%2d", 12345, "12345"},  // wider text is never cut
        {"%c", 'A', "A"},
        {"%3c", 'z', "  z"},
        {"%d", 0, "0"},
    };
    for (const IntCase& c : cases) {
        char out[64];
        int n = FormatInto(out, c.format, c.value);
        EXPECT_STREQ(out, c.expected) << c.format;
        EXPECT_EQ(n, static_cast<int>(strlen(c.expected))) << c.format;
    }
}

TEST(FormatInto, StringsAndPlainText) {
    char out[128];
    EXPECT_EQ(FormatInto(out, "%s%s%s", "dir/", "name", ".txt"), 12);
    EXPECT_STREQ(out, "dir/name.txt");
    EXPECT_EQ(FormatInto(out, "%sb%d", "letter.t", 1), 10);
    EXPECT_STREQ(out, "letter.tb1");
    EXPECT_EQ(FormatInto(out, "[%-6s][%6s]", "ab", "cd"), 16);
    EXPECT_STREQ(out, "[ab    ][    cd]");
    EXPECT_EQ(FormatInto(out, "Can't open %s", static_cast<const char*>(nullptr)), 11);
    EXPECT_STREQ(out, "Can't open ");
}

TEST(FormatInto, PercentSignsAndEmptyFormat) {
    char out[32];
    strcpy(out, "junk");
    EXPECT_EQ(FormatInto(out, ""), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatInto(out, "100%%"), 4);
    EXPECT_STREQ(out, "100%");
    EXPECT_EQ(FormatInto(out, "a%-5%b"), 3);
    EXPECT_STREQ(out, "a%b");
}

TEST(FormatInto, UnknownConversionEndsWithError) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"abc%fdef", "abc ERROR"},
        {"%ld", " ERROR"},
        {"x%u", "x ERROR"},
        {"%.2d", " ERROR"},
        {"%--5d", " ERROR"},  // a second '-' is an error
        {"ends with %", "ends with  ERROR"},
        {"%d then %q %d", "7 then  ERROR"},
    };
    for (const auto& c : cases) {
        char out[64];
        int n = FormatInto(out, c.format, 7, 8);
        EXPECT_STREQ(out, c.expected) << c.format;
        EXPECT_EQ(n, static_cast<int>(strlen(c.expected))) << c.format;
    }
}

TEST(FormatInto, SizedFormNeverPassesItsSize) {
    char out[8];
    memset(out, 'Z', sizeof out);
    int n = FormatIntoSized(out, 6, "%s-%d", "abcdef", 42);
    EXPECT_EQ(n, 9);  // the count of the whole result
    EXPECT_STREQ(out, "abcde");
    EXPECT_EQ(out[6], 'Z');  // nothing written past the size
    EXPECT_EQ(FormatIntoSized(out, 1, "%5d", 3), 5);
    EXPECT_STREQ(out, "");
    // A huge width is bounded and still stays inside the destination.
    char big[16];
    EXPECT_EQ(FormatIntoSized(big, sizeof big, "%99999999d", 1), FormatWidthMax);
    EXPECT_EQ(strlen(big), sizeof big - 1);
}

TEST(FormatInto, LongStringsAreCopiedWhole) {
    std::string path(3000, 'p');
    std::string result(3100, '\0');
    int n = FormatInto(result.data(), "Reading %s", path.c_str());
    EXPECT_EQ(n, 3008);
    EXPECT_EQ(std::string(result.c_str()), "Reading " + path);
}

}  // namespace
