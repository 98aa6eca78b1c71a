// The option table and its values: the three groups with labels, kinds,
// keys and defaults, the accessors and the safe ranges of the settings.
// The option file itself is optionfile.cpp. Calls nothing of the screen.
#include "editor/options/options.h"

#include <cstring>

// The defaults, once for the values' start and once for ResetOptions.
#define KO_COLOUR_DEFAULTS \
    0x17, 0x70, 0x74, 0x70, 0x13, 0x3F, 0x30, 0x30, 0x90, 0x3F, 0x13, 0x5E, 0x4F, 0xE0, 0x71, 0x20
// In SwitchIndex order: the 1s at positions 0, 3, 4 and 10 start with auto indent, bookmark
// highlighting, scroll bars and reading macros at start switched on.
#define KO_SWITCH_DEFAULTS 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0
// In SettingIndex order. Each value lies inside its own entry of SettingRanges, so ClampSetting
// leaves a default as it is.
#define KO_SETTING_DEFAULTS 3, 72, 1, 0, 200, 0xB0, 0xDB, 0xDC, 0, 0, 0

// The values hold their defaults before any code runs, so ResetOptions is needed only to go back
// to them.
uint8_t ColourValues[ColourCount] = {KO_COLOUR_DEFAULTS};
uint8_t SwitchValues[SwitchCount] = {KO_SWITCH_DEFAULTS};
int32_t SettingValues[SettingCount] = {KO_SETTING_DEFAULTS};

namespace {

// Labels carry 0xAF before the hot-key letter.
#define HK "\xAF"

const uint8_t ColourDefaults[ColourCount] = {KO_COLOUR_DEFAULTS};
const uint8_t SwitchDefaults[SwitchCount] = {KO_SWITCH_DEFAULTS};
const int32_t SettingDefaults[SettingCount] = {KO_SETTING_DEFAULTS};

// A key's position is the index of its value. Lookups compare three characters and take the first
// match over all groups, so a key must be unique in the whole table; the first letters c, s and t
// keep the groups apart.
const char* const ColourKeys[ColourCount] = {
    "ctx", "ctl", "cmn", "csb", "clb", "cmk", "cmu", "cmt", "cmb", "cmh", "cdv", "cbm", "cmx", "cix", "cac", "cmo",
};
const char* const SwitchKeys[SwitchCount] = {
    "sai", "sww", "sbb", "shb", "ssb", "sst", "sxt", "seo", "sw2", "sbs", "srm", "swm", "swo", "stk",
};
const char* const SettingKeys[SettingCount] = {
    "tts", "twc", "tbg", "tss", "tmr", "tsb", "tvd", "thd", "tel", "tpp", "tcs",
};

// The hot-key mark is a literal of its own, because a hexadecimal escape takes in every hex digit
// after it: written in one literal, the "Ba" of "Bar" would become part of the number.
OptionItem ColourItems[ColourCount] = {
    {HK "Text", &ColourValues[0], 'x'},
    {"Top " HK "Line", &ColourValues[1], 'x'},
    {"Macro Butto" HK "ns", &ColourValues[2], 'x'},
    {HK "Status Bar", &ColourValues[3], 'x'},
    {"S" HK "croll Bar", &ColourValues[4], 'x'},
    {"Mar" HK "k", &ColourValues[5], 'x'},
    {"Men" HK "u", &ColourValues[6], 'x'},
    {"Menu Te" HK "xt", &ColourValues[7], 'x'},
    {"Menu " HK "Bar", &ColourValues[8], 'x'},
    {"Menu " HK "Hilight", &ColourValues[9], 'x'},
    {HK "Divider", &ColourValues[10], 'x'},
    {"B" HK "ookmark", &ColourValues[11], 'x'},
    {"Messa" HK "ge Box", &ColourValues[12], 'x'},
    {HK "Info Box", &ColourValues[13], 'x'},
    {HK "Ascii Chart", &ColourValues[14], 'x'},
    {HK "Mouse", &ColourValues[15], 'x'},
};

// Item i must point at SwitchValues[i]: FormatOptionFile pairs the key with the value by position,
// while ApplyOptionLine goes through the item's pointer.
OptionItem SwitchItems[SwitchCount] = {
    {HK "Auto indent", &SwitchValues[0], 'b'},
    {HK "Word wrap", &SwitchValues[1], 'b'},
    {"Beep on bad " HK "Key", &SwitchValues[2], 'b'},
    {HK "Highlight bookmarks", &SwitchValues[3], 'b'},
    {"S" HK "croll Bars", &SwitchValues[4], 'b'},
    {HK "Strip trailing blanks", &SwitchValues[5], 'b'},
    {"E" HK "xpand tabs", &SwitchValues[6], 'b'},
    {HK "EOL at EOF", &SwitchValues[7], 'b'},
    {"Write " HK "250 as nul", &SwitchValues[8], 'b'},
    {HK "Backup on save", &SwitchValues[9], 'b'},
    {HK "Read macros at start", &SwitchValues[10], 'b'},
    {"Wri" HK "te macros at end", &SwitchValues[11], 'b'},
    {"Write O" HK "ptions at end", &SwitchValues[12], 'b'},
    {"Tab key t" HK "ypes a tab", &SwitchValues[13], 'b'},
};

}  // namespace

// Padded to one width, so a label drawn over another covers it.
ChoiceList EndOfLineChoices = {
    &SettingValues[SettingEndOfLine], 5, {"As read", "CRLF   ", "LF     ", "CR     ", "LFCR   "}};
// Seven labels fill ChoiceMax, so another port needs a larger ChoiceMax as well as a new count and
// a new upper end in SettingRanges.
ChoiceList PrinterPortChoices = {
    &SettingValues[SettingPrinterPort], 7, {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"}};
ChoiceList CharacterSetChoices = {&SettingValues[SettingCharacterSet], 3, {"Auto  ", "PC 437", "UTF-8 "}};

namespace {

// The three choices point at their ChoiceList, not at the number. Its index leads back to
// SettingValues, so dialogs, the option file and OptionSetting still share one stored value.
OptionItem SettingItems[SettingCount] = {
    {HK "Tab spacing", &SettingValues[0], 'i'},        {HK "Wrap column", &SettingValues[1], 'i'},
    {HK "Backup generations", &SettingValues[2], 'i'}, {HK "Screen save time", &SettingValues[3], 'i'},
    {HK "Mouse repeat (ms)", &SettingValues[4], 'i'},  {"Scro" HK "ll Bar", &SettingValues[5], 'c'},
    {HK "Vert. Divider", &SettingValues[6], 'c'},      {HK "Hor. Divider", &SettingValues[7], 'c'},
    {HK "End of line", &EndOfLineChoices, 'm'},        {HK "Printer port", &PrinterPortChoices, 'm'},
    {HK "Character set", &CharacterSetChoices, 'm'},
};

#undef HK

// The range a setting's users can work with, and what a value outside it
// becomes: the nearest end, or a fixed value (tab spacing, as the tab
// spacing command does).
struct SettingRange {
    // Both ends belong to the range.
    int32_t low, high;
    bool useFallback;
    // Read only when useFallback is set; the 0 in the other rows has no effect.
    int32_t fallback;
};
// Rows go by SettingIndex. A wrap column of 600 becomes 512 and one of 0 becomes 1, but a tab
// spacing of 200 becomes 1, and a character set of 9 becomes 0 (Auto), not the nearest choice.
const SettingRange SettingRanges[SettingCount] = {
    {1, 80, true, 1},      // tab spacing
    {1, 512, false, 0},    // wrap column: within the longest line
    {1, 9, false, 0},      // backup generations
    {0, 32767, false, 0},  // screen save time, seconds
    {0, 32767, false, 0},  // mouse repeat, ms
    {0, 255, false, 0},    // scroll bar character
    {0, 255, false, 0},    // vertical divider character
    {0, 255, false, 0},    // horizontal divider character
    {0, 4, true, 0},       // end of line choice
    {0, 6, true, 0},       // printer port choice
    {0, 2, true, 0},       // character set choice
};

}  // namespace

static_assert(sizeof ColourItems / sizeof ColourItems[0] == ColourCount);
static_assert(sizeof SwitchItems / sizeof SwitchItems[0] == SwitchCount);
static_assert(sizeof SettingItems / sizeof SettingItems[0] == SettingCount);

// The order must be that of GroupColours, GroupSwitches and GroupSettings, which index this table.
OptionGroup OptionTable[OptionGroupCount] = {
    {"Colours", ColourItems, ColourCount, ColourKeys},
    {"Switches", SwitchItems, SwitchCount, SwitchKeys},
    {"Settings", SettingItems, SettingCount, SettingKeys},
};

// Copies into the same arrays, so the pointers held by the items stay valid; the choices go back
// too, as their index lies in SettingValues.
void ResetOptions() {
    memcpy(ColourValues, ColourDefaults, sizeof ColourValues);
    memcpy(SwitchValues, SwitchDefaults, sizeof SwitchValues);
    memcpy(SettingValues, SettingDefaults, sizeof SettingValues);
}

// A role out of range gets the text colour, element 0.
uint8_t OptionColour(int role) { return role >= 0 && role < ColourCount ? ColourValues[role] : ColourValues[0]; }

bool OptionSwitch(int index) { return index >= 0 && index < SwitchCount && SwitchValues[index] != 0; }

// Stores exactly 0 or 1; an index out of range is ignored.
void SetOptionSwitch(int index, bool on) {
    if (index >= 0 && index < SwitchCount) SwitchValues[index] = on ? 1 : 0;
}

// An index without a range gives the value back unchanged.
int32_t ClampSetting(int index, int32_t value) {
    if (index < 0 || index >= SettingCount) return value;
    const SettingRange& r = SettingRanges[index];
    if (value >= r.low && value <= r.high) return value;
    if (r.useFallback) return r.fallback;
    return value < r.low ? r.low : r.high;
}

// Clamps on reading as well, because a dialog can write through OptionItem.variable without
// passing SetOptionSetting. The stored value itself is not corrected.
int32_t OptionSetting(int index) {
    if (index < 0 || index >= SettingCount) return 0;
    return ClampSetting(index, SettingValues[index]);
}

void SetOptionSetting(int index, int32_t value) {
    if (index >= 0 && index < SettingCount) SettingValues[index] = ClampSetting(index, value);
}

OptionItem* FindOption(const char* key, int* group) {
    if (key == nullptr) return nullptr;
    for (int g = 0; g < OptionGroupCount; g++) {
        for (int i = 0; i < OptionTable[g].count; i++) {
            // Just the first three characters count, so "sww=1" finds the same item as "sww".
            if (strncmp(OptionTable[g].keys[i], key, 3) == 0 && key[0] != '\0' && key[1] != '\0' && key[2] != '\0') {
                // Written only on a match; a caller must set its own value for the case of no
                // match, as IndexOf does with -1.
                if (group != nullptr) *group = g;
                return &OptionTable[g].items[i];
            }
        }
    }
    return nullptr;
}

namespace {
// A key of another group counts as unknown, so OptionSwitchOn("ctx") is false and never reads a
// colour's index as a switch.
int IndexOf(const char* key, int wantGroup) {
    int group = -1;
    OptionItem* item = FindOption(key, &group);
    if (item == nullptr || group != wantGroup) return -1;
    return static_cast<int>(item - OptionTable[group].items);
}
}  // namespace

bool OptionSwitchOn(const char* key) {
    int i = IndexOf(key, GroupSwitches);
    return i >= 0 && OptionSwitch(i);
}

// An unknown key gives 0 here, unlike OptionColour, which falls back to the text colour.
uint8_t OptionColourOf(const char* key) {
    int i = IndexOf(key, GroupColours);
    return i >= 0 ? ColourValues[i] : 0;
}

int32_t OptionSettingOf(const char* key) {
    int i = IndexOf(key, GroupSettings);
    return i >= 0 ? OptionSetting(i) : 0;
}
