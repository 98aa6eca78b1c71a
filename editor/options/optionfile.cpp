// The option file "ko.opt": lines "key=value" in three sections, read at
// start-up and on request, written on request and at exit. Only the first
// OptionLineMax characters of a line count; values are read leniently and
// settings are brought into their safe ranges. Files go through the
// platform's Dos* calls; messages through the loader's box calls.
#include <cstdio>
#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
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
            case 'b':
                *static_cast<uint8_t*>(item.variable) = value[0] == '1' ? 1 : 0;
                break;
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
            default:
                break;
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

int ReadOptionFile(const char* name, bool quiet) {
    int handle = OpenForReading(name, "rt", quiet);
    if (handle < 0) return -1;
    char line[OptionLineMax + 2];
    int result = 0;
    bool readError = false;
    for (;;) {
        long n = DosReadLine(handle, line, sizeof line);
        readError = n < 0;
        if (n <= 0) break;
        bool whole = line[n - 1] == '\n';
        // Only the first OptionLineMax characters count; skip the rest.
        char rest[256];
        while (!whole) {
            long m = DosReadLine(handle, rest, sizeof rest);
            readError = m < 0;
            if (m <= 0) break;
            whole = rest[m - 1] == '\n';
        }
        if (readError) break;
        size_t length = static_cast<size_t>(n > OptionLineMax ? OptionLineMax : n);
        if (n > OptionLineMax) line[OptionLineMax] = '\0';
        char* end = strchr(line, '\n');
        if (end != nullptr) *end = '\0';
        // A NUL byte ends the text ApplyOptionLine sees; one among the first
        // four bytes must not turn a bad line into an empty one.
        const void* nul = memchr(line, '\0', length < 4 ? length : 4);
        bool badKey = nul != nullptr && nul != end && line[0] != ';' && (length < 4 || line[3] != '=');
        if (badKey || ApplyOptionLine(line) != 0) {
            Hooks.load.messageWait("Error in option file");
            result = -1;
            break;
        }
    }
    DosClose(handle);
    if (readError) {
        result = -1;
        char message[FileNameMax + 32];
        FormatIntoSized(message, sizeof message, "Error reading\n%s", name);
        Hooks.load.messageWait(message);
    }
    return result;
}

namespace {
// Room for the three sections as written; a text that does not fit is an
// error, never cut short.
constexpr int OptionFileTextMax = 2048;
// The text WriteOptionFile puts in place, for its writer.
char optionText[OptionFileTextMax];
int optionTextLength = 0;

int WriteOptionText(int handle, const void* context) { return WriteTextAsCrlf(handle, optionText, optionTextLength); }
}  // namespace

int WriteOptionFile(const char* name) {
    optionTextLength = FormatOptionFile(optionText, sizeof optionText);
    if (optionTextLength < 0) {
        char message[FileNameMax + 32];
        FormatIntoSized(message, sizeof message, "Error writing\n%s", name);
        Hooks.load.messageWait(message);
        return -1;
    }
    // Through a temporary file beside it: a failure leaves the old file whole.
    return ReplaceFileText(name, WriteOptionText, nullptr, false);
}

void ReadStartupOptions() {
    if (ReadOptionFile("ko.opt", true) == 0) return;
    // There, but not read to its end: the options written at exit would
    // take its place less what was missed.
    bool unread = DosExists("ko.opt") != 0;
    if (ProgramDirectory[0] != '\0') {
        char path[DosPathMax + 8];
        if (FormatIntoSized(path, sizeof path, "%sko.opt", ProgramDirectory) < static_cast<int>(sizeof path))
            ReadOptionFile(path, true);
    }
    if (unread) SetOptionSwitch(SwitchWriteOptionsAtEnd, false);
}
