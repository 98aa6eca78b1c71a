// Code page 437: the glyph of every byte 0-255 as a Unicode code point and
// as UTF-8, and the reverse lookup from a typed code point to its byte.
// 0x00 is shown as a blank, 0x01-0x1F and 0x7F as their IBM glyphs, so
// every byte has a printable form and none reaches a terminal raw.
#pragma once
#include <cstdint>

// The code point of the glyph of the byte.
uint32_t Cp437ToUnicode(uint8_t byte);
// The UTF-8 of the glyph of the byte into out (at least 4 bytes); returns
// its length (1 to 3).
int Cp437ToUtf8(uint8_t byte, char* out);
// The byte whose glyph is the code point: 0 and *byte set, or -1 when code
// page 437 has no such glyph. Printable ASCII maps to itself; the blank of
// 0x00 is found as 0x20.
int Cp437FromUnicode(uint32_t codePoint, uint8_t* byte);
