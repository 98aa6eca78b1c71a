// The line editor inside the input box, and the option dialog with its
// item kinds. Each scenario opens one, then writes what came back to
// result.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/core/editor.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/dialog.h"
#include "tests/harness/scenario.h"

namespace {

// Opens the input box or the option dialog under scripted keys and clicks, and checks the key that
// ended it, the values it left and the screen. InputMain, DialogMain and ButtonMain are the
// programs: each calls Start, runs one widget, formats the returned key in hex with what was
// edited, and passes the text to WriteResult, which writes result.txt and ends the program.
// InputMain and DialogMain take their setting from argv[2], while Start is given an argc of 2, so
// that start-up counts just the file name. The tests put both arguments into a Scenario.
void WriteResult(const char* text) {
    int h = DosOpen("result.txt", "wb");
    if (h >= 0) {
        DosWrite(h, text, (long)strlen(text));
        DosClose(h);
    }
    PlatformExit(0);
}

// A failed start-up ends the program here with status 1, before a widget opens. The refresh draws
// the text that the box will lie on.
void Start(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) PlatformExit(1);
    RefreshScreen();
}

// The input box pre-filled with the text of argv[2], at most 10 characters.
int InputMain(int argc, char** argv) {
    // Ten characters and the terminator, matching the limit of 10 given to InputLine below.
    char buffer[11] = "";
    FormatIntoSized(buffer, (int)sizeof buffer, "%s", argv[2]);
    Start(2, argv);
    // The buffer goes in as the starting text and comes back as the edited one; the return value
    // is just the key that ended the input.
    uint16_t k = InputLine(10, "Name?", buffer);
    char text[64];
    FormatInto(text, "%x|%s", k, buffer);
    WriteResult(text);
    return 0;
}

// An entry of keys that is one character long is typed as text; a longer one is taken as the name
// of a key.
struct EditCase {
    const char* what;
    const char* start;
    std::vector<const char*> keys;
    const char* result;  // terminating key in hex, '|', the text
};

TEST(LineEditScenario, EveryKey) {
    // The cursor starts at the end of the text. Ctrl+Left takes index 9 to 9 / 2 = 4, so "x" lands
    // after "1234"; Ctrl+Right from 0 in nine characters also reaches 4. Tab goes from 0 to 8, or
    // in "0123" to the last character, index 3. Shift+Tab goes from 9 to 1. A character typed as
    // the very first key replaces the text, so cases that edit it begin with another key.
    const EditCase cases[] = {
        {"typing first replaces the text", "abc", {"x", "Enter"}, "100d|x"},
        {"a cursor key first keeps it", "abc", {"Left", "x", "Enter"}, "100d|abxc"},
        {"Home then Del", "abc", {"Home", "Del", "Enter"}, "100d|bc"},
        {"grey Del deletes as Del does", "abc", {"Home", "Grey Del", "Enter"}, "100d|bc"},
        {"grey Del in the middle and at the end",
         "abcd",
         {"Left", "Left", "Grey Del", "End", "Grey Del", "Enter"},
         "100d|abd"},
        {"Backspace at the end", "abc", {"Backspace", "Enter"}, "100d|ab"},
        {"Backspace at the start does nothing", "abc", {"Home", "Backspace", "y", "Enter"}, "100d|yabc"},
        {"Tab in an empty field stays", "", {"Tab", "z", "Enter"}, "100d|z"},
        {"a full field refuses inserts", "0123456789", {"Home", "x", "Enter"}, "100d|0123456789"},
        {"overwrite replaces", "0123456789", {"Ins", "Home", "x", "y", "Enter"}, "100d|xy23456789"},
        {"overwrite at the end of a full field", "0123456789", {"Ins", "End", "z", "Enter"}, "100d|0123456789"},
        {"Ctrl+Left halves the index", "123456789", {"Ctrl+Left", "x", "Enter"}, "100d|1234x56789"},
        {"Ctrl+Right halfway to the end", "123456789", {"Home", "Ctrl+Right", "x", "Enter"}, "100d|1234x56789"},
        {"Tab jumps eight", "012345678", {"Home", "Tab", "x", "Enter"}, "100d|01234567x8"},
        {"Tab near the end goes to the last character", "0123", {"Home", "Tab", "x", "Enter"}, "100d|012x3"},
        {"Shift+Tab back eight or to the start", "012345678", {"Shift+Tab", "x", "Enter"}, "100d|0x12345678"},
        {"Ctrl+Home empties", "abc", {"Left", "Ctrl+Home", "z", "Enter"}, "100d|z"},
        {"Right stops at the end", "ab", {"Right", "Right", "c", "Enter"}, "100d|abc"},
        {"Esc keeps the text as edited", "abc", {"Left", "x", "Esc"}, "101b|abxc"},
        {"Alt+D ends the input", "abc", {"Alt+D"}, "120|abc"},
        {"other keys are ignored", "abc", {"F5", "Up", "q", "Enter"}, "100d|abcq"},
    };
    for (const EditCase& c : cases) {
        Scenario s;
        s.main = InputMain;
        s.args = {"a.txt", c.start};
        s.files = {{"a.txt", "text\n"}};
        s.steps = {};
        for (const char* k : c.keys) {
            // "x" is typed, "Left" is looked up by name; a name of one character could not be told
            // from text.
            bool named = strlen(k) > 1;
            s.steps.push_back(named ? Key(k) : Text(k));
        }
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.result) << c.what;
    }
}

TEST(LineEditScenario, BoxGeometryFieldAndCursor) {
    Scenario s;
    s.main = InputMain;
    s.args = {"a.txt", "abc"};
    s.files = {{"a.txt", "text\n"}};
    // One picture before and one after Left, to see the cursor move by a single column.
    s.steps = {Snap(), Key("Left"), Snap(), Key("Enter")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    // Width max(5, 10) + 6 = 16, four rows: left 32, top 9.
    EXPECT_EQ(f.Char(9, 32), 0xC9) << f.Dump();
    // The opposite corner: column 32 + 16 - 1 = 47, row 9 + 4 - 1 = 12.
    EXPECT_EQ(f.Char(12, 47), 0xBC);
    // The prompt is centred: 32 + (16 - 5) / 2 = 37.
    EXPECT_EQ(f.Text(10, 37, 5), "Name?");
    EXPECT_EQ(f.Attr(10, 37), 0x30);
    // The field begins two columns inside the frame, at 34, so the cursor after "abc" stands at 34
    // + 3 = 37 and after Left at 36.
    EXPECT_EQ(f.Text(11, 34, 3), "abc");
    EXPECT_EQ(f.Attr(11, 34), 0x3F);
    EXPECT_EQ(f.cursorRow, 11);
    EXPECT_EQ(f.cursorColumn, 37);
    EXPECT_EQ(r.snaps[1].cursorColumn, 36);
}

// The option dialog over one group of the option table; the values it
// left are written as text.
int DialogMain(int argc, char** argv) {
    // The group is a single digit, used as an index into OptionTable without a check.
    int group = argv[2][0] - '0';
    Start(2, argv);
    const OptionGroup& g = OptionTable[group];
    // The dialog returns only its last key. What it changed is read afterwards from the value
    // arrays, which is why they are written out below.
    uint16_t k = OptionDialog(g.count, g.title, g.items);
    char text[256];
    // n is the write position, and each loop below goes on from it. Colours come as two hex
    // digits, switches as one digit each without gaps, settings in decimal with a space after
    // each.
    int n = FormatInto(text, "%x|", k);
    if (group == GroupColours)
        for (int i = 0; i < ColourCount; i++) n += FormatInto(text + n, "%02x ", ColourValues[i]);
    if (group == GroupSwitches)
        for (int i = 0; i < SwitchCount; i++) n += FormatInto(text + n, "%d", SwitchValues[i]);
    if (group == GroupSettings)
        for (int i = 0; i < SettingCount; i++) n += FormatInto(text + n, "%d ", (int)SettingValues[i]);
    WriteResult(text);
    return 0;
}

// Buttons only: a kind-0 item ends the dialog with its hot key as typed.
int ButtonMain(int argc, char** argv) {
    Start(2, argv);
    // The byte 0xAF marks the hot key, the character after it. Where that is "d" or "a" the
    // literal is split, since a hex escape would take such a letter as one more digit. The null
    // pointers mean that there is no value to edit.
    const OptionItem items[] = {
        {"\xAFRecord", nullptr, 0},
        {"\xAFWrite file", nullptr, 0},
        {"Rea\xAF"
         "d file",
         nullptr, 0},
        {"Delete \xAF"
         "all",
         nullptr, 0},
    };
    // The count has to match the array above.
    uint16_t k = OptionDialog(4, "Macro", items);
    char text[16];
    FormatInto(text, "%x", k);
    WriteResult(text);
    return 0;
}

// Nothing is appended to the steps, unlike in RunEvents, so they must hold the key or click that
// ends the dialog.
ScenarioResult RunDialog(int (*main)(int, char**), const char* group, std::vector<HeadlessStep> steps,
                         const char* options = nullptr) {
    Scenario s;
    s.main = main;
    s.args = {"a.txt", group};
    s.files = {{"a.txt", "text\n"}};
    if (options) s.files.push_back({"ko.opt", options});
    s.steps = std::move(steps);
    return RunScenario(s);
}

TEST(OptionDialogScenario, ColoursGeometryAndAHexField) {
    ScenarioResult r =
        RunDialog(DialogMain, "0", {Snap(), Text("t"), Snap(), Text("4f"), Key("Enter"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    // 25 columns by 19 rows: left 27, top 2; values 17 columns right of the frame.
    EXPECT_EQ(f.Char(2, 27), 0xC9) << f.Dump();
    // Right edge 27 + 25 - 1 = 51, bottom 2 + 19 - 1 = 20.
    EXPECT_EQ(f.Char(20, 51), 0xBC);
    EXPECT_EQ(f.Text(2, 36, 7), "Colours");
    EXPECT_EQ(f.Text(4, 28, 4), "Text");
    EXPECT_EQ(f.Attr(4, 28), 0x3F);  // the hot key T
    EXPECT_EQ(f.Attr(4, 29), 0x30);
    // Values start at 27 + 17 = 44; the cursor in the open field, checked below, stands after the
    // four characters of "0x17", at 48.
    EXPECT_EQ(f.Text(4, 44, 4), "0x17");
    EXPECT_EQ(f.Text(6, 28, 13), "Macro Buttons");
    EXPECT_EQ(f.Attr(6, 39), 0x3F);  // the hot key n
    EXPECT_EQ(r.snaps[1].cursorColumn, 48);
    EXPECT_EQ(r.snaps[2].Text(4, 44, 4), "0x4f");
    std::string result = r.File("result.txt");
    // Eight characters cover "101b|" and the first colour with its space. Esc keeps the value that
    // Enter stored.
    EXPECT_EQ(result.substr(0, 8), "101b|4f ") << result;
}

TEST(OptionDialogScenario, WakingTheScreenSaverShowsTheDialogAgain) {
    ScenarioResult r = RunDialog(
        DialogMain, "0",
        {Snap(), Idle(3000), Snap(), Key("Up"), Snap(), Text("t"), Text("4f"), Key("Enter"), Key("Esc")}, "tss=1\n");
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[1].Text(15, 58, 2), "ko") << r.snaps[1].Dump();
    // The redrawn dialog must equal the first picture both as text and cell by cell.
    EXPECT_EQ(r.snaps[2].Dump(), r.snaps[0].Dump());
    EXPECT_EQ(r.snaps[2].cells, r.snaps[0].cells);
    std::string result = r.File("result.txt");
    EXPECT_EQ(result.substr(0, 8), "101b|4f ") << result;
}

TEST(LineEditScenario, APromptIsNeverBlankedByTheScreenSaver) {
    // The line editor reads keys alone: no saver starts while it waits.
    Scenario s;
    s.main = InputMain;
    s.args = {"a.txt", "abc"};
    s.files = {{"a.txt", "text\n"}, {"ko.opt", "tss=1\n"}};
    // The same 3000 ms and save time that bring up the saver over the option dialog.
    s.steps = {Snap(), Idle(3000), Snap(), Key("Enter")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[1].cells, r.snaps[0].cells) << r.snaps[1].Dump();
    EXPECT_EQ(r.File("result.txt"), "100d|abc");
}

TEST(OptionDialogScenario, BothDelKeysDeleteInAField) {
    // The Text colour's field shows "17"; Home keeps it, Del takes the 1.
    for (const char* del : {"Del", "Grey Del"}) {
        ScenarioResult r =
            RunDialog(DialogMain, "0", {Text("t"), Key("Home"), Key(del), Snap(), Key("Enter"), Key("Esc")});
        ASSERT_SCENARIO_OK(r) << del;
        // The digits follow "0x" at column 44, so they start at 46. A blank must cover the place
        // of the deleted digit.
        EXPECT_EQ(r.snaps[0].Text(4, 46, 2), "7 ") << del << "\n" << r.snaps[0].Dump();
        std::string result = r.File("result.txt");
        // The single digit left is stored as 0x07 and written as "07".
        EXPECT_EQ(result.substr(0, 8), "101b|07 ") << del << ": " << result;
    }
}

// group goes to DialogMain as argv[2]; the button cases leave it empty, as ButtonMain has no use
// for it.
struct DialogCase {
    const char* what;
    const char* group;
    std::vector<HeadlessStep> steps;
    const char* result;
};

TEST(OptionDialogScenario, EachKindChangesItsValue) {
    // Unchanged, the switches read 10011000001000 and the settings 3 72 1 0 200 176 219 220 0 0 0;
    // each result differs from these only where its keys act. "A" then "a" flips one switch twice,
    // so only the "w" shows. "e" steps the ninth setting: three presses give 3, five give 0 again.
    // A field takes one Enter to close, so those cases need a further key to end the dialog.
    const DialogCase cases[] = {
        {"t flips Write macros at end", "1", {Text("t"), Key("Enter")}, "100d|10011000001100"},
        {"2 flips Write 250 as nul", "1", {Text("2"), Key("Esc")}, "101b|10011000101000"},
        {"y flips Tab key types a tab", "1", {Text("y"), Key("Enter")}, "100d|10011000001001"},
        {"hot keys match either case", "1", {Text("A"), Text("a"), Text("w"), Key("Enter")}, "100d|11011000001000"},
        {"e steps End of line",
         "2",
         {Text("e"), Text("e"), Text("e"), Key("Enter")},
         "100d|3 72 1 0 200 176 219 220 3 0 0 "},
        {"a fifth e is back at As read",
         "2",
         {Text("e"), Text("e"), Text("e"), Text("e"), Text("e"), Key("Enter")},
         "100d|3 72 1 0 200 176 219 220 0 0 0 "},
        {"an integer field",
         "2",
         {Text("t"), Text("12"), Key("Enter"), Key("Esc")},
         "101b|12 72 1 0 200 176 219 220 0 0 0 "},
        {"a number field stores what it reads",
         "2",
         {Text("m"), Text("abc"), Key("Enter"), Key("Esc")},
         "101b|3 72 1 0 0 176 219 220 0 0 0 "},
        {"a negative number",
         "2",
         {Text("w"), Text("-5"), Key("Enter"), Key("Esc")},
         "101b|3 -5 1 0 200 176 219 220 0 0 0 "},
        {"a character field",
         "2",
         {Text("l"), Text("#"), Key("Enter"), Key("Esc")},
         "101b|3 72 1 0 200 35 219 220 0 0 0 "},
        {"an emptied character field stores 0",
         "2",
         {Text("v"), Key("Ctrl+Home"), Key("Enter"), Key("Esc")},
         "101b|3 72 1 0 200 176 0 220 0 0 0 "},
        {"a digit is no hot key here", "2", {Text("9"), Key("Enter")}, "100d|3 72 1 0 200 176 219 220 0 0 0 "},
    };
    for (const DialogCase& c : cases) {
        // A new program for every case, so the values start from the defaults again.
        ScenarioResult r = RunDialog(DialogMain, c.group, c.steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.result) << c.what;
    }
}

TEST(OptionDialogScenario, SwitchValueShowsOnAndOff) {
    ScenarioResult r = RunDialog(DialogMain, "1", {Snap(), Text("a"), Snap(), Key("Enter")});
    ASSERT_SCENARIO_OK(r);
    // Switches: the longest label "Strip trailing blanks" (22 with its marker):
    // 33 wide, 16 high; left 23, top 3; values at column 48.
    EXPECT_EQ(r.snaps[0].Text(5, 48, 3), "On ") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(5, 48, 3), "Off");
}

TEST(OptionDialogScenario, ButtonsEndWithTheirKeyAndClicksPickRows) {
    // Click appends to a vector, so the mouse steps are built up ahead of the table.
    std::vector<HeadlessStep> clickThird;
    // Macro: 21 wide, 7 high: left 29, top 8; item i on row 10 + i.
    Click(clickThird, 12, 35);
    std::vector<HeadlessStep> clickFrame;
    Click(clickFrame, 9, 35);
    // The click on row 9 leaves the dialog open, so a key is needed to end it; 61 is this "a" and
    // shows that the click chose nothing.
    clickFrame.push_back(Text("a"));
    std::vector<HeadlessStep> rightClick;
    // Row 20 lies below the box; the dialog ends all the same and returns 2004, the code of the
    // right button's release.
    Click(rightClick, 20, 5, 1);
    // A typed letter comes back in the case it was typed: "r" gives 72 and "R" gives 52, though
    // the label has a capital.
    const DialogCase cases[] = {
        {"lower-case r", "", {Text("r")}, "72"},
        {"upper-case R kept", "", {Text("R")}, "52"},
        {"a click on the third item", "", clickThird, "64"},
        {"a click on the title row is ignored", "", clickFrame, "61"},
        {"right click ends it", "", rightClick, "2004"},
        {"unknown letters wait", "", {Text("z"), Text("w")}, "77"},
    };
    for (const DialogCase& c : cases) {
        ScenarioResult r = RunDialog(ButtonMain, "x", c.steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.result) << c.what;
    }
}

}  // namespace
