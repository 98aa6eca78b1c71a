// options: the option table, the text of the option file and the macro
// table; may use text and base.
//
// The option table: every colour, switch and setting of the editor with its
// label (0xAF before the hot-key letter), its kind, its three-letter key for
// the option file and its default; and the option file's text (reading and
// writing "ko.opt" is editor/files/optionfile.h).
//
// Values live in the fixed arrays below; the table's items point at them,
// so the option dialogs edit the same values through OptionItem.variable:
//   kind 'x' (colour) and 'b' (switch): uint8_t*
//   kind 'i' (integer) and 'c' (character code 0..255): int32_t*
//   kind 'm' (choice): ChoiceList*, whose index points at an int32_t
//   kind 0 (button): null
// Integer settings are used through OptionSetting, which brings any stored
// value into the range its users can work with (ClampSetting), so a value
// typed into a dialog or read from a file never breaks anything.
#pragma once
#include <cstdint>

// Colours, in the order of ColourRole (editor/screen/screen.h).
constexpr int ColourCount = 16;

enum SwitchIndex : int {
    SwitchAutoIndent,
    SwitchWordWrap,
    SwitchBeepOnBadKey,
    SwitchHighlightBookmarks,
    SwitchScrollBars,
    SwitchStripTrailingBlanks,
    SwitchExpandTabs,
    SwitchEolAtEof,
    SwitchWrite250AsNul,
    SwitchBackupOnSave,
    SwitchReadMacrosAtStart,
    SwitchWriteMacrosAtEnd,
    SwitchWriteOptionsAtEnd,
    SwitchTabKeyTypesTab,
    SwitchCount
};

enum SettingIndex : int {
    SettingTabSpacing,
    SettingWrapColumn,
    SettingBackupGenerations,
    SettingScreenSaveTime,
    SettingMouseRepeat,
    SettingScrollBarChar,
    SettingVertDividerChar,
    SettingHorDividerChar,
    SettingEndOfLine,
    SettingPrinterPort,
    SettingCharacterSet,
    SettingCount
};

// Choices of "End of line" and "Printer port". As read: each file with the
// line ends it was read with (see editor/text/lineend.h); the others force
// their line end on every line of every file.
enum : int { EndOfLineAsRead, EndOfLineCrLf, EndOfLineLf, EndOfLineCr, EndOfLineLfCr };
enum : int { PortLpt1, PortLpt2, PortLpt3, PortCom1, PortCom2, PortCom3, PortCom4 };
// Choices of "Character set": Auto decides for each file as it is read
// (UTF-8 when all of it is valid UTF-8, else PC 437); the others force one.
enum : int { CharacterSetAuto, CharacterSetPc437, CharacterSetUtf8 };

constexpr int ChoiceMax = 7;
struct ChoiceList {
    int32_t* index;
    int32_t count;
    const char* labels[ChoiceMax];
};

struct OptionItem {
    const char* label;
    void* variable;
    uint16_t kind;  // low byte: 'x', 'b', 'i', 'c', 'm', or 0 for a button
};

struct OptionGroup {
    const char* title;  // "Colours", "Switches", "Settings"
    OptionItem* items;
    int32_t count;
    const char* const* keys;  // the option-file keys, in item order
};

enum : int { GroupColours, GroupSwitches, GroupSettings, OptionGroupCount };
extern OptionGroup OptionTable[OptionGroupCount];
extern ChoiceList EndOfLineChoices;
extern ChoiceList PrinterPortChoices;
extern ChoiceList CharacterSetChoices;

// The values (index by role, SwitchIndex, SettingIndex).
extern uint8_t ColourValues[ColourCount];
extern uint8_t SwitchValues[SwitchCount];
extern int32_t SettingValues[SettingCount];

uint8_t OptionColour(int role);
bool OptionSwitch(int index);
void SetOptionSwitch(int index, bool on);
// The setting made safe for use (ClampSetting of the stored value).
int32_t OptionSetting(int index);
// Stores a setting, clamped.
void SetOptionSetting(int index, int32_t value);
// The value a setting's users can work with: tab spacing 1..80 (else 1),
// wrap column 1..512, backup generations 1..9, screen save time 0..32767
// seconds, mouse repeat 0..32767 ms, characters 0..255, choices in range.
int32_t ClampSetting(int index, int32_t value);

// The same by option-file key ("sww", "ctx", "tts"); an unknown key gives
// false / 0 (and a lookup in debug builds of a misspelt key is a bug).
bool OptionSwitchOn(const char* key);
uint8_t OptionColourOf(const char* key);
int32_t OptionSettingOf(const char* key);
// The item with that key and its group, or null.
OptionItem* FindOption(const char* key, int* group);

// Every value back to its default.
void ResetOptions();

// Parses one line of an option file and applies it: 0 applied or ignored,
// -1 a bad line (no '=' as its fourth character). Shows nothing.
int ApplyOptionLine(const char* line);
// Writes the three sections into text (lines end in '\n'); its length, or
// -1 when size is too small.
int FormatOptionFile(char* text, int size);

constexpr int OptionLineMax = 80;  // characters of an option-file line that count
