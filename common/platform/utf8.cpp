// The UTF-8 decoder. See utf8.h. Pure: reads only the bytes it is given.
#include "common/platform/utf8.h"

// Both directions move six bits per continuation byte: the encoder peels them off from the last
// byte backwards, the decoder gathers them forwards. Both answer 0 for surrogates and values past
// U+10FFFF.
int Utf8Encode(uint32_t code, uint8_t* out) {
    if (code > UnicodeLast || (code >= SurrogateFirst && code <= SurrogateLast)) return 0;
    if (code < Utf8TwoByteLeast) {
        out[0] = uint8_t(code);
        return 1;
    }
    int n = code < Utf8ThreeByteLeast ? 2 : code < Utf8FourByteLeast ? 3 : 4;
    static const uint8_t lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // U+20AC takes three bytes: 0xAC, then 0x82 are stored, and the remaining 2 joins the lead as
    // 0xE2.
    for (int i = n - 1; i > 0; --i) {
        out[i] = uint8_t(0x80 | (code & 0x3F));
        code >>= 6;
    }
    out[0] = uint8_t(lead[n] | code);
    return n;
}

int Utf8Decode(const uint8_t* text, long available, uint32_t* code) {
    if (available <= 0) return 0;
    uint8_t b = text[0];
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    int n;
    uint32_t c, least;
    if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F, least = Utf8TwoByteLeast;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F, least = Utf8ThreeByteLeast;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07, least = Utf8FourByteLeast;
    else return 0;
    // Checked before the loop, so no continuation byte is read past available.
    if (available < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (text[i] & 0x3F);
    }
    // Lead ranges alone still admit E0 80 80 (0, overlong) and F4 90 80 80 (0x110000).
    if (c < least || c > UnicodeLast || (c >= SurrogateFirst && c <= SurrogateLast)) return 0;
    *code = c;
    return n;
}
