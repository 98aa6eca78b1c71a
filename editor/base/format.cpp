// FormatInto and its bounded forms. One pass over the format; each
// conversion is measured first, then written with its fill, so the output
// never passes the destination's size. Calls nothing but <cstdarg>.
#include "editor/base/format.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// The output so far: written up to size - 1, counted in full.
struct FormatOut {
    char* dest;
    int size;
    int count;
};

// Characters beyond size - 1 are counted but not stored, so the count ends as the full length. It
// stops at INT_MAX rather than overflow.
void PutChar(FormatOut& out, char c) {
    if (out.count < out.size - 1) out.dest[out.count] = c;
    if (out.count < INT_MAX) out.count++;
}

void PutText(FormatOut& out, const char* text, int length) {
    for (int i = 0; i < length; i++) PutChar(out, text[i]);
}

// With size 5, a count of 9 puts the NUL at index 4 and a count of 2 at index 2. A size of zero or
// less leaves the destination untouched.
void Terminate(FormatOut& out) {
    if (out.size <= 0) return;
    out.dest[out.count < out.size - 1 ? out.count : out.size - 1] = '\0';
}

// Digits come lowest first and are then reversed; zero still gives one digit. A 32-bit value needs
// at most 10 decimal digits, so 16 bytes also hold the minus sign. No NUL is written: callers use
// the returned length.
int UnsignedDigits(char* work, uint32_t value, uint32_t base) {
    char reversed[16];
    int n = 0;
    do {
        reversed[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < n; i++) work[i] = reversed[n - 1 - i];
    return n;
}

}  // namespace

int FormatIntoV(char* destination, int size, const char* format, va_list args) {
    FormatOut out{destination, size, 0};
    if (format == nullptr) format = "";
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            PutChar(out, *p++);
            continue;
        }
        p++;
        bool zero = false, left = false, bad = false;
        int width = 0;
        if (*p == '0') {
            zero = true;
            p++;
        }
        // Only a '0' directly after '%' is the flag; later ones are width digits. '-' may stand
        // among the digits, so "%5-d" equals "%-5d".
        while (*p == '-' || (*p >= '0' && *p <= '9')) {
            if (*p == '-') {
                if (left) bad = true;
                left = true;
            } else if (width < FormatWidthMax) {
                width = width * 10 + (*p - '0');
                if (width > FormatWidthMax) width = FormatWidthMax;
            }
            p++;
        }
        char letter = *p;
        // A '%' that ends the format leaves p on the NUL, so the scan cannot run past it.
        if (letter != '\0') p++;
        if (letter == '%' && !bad) {
            PutChar(out, '%');
            continue;
        }
        char work[16];
        const char* text = work;
        int length = 0;
        // A doubled '-' is sent to the error case before any argument is taken.
        switch (bad ? '\0' : letter) {
            case 's':
                text = va_arg(args, const char*);
                if (text == nullptr) text = "";
                while (text[length] != '\0' && length < INT_MAX - 1) length++;
                break;
            case 'd': {
                int value = va_arg(args, int);
                // Negating as unsigned gives 2147483648 for INT_MIN, where negating the int would
                // overflow.
                uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
                if (value < 0) work[length++] = '-';
                length += UnsignedDigits(work + length, magnitude, 10);
                break;
            }
            case 'x': length = UnsignedDigits(work, static_cast<uint32_t>(va_arg(args, int)) & 0xFFFFu, 16); break;
            case 'c':
                work[0] = static_cast<char>(va_arg(args, int));
                length = 1;
                break;
            default:
                PutText(out, " ERROR", 6);
                Terminate(out);
                return out.count;
        }
        // The fill precedes the whole text, sign included: "%05d" of -42 gives "00-42".
        bool textFirst = length >= width || left;
        if (textFirst) PutText(out, text, length);
        for (int fill = 0; length + fill < width; fill++) PutChar(out, zero ? '0' : ' ');
        if (!textFirst) PutText(out, text, length);
    }
    Terminate(out);
    return out.count;
}

int FormatInto(char* destination, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // INT_MAX stands for no bound.
    int n = FormatIntoV(destination, INT_MAX, format, args);
    va_end(args);
    return n;
}

int FormatIntoSized(char* destination, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatIntoV(destination, size, format, args);
    va_end(args);
    return n;
}
