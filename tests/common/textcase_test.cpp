// Letter case of UTF-8 text: a table of runs in many scripts, with the
// characters whose other case has another byte length, characters with no
// case, combining marks and bytes that are not UTF-8, in each mode; and a
// run that does not fit the room given.
#include "common/textcase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the table: converted holds the exact bytes expected, including those that must come
// through unchanged.
struct CaseCase {
    const char* what;
    std::string text;
    int mode;
    std::string converted;
};

TEST(TextCase, ConvertsEveryLetterByWholeCharacters) {
    // Some literals are split because a hex escape takes in every hex digit after it: "\x9f"
    // followed directly by "e" would be read as one escape.
    const CaseCase cases[] = {
        {"ASCII upper", "abc XYZ 1!", TextCaseUpper, "ABC XYZ 1!"},
        {"ASCII lower", "abc XYZ 1!", TextCaseLower, "abc xyz 1!"},
        {"ASCII flip", "abc XYZ", TextCaseFlip, "ABC xyz"},
        {"Latin",
         "caf\xc3\xa9 gr\xc3\xbc\xc3\x9f"
         "e",
         TextCaseUpper,
         "CAF\xc3\x89 GR\xc3\x9c\xc3\x9f"
         "E"},
        {"Latin lower", "\xc3\x80\xc3\x89\xc3\x9c", TextCaseLower, "\xc3\xa0\xc3\xa9\xc3\xbc"},
        {"Greek", "\xce\xb1\xce\xb2\xce\xb3", TextCaseUpper, "\xce\x91\xce\x92\xce\x93"},
        {"Cyrillic flip", "\xd0\x96\xd1\x83\xd0\xba", TextCaseFlip, "\xd0\xb6\xd0\xa3\xd0\x9a"},
        {"dotless i shrinks to one byte", "\xc4\xb1x", TextCaseUpper, "IX"},
        {"dotted capital I shrinks to one byte", "\xc4\xb0", TextCaseLower, "i"},
        {"a with stroke: three bytes to two", "\xe2\xb1\xa5", TextCaseUpper, "\xc8\xba"},
        {"turned a: two bytes to three", "\xc9\x90", TextCaseUpper, "\xe2\xb1\xaf"},
        {"capital a with stroke: two bytes to three", "\xc8\xba", TextCaseLower, "\xe2\xb1\xa5"},
        {"a letter beyond the BMP", "\xf0\x90\x90\x80", TextCaseLower, "\xf0\x90\x90\xa8"},
        {"sharp s has no capital of one character", "\xc3\x9f", TextCaseUpper, "\xc3\x9f"},
        {"CJK and emoji have no case", "\xe4\xb8\xad\xf0\x9f\x98\x80", TextCaseFlip, "\xe4\xb8\xad\xf0\x9f\x98\x80"},
        {"combining marks stay on their letter", "e\xcc\x81", TextCaseUpper, "E\xcc\x81"},
        {"bytes that are not UTF-8 stay", "a\xff\xc3(\xe9z", TextCaseUpper, "A\xff\xc3(\xe9Z"},
        {"a cut sequence at the end stays", "b\xe4\xb8", TextCaseUpper, "B\xe4\xb8"},
        {"an overlong form stays",
         "\xc0\xaf"
         "a",
         TextCaseUpper,
         "\xc0\xaf"
         "A"},
        {"empty", "", TextCaseUpper, ""},
    };
    for (const CaseCase& c : cases) {
        // Room for the growth of up to 64 bytes of text, since a letter can get longer: turned a
        // goes from two bytes to three. A longer row needs a larger number here.
        char out[TextCaseRoom(64)];
        int32_t n = TextConvertCase(c.text.data(), (int32_t)c.text.size(), c.mode, out, (int32_t)sizeof out);
        // Stops at a refusal, because -1 cast to size_t below would ask for an enormous string.
        ASSERT_GE(n, 0) << c.what;
        // The result is taken by its returned length, so the test does not count on a NUL after
        // it.
        EXPECT_EQ(std::string(out, (size_t)n), c.converted) << c.what;
    }
}

TEST(TextCase, ARunThatDoesNotFitIsRefused) {
    const std::string text = "\xc9\x90\xc9\x90";  // four bytes that become six
    char out[8];
    // The first letter's three bytes would fit in 5, but the whole run needs 6, so it is refused
    // as a whole.
    EXPECT_EQ(TextConvertCase(text.data(), 4, TextCaseUpper, out, 5), -1);
    // Exactly 6 is enough: no extra byte is asked for a NUL.
    EXPECT_EQ(TextConvertCase(text.data(), 4, TextCaseUpper, out, 6), 6);
    // TextCaseRoom must allow for this growth, and the result is the length used, not the room
    // given.
    EXPECT_EQ(TextConvertCase(text.data(), 4, TextCaseUpper, out, TextCaseRoom(4)), 6);
}

}  // namespace
