// The UTF-8 decoder: every valid form gives its code point and length,
// every kind of bad sequence gives 0 and leaves the code alone, and no
// sequence is read past the bytes said to be there.
#include "common/platform/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    int length;  // 0: not a valid sequence
    uint32_t code;
};

TEST(Utf8Decode, ValidFormsAndEveryKindOfBadSequence) {
    const DecodeCase cases[] = {
        {"ASCII", "A", 1, 'A'},
        {"NUL is a one-byte form", std::string(1, '\0'), 1, 0},
        {"DEL", "\x7f", 1, 0x7F},
        {"least two-byte", "\xc2\x80", 2, 0x80},
        {"e acute", "\xc3\xa9", 2, 0xE9},
        {"last two-byte", "\xdf\xbf", 2, 0x7FF},
        {"least three-byte", "\xe0\xa0\x80", 3, 0x800},
        {"CJK", "\xe4\xb8\xad", 3, 0x4E2D},
        {"just before the surrogates", "\xed\x9f\xbf", 3, 0xD7FF},
        {"just after the surrogates", "\xee\x80\x80", 3, 0xE000},
        {"last three-byte", "\xef\xbf\xbf", 3, 0xFFFF},
        {"least four-byte", "\xf0\x90\x80\x80", 4, 0x10000},
        {"emoji", "\xf0\x9f\x98\x80", 4, 0x1F600},
        {"last code point", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"only the first character", "\xc3\xa9z", 2, 0xE9},
        {"stray continuation", "\x80", 0, 0},
        {"stray last continuation", "\xbf", 0, 0},
        {"overlong two-byte C0", "\xc0\xaf", 0, 0},
        {"overlong two-byte C1", "\xc1\xbf", 0, 0},
        {"overlong three-byte", "\xe0\x80\xaf", 0, 0},
        {"overlong three-byte top", "\xe0\x9f\xbf", 0, 0},
        {"overlong four-byte", "\xf0\x80\x80\xaf", 0, 0},
        {"overlong four-byte top", "\xf0\x8f\xbf\xbf", 0, 0},
        {"first surrogate", "\xed\xa0\x80", 0, 0},
        {"last surrogate", "\xed\xbf\xbf", 0, 0},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
        {"lead F5", "\xf5\x80\x80\x80", 0, 0},
        {"lead FF", "\xff", 0, 0},
        {"lead FE", "\xfe\x80", 0, 0},
        {"two-byte cut by ASCII", "\xc3(", 0, 0},
        {"three-byte cut by ASCII", "\xe4\xb8(", 0, 0},
        {"four-byte cut by a lead", "\xf0\x9f\xc3\xa9", 0, 0},
        {"two-byte cut by NUL", std::string("\xc3\0", 2), 0, 0},
    };
    for (const DecodeCase& c : cases) {
        uint32_t code = 0xDEADBEEF;
        int n = Utf8Decode(reinterpret_cast<const uint8_t*>(c.bytes.data()), (long)c.bytes.size(), &code);
        EXPECT_EQ(n, c.length) << c.what;
        EXPECT_EQ(code, c.length > 0 ? c.code : 0xDEADBEEF) << c.what;
    }
}

// A sequence whose end lies past the bytes said to be there is cut, even
// when the bytes in memory after them would complete it.
TEST(Utf8Decode, NeverReadsPastTheAvailableBytes) {
    const char* forms[] = {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80"};
    for (const char* form : forms) {
        long size = (long)strlen(form);
        for (long available = 0; available < size; ++available) {
            uint32_t code = 0;
            EXPECT_EQ(Utf8Decode(reinterpret_cast<const uint8_t*>(form), available, &code), 0)
                << size << "-byte form with " << available << " bytes";
        }
        uint32_t code = 0;
        EXPECT_EQ(Utf8Decode(reinterpret_cast<const uint8_t*>(form), size, &code), size);
    }
}

// Every length of form at its edges goes out as the bytes the decoder
// takes back; what has no form (a surrogate, past U+10FFFF) gives 0.
TEST(Utf8Encode, EachFormAtItsEdgesAndNothingForNonCharacters) {
    const struct {
        uint32_t code;
        const char* bytes;  // null: no form
    } cases[] = {
        {0, ""},  // NUL: one byte, checked by its length below
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x4E2D, "\xe4\xb8\xad"},
        {0xD7FF, "\xed\x9f\xbf"},
        {0xE000, "\xee\x80\x80"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
        {0xD800, nullptr},
        {0xDFFF, nullptr},
        {0x110000, nullptr},
        {0xFFFFFFFF, nullptr},
    };
    for (const auto& c : cases) {
        uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        int n = Utf8Encode(c.code, out);
        if (c.bytes == nullptr) {
            EXPECT_EQ(n, 0) << std::hex << c.code;
            continue;
        }
        int expected = c.code == 0 ? 1 : (int)strlen(c.bytes);
        ASSERT_EQ(n, expected) << std::hex << c.code;
        if (c.code != 0) { EXPECT_EQ(std::string((const char*)out, (size_t)n), c.bytes) << std::hex << c.code; }
        uint32_t back = 0xDEADBEEF;
        EXPECT_EQ(Utf8Decode(out, n, &back), n) << std::hex << c.code;
        EXPECT_EQ(back, c.code);
    }
}

TEST(Utf8Decode, ControlsAreC0DelAndC1) {
    struct {
        uint32_t code;
        bool control;
    } cases[] = {{0, true},    {0x1F, true}, {0x20, false}, {0x7E, false},  {0x7F, true},
                 {0x80, true}, {0x9F, true}, {0xA0, false}, {0x4E2D, false}};
    for (auto& c : cases) EXPECT_EQ(UnicodeControl(c.code), c.control) << std::hex << c.code;
}

}  // namespace
