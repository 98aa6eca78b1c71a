// Fuzz target for the directory tool's formatter, FormatTextV: a format
// and its arguments from the input (see fuzz/formatargs.h). Each
// conversion gets an argument of its type; the formatter must take
// exactly those, write nothing past its buffer, end with a NUL and count
// the same whatever the buffer's size; the text is the one the format's
// rules give.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dirtool/format.h"
#include "fuzz/formatargs.h"

namespace {

// The conversions in order: '%', then '-' (twice is an error), '0' (only
// before any digit), digits, or '%' (the literal, taking nothing) in any
// order; then s a string, d and c an int, "ld" a long; anything else ends
// the output.
std::vector<fuzzargs::Kind> Conversions(const char* p) {
    std::vector<fuzzargs::Kind> kinds;
    while (*p != '\0') {
        if (*p++ != '%') continue;
        bool left = false, error = false, literal = false;
        for (;;) {
            if (*p == '-') {
                if (left) {
                    error = true;
                    break;
                }
                left = true;
            } else if (*p == '%') {
                literal = true;
                p++;
                break;
            } else if (*p < '0' || *p > '9') {
                break;
            }
            p++;
        }
        if (error) break;
        if (literal) continue;
        if (*p == 's') {
            kinds.push_back(fuzzargs::Text);
            p++;
        } else if (*p == 'd' || *p == 'c') {
            kinds.push_back(fuzzargs::Int);
            p++;
        } else if (p[0] == 'l' && p[1] == 'd') {
            kinds.push_back(fuzzargs::Long);
            p += 2;
        } else {
            break;
        }
    }
    return kinds;
}

// Decimal digits with a comma before each group of three counted from the
// right when grouped; a minus sign in front of the digits.
std::string Digits(int64_t value, bool grouped) {
    char work[32];
    snprintf(
        work, sizeof work, "%llu",
        static_cast<unsigned long long>(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value)));
    std::string digits = work, out = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); i++) {
        out += digits[i];
        size_t rest = digits.size() - 1 - i;
        if (grouped && rest > 0 && rest % 3 == 0) out += ',';
    }
    return out;
}

// The text the rules give: flags and width in any order ('-' left, the
// first '0' before any digit zero padding, digits the width, which stops
// growing past 999 as the formatter keeps it); the text padded to the
// width, blanks on the right when left-justified, else on the left (zeros
// after a minus sign); an error appends " ERROR" and ends the text.
std::string Expected(const char* p, const fuzzargs::Arguments& a) {
    std::string out;
    size_t next = 0;
    while (fuzzargs::CopyToConversion(&p, &out)) {
        bool left = false, zero = false, error = false, literal = false;
        int width = 0;
        for (;; p++) {
            if (*p == '-') {
                if (left) {
                    error = true;
                    break;
                }
                left = true;
            } else if (*p == '0' && !zero && width == 0) {
                zero = true;
            } else if (*p >= '0' && *p <= '9') {
                if (width < 1000) width = width * 10 + (*p - '0');
            } else {
                literal = *p == '%';
                if (literal) p++;
                break;
            }
        }
        if (literal && !error) {
            out += '%';
            continue;
        }
        std::string text;
        if (error) {
            return out + " ERROR";
        } else if (*p == 's') {
            text = fuzzargs::TextAt(a, next++);
            p++;
        } else if (*p == 'd') {
            text = Digits(fuzzargs::IntAt(a, next++), false);
            p++;
        } else if (*p == 'c') {
            text.assign(1, char(fuzzargs::IntAt(a, next++)));
            p++;
        } else if (p[0] == 'l' && p[1] == 'd') {
            text = Digits(fuzzargs::LongAt(a, next++), true);
            p += 2;
        } else {
            return out + " ERROR";
        }
        size_t pad = width > int(text.size()) ? size_t(width) - text.size() : 0;
        if (left) {
            out += text + std::string(pad, ' ');
        } else if (zero && !text.empty() && text[0] == '-') {
            out += "-" + std::string(pad, '0') + text.substr(1);
        } else {
            out += std::string(pad, zero ? '0' : ' ') + text;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::RunFormatter(data, size, Conversions, Expected, FormatTextV, 0);
}
