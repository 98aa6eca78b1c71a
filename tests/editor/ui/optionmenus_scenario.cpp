// The Options menu through the editor: the three option dialogs (their
// size, fields and what a change does to the screen and to saving), and
// writing and reading option files the user names.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/editor/ui/menudriver.h"

namespace {

using namespace menudriver;

// Drives the Options menu with scripted keys and checks the screens and files that result. RunKo
// appends Alt+Q and y to each script, and each Snap() adds one screen to r.snaps, so the indexes
// follow the order of the steps. FindBox locates the dialog's frame, and the other dialog
// positions are offsets from its corner. Effects outside a dialog are read from the attributes of
// the text window or from the files left after the run.
TEST(OptionMenusScenario, ColoursDialogSizeAndItsHexField) {
    // The snapshots show the dialog, the opened field, the digits typed but not yet entered, and
    // the screen after Enter has ended the field and Esc the dialog.
    ScenarioResult r = RunKo(
        {Key("Alt+O"), Text("c"), Snap(), Text("t"), Snap(), Text("4f"), Snap(), Key("Enter"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& s = r.snaps[0];
    Box b = FindBox(s);
    ASSERT_TRUE(b.Found()) << s.Dump();
    // Both edges belong to the box, hence the + 1.
    EXPECT_EQ(b.right - b.left + 1, 25) << s.Dump();
    EXPECT_EQ(b.bottom - b.top + 1, 19);
    // Centred in the top frame row: (25 - 7) / 2 = 9.
    EXPECT_EQ(s.Text(b.top, b.left + 9, 7), "Colours");
    EXPECT_EQ(s.Text(b.top + 2, b.left + 1, 4), "Text");
    EXPECT_EQ(s.Text(b.top + 2, b.left + 17, 4), "0x17");
    EXPECT_EQ(s.Text(b.top + 4, b.left + 1, 13), "Macro Buttons");
    EXPECT_EQ(s.Text(b.top + 17, b.left + 17, 4), "0x20");  // Mouse, the last
    // "t" edits the Text colour's two digits after the "0x".
    const ScreenShot& field = r.snaps[1];
    EXPECT_EQ(field.Text(b.top + 2, b.left + 19, 2), "17");
    EXPECT_EQ(field.cursorRow, b.top + 2);
    EXPECT_EQ(field.cursorColumn, b.left + 21);  // after the digits shown
    // The typed digits have replaced 17, not been added to it, and they show before Enter is
    // pressed.
    EXPECT_EQ(r.snaps[2].Text(b.top + 2, b.left + 17, 4), "0x4f") << r.snaps[2].Dump();
    // Closed with Esc, the change stays and every window shows it.
    const ScreenShot& after = r.snaps[3];
    EXPECT_FALSE(FindBox(after).Found()) << after.Dump();
    EXPECT_EQ(after.Text(1, 0, 5), "hello");
    EXPECT_EQ(after.Attr(1, 0), 0x4F);
    // A cell far from the text: the empty part of the window must take the new colour too.
    EXPECT_EQ(after.Attr(10, 40), 0x4F);
}

TEST(OptionMenusScenario, SwitchesFlipByHotKeyAndTheScrollBarFollows) {
    // The snapshots are the start screen, the dialog as opened, the dialog after three flips, the
    // screen after closing, and the screen after the scroll bar is flipped back.
    ScenarioResult r = RunKo({Snap(), Key("Alt+O"), Text("s"), Snap(), Text("t"), Text("2"), Text("c"), Snap(),
                              Key("Esc"), Snap(), Key("Alt+O"), Text("s"), Text("c"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(r);
    // With a mouse the bar is on at start: the window's last column.
    EXPECT_EQ(r.snaps[0].Attr(5, 79), 0x13) << r.snaps[0].Dump();
    const ScreenShot& before = r.snaps[1];
    Box b = FindBox(before);
    ASSERT_TRUE(b.Found()) << before.Dump();
    EXPECT_EQ(b.bottom - b.top + 1, 17);
    EXPECT_EQ(before.Text(b.top, b.left + (b.right - b.left + 1 - 8) / 2, 8), "Switches");
    // The label starts at b.left + 1 and takes 22 cells with its marker, so it ends at b.left +
    // 22; two cells are left free and the value starts at b.left + 25.
    int v = b.left + 22 + 3;  // after "Strip trailing blanks" with its marker
    struct Row {
        // Counted from 0, with item 0 two rows below the top of the frame; item 11 is therefore on
        // b.top + 13.
        int item;
        const char *label, *was, *now;
    };
    // The three hot keys flip the first three rows. "Auto indent" was not touched and must keep
    // its value. "On " is padded to the width of "Off", so a leftover letter would be noticed.
    const Row rows[] = {
        {11, "Write macros at end", "Off", "On "},
        {8, "Write 250 as nul", "Off", "On "},
        {4, "Scroll Bars", "On ", "Off"},
        {0, "Auto indent", "On ", "On "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(before.Text(b.top + 2 + row.item, b.left + 1, (int)strlen(row.label)), row.label);
        EXPECT_EQ(before.Text(b.top + 2 + row.item, v, 3), row.was);
        EXPECT_EQ(r.snaps[2].Text(b.top + 2 + row.item, v, 3), row.now);
    }
    // Closed: the bar is gone and the text has the column back; once more and it is there again.
    EXPECT_EQ(r.snaps[3].Attr(5, 79), 0x17) << r.snaps[3].Dump();
    // The colour alone would not show that the bar's character was cleared as well.
    EXPECT_EQ(r.snaps[3].Char(5, 79), ' ');
    EXPECT_EQ(r.snaps[4].Attr(5, 79), 0x13) << r.snaps[4].Dump();
}

TEST(OptionMenusScenario, SettingsStepEndOfLineAndSavingUsesIt) {
    std::vector<HeadlessStep> steps = {Key("Alt+O"), Text("t"), Snap()};
    // Five presses go once round the values, so the last snapshot must match the one taken before
    // the first press.
    for (int i = 0; i < 5; i++) {
        steps.push_back(Text("e"));
        steps.push_back(Snap());
    }
    // From "As read" again, the first press gives CRLF and the second LF.
    steps.push_back(Text("e"));
    steps.push_back(Text("e"));  // LF
    steps.push_back(Key("Esc"));
    // Typed after the dialog has closed, so it goes into the text and marks the saved file.
    steps.push_back(Text("x"));
    steps.push_back(Key("Alt+F"));
    steps.push_back(Text("s"));  // Save
    ScenarioResult r = RunKo(steps, {{"a.txt", "hello\r\nworld\r\n"}});
    ASSERT_SCENARIO_OK(r);
    Box b = FindBox(r.snaps[0]);
    ASSERT_TRUE(b.Found()) << r.snaps[0].Dump();
    // The settings take b.top + 2 to b.top + 12, the note b.top + 13 and the frame's last row
    // b.top + 14. End of line is item 8, on b.top + 10.
    EXPECT_EQ(b.bottom - b.top + 1, 15);           // eleven settings and the note under them
    int row = b.top + 2 + 8, v = b.left + 19 + 3;  // after "Backup generations" with its marker
    EXPECT_EQ(r.snaps[0].Text(row, b.left + 1, 11), "End of line");
    // Padded to the seven cells of "As read", so the rest of a longer value left on the screen
    // would fail the comparison.
    const char* shown[] = {"As read", "CRLF   ", "LF     ", "CR     ", "LFCR   ", "As read"};
    // The note says what the file (read with CR LF) will get.
    const char* note[] = {"Saves: CR LF, CR LF at end", "Saves: CR LF, CR LF at end", "Saves: LF, LF at end  ",
                          "Saves: CR, CR at end  ",     "Saves: LF CR, LF CR at end", "Saves: CR LF, CR LF at end"};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(r.snaps[i].Text(row, v, 7), shown[i]) << i << r.snaps[i].Dump();
        EXPECT_EQ(r.snaps[i].Text(b.top + 13, b.left + 1, (int)strlen(note[i])), note[i]) << i << r.snaps[i].Dump();
    }
    // The file was read with CR LF, so LF alone here can only come from the setting.
    EXPECT_EQ(r.File("a.txt"), "xhello\nworld\n");
}

TEST(OptionMenusScenario, SaveOptionsThenReadThemInTheNextRun) {
    // Changes one colour and one switch, so the file has to carry both kinds of option into the
    // next run.
    ScenarioResult first =
        RunKo({Key("Alt+O"), Text("c"), Text("t"), Text("4f"), Key("Enter"), Key("Esc"), Key("Alt+O"), Text("s"),
               Text("a"), Key("Esc"), Key("Alt+O"), Text("v"), Snap(), Text("my.opt"), Key("Enter")});
    ASSERT_SCENARIO_OK(first);
    EXPECT_TRUE(first.snaps[0].Contains("File to write settings ?")) << first.snaps[0].Dump();
    std::string written = first.File("my.opt");
    EXPECT_NE(written.find("ctx=4f\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("sai=0\r\n"), std::string::npos) << written;

    // A separate run that gets the written text as a file. The snapshots are the start screen, the
    // file prompt, the window after reading, and the Switches dialog.
    ScenarioResult second = RunKo({Snap(), Key("Alt+O"), Text("r"), Snap(), Text("my.opt"), Key("Enter"), Snap(),
                                   Key("Alt+O"), Text("s"), Snap(), Key("Esc")},
                                  {{"a.txt", "hello\n"}, {"my.opt", written}});
    ASSERT_SCENARIO_OK(second);
    // The old colour at the start shows that my.opt has no effect until it is read from the menu.
    EXPECT_EQ(second.snaps[0].Attr(1, 0), 0x17);
    EXPECT_TRUE(second.snaps[1].Contains("Option file to read ?")) << second.snaps[1].Dump();
    EXPECT_EQ(second.snaps[2].Attr(1, 0), 0x4F) << second.snaps[2].Dump();
    EXPECT_EQ(second.snaps[2].Attr(12, 30), 0x4F);
    Box b = FindBox(second.snaps[3]);
    // The value of item 0, "Auto indent", at the same offset of 25 that the switches test works
    // out.
    EXPECT_EQ(second.snaps[3].Text(b.top + 2, b.left + 25, 3), "Off") << second.snaps[3].Dump();
}

TEST(OptionMenusScenario, AnExistingFileIsOverwrittenOnlyWhenAskedTo) {
    const std::string old = "; mine\n";
    ScenarioResult r = RunKo({Key("Alt+O"), Text("v"), Text("my.opt"), Key("Enter"), Snap(), Text("a"), Snap(),
                              Key("Enter"), Key("Alt+O"), Text("v"), Key("Enter"), Text("c"), Snap()},
                             {{"a.txt", "hello\n"}, {"my.opt", old}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("File Exists. Overwrite, Append, Cancel ? (O/A/C)")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("my.opt"));
    EXPECT_TRUE(r.snaps[1].Contains("Can't append to an option file")) << r.snaps[1].Dump();
    EXPECT_FALSE(FindBox(r.snaps[2]).Found()) << r.snaps[2].Dump();
    // The whole content is compared, so anything written or appended despite the refusal would
    // show.
    EXPECT_EQ(r.File("my.opt"), old);

    // The same question answered with o. The new file must hold the options, and the old line must
    // be gone, which tells overwriting from appending.
    ScenarioResult o = RunKo({Key("Alt+O"), Text("v"), Text("my.opt"), Key("Enter"), Text("o")},
                             {{"a.txt", "hello\n"}, {"my.opt", old}});
    ASSERT_SCENARIO_OK(o);
    EXPECT_NE(o.File("my.opt").find("ctx=17"), std::string::npos) << o.File("my.opt");
    EXPECT_EQ(o.File("my.opt").find("; mine"), std::string::npos);
}

TEST(OptionMenusScenario, EscOrAnEmptyNameDoNothingAndAMissingFileIsReported) {
    // The only snapshot follows the third try. It can show the error only if Esc and the empty
    // name both left the editor ready for the next Alt+O.
    ScenarioResult r = RunKo({Key("Alt+O"), Text("v"), Key("Esc"), Key("Alt+O"), Text("r"), Key("Enter"), Key("Alt+O"),
                              Text("r"), Text("none.opt"), Key("Enter"), Snap(), Key("Enter")},
                             {{"a.txt", "hello\n"}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Can't open none.opt")) << r.snaps[0].Dump();
    // A failed read must not leave an empty file behind.
    EXPECT_FALSE(r.HasFile("none.opt"));
}

TEST(OptionMenusScenario, AResizeWhileADialogIsOpenClosesItAndKeepsItsChanges) {
    // The x typed after the resize must land in the text, which shows that the dialog no longer
    // takes the keys.
    ScenarioResult r = RunKo({Key("Alt+O"), Text("s"), Text("a"), Resize(30, 100), Snap(), Text("x"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& s = r.snaps[0];
    EXPECT_EQ(s.rows, 30);
    EXPECT_EQ(s.columns, 100);
    EXPECT_FALSE(FindBox(s).Found()) << s.Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "xhello") << r.snaps[1].Dump();
}

}  // namespace
