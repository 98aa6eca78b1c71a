// Letter case of UTF-8 text. See textcase.h. The mappings are the C
// library's wide character rules of its C.UTF-8 locale, made once and the
// same whatever locale the user runs in (utf8proc's where that locale is
// missing); the decoding is ours (utf8.h).
#include "common/textcase.h"

#include <locale.h>
#include <utf8proc.h>
#include <wctype.h>

#include "common/platform/utf8.h"

namespace {

locale_t Utf8Locale() {
    static locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return made;
}

uint32_t Converted(uint32_t code, int mode) {
    uint32_t upper, lower;
    if (locale_t l = Utf8Locale()) {
        upper = static_cast<uint32_t>(towupper_l(static_cast<wint_t>(code), l));
        lower = static_cast<uint32_t>(towlower_l(static_cast<wint_t>(code), l));
    } else {
        upper = static_cast<uint32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
        lower = static_cast<uint32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code)));
    }
    switch (mode) {
        case TextCaseUpper: return upper;
        case TextCaseLower: return lower;
        default: return upper != code ? upper : lower;
    }
}

}  // namespace

uint32_t TextFoldCase(uint32_t code) { return Converted(code, TextCaseLower); }

int32_t TextConvertCase(const char* text, int32_t length, int mode, char* out, int32_t capacity) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int32_t written = 0;
    for (int32_t i = 0; i < length;) {
        uint32_t code = 0;
        int n = Utf8Decode(p + i, length - i, &code);
        uint8_t form[Utf8LongestForm];
        int m = 0;
        if (n == 0) {
            form[0] = p[i];  // not UTF-8: the byte as it is
            n = m = 1;
        } else {
            m = Utf8Encode(Converted(code, mode), form);
            if (m == 0) m = Utf8Encode(code, form);
        }
        if (written + m > capacity) return -1;
        for (int k = 0; k < m; ++k) out[written++] = static_cast<char>(form[k]);
        i += n;
    }
    return written;
}
