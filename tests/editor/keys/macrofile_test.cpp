// The macro file: the line rules (good and illegal lines, the limits of a
// line and of the record buffer, labels), the exact written form, and a
// file that reads into the macros it describes and writes back byte for
// byte; storing a macro (its end marker, replacement, lack of memory).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cerrno>

#include "common/platform/dos.h"
#include "common/platform/heap.h"
#include "editor/core/dispatch.h"
#include "editor/files/save.h"
#include "editor/keys/bindings.h"
#include "editor/keys/macrofile.h"
#include "editor/keys/macros.h"
#include "editor/options/macrotable.h"
#include "tests/editor/files/workdir.h"

namespace {

constexpr uint16_t KeyEscCode = 0x101B;
const char* const ExampleFile = "315,267,120,261,344\n9220,260,344\"Up\n";

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint16_t> CodesOf(int index) {
    const MacroEntry& m = MacroTable[index];
    return std::vector<uint16_t>(m.codes, m.codes + m.count);
}

std::string Numbers(int count, int value) {
    std::string s;
    for (int i = 0; i < count; i++) s += "," + std::to_string(value);
    return s;
}

// Each test starts with no macros and the default bindings, and leaves
// them so.
class MacroState : public ::testing::Test {
protected:
    KeyBinding saved[BindingCount];
    void SetUp() override {
        memcpy(saved, BindingTable, sizeof saved);
        DeleteAllMacros();
    }
    void TearDown() override {
        DeleteAllMacros();
        memcpy(BindingTable, saved, sizeof saved);
        HeapSetBudget(HeapDefaultBudget);
    }
};

struct GoodLine {
    const char* line;
    uint16_t key;
    std::vector<uint16_t> codes;
    const char* text;
};

TEST(MacroFileLine, GoodLinesParse) {
    const GoodLine cases[] = {
        {"315,267,120,261,344\n", 315, {267, 120, 261}, ""},
        {"9220,260,344\"Up\n", 9220, {260}, "Up"},
        {"315,267\n", 315, {267}, ""},              // no end marker: the line's end is the end
        {"315,267,344,120,344\n", 315, {267}, ""},  // playback stops at the first marker
        {"315,344,344\n", 315, {}, ""},
        {"  -1,+5, 6\n", 0xFFFF, {5, 6}, ""},  // blanks and signs; -1 is 0xFFFF
        {"65535,-32768\n", 0xFFFF, {0x8000}, ""},
        {"9221,1,344\"ABCDEFGHIJ\n", 9221, {1}, "ABCDEFGH"},  // a long label is cut to 8
        {"9222,1\"\n", 9222, {1}, ""},
        {"9223,1\"a\"b\n", 9223, {1}, "a\"b"},             // the label is the rest of the line
        {"315,1\"text on a key\n", 315, {1}, "text on "},  // kept, but used only for buttons
    };
    for (const GoodLine& c : cases) {
        MacroLine m;
        ASSERT_EQ(ParseMacroLine(c.line, (int)strlen(c.line), &m), 0) << c.line;
        EXPECT_EQ(m.key, c.key) << c.line;
        EXPECT_EQ(std::vector<uint16_t>(m.codes, m.codes + m.count), c.codes) << c.line;
        EXPECT_STREQ(m.text, c.text) << c.line;
    }
}

TEST(MacroFileLine, IllegalLinesAreRefused) {
    const std::string longLine = "315" + Numbers(120, 1) + "\n";  // over 600 characters
    const std::string cases[] = {
        "",
        "\n",
        "315;267,344\n",  // a semicolon after the key
        "315,267,344",    // a last line without a line feed
        "315\n",
        "315,\n",
        "315,,344\n",  // a comma with no number
        "315,267 \n",  // a blank after a number
        "315,267x\n",
        "abc,1\n",
        "70000,1\n",  // beyond 16 bits
        "315,-40000\n",
        "315,99999999999999999999999\n",
        std::string("315,1\0,2\n", 9),  // a NUL byte is data, not an end
        longLine,
        "1" + Numbers(MacroFileNumbersMax + 1, 344) + "\n",  // more numbers than the buffer holds
        "1" + Numbers(RecordBufferSize + 1, 5) + "\n",       // more codes than a recording holds
    };
    for (const std::string& line : cases) {
        MacroLine m;
        EXPECT_EQ(ParseMacroLine(line.data(), (int)line.size(), &m), -1) << line;
    }
}

TEST(MacroFileLine, TheLimitsThemselvesAreLegal) {
    const std::string full = "1" + Numbers(RecordBufferSize, 5) + ",344\n";  // 101 numbers
    MacroLine m;
    ASSERT_EQ(ParseMacroLine(full.data(), (int)full.size(), &m), 0);
    EXPECT_EQ(m.count, RecordBufferSize);
    std::string wide(MacroFileLineMax - 1, ' ');
    wide.replace(wide.size() - 5, 5, "1,260");
    wide += "\n";  // exactly 600 characters
    ASSERT_EQ(ParseMacroLine(wide.data(), (int)wide.size(), &m), 0);
    EXPECT_EQ(m.key, 1);
}

TEST(MacroFileLine, FormatsTheWrittenForm) {
    const uint16_t up[] = {260, NullCommand};
    const uint16_t stops[] = {1, NullCommand, 2, NullCommand};
    const uint16_t unended[] = {7, 8};
    const uint16_t big[] = {0xFFFF, 0x800};
    struct Case {
        uint16_t key;
        const uint16_t* codes;
        int count;
        const char* text;
        const char* line;
    } cases[] = {
        {9220, up, 2, "Up", "9220,260,344\"Up\n"},
        {9223, up, 2, "", "9223,260,344\"\n"},
        {315, up, 2, "Up", "315,260,344\n"},  // no label on a key
        {316, stops, 4, "", "316,1,344\n"},   // written to the first end marker
        {317, unended, 2, "", "317,7,8,344\n"},
        {318, unended, 1, "", "318,7,344\n"},  // never past the count
        {319, nullptr, 0, "", "319,344\n"},
        {0xC000, big, 2, "", "49152,65535,2048,344\n"},
        {9221, up, 2, "ABCDEFGHIJK", "9221,260,344\"ABCDEFGH\n"},
        {9222, up, 2, "A\nB", "9222,260,344\"A\n"},  // a line feed never breaks the line
    };
    for (const Case& c : cases) {
        char out[MacroFileLineOutMax];
        int n = FormatMacroLine(out, (int)sizeof out, c.key, c.codes, c.count, c.text);
        EXPECT_STREQ(out, c.line);
        EXPECT_EQ(n, (int)strlen(c.line));
    }
    char small[8];
    EXPECT_EQ(FormatMacroLine(small, (int)sizeof small, 9220, up, 2, "Up"), -1);
    EXPECT_STREQ(small, "");
}

TEST(MacroFileLine, WrittenLinesReadBackAsTheyWere) {
    uint16_t codes[RecordBufferSize + 1];
    for (int i = 0; i < RecordBufferSize; i++) codes[i] = (uint16_t)(i * 655);  // 0 .. 64845
    codes[RecordBufferSize] = NullCommand;
    for (uint16_t key : {(uint16_t)0, (uint16_t)315, (uint16_t)9223, (uint16_t)0x7FFF}) {
        char out[MacroFileLineOutMax];
        int n = FormatMacroLine(out, (int)sizeof out, key, codes, RecordBufferSize + 1, "12345678");
        ASSERT_GT(n, 0);
        MacroLine m;
        ASSERT_EQ(ParseMacroLine(out, n, &m), 0) << out;
        EXPECT_EQ(m.key, key);
        EXPECT_EQ(std::vector<uint16_t>(m.codes, m.codes + m.count),
                  std::vector<uint16_t>(codes, codes + RecordBufferSize));
        EXPECT_STREQ(m.text, IsButtonKey(key) ? "12345678" : "");
    }
}

TEST_F(MacroState, StoringEndsTheListAndDropsRecordedNullCommands) {
    // An unbound key pressed while recording records NullCommand; it did
    // nothing, and kept it would end the macro there.
    const uint16_t recorded[] = {0x10B, NullCommand, 'x', 0x105};
    ASSERT_EQ(StoreMacro(0, 315, recorded, 4), 0);
    ASSERT_EQ(MacroCount, 1);
    EXPECT_EQ(CodesOf(0), (std::vector<uint16_t>{0x10B, 'x', 0x105, NullCommand}));

    // Replacing keeps the index and releases the old list.
    long blocks = HeapBlockCount();
    const uint16_t other[] = {'y'};
    ASSERT_EQ(StoreMacro(0, 315, other, 1), 0);
    EXPECT_EQ(HeapBlockCount(), blocks);
    EXPECT_EQ(MacroCount, 1);
    EXPECT_EQ(CodesOf(0), (std::vector<uint16_t>{'y', NullCommand}));

    EXPECT_EQ(StoreMacro(2, 316, other, 1), -1);  // no gaps in the table
    EXPECT_EQ(StoreMacro(-1, 316, other, 1), -1);
    EXPECT_EQ(MacroCount, 1);
}

TEST_F(MacroState, OutOfMemoryKeepsWhatWasThere) {
    const uint16_t old[] = {'a'};
    ASSERT_EQ(StoreMacro(0, 315, old, 1), 0);
    HeapSetBudget(HeapUsed());
    const uint16_t fresh[] = {'b', 'c'};
    EXPECT_EQ(StoreMacro(0, 315, fresh, 2), -1);
    EXPECT_EQ(StoreMacro(1, 316, fresh, 2), -1);
    HeapSetBudget(HeapDefaultBudget);
    EXPECT_EQ(MacroCount, 1);
    EXPECT_EQ(CodesOf(0), (std::vector<uint16_t>{'a', NullCommand}));
}

TEST_F(MacroState, TheTableNeverPassesForty) {
    const uint16_t code[] = {'a'};
    for (int i = 0; i < MaxMacros; i++) ASSERT_EQ(StoreMacro(i, (uint16_t)(1000 + i), code, 1), 0);
    EXPECT_EQ(StoreMacro(MaxMacros, 2000, code, 1), -1);
    EXPECT_EQ(MacroCount, MaxMacros);
}

class MacroFiles : public MacroState {
protected:
    WorkDirectory work;
    void SetUp() override {
        MacroState::SetUp();
        work.Enter();
    }
    void TearDown() override {
        work.Leave();
        MacroState::TearDown();
    }
};

TEST_F(MacroFiles, TheExampleReadsIntoItsMacrosAndWritesBackByteForByte) {
    for (const std::string& file : {std::string(ExampleFile), Crlf(ExampleFile)}) {
        DeleteAllMacros();
        memcpy(BindingTable, saved, sizeof saved);
        WorkDirectory::Write("in.mac", file);
        ASSERT_EQ(ReadMacroFile("in.mac", true), 0);
        ASSERT_EQ(MacroCount, 2);
        EXPECT_EQ(MacroTable[0].key, 315);
        EXPECT_EQ(CodesOf(0), (std::vector<uint16_t>{267, 120, 261, NullCommand}));
        EXPECT_EQ(MacroTable[1].key, 9220);
        EXPECT_EQ(CodesOf(1), (std::vector<uint16_t>{260, NullCommand}));
        EXPECT_STREQ(ButtonText[0], "Up");
        // F1 was bound to Help: the binding now names the macro, the key
        // translates to it.
        EXPECT_EQ(BindingTable[FindBinding(315)].command, 0x800);
        EXPECT_EQ(TranslateKey(KeyCode(315)), 0x800);
        EXPECT_EQ(TranslateKey(KeyCode(9220)), 0x801);

        ASSERT_EQ(WriteMacroFile("out.mac"), 0);
        EXPECT_EQ(Slurp("out.mac"), Crlf(ExampleFile));
    }
    // What the editor wrote reads back into the same and writes the same.
    DeleteAllMacros();
    ASSERT_EQ(ReadMacroFile("out.mac", true), 0);
    ASSERT_EQ(WriteMacroFile("again.mac"), 0);
    EXPECT_EQ(Slurp("again.mac"), Crlf(ExampleFile));
}

TEST_F(MacroFiles, QuietReadingReplacesKeysInUseInPlace) {
    const uint16_t first[] = {'a'}, second[] = {'b'};
    ASSERT_EQ(StoreMacro(0, 316, first, 1), 0);
    ASSERT_EQ(StoreMacro(1, 317, second, 1), 0);
    WorkDirectory::Write("in.mac", "317,120,344\n318,121,344\n9221,122,344\"Longer than eight\n");
    ASSERT_EQ(ReadMacroFile("in.mac", true), 0);
    ASSERT_EQ(MacroCount, 4);
    EXPECT_EQ(MacroTable[1].key, 317);
    EXPECT_EQ(CodesOf(1), (std::vector<uint16_t>{'x', NullCommand}));
    EXPECT_EQ(MacroTable[2].key, 318);
    EXPECT_EQ(CodesOf(0), (std::vector<uint16_t>{'a', NullCommand}));
    EXPECT_STREQ(ButtonText[1], "Longer t");
}

TEST_F(MacroFiles, WritingNoMacrosMakesAnEmptyFileAndMissingFilesFailQuietly) {
    WorkDirectory::Write("old.mac", "315,1,344\n");
    ASSERT_EQ(WriteMacroFile("old.mac"), 0);
    EXPECT_EQ(Slurp("old.mac"), "");
    EXPECT_EQ(ReadMacroFile("none.mac", true), -1);
    EXPECT_EQ(ReadMacroFile("old.mac", true), 0);
    EXPECT_EQ(MacroCount, 0);
}

std::vector<std::string> Said;
uint16_t Note(const char* text) {
    Said.push_back(text);
    return KeyEscCode;
}

TEST_F(MacroFiles, AWriteThatFailsLeavesTheOldFileWhole) {
    FileBoxes boxes = Hooks.file;
    Hooks.file.messageWait = Note;
    WorkDirectory::Write("ko.mac", ExampleFile);
    ASSERT_EQ(ReadMacroFile("ko.mac", true), 0);
    const uint16_t more[] = {'z'};
    ASSERT_EQ(StoreMacro(MacroCount, 316, more, 1), 0);
    for (bool full : {false, true}) {
        Said.clear();
        if (full) DosInjectDiskLimit(10);
        else DosInjectWriteFailure(1, EIO);
        EXPECT_EQ(WriteMacroFile("ko.mac"), -1);
        DosInjectWriteFailure(0, 0);
        DosInjectDiskLimit(0);
        EXPECT_EQ(Slurp("ko.mac"), ExampleFile);
        EXPECT_EQ(Said.size(), 1u);
    }
    Said.clear();
    EXPECT_EQ(WriteMacroFile("."), -1);  // a directory is never written
    EXPECT_EQ(Said.size(), 1u);
    ASSERT_EQ(WriteMacroFile("ko.mac"), 0);
    EXPECT_EQ(Slurp("ko.mac"), Crlf(std::string(ExampleFile) + "316,122,344\n"));
    Hooks.file = boxes;
}

TEST_F(MacroFiles, DeleteAllLeavesKeysThatHadMacrosDoingNothing) {
    WorkDirectory::Write("in.mac", ExampleFile);
    ASSERT_EQ(ReadMacroFile("in.mac", true), 0);
    DeleteAllMacros();
    EXPECT_EQ(MacroCount, 0);
    EXPECT_EQ(TranslateKey(KeyCode(315)), NullCommand);  // not Help again
    EXPECT_EQ(TranslateKey(KeyCode(9220)), NullCommand);
    EXPECT_STREQ(ButtonText[0], "");
    for (const KeyBinding& b : BindingTable) {
        EXPECT_FALSE(b.command >= FirstMacroCommand && b.command <= LastMacroCommand);
        if (b.key != 315) { EXPECT_EQ(b.command, saved[&b - BindingTable].command); }
    }
}

}  // namespace
