// FormatText: copies the format, converting "%[-][0][width](s|d|c|ld)".
// Invariants: writes stay inside the buffer; the count returned is what
// the format produced, whether or not it all fitted. Calls nothing of the
// platform.
#include "dirtool/format.h"

#include <cstring>

namespace {

struct Out {
    char* buffer;
    int size;
    int length;  // characters produced so far
};

void Put(Out* out, char c) {
    if (out->length < out->size - 1) out->buffer[out->length] = c;
    out->length++;
}

void PutText(Out* out, const char* text, int length) {
    for (int i = 0; i < length; i++) Put(out, text[i]);
}

void Terminate(Out* out) {
    if (out->size <= 0) return;
    int end = out->length < out->size - 1 ? out->length : out->size - 1;
    out->buffer[end] = 0;
}

}  // namespace

// Decimal digits of value, with a comma before each group of three counted
// from the right when grouped. Only digits are grouped: a minus sign stands
// in front of them.
static int FormatDigits(long value, bool grouped, char* out) {
    char digits[FormatNumberMax];
    int n = 0;
    unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    do {
        digits[n++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0) out[length++] = '-';
    for (int i = n - 1; i >= 0; i--) {
        out[length++] = digits[i];
        if (grouped && i > 0 && i % 3 == 0) out[length++] = ',';
    }
    out[length] = 0;
    return length;
}

int FormatGrouped(long value, char* out) { return FormatDigits(value, true, out); }

int FormatTextV(char* buffer, int size, const char* format, va_list args) {
    Out out{buffer, size, 0};
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            Put(&out, *p++);
            continue;
        }
        p++;
        bool left = false, zero = false, error = false, literal = false;
        int width = 0;
        // Flags and width in any order.
        for (;;) {
            char c = *p;
            if (c == '-') {
                if (left) {
                    error = true;
                    break;
                }
                left = true;
                p++;
            } else if (c == '0' && !zero && width == 0) {
                zero = true;
                p++;
            } else if (c >= '0' && c <= '9') {
                if (width < 1000) width = width * 10 + (c - '0');
                p++;
            } else if (c == '%') {
                literal = true;
                p++;
                break;
            } else {
                break;
            }
        }
        if (literal && !error) {
            Put(&out, '%');
            continue;
        }
        char converted[FormatNumberMax];
        const char* text = converted;
        int length = 0;
        if (!error) {
            char c = *p;
            if (c == 's') {
                text = va_arg(args, const char*);
                if (!text) text = "";
                length = (int)strlen(text);
                p++;
            } else if (c == 'd') {
                length = FormatDigits(va_arg(args, int), false, converted);
                p++;
            } else if (c == 'c') {
                converted[0] = (char)va_arg(args, int);
                converted[1] = 0;
                length = 1;
                p++;
            } else if (c == 'l' && p[1] == 'd') {
                length = FormatDigits(va_arg(args, long), true, converted);
                p += 2;
            } else {
                error = true;
            }
        }
        if (error) {
            PutText(&out, " ERROR", 6);
            Terminate(&out);
            return out.length;
        }
        int pad = width > length ? width - length : 0;
        if (!left) {
            // Zeros go after a sign, blanks before it.
            if (zero && length > 0 && text[0] == '-') {
                Put(&out, '-');
                text++;
                length--;
            }
            for (int i = 0; i < pad; i++) Put(&out, zero ? '0' : ' ');
            PutText(&out, text, length);
        } else {
            PutText(&out, text, length);
            for (int i = 0; i < pad; i++) Put(&out, ' ');
        }
    }
    Terminate(&out);
    return out.length;
}

int FormatText(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatTextV(buffer, size, format, args);
    va_end(args);
    return n;
}
