// The macro file: parsing and formatting its lines (pure), and reading and
// writing it through the platform's file calls with the editor's boxes.
// Every index into a line is checked against its length; a line never
// fills more than its MacroLine.
#include "editor/keys/macrofile.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/edit/commandcodes.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/keys/macros.h"
#include "editor/system/fileprompt.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/keycodes.h"

namespace {

constexpr int32_t NumberLow = -32768, NumberHigh = 65535;
constexpr int MessageTextMax = 200;

// A number at line[*at]: blanks, a sign, at least one digit, within the
// 16-bit range (negative values stand for their unsigned pattern, as the
// file always held 16-bit values). Leaves *at after the digits.
int ParseNumber(const char* line, int length, int* at, uint16_t* value) {
    int i = *at;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) i++;
    bool negative = false;
    if (i < length && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    int32_t v = 0;
    int digits = 0;
    for (; i < length && line[i] >= '0' && line[i] <= '9'; i++, digits++)
        if (v <= NumberHigh) v = v * 10 + (line[i] - '0');  // stops growing once out of range
    if (digits == 0) return -1;
    if (negative) v = -v;
    if (v < NumberLow || v > NumberHigh) return -1;
    *value = (uint16_t)v;
    *at = i;
    return 0;
}

// Appends text at out[*n] within size; false once it did not fit.
bool Put(char* out, int size, int* n, const char* format, int value) {
    if (*n < 0) return false;
    int room = size - *n;
    int wrote = FormatIntoSized(out + *n, room, format, value);
    if (wrote >= room) {
        *n = -1;
        return false;
    }
    *n += wrote;
    return true;
}

// The text WriteMacroFile puts in place, and its writer: lines end in
// CR LF, as a text-mode file's do.
char macroText[MacroFileTextMax];
int macroTextLength = 0;

int WriteMacroText(int handle, const void* context) { return WriteTextAsCrlf(handle, macroText, macroTextLength); }

// Shows a message naming a file: format holds one %s.
void SayAboutFile(const char* format, const char* name) {
    char text[MessageTextMax];
    FormatIntoSized(text, (int)sizeof text, format, name);
    MessageWait(text);
}

}  // namespace

bool IsButtonKey(uint16_t key) { return key >= FirstMacroButton && key < FirstMacroButton + ButtonCount; }

int ButtonOfKey(uint16_t key) { return IsButtonKey(key) ? key - FirstMacroButton : -1; }

int CutButtonText(char* dest, const char* text, int length) {
    int n = 0;
    if (text != nullptr)
        for (; n < ButtonTextMax && (length < 0 || n < length); n++) {
            if (text[n] == '\0' || text[n] == '\n') break;
            dest[n] = text[n];
        }
    dest[n] = '\0';
    return n;
}

int ParseMacroLine(const char* line, int length, MacroLine* out) {
    out->key = 0;
    out->count = 0;
    out->text[0] = '\0';
    // Every line ends in its line feed; a line cut at the limit or the
    // last line of a file without one is not whole.
    if (length <= 0 || length > MacroFileLineMax || line[length - 1] != '\n') return -1;
    int at = 0;
    if (ParseNumber(line, length, &at, &out->key) != 0) return -1;
    if (at >= length || line[at] != ',') return -1;
    int numbers = 0;
    bool ended = false;  // the end marker was seen: later codes never play
    for (;;) {
        at++;  // past the comma
        uint16_t code = 0;
        if (ParseNumber(line, length, &at, &code) != 0) return -1;
        if (++numbers > MacroFileNumbersMax) return -1;
        if (code == NullCommand) ended = true;
        if (!ended) {
            if (out->count >= RecordBufferSize) return -1;
            out->codes[out->count++] = code;
        }
        if (at >= length) return -1;
        char c = line[at];
        if (c == ',') continue;
        if (c == '\n') return 0;
        if (c != '"') return -1;
        // The label is the rest of the line without its line feed.
        CutButtonText(out->text, line + at + 1, length - 1 - (at + 1));
        return 0;
    }
}

int FormatMacroLine(char* out, int size, uint16_t key, const uint16_t* codes, int count, const char* buttonText) {
    if (size <= 0) return -1;
    out[0] = '\0';
    int n = 0;
    Put(out, size, &n, "%d", key);
    for (int i = 0; codes != nullptr && i < count && codes[i] != NullCommand; i++) Put(out, size, &n, ",%d", codes[i]);
    Put(out, size, &n, ",%d", NullCommand);
    if (IsButtonKey(key)) {
        char label[ButtonTextMax + 1];
        CutButtonText(label, buttonText, -1);
        if (n >= 0) {
            int room = size - n;
            int wrote = FormatIntoSized(out + n, room, "\"%s", label);
            n = wrote < room ? n + wrote : -1;
        }
    }
    if (!Put(out, size, &n, "\n", 0)) {
        out[0] = '\0';
        return -1;
    }
    return n;
}

int FormatMacroFile(char* out, int size) {
    if (size <= 0) return -1;
    out[0] = '\0';
    int n = 0;
    for (int i = 0; i < MacroCount && i < MaxMacros; i++) {
        const MacroEntry& m = MacroTable[i];
        int b = ButtonOfKey(m.key);
        int wrote = FormatMacroLine(out + n, size - n, m.key, m.codes, m.count, b >= 0 ? ButtonText[b] : "");
        if (wrote < 0) {
            out[0] = '\0';
            return -1;
        }
        n += wrote;
    }
    return n;
}

namespace {
bool lastReadWhole = false;
}  // namespace

bool MacroFileReadWhole() { return lastReadWhole; }

int ReadMacroFile(const char* name, bool quiet) {
    lastReadWhole = false;
    char file[DosPathMax];
    bool openQuietly = quiet;
    if (name == nullptr) {
        if (FileNamePrompt("Filename for macro read?") <= 0) return -1;
        name = FileNameBuffer;
        openQuietly = false;
    }
    FormatIntoSized(file, (int)sizeof file, "%s", name);
    int handle = OpenForReading(file, "rt", openQuietly);
    if (handle < 0) return -1;

    char line[MacroFileLineMax + 1];
    int result = 0;
    bool fullSaid = false;
    bool missed = false;
    for (;;) {
        long n = DosReadLine(handle, line, (long)sizeof line);
        if (n == 0) break;
        if (n < 0) {
            SayAboutFile("Can't read %s", file);
            result = -1;
            break;
        }
        static MacroLine macro;  // large; one line at a time
        if (ParseMacroLine(line, (int)n, &macro) != 0) {
            MessageWait("Illegal data in macro file");
            if (line[n - 1] == '\n') line[n - 1] = '\0';
            MessageWait(line);
            result = -1;
            break;
        }
        // A full table is said once; further new keys are passed over.
        bool refused = MacroCount >= MaxMacros && FindMacro(macro.key) < 0;
        missed = missed || refused;
        if (refused && fullSaid) continue;
        fullSaid = fullSaid || refused;
        if (AssignMacroCodes(macro.codes, macro.count, macro.key, true, macro.text, quiet) != 0) missed = true;
    }
    DosClose(handle);
    lastReadWhole = result == 0 && !missed;
    return result;
}

int WriteMacroFile(const char* name) {
    char file[DosPathMax];
    if (name == nullptr) {
        if (FileNamePrompt("Filename for macro write?") <= 0) return -1;
        name = FileNameBuffer;
    }
    FormatIntoSized(file, (int)sizeof file, "%s", name);
    macroTextLength = FormatMacroFile(macroText, (int)sizeof macroText);
    if (macroTextLength < 0) {
        SayAboutFile("Error writing\n%s", file);
        return -1;
    }
    // Through a temporary file beside it: a write that fails (a full disk
    // at exit, say) leaves the old file whole.
    return ReplaceFileText(file, WriteMacroText, nullptr, false);
}
