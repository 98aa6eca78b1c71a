// UTF-8 decoding, shared by everything that reads text as characters: the
// bounds of the encoded forms (the least code point each length of form may
// carry: a smaller one is an overlong form, refused) and the one decoder.
#pragma once
#include <cstdint>

constexpr uint32_t Utf8TwoByteLeast = 0x80;
constexpr uint32_t Utf8ThreeByteLeast = 0x800;
constexpr uint32_t Utf8FourByteLeast = 0x10000;
constexpr uint32_t UnicodeLast = 0x10FFFF;
constexpr uint32_t SurrogateFirst = 0xD800;
constexpr uint32_t SurrogateLast = 0xDFFF;
constexpr int Utf8LongestForm = 4;

// The length (1 to 4) of the valid UTF-8 sequence at text, reading at most
// available bytes, with its code point in *code; 0 when the bytes there are
// not one: a stray continuation byte, a lead byte no form starts with (0xC0,
// 0xC1, 0xF5..0xFF), an overlong form, a surrogate, a code point past
// U+10FFFF, or a sequence cut short by the end or by a byte that does not
// continue it. *code is left alone then.
int Utf8Decode(const uint8_t* text, long available, uint32_t* code);

// The UTF-8 form of a code point into out (room for 4 bytes): its length
// (1 to 4), or 0 for a surrogate or a code point past U+10FFFF.
int Utf8Encode(uint32_t code, uint8_t* out);

// A C0 control, DEL or a C1 control: never sent to a terminal as it is.
inline bool UnicodeControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }
