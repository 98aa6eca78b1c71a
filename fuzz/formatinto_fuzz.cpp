// Fuzz target for the editor's formatter, FormatIntoV: a format and its
// arguments from the input (see fuzz/formatargs.h). Each conversion gets
// an argument of its type; the formatter must take exactly those, write
// nothing past its buffer, end with a NUL and count the same whatever the
// buffer's size, also unbounded (as FormatInto is) into a buffer of
// exactly the length it reports; the text is the one the format's rules
// give.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/base/format.h"
#include "fuzz/formatargs.h"

namespace {

// The conversions in order: '%', an optional '0', then flags '-' and
// digits (a second '-' is an error); "%%" takes nothing; s a string; d, x
// and c an int; anything else ends the output.
std::vector<fuzzargs::Kind> Conversions(const char* p) {
    std::vector<fuzzargs::Kind> kinds;
    while (*p != '\0') {
        if (*p++ != '%') continue;
        if (*p == '0') p++;
        bool left = false, bad = false;
        while (*p == '-' || (*p >= '0' && *p <= '9')) {
            if (*p == '-') {
                bad = bad || left;
                left = true;
            }
            p++;
        }
        char letter = *p;
        if (letter != '\0') p++;
        if (bad) break;
        if (letter == '%') continue;
        if (letter == 's') kinds.push_back(fuzzargs::Text);
        else if (letter == 'd' || letter == 'x' || letter == 'c') kinds.push_back(fuzzargs::Int);
        else break;
    }
    return kinds;
}

// The text the rules give: ordinary characters copied; the fill (zeros
// under the '0' flag, else blanks) before the whole converted text, its
// minus sign included, unless the text is at least as wide as the width or
// left alignment was asked for, when it comes after; a width past
// FormatWidthMax taken as that; an unknown letter or a second '-' appends
// " ERROR" and ends the text.
std::string Expected(const char* p, const fuzzargs::Arguments& a) {
    std::string out;
    size_t next = 0;
    while (fuzzargs::CopyToConversion(&p, &out)) {
        bool zero = *p == '0', left = false, bad = false;
        if (zero) p++;
        int width = 0;
        for (; *p == '-' || (*p >= '0' && *p <= '9'); p++) {
            if (*p == '-') {
                bad = bad || left;
                left = true;
            } else if (width < FormatWidthMax) {
                width = width * 10 + (*p - '0') < FormatWidthMax ? width * 10 + (*p - '0') : FormatWidthMax;
            }
        }
        char letter = *p;
        if (letter != '\0') p++;
        if (letter == '%' && !bad) {
            out += '%';
            continue;
        }
        std::string text;
        char work[16];
        if (bad) {
            letter = '?';
        } else if (letter == 's') {
            text = fuzzargs::TextAt(a, next++);
        } else if (letter == 'd') {
            snprintf(work, sizeof work, "%d", int(fuzzargs::IntAt(a, next++)));
            text = work;
        } else if (letter == 'x') {
            snprintf(work, sizeof work, "%x", unsigned(fuzzargs::IntAt(a, next++)) & 0xFFFFu);
            text = work;
        } else if (letter == 'c') {
            text.assign(1, char(fuzzargs::IntAt(a, next++)));
        }
        if (letter != 's' && letter != 'd' && letter != 'x' && letter != 'c') return out + " ERROR";
        std::string fill(width > int(text.size()) ? size_t(width) - text.size() : 0, zero ? '0' : ' ');
        out += int(text.size()) >= width || left ? text + fill : fill + text;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::RunFormatter(data, size, Conversions, Expected, FormatIntoV, INT_MAX);
}
