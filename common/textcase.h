// Letter case of UTF-8 text: every character of a run of bytes to upper
// or lower case, or flipped, by the C library's wide character rules (one
// character to one character); a character may change its byte length
// (U+0131 dotless i upper-cases to the one byte I). Bytes that are not
// valid UTF-8 stay as they are. Pure: reads and writes only what it is given.
#pragma once
#include <cstdint>

enum TextCaseMode : int { TextCaseUpper = 0, TextCaseLower = 1, TextCaseFlip = 2 };

// The most bytes the conversion of n bytes can take: no simple mapping
// takes a character to more than one and a half times its bytes.
constexpr int32_t TextCaseRoom(int32_t n) { return n + n / 2 + 4; }

// The character as a search ignoring case compares it: its lower case.
uint32_t TextFoldCase(uint32_t code);

// Converts text[0 .. length) into out (room for capacity bytes); the bytes
// written, or -1 when they would not fit (out then holds a part).
int32_t TextConvertCase(const char* text, int32_t length, int mode, char* out, int32_t capacity);
