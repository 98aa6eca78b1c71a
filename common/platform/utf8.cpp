// The UTF-8 decoder. See utf8.h. Pure: reads only the bytes it is given.
#include "common/platform/utf8.h"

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
    if (available < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (text[i] & 0x3F);
    }
    if (c < least || c > UnicodeLast || (c >= SurrogateFirst && c <= SurrogateLast)) return 0;
    *code = c;
    return n;
}
