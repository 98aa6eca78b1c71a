// The character set of a file as the user meets it: decided when the file
// is read or made (the "Character set" setting, Auto by its text), shown
// as U on the status line for UTF-8, switched by Shift+Alt+E, kept per
// file, and never changing a byte of what is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

constexpr int StatusRow = 24;
constexpr int CharsetColumn = 80 - 16;  // the cell left of the flags

struct ReadCase {
    const char* what;
    std::string bytes;    // of a.txt
    const char* options;  // ko.opt, or null
    char shown;           // 'U' or ' '
};

TEST(CharsetScenario, DecidedWhenTheFileIsRead) {
    const ReadCase cases[] = {
        {"ASCII is UTF-8", "plain text\n", nullptr, 'U'},
        {"an empty file is UTF-8", "", nullptr, 'U'},
        {"accents in UTF-8",
         "Gr\xc3\xbc\xc3\x9f"
         "e aus K\xc3\xb6ln \xe2\x80\x94 caf\xc3\xa9\n",
         nullptr, 'U'},
        {"CJK and emoji", "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\r\n", nullptr, 'U'},
        {"code page accents", "caf\x82 \xb3\xc4\xb3\n", nullptr, ' '},
        {"one bad byte on the last line", "good\nline \xe9t\xe9\n", nullptr, ' '},
        {"a sequence cut at the end of the file", "abc\xc3", nullptr, ' '},
        {"a sequence cut at the end of a line", "abc\xe4\xb8\nmore\n", nullptr, ' '},
        {"an overlong form", "\xc0\xaf\n", nullptr, ' '},
        {"a surrogate", "\xed\xa0\x80\n", nullptr, ' '},
        {"past U+10FFFF", "\xf4\x90\x80\x80\n", nullptr, ' '},
        {"NUL bytes", std::string("a\0b\n", 4), nullptr, ' '},
        {"forced PC 437", "caf\xc3\xa9\n", "tcs=1\n", ' '},
        {"forced UTF-8", "caf\x82\n", "tcs=2\n", 'U'},
        {"Auto named", "caf\x82\n", "tcs=0\n", ' '},
    };
    for (const ReadCase& c : cases) {
        Scenario s;
        s.main = KoMain;
        s.args = {"a.txt"};
        s.files = {{"a.txt", c.bytes}};
        if (c.options) s.files.push_back({"ko.opt", c.options});
        bool nuls = c.bytes.find('\0') != std::string::npos;
        if (nuls) s.steps.push_back(Key("Enter"));  // the NUL message
        s.steps.push_back(Snap());
        s.steps.push_back(Key("Alt+Q"));
        s.steps.push_back(Text("y"));
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        ASSERT_EQ(r.snaps.size(), 1u) << c.what;
        EXPECT_EQ((char)r.snaps[0].Char(StatusRow, CharsetColumn), c.shown) << c.what << "\n" << r.snaps[0].Dump();
    }
}

TEST(CharsetScenario, ANewFileTakesTheSetting) {
    const struct {
        const char* options;
        char shown;
    } cases[] = {{nullptr, 'U'}, {"tcs=1\n", ' '}, {"tcs=2\n", 'U'}};
    for (const auto& c : cases) {
        Scenario s;
        s.main = KoMain;
        s.args = {"new.txt"};
        if (c.options) s.files.push_back({"ko.opt", c.options});
        s.steps = {Text("y"), Snap(), Key("Alt+Q"), Text("y")};
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << (c.options ? c.options : "default");
        EXPECT_EQ((char)r.snaps[0].Char(StatusRow, CharsetColumn), c.shown)
            << (c.options ? c.options : "default") << "\n"
            << r.snaps[0].Dump();
    }
}

// The switch flips the current file only, each way, and writing the file
// afterwards gives back exactly the bytes read.
TEST(CharsetScenario, TheSwitchFlipsTheCurrentFileAndKeepsItsBytes) {
    // No line end after the last line: Write gives the lines with the line
    // ends between them.
    const std::string utf8 =
        "Gr\xc3\xbc\xc3\x9f"
        "e\n\xe4\xb8\xad\t\xf0\x9f\x98\x80";
    const std::string pc437 = "caf\x82\r\n\xb3\xc4\xb3";
    Scenario s;
    s.main = KoMain;
    s.args = {"u.txt", "p.txt"};
    s.files = {{"u.txt", utf8}, {"p.txt", pc437}};
    // u.txt is current after loading both.
    s.steps = {Snap(),
               Key("Shift+Alt+E"),
               Snap(),
               Key("Shift+Alt+W"),
               Text("u-out.txt"),
               Key("Enter"),
               Key("Alt+="),
               Snap(),  // p.txt
               Key("Shift+Alt+E"),
               Snap(),
               Key("Shift+Alt+W"),
               Text("p-out.txt"),
               Key("Enter"),
               Key("Alt+-"),
               Snap(),  // u.txt again: as it was left
               Key("Shift+Alt+E"),
               Snap(),
               Key("Alt+Q"),
               Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 6u);
    const struct {
        const char* file;
        char shown;
    } expected[] = {{"u.txt", 'U'}, {"u.txt", ' '}, {"p.txt", ' '}, {"p.txt", 'U'}, {"u.txt", ' '}, {"u.txt", 'U'}};
    for (size_t i = 0; i < r.snaps.size(); ++i) {
        EXPECT_NE(r.snaps[i].Row(StatusRow).find(expected[i].file), std::string::npos) << i << r.snaps[i].Dump();
        EXPECT_EQ((char)r.snaps[i].Char(StatusRow, CharsetColumn), expected[i].shown) << i << r.snaps[i].Dump();
        EXPECT_EQ(r.snaps[i].Text(StatusRow, 65, 15).find("Chg"), std::string::npos) << i << ": not a change";
    }
    EXPECT_EQ(r.File("u-out.txt"), utf8);
    EXPECT_EQ(r.File("p-out.txt"), pc437);
    EXPECT_EQ(r.File("u.txt"), utf8);
    EXPECT_EQ(r.File("p.txt"), pc437);
}

// A cursor inside what becomes one character goes to its start.
TEST(CharsetScenario, AfterTheSwitchTheCursorIsAtTheStartOfACharacter) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "\xc3\xa9x\xff\n"}};  // PC 437 by its last byte
    s.steps = {Key("Right"), Key("Shift+Alt+E"), Text("y"), Key("Shift+Alt+S"), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("a.txt"), "y\xc3\xa9x\xff\n");
}

}  // namespace
