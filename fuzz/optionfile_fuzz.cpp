// Fuzz target for the option file: any bytes, read as "ko.opt" is read
// (through the platform's file calls, text mode, lines cut at the line
// limit), leave every setting in its safe range and every choice in its
// list; the options then write within the writer's room and read back to
// the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/files/load.h"
#include "editor/files/optionfile.h"
#include "editor/options/options.h"
#include "fuzz/scratchfile.h"

namespace {

struct Values {
    uint8_t colours[ColourCount];
    uint8_t switches[SwitchCount];
    int32_t settings[SettingCount];
};

Values Take() {
    Values v;
    memcpy(v.colours, ColourValues, sizeof v.colours);
    memcpy(v.switches, SwitchValues, sizeof v.switches);
    memcpy(v.settings, SettingValues, sizeof v.settings);
    return v;
}

void CheckRanges() {
    for (int i = 0; i < SwitchCount; i++)
        if (SwitchValues[i] > 1) abort();
    for (int i = 0; i < SettingCount; i++) {
        const OptionItem& item = OptionTable[GroupSettings].items[i];
        if ((item.kind & 0xFF) == 'm') {
            const ChoiceList* list = static_cast<const ChoiceList*>(item.variable);
            if (*list->index < 0 || *list->index >= list->count) abort();
        } else if (ClampSetting(i, SettingValues[i]) != SettingValues[i]) {
            abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzscratch::QuietBoxes();
    const char* name = fuzzscratch::WriteScratch("optionfile", data, size);
    if (name == nullptr) return 0;

    ResetOptions();
    // Quiet, a file that is there fails only on a bad line, and says so.
    int result = ReadOptionFile(name, true);
    fuzzscratch::RemoveScratch();
    bool said = fuzzscratch::Messages == 1 && strcmp(fuzzscratch::LastMessage, "Error in option file") == 0;
    if ((result != 0) != said || fuzzscratch::Messages > 1) abort();
    CheckRanges();
    Values read = Take();

    static char text[2048];
    int n = FormatOptionFile(text, int(sizeof text));
    if (n < 0 || n >= int(sizeof text) || text[n] != '\0') abort();
    // Each written line reads back; the values are those that were read.
    ResetOptions();
    for (char* line = text; *line != '\0';) {
        char* end = strchr(line, '\n');
        if (end == nullptr || end - line > OptionLineMax) abort();
        *end = '\0';
        if (ApplyOptionLine(line) != 0) abort();
        line = end + 1;
    }
    Values back = Take();
    if (memcmp(read.colours, back.colours, sizeof read.colours) != 0) abort();
    if (memcmp(read.switches, back.switches, sizeof read.switches) != 0) abort();
    for (int i = 0; i < SettingCount; i++)
        if ((OptionTable[GroupSettings].items[i].kind & 0xFF) != 'm' && read.settings[i] != back.settings[i]) abort();
    return 0;
}
