// The text of the option file "ko.opt": lines "key=value" in three
// sections. Values are read leniently and settings are brought into their
// safe ranges. Reading and writing the file is editor/files/optionfile.cpp.
#include <cstdio>
#include <cstring>

#include "editor/base/format.h"
#include "editor/options/options.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number after optional blanks; false when there are no digits.
bool ParseHex(const char* text, uint32_t* value) {
    while (*text == ' ' || *text == '\t') text++;
    uint32_t v = 0;
    bool any = false;
    for (; HexValue(*text) >= 0; text++) {
        v = (v << 4 | static_cast<uint32_t>(HexValue(*text))) & 0xFFFFFFu;
        any = true;
    }
    if (any) *value = v;
    return any;
}

// A signed decimal number after optional blanks, saturating; false when
// there are no digits.
bool ParseDecimal(const char* text, int32_t* value) {
    while (*text == ' ' || *text == '\t') text++;
    bool negative = false;
    if (*text == '-' || *text == '+') negative = *text++ == '-';
    int64_t v = 0;
    bool any = false;
    for (; *text >= '0' && *text <= '9'; text++) {
        if (v < 0x80000000LL) v = v * 10 + (*text - '0');
        any = true;
    }
    if (!any) return false;
    if (negative) v = -v;
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    *value = static_cast<int32_t>(v);
    return true;
}

bool BlankLine(const char* line) {
    for (; *line != '\0'; line++)
        if (*line != ' ' && *line != '\t' && *line != '\r' && *line != '\n') return false;
    return true;
}

}  // namespace

int ApplyOptionLine(const char* line) {
    if (line[0] == ';' || BlankLine(line)) return 0;
    if (strlen(line) < 4 || line[3] != '=') return -1;
    const char* value = line + 4;
    for (int g = 0; g < OptionGroupCount; g++) {
        const OptionGroup& group = OptionTable[g];
        for (int i = 0; i < group.count; i++) {
            if (strncmp(group.keys[i], line, 3) != 0) continue;
            const OptionItem& item = group.items[i];
            uint32_t hex = 0;
            int32_t number = 0;
            switch (item.kind & 0xFF) {
                case 'x':
                    if (ParseHex(value, &hex)) *static_cast<uint8_t*>(item.variable) = hex & 0xFF;
                    break;
                case 'b': *static_cast<uint8_t*>(item.variable) = value[0] == '1' ? 1 : 0; break;
                case 'i':
                    if (ParseDecimal(value, &number)) *static_cast<int32_t*>(item.variable) = ClampSetting(i, number);
                    break;
                case 'c':
                    if (ParseDecimal(value, &number)) *static_cast<int32_t*>(item.variable) = number & 0xFF;
                    break;
                case 'm':
                    if (ParseDecimal(value, &number))
                        *static_cast<ChoiceList*>(item.variable)->index = ClampSetting(i, number);
                    break;
                default: break;
            }
            return 0;
        }
    }
    return 0;
}

int FormatOptionFile(char* text, int size) {
    int n = 0;
    auto put = [&](const char* format, const char* key, int value) {
        if (n < 0) return;
        int room = size - n;
        int wrote = key != nullptr ? FormatIntoSized(text + n, room, format, key, value)
                                   : FormatIntoSized(text + n, room, format);
        n = wrote < room ? n + wrote : -1;
    };
    put("; colours\n", nullptr, 0);
    for (int i = 0; i < ColourCount; i++) put("%s=%02x\n", OptionTable[GroupColours].keys[i], ColourValues[i]);
    put("; switches\n", nullptr, 0);
    for (int i = 0; i < SwitchCount; i++)
        put("%s=%c\n", OptionTable[GroupSwitches].keys[i], SwitchValues[i] ? '1' : '0');
    put("; settings\n", nullptr, 0);
    // Choices too, as the index of the choice (a file without them reads
    // as before: the choices keep their defaults).
    for (int i = 0; i < SettingCount; i++) put("%s=%d\n", OptionTable[GroupSettings].keys[i], SettingValues[i]);
    return n;
}
