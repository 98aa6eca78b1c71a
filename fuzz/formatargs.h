// Argument lists for the formatter fuzz targets. The input is
//   SIZE-BYTE  FORMAT  NUL  ARGUMENT-BYTES
// The target lists the conversions the format asks for (its own reading
// of the format's grammar); each gets an argument of its type from the
// argument bytes: an int from 4 bytes, a long from 8, a string from a
// length byte and that many bytes (0xFF: a null pointer) in a heap block of
// its own size. The arguments are laid in a heap array of exactly one slot
// each and handed over as a va_list that reads only from that array, so a
// formatter reading one argument too many reads outside the array (and
// the address sanitizer stops it); after the call the va_list tells how
// many it took. That va_list is made by hand for the x86-64 System V
// calling convention, where every argument past the registers comes from
// one array of 8-byte slots.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if !defined(__x86_64__) || defined(_WIN32)
#error "the formatter fuzz targets build their va_list for x86-64 System V"
#endif

namespace fuzzargs {

enum Kind : char { Int = 'i', Long = 'l', Text = 's' };

struct Input {
    int size;             // the output buffer's size, 0 .. 255
    const char* format;   // NUL-terminated (a copy of the input's bytes)
    const uint8_t* args;  // what follows the format's NUL
    size_t argsLeft;
};

// Splits the input; false when it is empty. format is a heap copy of its
// exact length (free it).
inline bool SplitInput(const uint8_t* data, size_t size, Input* in, char** format) {
    if (size == 0) return false;
    in->size = data[0];
    const uint8_t* start = data + 1;
    size_t rest = size - 1;
    const void* nul = memchr(start, 0, rest);
    size_t length = nul ? size_t(static_cast<const uint8_t*>(nul) - start) : rest;
    *format = static_cast<char*>(malloc(length + 1));
    memcpy(*format, start, length);
    (*format)[length] = '\0';
    in->format = *format;
    in->args = nul ? start + length + 1 : start + rest;
    in->argsLeft = nul ? rest - length - 1 : 0;
    return true;
}

// The arguments, one 8-byte slot each, in a block of exactly that size.
struct Arguments {
    uint64_t* slots;
    size_t count;
    std::vector<char*> strings;
};

inline uint64_t TakeBytes(Input* in, size_t n) {
    uint64_t v = 0;
    size_t k = n < in->argsLeft ? n : in->argsLeft;
    memcpy(&v, in->args, k);
    in->args += k;
    in->argsLeft -= k;
    return v;
}

inline Arguments MakeArguments(const std::vector<Kind>& kinds, Input* in) {
    Arguments a{static_cast<uint64_t*>(malloc(kinds.size() * sizeof(uint64_t))), kinds.size(), {}};
    for (size_t i = 0; i < kinds.size(); i++) {
        uint64_t slot = 0;
        if (kinds[i] == Int) {
            int32_t v = int32_t(uint32_t(TakeBytes(in, 4)));
            slot = uint64_t(int64_t(v));
        } else if (kinds[i] == Long) {
            slot = TakeBytes(in, 8);
        } else {
            size_t n = size_t(TakeBytes(in, 1));
            char* text = nullptr;
            if (n != 0xFF) {
                if (n > in->argsLeft) n = in->argsLeft;
                text = static_cast<char*>(malloc(n + 1));
                memcpy(text, in->args, n);
                text[n] = '\0';
                in->args += n;
                in->argsLeft -= n;
                a.strings.push_back(text);
            }
            memcpy(&slot, &text, sizeof text);
        }
        a.slots[i] = slot;
    }
    return a;
}

inline void FreeArguments(Arguments* a) {
    for (char* s : a->strings) free(s);
    free(a->slots);
}

// The va_list record of x86-64 System V, spelt out (not every compiler
// names its fields); copied in and out whole, never aliased.
struct ListRecord {
    unsigned gpOffset;
    unsigned fpOffset;
    void* overflowArea;
    void* registerArea;
};
static_assert(sizeof(ListRecord) == sizeof(va_list), "va_list is one x86-64 System V record");

// A va_list that reads the slots in order and nothing else.
inline void StartList(va_list list, const Arguments& a) {
    ListRecord record{48, 176, a.slots, nullptr};  // every register used up
    memcpy(&list[0], &record, sizeof record);
}

// How many slots the formatter took from the list.
inline size_t Taken(va_list list, const Arguments& a) {
    ListRecord record;
    memcpy(&record, &list[0], sizeof record);
    return size_t(static_cast<uint64_t*>(record.overflowArea) - a.slots);
}

// The slots read back as the formatter should read them.
inline int32_t IntAt(const Arguments& a, size_t i) { return int32_t(uint32_t(a.slots[i])); }
inline int64_t LongAt(const Arguments& a, size_t i) { return int64_t(a.slots[i]); }
inline const char* TextAt(const Arguments& a, size_t i) {
    const char* text;
    memcpy(&text, &a.slots[i], sizeof text);
    return text == nullptr ? "" : text;
}

// For the expected texts: copies the ordinary characters up to the next
// '%' and steps over it; false at the format's end.
inline bool CopyToConversion(const char** p, std::string* out) {
    while (**p != '\0' && **p != '%') *out += *(*p)++;
    if (**p == '\0') return false;
    (*p)++;
    return true;
}

// Calls format(buffer, size, format, list) two ways: into a heap buffer of
// the input's size and into one of exactly the full length (given as
// fullSize, or that length + 1 when 0), and checks that both end with a
// NUL, agree with each other and with the expected text, count its length
// and took exactly the arguments listed.
template <typename Formatter>
void CheckFormatter(Formatter formatter, const Input& in, const Arguments& a, int fullSize,
                    const std::string& expected) {
    va_list list;
    int size = in.size;
    char* small = static_cast<char*>(malloc(size_t(size > 0 ? size : 1)));
    if (size == 0) small[0] = 'u';
    StartList(list, a);
    int n = formatter(small, size, in.format, list);
    if (Taken(list, a) != a.count) abort();
    if (n < 0) abort();
    if (size == 0 && small[0] != 'u') abort();
    if (n > (1 << 24)) {  // far more than any format of the input's size makes
        free(small);
        abort();
    }
    int full = fullSize == 0 ? n + 1 : fullSize;
    char* whole = static_cast<char*>(malloc(size_t(n) + 1));
    StartList(list, a);
    if (formatter(whole, full, in.format, list) != n || whole[n] != '\0') abort();
    if (Taken(list, a) != a.count) abort();
    if (size_t(n) != expected.size() || memcmp(whole, expected.data(), expected.size()) != 0) abort();
    if (size > 0) {
        int shown = n < size - 1 ? n : size - 1;
        if (memcmp(small, whole, size_t(shown)) != 0 || small[shown] != '\0') abort();
    }
    free(whole);
    free(small);
}

// One run: the input split, the arguments the format's conversions ask for
// (listed by conversions), the text expected of them (by expect), the
// checks, everything freed.
template <typename Lister, typename Expect, typename Formatter>
int RunFormatter(const uint8_t* data, size_t size, Lister conversions, Expect expect, Formatter formatter,
                 int fullSize) {
    Input in;
    char* format = nullptr;
    if (!SplitInput(data, size, &in, &format)) return 0;
    Arguments args = MakeArguments(conversions(format), &in);
    CheckFormatter(formatter, in, args, fullSize, expect(format, args));
    FreeArguments(&args);
    free(format);
    return 0;
}

}  // namespace fuzzargs
