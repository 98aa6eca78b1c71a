// base: general helpers every layer may use; uses nothing else of the
// editor.
//
// FormatInto: the editor's one text formatter, for every message with a
// placeholder, the status line, option and macro file lines and built names.
//
// Conversions: %s string (const char*), %d decimal of an int (32-bit), %x
// lower-case hexadecimal of the low 16 bits of an int, %c the low byte of an
// int; '0' right after '%' pads with zeros, '-' aligns left (twice is an
// error), digits give the minimum width; "%%" (flags and width allowed in
// between) writes one '%'. Any other conversion letter appends " ERROR" and
// ends the output. Arguments are C varargs: pass int (or narrower integer
// types, which promote to int) for d, x and c, and const char* for s; never
// int64_t or size_t. The result is always NUL-terminated; the count returned
// does not include the NUL.
#pragma once
#include <cstdarg>

constexpr int FormatWidthMax = 4096;  // larger widths are taken as this

// The destination must hold the whole result.
int FormatInto(char* destination, const char* format, ...);
// Bounded: writes at most size - 1 characters and the NUL (size >= 1); the
// result is the count that FormatInto would have returned.
int FormatIntoSized(char* destination, int size, const char* format, ...);
int FormatIntoV(char* destination, int size, const char* format, va_list args);
