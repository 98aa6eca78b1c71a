// Fuzz target for the directory tool's formatter, FormatTextV: a format
// and its arguments from the input (see fuzz/formatargs.h). Each
// conversion gets an argument of its type; the formatter must take
// exactly those, write nothing past its buffer, end with a NUL and count
// the same whatever the buffer's size.
#include <cstddef>
#include <cstdint>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::RunFormatter(data, size, Conversions, FormatTextV, 0);
}
