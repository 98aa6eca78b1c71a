// The code page 437 table: every byte has a printable glyph, its UTF-8 is
// well formed, and typed code points find their byte again.
#include <gtest/gtest.h>

#include "common/platform/cp437.h"

namespace {

TEST(Cp437, GlyphsOfKnownBytes) {
    const struct {
        uint8_t byte;
        uint32_t glyph;
    } cases[] = {
        {0x00, 0x0020}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022}, {0x0A, 0x25D9},
        {0x0D, 0x266A}, {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041},
        {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x00C7}, {0x82, 0x00E9}, {0x9B, 0x00A2}, {0xB0, 0x2591},
        {0xC4, 0x2500}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, EveryByteIsPrintableUtf8AndFoundAgain) {
    for (int b = 0; b < 256; ++b) {
        uint32_t cp = Cp437ToUnicode(uint8_t(b));
        EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << b;
        char utf8[4];
        int n = Cp437ToUtf8(uint8_t(b), utf8);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        // Decode it back.
        uint32_t back = n == 1 ? uint8_t(utf8[0]) : n == 2 ? (utf8[0] & 0x1F) : (utf8[0] & 0x0F);
        for (int i = 1; i < n; ++i) {
            EXPECT_EQ(uint8_t(utf8[i]) & 0xC0, 0x80) << b;
            back = (back << 6) | (utf8[i] & 0x3F);
        }
        EXPECT_EQ(back, cp) << b;
        int minLength = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
        EXPECT_EQ(n, minLength) << b;
        uint8_t found = 0;
        ASSERT_EQ(Cp437FromUnicode(cp, &found), 0) << b;
        EXPECT_EQ(found, b == 0 ? 0x20 : b) << b;  // the blank of 0x00 is a space
    }
    uint8_t byte = 0;
    EXPECT_EQ(Cp437FromUnicode(0x20AC, &byte), -1);  // euro sign
    EXPECT_EQ(Cp437FromUnicode(0x0000, &byte), -1);
    EXPECT_EQ(Cp437FromUnicode(0x001B, &byte), -1);  // a control is no glyph
    EXPECT_EQ(Cp437FromUnicode(0x110000, &byte), -1);
}

}  // namespace
