// Motion and deletion by whole characters: a table of lines in many
// scripts, with combining marks, emoji with modifiers and joiners, and bad
// bytes in a file forced to UTF-8, each cut into the characters the cursor
// must step over; Right then Del, Right then Backspace and End then Left
// then Del, at every character, must each take out exactly that character.
// A PC 437 file steps and deletes byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

struct CharacterLine {
    const char* what;
    std::vector<std::string> characters;  // the line, character by character
    const char* options;                  // ko.opt: the character set
};

std::string Repeated(const char* key, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s += key;
    return s;
}

TEST(CharactersScenario, EveryCharacterIsSteppedOverAndDeletedWhole) {
    const char* utf8 = "tcs=2\n";
    const CharacterLine lines[] = {
        {"ASCII", {"a", "b", " ", "c"}, utf8},
        {"Latin", {"c", "a", "f", "\xc3\xa9", "!"}, utf8},
        {"a combining mark stays with its letter", {"e\xcc\x81", "x", "a\xcc\x81\xcc\xa3"}, utf8},
        {"Greek", {"\xce\xb1", "\xce\xb2", "\xce\xb3"}, utf8},
        {"Cyrillic", {"\xd0\x96", "\xd1\x83", "\xd0\xba"}, utf8},
        {"CJK", {"\xe4\xb8\xad", "\xe6\x96\x87", "x"}, utf8},
        {"emoji with a skin tone", {"a", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "b"}, utf8},
        {"a family joined by ZWJ",
         {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", "."},
         utf8},
        {"a flag", {"\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa", "z"}, utf8},
        {"a tab is one character", {"\t", "\xc3\xa9", "\t"}, utf8},
        {"bad bytes one by one",
         {"\xff", "\xc3", "(", "\xe4", "\xb8", ")", "\xc0", "\xaf", "\xed", "\xa0", "\x80", "\xf4", "\x90", "\x80",
          "\x80", "\x80"},
         utf8},
        {"a cut sequence at the end", {"a", "\xf0", "\x9f", "\x98"}, utf8},
        {"PC 437: byte by byte", {"c", "a", "f", "\xc3", "\xa9"}, "tcs=1\n"},
    };
    for (const CharacterLine& l : lines) {
        std::string text;
        for (const std::string& c : l.characters) text += c;
        size_t n = l.characters.size();
        for (size_t k = 0; k < n; k++) {
            std::string without;
            for (size_t i = 0; i < n; i++)
                if (i != k) without += l.characters[i];
            const std::string scripts[] = {
                Repeated("{Right}", k) + "{Del}",
                Repeated("{Right}", k + 1) + "{Backspace}",
                "{End}" + Repeated("{Left}", n - k) + "{Del}",
            };
            for (const std::string& script : scripts) {
                Files files = {{"a.txt", text + "\n"}, {"ko.opt", l.options}};
                ScenarioResult r = RunFiles(files, Script(script), JustExit, {"a.txt"});
                ASSERT_SCENARIO_OK(r) << l.what << " " << script;
                EXPECT_EQ(Written(r), without + "\n") << l.what << ": " << script;
            }
        }
    }
}

// Edits of a file forced to UTF-8: the steps, then the file's text.
struct Utf8Edit {
    const char* what;
    const char* text;
    std::vector<HeadlessStep> steps;
    const char* after;
};

void ExpectUtf8Edits(const std::vector<Utf8Edit>& cases) {
    for (const Utf8Edit& c : cases) {
        Files files = {{"a.txt", c.text}, {"ko.opt", "tcs=2\n"}};
        ScenarioResult r = RunFiles(files, c.steps, JustExit, {"a.txt"});
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
    }
}

// Up and Down keep the column, but never inside a character: the cursor
// goes to the start of the one the column falls in.
TEST(CharactersScenario, UpAndDownNeverStopInsideACharacter) {
    ExpectUtf8Edits({
        {"down onto a two-byte letter", "ab\n\xc3\xa9\xc3\xa9\n", Script("{Right}{Down}x"), "ab\nx\xc3\xa9\xc3\xa9\n"},
        {"up into CJK", "\xe4\xb8\xad\xe6\x96\x87\nabcd\n", Script("{Down}{Right}{Right}{Right}{Right}{Up}x"),
         "\xe4\xb8\xadx\xe6\x96\x87\nabcd\n"},
        {"down onto a letter with its mark", "abc\ne\xcc\x81z\n", Script("{Right}{Right}{Down}x"),
         "abc\nxe\xcc\x81z\n"},
        {"a whole character away it stays",
         "ab\n\xc3\xa9"
         "cd\n",
         Script("{Right}{Right}{Down}x"),
         "ab\n\xc3\xa9x"
         "cd\n"},
    });
}

// Overtype in a UTF-8 file puts each typed character in the place of the
// whole character under the cursor, whatever the byte lengths of the two.
TEST(CharactersScenario, OvertypeReplacesWholeCharacters) {
    ExpectUtf8Edits({
        {"ASCII over an accent",
         "\xc3\xa9"
         "b\n",
         {Key("Ins"), Text("x")},
         "xb\n"},
        {"an accent over ASCII",
         "ab\n",
         {Key("Ins"), Text("\xc3\xa9")},
         "\xc3\xa9"
         "b\n"},
        {"over CJK and a letter", "\xe4\xb8\xadx\n", {Key("Ins"), Text("ab")}, "ab\n"},
        {"over a letter with its mark", "e\xcc\x81z\n", {Key("Ins"), Text("\xd0\x96")}, "\xd0\x96z\n"},
        {"an emoji over an emoji with a tone",
         "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd!\n",
         {Key("Ins"), Text("\xf0\x9f\x98\x80")},
         "\xf0\x9f\x98\x80!\n"},
        {"past the end it appends", "a\n", {Key("Ins"), Key("End"), Text("\xc3\xa9")}, "a\xc3\xa9\n"},
    });
}

}  // namespace
