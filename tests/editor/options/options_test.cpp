// The option table and the option file: defaults, labels and keys, the
// line rules, the exact written form, reading back, bad lines, safe ranges.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/optionfile.h"
#include "editor/options/options.h"
#include "tests/editor/files/workdir.h"

namespace {

// Messages gathered from the code under test, in order. The list outlives a test, so SetUp clears
// it.
std::vector<std::string> Said;
// Takes the place of a message that waits for a key: it stores the text and returns a fixed code
// at once, so a test can't hang on it.
uint16_t RecordWait(const char* text) {
    Said.push_back(text);
    return 0x101B;
}
// These three answer no or zero and record nothing, so a call to one of them leaves no trace in
// Said.
bool No(const char*) { return false; }
int NoBox(const char*, int) { return 0; }
int NoPrompt(const char*) { return 0; }

// Each test starts from default options, an empty message list and its own work directory. The
// tests use relative file names such as ko.opt, so they depend on work.Enter having run.
class Options : public ::testing::Test {
protected:
    WorkDirectory work;
    void SetUp() override {
        ResetOptions();
        Said.clear();
        Hooks.load = LoadBoxes{RecordWait, No, NoBox, NoPrompt};
        work.Enter();
    }
    void TearDown() override {
        ResetOptions();
        // The start-up test points this global into its work directory, and later tests must not
        // search there.
        ProgramDirectory[0] = '\0';
        work.Leave();
    }
    void Write(const std::string& name, const std::string& text) { WorkDirectory::Write(name, text); }
    // Reads in binary mode so that the \r\n line ends can be compared exactly. A file that can't
    // be opened gives the same empty string as an empty file.
    std::string ReadBack(const std::string& name) {
        FILE* f = fopen(name.c_str(), "rb");
        if (f == nullptr) return "";
        std::string out;
        // An int keeps EOF apart from a data byte of 0xFF, which a char could confuse with it.
        int c;
        while ((c = fgetc(f)) != EOF) out += static_cast<char>(c);
        fclose(f);
        return out;
    }
};

// Checks a sample of items by key, then the form of the keys in the whole table. The group sizes
// are asserted first, and they match the 16, 14 and 11 lines per section in the written file.
TEST_F(Options, TheTableHoldsEveryItemWithItsHotKey) {
    ASSERT_EQ(OptionTable[GroupColours].count, 16);
    ASSERT_EQ(OptionTable[GroupSwitches].count, 14);
    ASSERT_EQ(OptionTable[GroupSettings].count, 11);
    const struct {
        const char* key;
        const char* label;  // as shown, without the marker
        char hotKey;
    } items[] = {
        {"ctx", "Text", 'T'},
        {"cmn", "Macro Buttons", 'n'},
        {"clb", "Scroll Bar", 'c'},
        {"cmt", "Menu Text", 'x'},
        {"cbm", "Bookmark", 'o'},
        {"cmx", "Message Box", 'g'},
        {"cmo", "Mouse", 'M'},
        {"sbb", "Beep on bad Key", 'K'},
        {"ssb", "Scroll Bars", 'c'},
        {"sw2", "Write 250 as nul", '2'},
        {"swm", "Write macros at end", 't'},
        {"swo", "Write Options at end", 'p'},
        {"stk", "Tab key types a tab", 'y'},
        {"tsb", "Scroll Bar", 'l'},
        {"tmr", "Mouse repeat (ms)", 'M'},
        {"tpp", "Printer port", 'P'},
        {"tcs", "Character set", 'C'},
    };
    for (const auto& item : items) {
        int group = -1;
        OptionItem* found = FindOption(item.key, &group);
        ASSERT_NE(found, nullptr) << item.key;
        EXPECT_EQ(group, item.key[0] == 'c' ? GroupColours : item.key[0] == 's' ? GroupSwitches : GroupSettings);
        std::string label = found->label;
        // The byte 0xAF stands in the label just before the hot key's letter. In "Macro Buttons"
        // it comes before the 'n', at index 11, so the hot key is read from index 12.
        size_t marker = label.find('\xAF');
        ASSERT_NE(marker, std::string::npos) << item.key;
        EXPECT_EQ(label[marker + 1], item.hotKey) << item.key;
        // The erase changes the label in place, so it has to follow the hot key check, which still
        // needs the marker's position.
        EXPECT_EQ(label.erase(marker, 1), item.label) << item.key;
    }
    // Every key is three lower-case letters or digits led by its group letter.
    const char groupLetter[] = {'c', 's', 't'};
    for (int g = 0; g < OptionGroupCount; g++)
        for (int i = 0; i < OptionTable[g].count; i++) {
            const char* key = OptionTable[g].keys[i];
            // The fixed length matters to the line reader, which expects '=' in the fourth place.
            EXPECT_EQ(strlen(key), 3u);
            EXPECT_EQ(key[0], groupLetter[g]);
        }
    // The group pointer may be null when the caller wants just the item, and an unknown key gives
    // a null item.
    EXPECT_EQ(FindOption("xyz", nullptr), nullptr);
}

// Options are reached by index or by three-letter key: colour 0 is the one the file calls ctx. A
// changed default also has to be changed in the exact file text further down.
TEST_F(Options, Defaults) {
    EXPECT_EQ(OptionColour(0), 0x17);
    EXPECT_EQ(OptionColourOf("cmb"), 0x90);
    EXPECT_EQ(OptionColourOf("cix"), 0xE0);
    EXPECT_TRUE(OptionSwitch(SwitchAutoIndent));
    EXPECT_FALSE(OptionSwitchOn("sww"));
    EXPECT_FALSE(OptionSwitchOn("sst"));  // a file keeps its trailing blanks
    EXPECT_FALSE(OptionSwitchOn("seo"));  // and its end as it was
    EXPECT_FALSE(OptionSwitchOn("sxt"));
    EXPECT_TRUE(OptionSwitchOn("srm"));
    EXPECT_FALSE(OptionSwitchOn("stk"));  // the Tab key types blanks
    EXPECT_EQ(OptionSetting(SettingTabSpacing), 3);
    EXPECT_EQ(OptionSettingOf("twc"), 72);
    EXPECT_EQ(OptionSettingOf("tss"), 0);  // no screen saver
    EXPECT_EQ(OptionSettingOf("tmr"), 200);
    EXPECT_EQ(OptionSettingOf("thd"), 0xDC);
    // A choice list holds a pointer to its current index, hence the dereference. Its labels are
    // padded with blanks to one width, so "LF     " is as long as "As read".
    EXPECT_EQ(*EndOfLineChoices.index, EndOfLineAsRead);
    EXPECT_STREQ(EndOfLineChoices.labels[EndOfLineAsRead], "As read");
    EXPECT_STREQ(EndOfLineChoices.labels[EndOfLineLf], "LF     ");
    EXPECT_EQ(PrinterPortChoices.count, 7);
    EXPECT_EQ(OptionSetting(SettingCharacterSet), CharacterSetAuto);
    EXPECT_STREQ(CharacterSetChoices.labels[CharacterSetAuto], "Auto  ");
    EXPECT_STREQ(CharacterSetChoices.labels[CharacterSetPc437], "PC 437");
    EXPECT_STREQ(CharacterSetChoices.labels[CharacterSetUtf8], "UTF-8 ");
}

// A result of 0 covers lines that were applied and lines that were ignored, such as comments and
// unknown keys; -1 is for a line without '=' in the fourth place. Colours are read as hexadecimal,
// so ctx=123 is 0x123 and keeps 0x23. Settings are decimal, so tsb=432 keeps 432 - 256 = 176.
TEST_F(Options, LinesOfTheFile) {
    const struct {
        const char* line;
        int result;
        const char* key;  // what to look at afterwards
        int32_t expected;
    } cases[] = {
        {"ctx=1f", 0, "ctx", 0x1F},
        {"ctx=1F", 0, "ctx", 0x1F},
        {"CTX=1f", 0, "ctx", 0x17},   // keys are case-sensitive: ignored
        {"ctx=123", 0, "ctx", 0x23},  // the low byte
        {"ctx=", 0, "ctx", 0x17},     // no digits: unchanged
        {"sai=yes", 0, "sai", 0},     // only '1' is on
        {"sww=1", 0, "sww", 1},
        {"tts=8", 0, "tts", 8},
        {"tts=0", 0, "tts", 1},  // made safe: tab spacing 1..80, else 1
        {"tts=-3", 0, "tts", 1},
        {"twc=-5", 0, "twc", 1},
        {"tss=99999999999", 0, "tss", 32767},
        {"tbg=12", 0, "tbg", 9},
        {"tsb=432", 0, "tsb", 432 & 0xFF},
        {"tel=1", 0, "tel", EndOfLineCrLf},  // choices are kept as their index
        {"tel=9", 0, "tel", EndOfLineAsRead},
        {"tcs=2", 0, "tcs", CharacterSetUtf8},
        {"tcs=1", 0, "tcs", CharacterSetPc437},
        {"tcs=3", 0, "tcs", CharacterSetAuto},  // out of range: the default
        {"zzz=1", 0, "ctx", 0x17},              // unknown key: ignored
        {"; comment", 0, "ctx", 0x17},
        {"", 0, "ctx", 0x17},  // blank lines are skipped
        {"tts:4", -1, "tts", 3},
        {"ab=1", -1, "ctx", 0x17},
    };
    for (const auto& c : cases) {
        // Every case starts from the defaults, so a line that changes nothing must leave the
        // default value, such as 0x17 for ctx.
        ResetOptions();
        EXPECT_EQ(ApplyOptionLine(c.line), c.result) << c.line;
        // The key's first letter picks the accessor, as the colour, switch and setting groups are
        // stored apart.
        int32_t value = c.key[0] == 'c'   ? OptionColourOf(c.key)
                        : c.key[0] == 's' ? (OptionSwitchOn(c.key) ? 1 : 0)
                                          : OptionSettingOf(c.key);
        // For tel the stored index itself is compared, which shows that tel=9 was made valid on
        // the way in and not just when read.
        if (strcmp(c.key, "tel") == 0) value = *EndOfLineChoices.index;
        EXPECT_EQ(value, c.expected) << c.line;
    }
}

// Compares the whole file byte by byte: group order, comment lines, \r\n ends, two-digit
// lower-case hexadecimal colours and decimal settings. The thd default of 0xDC therefore appears
// as 220.
TEST_F(Options, TheWrittenFileHasItsExactForm) {
    ASSERT_EQ(WriteOptionFile("ko.opt"), 0);
    std::string expected =
        "; colours\r\nctx=17\r\nctl=70\r\ncmn=74\r\ncsb=70\r\nclb=13\r\ncmk=3f\r\ncmu=30\r\ncmt=30\r\n"
        "cmb=90\r\ncmh=3f\r\ncdv=13\r\ncbm=5e\r\ncmx=4f\r\ncix=e0\r\ncac=71\r\ncmo=20\r\n"
        "; switches\r\nsai=1\r\nsww=0\r\nsbb=0\r\nshb=1\r\nssb=1\r\nsst=0\r\nsxt=0\r\nseo=0\r\n"
        "sw2=0\r\nsbs=0\r\nsrm=1\r\nswm=0\r\nswo=0\r\nstk=0\r\n"
        "; settings\r\ntts=3\r\ntwc=72\r\ntbg=1\r\ntss=0\r\ntmr=200\r\ntsb=176\r\ntvd=219\r\nthd=220\r\n"
        "tel=0\r\ntpp=0\r\ntcs=0\r\n";
    EXPECT_EQ(ReadBack("ko.opt"), expected);
}

TEST_F(Options, WritingAndReadingReproducesEverything) {
    // Gives the colours different values: 3, 20, 37 and so on. At index 15 the sum is 258, which
    // the cast wraps to 2.
    for (int i = 0; i < ColourCount; i++) ColourValues[i] = static_cast<uint8_t>(i * 17 + 3);
    for (int i = 0; i < SwitchCount; i++) SwitchValues[i] = static_cast<uint8_t>(i % 3 == 0);
    // Reading applies the safe ranges, so these values must lie inside them to come back
    // unchanged. A backup count of 12, for example, would return as 9.
    const int32_t settings[] = {8, 60, 4, 300, 50, 177, 186, 205};
    for (int i = 0; i < 8; i++) SettingValues[i] = settings[i];
    *EndOfLineChoices.index = EndOfLineLfCr;
    *PrinterPortChoices.index = PortCom2;
    ASSERT_EQ(WriteOptionFile("saved.opt"), 0);
    // The copies are taken before the reset, which overwrites the live arrays. Without that reset
    // the comparison would pass even if nothing were read.
    uint8_t colours[ColourCount], switches[SwitchCount];
    memcpy(colours, ColourValues, sizeof colours);
    memcpy(switches, SwitchValues, sizeof switches);
    ResetOptions();
    ASSERT_EQ(ReadOptionFile("saved.opt", false), 0);
    EXPECT_EQ(memcmp(colours, ColourValues, sizeof colours), 0);
    EXPECT_EQ(memcmp(switches, SwitchValues, sizeof switches), 0);
    for (int i = 0; i < 8; i++) EXPECT_EQ(SettingValues[i], settings[i]) << i;
    EXPECT_EQ(*EndOfLineChoices.index, EndOfLineLfCr);
    EXPECT_EQ(*PrinterPortChoices.index, PortCom2);
    EXPECT_TRUE(Said.empty());
    // A file written before the choices were kept leaves them as they are.
    Write("old.opt", "; settings\r\ntts=3\r\ntwc=72\r\ntbg=1\r\ntss=120\r\ntmr=200\r\n");
    ASSERT_EQ(ReadOptionFile("old.opt", false), 0);
    EXPECT_EQ(*EndOfLineChoices.index, EndOfLineLfCr);
    EXPECT_EQ(*PrinterPortChoices.index, PortCom2);
    // The value 120 replaces the 300 stored before, which proves the old file was really read
    // while the choices kept their values.
    EXPECT_EQ(OptionSetting(SettingScreenSaveTime), 120);
}

// A NUL byte where the key should be makes a bad line, as any other
// character not followed by '=' in the fourth place does.
TEST_F(Options, ALineStartingWithANulIsABadLine) {
    const struct {
        // The lengths are given explicitly because building a string from a bare literal would
        // stop at the first NUL.
        std::string text;
        int result;
    } cases[] = {
        {std::string("\0tts=4\n", 7), -1},     {std::string("\0\n", 2), -1},          {std::string("t\0s=4\n", 7), -1},
        {std::string("\0ts=4\n", 6), 0},  // '=' is the fourth: an unknown key, ignored
        {std::string(";\0 comment\n", 11), 0}, {std::string("tts=4\0junk\n", 11), 0},  // after the key it only ends the
                                                                                       // value
    };
    for (const auto& c : cases) {
        // The tested line sits between two good ones. ctx shows that the line before it took
        // effect, and twc shows whether reading went on after it: 10 if so, else the default 72.
        Write("nul.opt", "ctx=1f\n" + c.text + "twc=10\n");
        ResetOptions();
        Said.clear();
        EXPECT_EQ(ReadOptionFile("nul.opt", true), c.result) << c.text.size();
        EXPECT_EQ(OptionColourOf("ctx"), 0x1F);
        EXPECT_EQ(OptionSetting(SettingWrapColumn), c.result == 0 ? 10 : 72);
        EXPECT_EQ(Said.size(), c.result == 0 ? 0u : 1u);
    }
}

// Reading is not undone on an error: the values set before tts:4 remain, while twc=10 after it is
// never reached.
TEST_F(Options, ABadLineStopsReadingButEarlierLinesStay) {
    Write("bad.opt", "; only\nctx=1f\r\nsww=1\ntts:4\ntwc=10\n");
    EXPECT_EQ(ReadOptionFile("bad.opt", true), -1);  // the error shows even when quiet
    EXPECT_EQ(Said, (std::vector<std::string>{"Error in option file"}));
    EXPECT_EQ(OptionColour(0), 0x1F);
    EXPECT_TRUE(OptionSwitch(SwitchWordWrap));
    EXPECT_EQ(OptionSetting(SettingWrapColumn), 72);
    Said.clear();
    Write("comments.opt", "; a\n;b\n");
    // Clears the ctx and sww values left by bad.opt, so the checks below can't pass on old state.
    ResetOptions();
    EXPECT_EQ(ReadOptionFile("comments.opt", false), 0);
    EXPECT_EQ(OptionColour(0), 0x17);
    // A line past 80 characters counts by its first 80; the rest is not a line.
    Write("long.opt", "twc=40" + std::string(120, ' ') + "x=1\nsww=1\n");
    EXPECT_EQ(ReadOptionFile("long.opt", false), 0);
    EXPECT_EQ(OptionSetting(SettingWrapColumn), 40);
    EXPECT_TRUE(OptionSwitch(SwitchWordWrap));
    EXPECT_TRUE(Said.empty());
}

TEST_F(Options, MissingFilesAndStartUpPlaces) {
    // The second argument silences the message for a missing file, but the result is -1 either
    // way. A bad line is reported regardless.
    EXPECT_EQ(ReadOptionFile("none.opt", true), -1);
    EXPECT_TRUE(Said.empty());
    EXPECT_EQ(ReadOptionFile("none.opt", false), -1);
    EXPECT_EQ(Said, (std::vector<std::string>{"Can't open none.opt"}));
    // The current directory first; the program's directory only when that fails.
    ASSERT_EQ(system("mkdir -p conf"), 0);
    Write("conf/ko.opt", "ctx=2a\n");
    // The directory carries its own trailing slash, and at first ko.opt exists there alone, so
    // start-up has to fall back to it.
    snprintf(ProgramDirectory, sizeof ProgramDirectory, "%s/conf/", work.dir.c_str());
    ResetOptions();
    ReadStartupOptions();
    EXPECT_EQ(OptionColour(0), 0x2A);
    // Now both places have a file with a different colour, and 0x3B shows that the current
    // directory wins.
    Write("ko.opt", "ctx=3b\n");
    ResetOptions();
    ReadStartupOptions();
    EXPECT_EQ(OptionColour(0), 0x3B);
    // A bad line counts as a failure just like a missing file. The error is reported once, then
    // the program directory's file supplies 0x2A.
    Write("ko.opt", "oops\n");
    ResetOptions();
    Said.clear();
    ReadStartupOptions();
    EXPECT_EQ(OptionColour(0), 0x2A);
    EXPECT_EQ(Said, (std::vector<std::string>{"Error in option file"}));
}

// Covers both ways a bad value can arrive: put straight into SettingValues and corrected when
// read, or passed to SetOptionSetting and corrected before it is stored. The correction differs by
// setting: a tab spacing of 81 falls back to 1, while a wrap column of 9999 is cut to the limit of
// 512. Printer port 6 stays, being the last of seven choices counted from 0.
TEST_F(Options, SettingsAreSafeWhateverIsStored) {
    const struct {
        int index;
        int32_t stored, used;
    } cases[] = {
        {SettingTabSpacing, 0, 1},         {SettingTabSpacing, 81, 1},     {SettingTabSpacing, 80, 80},
        {SettingWrapColumn, -7, 1},        {SettingWrapColumn, 9999, 512}, {SettingBackupGenerations, 0, 1},
        {SettingBackupGenerations, 12, 9}, {SettingScreenSaveTime, -1, 0}, {SettingScreenSaveTime, 2000000000, 32767},
        {SettingMouseRepeat, -50, 0},      {SettingEndOfLine, 9, 0},       {SettingPrinterPort, 6, 6},
    };
    for (const auto& c : cases) {
        SettingValues[c.index] = c.stored;  // as a dialog may leave it
        EXPECT_EQ(OptionSetting(c.index), c.used) << c.index << " " << c.stored;
        SetOptionSetting(c.index, c.stored);
        // Looks at the array directly, since OptionSetting would hide a bad value still stored
        // there.
        EXPECT_EQ(SettingValues[c.index], c.used);
    }
}

}  // namespace
