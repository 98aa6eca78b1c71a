// Typing and deleting through the editor: insert and overtype, word wrap,
// Enter with auto indent in both states, tab and back tab, Delete and
// Backspace at the edges, the delete commands built on marking, typing
// over a mark, and text pasted through the terminal.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

// Runs short key scripts on small texts and compares both the file written at the end and the
// cursor position in the status line. The table tests hand arrays of these cases to RunCases,
// which runs the cases one after another, each in its own editor run. The tests for tab settings,
// mark display, paste and lack of memory need other inputs or more snapshots and do their own
// runs. A run starts in insert state with auto indent on and word wrap off, so a script switches
// to another state itself. C: is one more than the number of characters before the cursor.
struct EditCase {
    const char* name;
    std::string text;
    std::string script;
    std::string out;   // the file's lines afterwards
    int line, column;  // L: and C: afterwards (from 1); 0: not checked
};

// Takes a pointer and a count, so n must be the number of elements in the array; the callers
// derive it with sizeof, which works only on the array itself and not on a pointer to it. The case
// name goes into the messages because the cases of a table share these checks.
void RunCases(const EditCase* cases, size_t n) {
    for (size_t i = 0; i < n; i++) {
        const EditCase& c = cases[i];
        ScenarioResult r = RunEdit(c.text, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(Written(r), c.out) << c.name << "\n" << r.snaps[0].Dump();
        // A line of 0 turns off the column check too, so a case cannot ask for the column alone.
        if (c.line) {
            EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), c.line) << c.name << "\n" << r.snaps[0].Dump();
            EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.name << "\n" << r.snaps[0].Dump();
        }
    }
}

// The lengths sit around the wrap limit: with wrap on, a line of 71 characters stands, and typing
// a 72nd at its end breaks it. A64 leaves room for a blank and a six-letter word to reach 71.
const std::string A64 = std::string(64, 'a');
const std::string A71 = std::string(71, 'a');
const std::string A72 = std::string(72, 'a');

// Overtype replaces characters only while there are some under the cursor: X and Y take the places
// of b and c, while Z typed at the end makes the line longer, as in insert state.
TEST(TypingScenario, InsertAndOvertype) {
    const EditCase cases[] = {
        {"insert in the middle", "abc\n", "{Right}X", "aXbc\n", 1, 3},
        {"overtype in the middle", "abc\n", "{Ins}{Right}XY", "aXY\n", 1, 4},
        {"overtype at the end appends", "abc\n", "{Ins}{End}Z", "abcZ\n", 1, 5},
        {"overtype past the end appends", "abc\n", "{Ins}{End}ZZ", "abcZZ\n", 1, 6},
        {"Ins twice is insert again", "abc\n", "{Ins}{Ins}X", "Xabc\n", 1, 2},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TypingScenario, WordWrapAtTheWrapColumn) {
    // 64 + 1 + 6 = 71, so the next character typed at the end is the one that wraps. The blank
    // before the b's stays on the first line and "bbbbbbc" moves down, leaving the cursor at C: 8.
    const std::string words = A64 + " bbbbbb";  // 71 characters
    // A line without a blank has no place to break, so the whole word moves and an empty line
    // stays behind. The moved word then has 72 characters, already past the limit, and so one more
    // b moves it again and leaves a second empty line. An indent counts towards the width: 4 + 60
    // + 7 = 71 before c is typed, and the new line has 4 + 7 = 11 characters, hence C: 12.
    const EditCase cases[] = {
        {"the word being typed moves down", words + "\n", "{Shift+Alt+P}{End}c", A64 + " \nbbbbbbc\n", 2, 8},
        {"a blank at the wrap column is dropped", A71 + "\n", "{Shift+Alt+P}{End} x", A71 + "\nx\n", 2, 2},
        {"a long word moves down whole", A71 + "\n", "{Shift+Alt+P}{End}a", "\n" + A72 + "\n", 2, 73},
        {"and again with the next character", A71 + "\n", "{Shift+Alt+P}{End}ab", "\n\n" + A72 + "b\n", 3, 74},
        {"the new line is indented like the old", "    " + std::string(60, 'a') + " bbbbbb\n", "{Shift+Alt+P}{End}c",
         "    " + std::string(60, 'a') + " \n    bbbbbbc\n", 2, 12},
        {"no wrap when it is off", A71 + "\n", "{End}ab", A71 + "ab\n", 1, 74},
        // The indent of the new line passes the wrap column itself: it is
        // typed without wrapping again, so Enter makes one line.
        {"an indent wider than the wrap column", std::string(75, ' ') + "x\n", "{Shift+Alt+P}{End} ",
         std::string(75, ' ') + "x\n" + std::string(75, ' ') + "\n", 2, 76},
        {"no wrap in the middle of a line", A71 + "\n", "{Shift+Alt+P}{Right}x",
         "a" + std::string("x") + std::string(70, 'a') + "\n", 1, 3},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TypingScenario, EnterWithAutoIndent) {
    const EditCase cases[] = {
        {"the rest moves down, indented", "   abcdef\n", Repeat("Right", 6) + "{Enter}", "   abc\n   def\n", 2, 4},
        {"at column 0 no indent", "   abc\n", "{Enter}", "\n   abc\n", 2, 1},
        {"in overtype the indent overwrites", "   abcdef\n", "{Ins}" + Repeat("Right", 6) + "{Enter}", "   abc\n   \n",
         2, 4},
        {"auto indent off", "   abcdef\n", "{Alt+I}" + Repeat("Right", 6) + "{Enter}", "   abc\ndef\n", 2, 1},
        {"beyond the end splits at the end", "ab\nabcdef\n", "{Down}{End}{Shift+Up}{Esc}{Enter}x", "ab\nx\nabcdef\n", 2,
         2},
        {"on the last row the view scrolls", std::string(30, '\n'), Repeat("Down", 22) + "{Enter}",
         std::string(31, '\n'), 24, 1},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TypingScenario, TabAndBackTab) {
    // Stops are three columns apart: Tab goes from 4 to 6 and from 3 to 6, back tab from 6 to 3
    // and from 2 to 0. In insert state the keys add or remove the characters between; in overtype
    // they move over existing text, and only Tab past the end adds blanks, turning "abcd" into six
    // characters.
    const EditCase cases[] = {
        {"tab from column 4 inserts 2 blanks", "abcdefg\n", Repeat("Right", 4) + "{Tab}", "abcd  efg\n", 1, 7},
        {"tab at a stop inserts a whole step", "abcdefg\n", Repeat("Right", 3) + "{Tab}", "abc   defg\n", 1, 7},
        {"back tab from column 6 removes 3", "abcdefgh\n", Repeat("Right", 6) + "{Shift+Tab}", "abcgh\n", 1, 4},
        {"back tab from column 2 removes 2", "abcdefgh\n", Repeat("Right", 2) + "{Shift+Tab}", "cdefgh\n", 1, 1},
        {"back tab at column 0 does nothing", "abc\n", "{Shift+Tab}", "abc\n", 1, 1},
        {"overtype tab inside the line only moves", "abcdefgh\n", "{Ins}{Right}{Tab}", "abcdefgh\n", 1, 4},
        {"overtype tab past the end pads", "abcd\n", "{Ins}{End}{Tab}", "abcd  \n", 1, 7},
        {"overtype back tab only moves", "abcdefgh\n", "{Ins}" + Repeat("Right", 5) + "{Shift+Tab}", "abcdefgh\n", 1,
         4},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// "Tab key types a tab", and the makefiles, where a tab is what the Tab key
// must type; elsewhere blanks to the next stop of "Tab spacing".
TEST(TypingScenario, TheTabKeyTypesATabWhereTabsMatter) {
    // The key is pressed at column 1, so blanks to the stop at column 3 give "a  b", while a real
    // tab gives "a\tb". Only the last part of the path decides, as sub/Makefile shows. The whole
    // name has to fit: Makefile.txt gets blanks, and so does .mk, which has nothing before the
    // extension.
    const struct {
        const char* name;
        const char* options;  // ko.opt, or null
        const char* after;
    } cases[] = {
        {"a.txt", nullptr, "a  b\n"},        {"a.txt", "stk=1\n", "a\tb\n"},      {"Makefile", nullptr, "a\tb\n"},
        {"makefile", nullptr, "a\tb\n"},     {"GNUmakefile", nullptr, "a\tb\n"},  {"rules.mk", nullptr, "a\tb\n"},
        {"sub/Makefile", nullptr, "a\tb\n"}, {"Makefile.txt", nullptr, "a  b\n"}, {".mk", nullptr, "a  b\n"},
    };
    for (const auto& c : cases) {
        Files files = {{c.name, "ab\n"}};
        // The options file is added only for cases that set one; the others run without any ko.opt
        // and so test the default setting.
        if (c.options) files.push_back({"ko.opt", c.options});
        ScenarioResult r = RunFiles(files, Script("{Right}{Tab}"), JustExit, {c.name});
        ASSERT_SCENARIO_OK(r) << c.name;
        // a.txt appears twice in the table, so the message adds the options to tell the two cases
        // apart.
        EXPECT_EQ(Written(r), c.after) << c.name << (c.options ? " with " : "") << (c.options ? c.options : "");
    }
}

TEST(TypingScenario, DeleteAndBackspaceAtTheEdges) {
    // Both joins leave the cursor at the seam, C: 4 between c and d, whichever side it came from.
    // At the start of the file and at the end of the last line there is nothing to join, and text
    // and cursor stay.
    const EditCase cases[] = {
        {"backspace at column 0 joins", "abc\ndef\n", "{Down}{Backspace}", "abcdef\n", 1, 4},
        {"backspace at the start of the file", "abc\n", "{Backspace}", "abc\n", 1, 1},
        {"backspace in the line", "abc\n", "{End}{Backspace}", "ab\n", 1, 3},
        {"delete at the end joins", "abc\ndef\n", "{End}{Del}", "abcdef\n", 1, 4},
        {"delete at the end of the last line", "abc\n", "{End}{Del}", "abc\n", 1, 4},
        {"delete under the cursor", "abc\n", "{Right}{Del}", "ac\n", 1, 2},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TypingScenario, DeleteCommandsBuiltOnMarking) {
    const EditCase cases[] = {
        {"delete line", "one\ntwo\nthree\n", "{Down}{Right}{Alt+Del}", "one\nthree\n", 2, 1},
        {"delete line on the last line", "one\ntwo\n", "{Down}{Alt+Del}", "one\ntwo\n", 2, 1},
        {"delete to the end of the line", "hello world\n", Repeat("Right", 5) + "{Ctrl+Del}", "hello\n", 1, 6},
        {"delete to the start of the line", "hello world\n", Repeat("Right", 6) + "{Shift+Grey Del}", "world\n", 1, 1},
        {"delete to the start at column 0", "hello\n", "{Shift+Grey Del}", "hello\n", 1, 1},
        {"delete a word right", "foo bar baz\n", Repeat("Right", 4) + "{Alt+Tab}", "foo baz\n", 1, 5},
        {"delete a word right on the last word", "foo bar\n", Repeat("Right", 5) + "{Alt+Tab}", "foo bar\n", 1, 6},
        {"delete a word left", "foo bar baz\n", "{End}{Alt+Backspace}", "foo bar \n", 1, 9},
        {"delete a word left mid-word", "foo barbaz\n", Repeat("Right", 7) + "{Alt+Backspace}", "foo baz\n", 1, 5},
        {"delete line extends a mark being drawn", "one\ntwo\nthree\nfour\n", "{Shift+Down}{Alt+Del}", "three\nfour\n",
         1, 1},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(TypingScenario, TypingOverAMark) {
    // The position just after the last marked character still counts as on the mark for typing and
    // Backspace: after five Shift+Right the cursor is at column 5, and J replaces "hello". Farther
    // away the marked text is kept. There Del does nothing and Backspace moves without deleting,
    // from column 11 to 10, while a typed character is inserted as usual.
    const EditCase cases[] = {
        {"typing right after the mark replaces it", "hello world\n", Repeat("Shift+Right", 5) + "J", "J world\n", 1, 2},
        {"typing inside the mark replaces it", "hello world\n", Repeat("Shift+Right", 5) + "{Left}J", "J world\n", 1,
         2},
        {"typing outside leaves the text", "hello world\n", Repeat("Shift+Right", 3) + "{End}X", "hello worldX\n", 1,
         13},
        {"delete outside the mark does nothing", "hello world\n", Repeat("Shift+Right", 3) + "{End}{Left}{Del}",
         "hello world\n", 1, 11},
        {"backspace outside the mark only moves", "hello world\n", Repeat("Shift+Right", 3) + "{End}{Backspace}",
         "hello world\n", 1, 11},
        {"backspace into the mark deletes it", "hello world\n", Repeat("Shift+Right", 3) + "{Backspace}", "lo world\n",
         1, 1},
        {"delete on the mark deletes it", "hello world\n", Repeat("Shift+Right", 3) + "{Del}", "lo world\n", 1, 1},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// The table above compares only text and position, so this test looks at the screen attributes to
// see the mark itself appear and go.
TEST(TypingScenario, TypingOutsideRemovesTheMark) {
    ScenarioResult r =
        RunEdit("hello world\n", Join(Script(Repeat("Shift+Right", 3)), Join({Snap()}, Script("{End}X"))));
    ASSERT_SCENARIO_OK(r);
    // Three Shift+Right mark columns 0 to 2. Column 5 serves as the unmarked sample, so the test
    // needs no fixed colour value and first proves that the two differ; otherwise the last check
    // would say nothing.
    uint8_t marked = r.snaps[0].Attr(1, 0);
    EXPECT_NE(marked, r.snaps[0].Attr(1, 5)) << "the mark shows";
    // r.screen is read here for the state after the final X, while the snapshot holds the state
    // before it.
    EXPECT_NE(r.screen.Attr(1, 0), marked) << "the mark is gone after typing";
}

TEST(TypingScenario, PastedTextGoesInAsItStands) {
    const struct {
        const char* name;
        std::string text;
        std::string before;
        const char* paste;
        std::string out;
        int line, column;
    } cases[] = {
        {"lines split at the breaks", "XY\n", "{Right}", "ab\ncd\nef", "Xab\ncd\nefY\n", 3, 3},
        {"no auto indent", "   XY\n", "{End}", "a\nb", "   XYa\nb\n", 2, 2},
        {"no word wrap", A64 + "\n", "{Shift+Alt+P}{End}", "bbbbbbbbbbbbbbbbbbbb", A64 + "bbbbbbbbbbbbbbbbbbbb\n", 1,
         85},
        {"a mark under the cursor is replaced", "hello world\n", Repeat("Shift+Right", 5), "bye", "bye world\n", 1, 4},
        {"overtype state still inserts", "abc\n", "{Ins}", "xy", "xyabc\n", 1, 3},
        {"an empty line at the end", "abc\n", "{End}", "1\n", "abc1\n\n", 2, 1},
    };
    for (const auto& c : cases) {
        // The paste is taken whole when the editor next reads a key: one key
        // more (F12, bound to nothing) before the snapshot lets it be drawn.
        ScenarioResult r = RunEdit(c.text, Join(Script(c.before), {Paste(c.paste), Key("F12"), Snap()}));
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(Written(r), c.out) << c.name << "\n" << r.snaps[0].Dump();
        EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), c.line) << c.name << "\n" << r.snaps[0].Dump();
        EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.name << "\n" << r.snaps[0].Dump();
        // The pasted text must also count as a change, so the status line has to show "Chg".
        EXPECT_NE(StatusOf(r.snaps[0]).find("Chg"), std::string::npos) << c.name;
    }
}

TEST(TypingScenario, OutOfMemoryLeavesTheTextAsItWas) {
    // A full line cannot grow: the character is not inserted, the cursor
    // still advances. A split cannot get its line: text and cursor stay.
    const std::string full = "abcdefghijklmnopqrst";  // 20: its capacity
    ScenarioResult r = RunEdit(full + "\nsecond\n",
                               {Key("End"), Snap(), Text("x"), Snap(), Key("Esc"), Snap(), Key("Down"), Key("Home"),
                                Key("Right"), Snap(), Key("Enter"), Snap(), Key("Esc"), Key("Esc"), Snap()},
                               JustExit, {NoRoomAt(0), NoRoomAt(3)});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[1].Contains("Out of memory m.s.n.")) << r.snaps[1].Dump();
    // End stands at column 20, C: 21; the cursor goes on to 22 although x was not stored.
    EXPECT_EQ(StatusNumber(r.snaps[2], "C:"), 22) << r.snaps[2].Dump();
    EXPECT_TRUE(r.snaps[4].Contains("Out of memory")) << r.snaps[4].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[5], "L:"), 2) << r.snaps[5].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[5], "C:"), 2) << r.snaps[5].Dump();
    EXPECT_EQ(Written(r), full + "\nsecond\n");
}

}  // namespace
