// The directory tool's own text formatter: a small printf with "%s", "%d",
// "%c" and "%ld", where "%ld" groups its digits in threes with commas
// (1234567 gives 1,234,567). An unknown conversion appends " ERROR" and
// stops. The buffer is never overrun: output past its size is dropped, the
// count still says what the format produced.
#pragma once
#include <cstdarg>

// Formats into buffer (size bytes, always NUL-terminated when size > 0).
// Returns the number of characters the format produced: each conversion
// counts the larger of its width and its length; on an error the count so
// far + 6 for " ERROR".
int FormatText(char* buffer, int size, const char* format, ...);
int FormatTextV(char* buffer, int size, const char* format, va_list args);

// The digits of value with comma groups ("-1,234" for -1234), into out
// (at least FormatNumberMax bytes). Returns its length.
constexpr int FormatNumberMax = 32;
int FormatGrouped(long value, char* out);
