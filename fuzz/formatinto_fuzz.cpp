// Fuzz target for the editor's formatter, FormatIntoV: a format and its
// arguments from the input (see fuzz/formatargs.h). Each conversion gets
// an argument of its type; the formatter must take exactly those, write
// nothing past its buffer, end with a NUL and count the same whatever the
// buffer's size, also unbounded (as FormatInto is) into a buffer of
// exactly the length it reports.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "editor/system/format.h"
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
        if (letter == 's')
            kinds.push_back(fuzzargs::Text);
        else if (letter == 'd' || letter == 'x' || letter == 'c')
            kinds.push_back(fuzzargs::Int);
        else
            break;
    }
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzargs::RunFormatter(data, size, Conversions, FormatIntoV, INT_MAX);
}
