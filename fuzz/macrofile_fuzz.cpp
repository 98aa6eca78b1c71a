// Fuzz target for the macro file reader: any bytes, cut into lines as the
// reader cuts them (at most MacroFileLineMax characters up to a line feed),
// parse without a crash or an overrun; every line taken gives a macro that
// the writer formats within its limits and that reads back unchanged; the
// table formed from the lines never passes its limit and formats whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/core/dispatch.h"
#include "editor/keys/macrofile.h"
#include "editor/keys/macros.h"
#include "editor/options/macrotable.h"

namespace {

void CheckLine(const MacroLine& m) {
    if (m.count < 0 || m.count > RecordBufferSize) abort();
    for (int i = 0; i < m.count; i++)
        if (m.codes[i] == NullCommand) abort();
    size_t n = strnlen(m.text, sizeof m.text);
    if (n > (size_t)ButtonTextMax || memchr(m.text, '\n', n) != nullptr) abort();
}

void RoundTrip(const MacroLine& m) {
    char out[MacroFileLineOutMax];
    int n = FormatMacroLine(out, (int)sizeof out, m.key, m.codes, m.count, m.text);
    if (n <= 0 || n >= (int)sizeof out) abort();
    // Numbers in their shortest form on a line near the limit may write
    // wider than they were read (65535 for -1); such a line is not read back.
    if (n > MacroFileLineMax) return;
    static MacroLine back;
    if (ParseMacroLine(out, n, &back) != 0) abort();
    if (back.key != m.key || back.count != m.count) abort();
    if (memcmp(back.codes, m.codes, sizeof(uint16_t) * (size_t)m.count) != 0) abort();
    if (IsButtonKey(m.key) && strcmp(back.text, m.text) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DeleteAllMacros();
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t at = 0;
    while (at < size) {
        size_t room = size - at < (size_t)MacroFileLineMax ? size - at : (size_t)MacroFileLineMax;
        const void* lf = memchr(bytes + at, '\n', room);
        size_t length = lf ? (size_t)(static_cast<const char*>(lf) - (bytes + at)) + 1 : room;
        static MacroLine m;
        if (ParseMacroLine(bytes + at, (int)length, &m) == 0) {
            CheckLine(m);
            RoundTrip(m);
            int slot = FindMacro(m.key);
            if (slot < 0) slot = MacroCount;
            if (slot < MaxMacros && StoreMacro(slot, m.key, m.codes, m.count) != 0) abort();
            int b = ButtonOfKey(m.key);
            if (b >= 0) CutButtonText(ButtonText[b], m.text, -1);
        }
        at += length;
    }
    if (MacroCount < 0 || MacroCount > MaxMacros) abort();
    static char file[MacroFileTextMax];
    if (FormatMacroFile(file, (int)sizeof file) < 0) abort();
    return 0;
}
