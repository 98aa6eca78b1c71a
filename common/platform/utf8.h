// The bounds of UTF-8's encoded forms: the least code point each length of
// form may carry (a smaller one is an overlong form, refused) and the last
// code point there is.
#pragma once
#include <cstdint>

constexpr uint32_t Utf8TwoByteLeast = 0x80;
constexpr uint32_t Utf8ThreeByteLeast = 0x800;
constexpr uint32_t Utf8FourByteLeast = 0x10000;
constexpr uint32_t UnicodeLast = 0x10FFFF;
