// The editor's operands at start. See startargs.h.
#include "editor/files/startargs.h"

#include <cstring>

namespace {

// Reads the decimal digits at *text into *value; false when there are
// none or the number passes INT32_MAX. *text ends past the digits.
bool ReadNumber(const char** text, int32_t* value) {
    const char* p = *text;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        v = v * 10 + (*p - '0');
        if (v > INT32_MAX) return false;
    }
    if (p == *text) return false;
    *text = p;
    *value = (int32_t)v;
    return true;
}

int32_t FromOne(int32_t n) { return n > 0 ? n - 1 : 0; }

bool IsPlace(const char* argument, int index, int plainOperands) {
    return index <= plainOperands && argument[0] == '+';
}

}  // namespace

StartPlace ParseStartPlace(const char* argument) {
    StartPlace bad{StartPlaceBad, 0, 0, argument};
    if (argument == nullptr || argument[0] != '+') return bad;
    const char* p = argument + 1;
    if (*p == '\0') return StartPlace{StartPlaceLast, 0, 0, nullptr};
    int32_t line = 0, column = 0;
    if (!ReadNumber(&p, &line)) return bad;
    if (*p == ':' || *p == ',') {
        p++;
        if (!ReadNumber(&p, &column)) return bad;
    }
    if (*p != '\0') return bad;
    return StartPlace{StartPlaceAt, FromOne(line), FromOne(column), nullptr};
}

int NextStartArgument(int argc, char* const* argv, int plainOperands, int* index, StartArgument* argument) {
    *argument = StartArgument{nullptr, false, StartPlace{StartPlaceNone, 0, 0, nullptr}, nullptr};
    bool places = false;
    for (; *index < argc; (*index)++) {
        const char* a = argv[*index];
        if (a == nullptr) continue;
        if (!IsPlace(a, *index, plainOperands)) break;
        StartPlace place = ParseStartPlace(a);
        if (place.kind == StartPlaceBad) argument->bad = a;
        // A bad place leaves a good one before it standing.
        if (place.kind != StartPlaceBad || argument->place.kind == StartPlaceNone) argument->place = place;
        places = true;
    }
    if (*index >= argc) return places ? 0 : -1;
    const char* name = argv[(*index)++];
    if (*index - 1 <= plainOperands && strcmp(name, "-") == 0) argument->standardInput = true;
    else argument->name = name;
    return 0;
}
