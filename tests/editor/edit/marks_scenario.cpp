// Marks, the cut buffer, paste and undelete through the editor: the anchor,
// motion and end rule of every marking command, stream and block copies
// and pastes with their padding, the cut buffer growing and shrinking, the
// question before a large deletion, mouse marking, and the marked text the
// line editor fetches.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

// The attribute of a cell against the text colour of the row's last cell.
bool Marked(const ScreenShot& f, int row, int column) { return f.Attr(row, column) != f.Attr(row, 70); }

// Each script starts at the top of the same three lines. The end of a mark is where the cursor
// stands, that character not included: marking down from (0, 4) to (1, 4) takes "two three", the
// break and "four". Vertical moves keep the column, so marking to the window's top from (1, 5)
// starts at the "w" of "two". Where the target column lies beyond a short line, as with a page
// down onto "six", the copy stops at the end of that line's text.
TEST(MarksScenario, EveryMarkingCommandFollowsItsRules) {
    const std::string text = "one two three\nfour five\nsix\n";
    const struct {
        const char* name;
        std::string script;  // from (0, 0); the marking keys, then Ctrl+C
        const char* copied;
    } cases[] = {
        {"mark right from column 2", "{Right}{Right}" + Repeat("Shift+Right", 3), "e t"},
        {"mark left from column 5", Repeat("Right", 5) + Repeat("Shift+Left", 2), " t"},
        {"mark up from column 0", "{Down}{Shift+Up}", "one two three\n"},
        {"mark down", Repeat("Right", 4) + "{Shift+Down}", "two three\nfour"},
        {"mark to the end of the line", Repeat("Right", 4) + "{Shift+End}", "two three"},
        {"mark to the start of the line", Repeat("Right", 4) + "{Shift+Home}", "one "},
        {"mark a word left", Repeat("Right", 8) + "{Shift+Ctrl+Left}", "two "},
        {"mark a word right", Repeat("Right", 4) + "{Shift+Ctrl+Right}", "two "},
        {"mark to the end of the file", "{Down}" + Repeat("Right", 5) + "{Shift+Ctrl+End}", "five\nsix"},
        {"mark to the start of the file", "{Down}" + Repeat("Right", 5) + "{Shift+Ctrl+Home}", "one two three\nfour "},
        {"mark a page down", Repeat("Right", 4) + "{Shift+PgDn}", "two three\nfour five\nsix"},
        {"mark a page up", "{Down}{Down}{Right}{Right}{Shift+PgUp}", "e two three\nfour five\nsi"},
        {"mark to the window's top", "{Down}" + Repeat("Right", 5) + "{Shift+Ctrl+Up}", "wo three\nfour "},
        {"mark to the window's bottom", Repeat("Right", 4) + "{Shift+Ctrl+Down}", "two three\nfour five\nsix"},
        {"marks add up while extended", Repeat("Right", 4) + "{Shift+Right}{Shift+Right}{Shift+Down}",
         "two three\nfour f"},
        {"a plain motion finishes, a marking command starts anew", "{Shift+Right}{Right}{Shift+Right}", "e"},
        {"nothing marked copies nothing", "{Shift+Right}{Ctrl+C}{End}", ""},
    };
    for (const auto& c : cases) {
        // WithCut pastes the buffer into an empty cut.txt, which makes the copied text readable as
        // a file. In the last case an "o" is copied first, so an empty cut.txt shows that copying
        // with no mark empties the buffer rather than leaving the old text in it.
        ScenarioResult r = RunEdit(text, Join(Script(c.script), Script("{Ctrl+C}")), WithCut);
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(r.File("cut.txt"), c.copied) << c.name;
        // Marking and copying must leave the text itself as it was.
        EXPECT_EQ(Written(r), text) << c.name;
    }
}

// Screen row 1 holds the first line of text. Columns 2 to 4 are marked and the cursor stands on
// column 5, which the status line shows counted from one, as 6. Marked compares with column 70,
// far beyond this short line, so the colour there is that of unmarked text.
TEST(MarksScenario, MarkRightShowsTheMarkAndLeavesTheCursorAfterIt) {
    ScenarioResult r = RunEdit("abcdefg\n", Join(Script("{Right}{Right}" + Repeat("Shift+Right", 3)), {Snap()}));
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_FALSE(Marked(f, 1, 1));
    EXPECT_TRUE(Marked(f, 1, 2) && Marked(f, 1, 3) && Marked(f, 1, 4)) << f.Dump();
    EXPECT_FALSE(Marked(f, 1, 5));
    EXPECT_EQ(StatusNumber(f, "C:"), 6);
}

// The cursor keeps column 10 on the three-character line, shown as C:11. End then brings it back
// to column 3, so the paste follows "xyz" directly with no blanks between. The copy holds
// "abcdef", the break and all of "xyz", as the mark runs past that line's end.
TEST(MarksScenario, MarkDownStaysBeyondAShortLineUntilTheNextMotion) {
    ScenarioResult r = RunEdit("0123456789abcdef\nxyz\n", Join(Script(Repeat("Right", 10) + "{Shift+Down}"),
                                                               Join({Snap()}, Script("{Ctrl+C}{End}{Ctrl+V}"))));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 11) << r.snaps[0].Dump();
    EXPECT_EQ(Written(r), "0123456789abcdef\nxyzabcdef\nxyz\n");
}

// In the case over three lines the mark runs from (0, 1) to before (2, 2). Cutting it joins "a"
// and "i" into one line, and pasting at the end of that line splits it again at the two breaks in
// the buffer. In the replacing case the marked "ef" goes before the copied "a" comes in.
TEST(MarksScenario, StreamCutAndPaste) {
    const struct {
        const char* name;
        std::string text, script, out, cut;
    } cases[] = {
        {"a line cut by mark up", "line 1\nline 2\nline 3\nline 4\nline 5\n", Repeat("Down", 4) + "{Shift+Up}{Ctrl+X}",
         "line 1\nline 2\nline 3\nline 5\n", "line 4\n"},
        {"and pasted at the top", "line 1\nline 2\nline 3\nline 4\nline 5\n",
         Repeat("Down", 4) + "{Shift+Up}{Ctrl+X}{Ctrl+Home}{Ctrl+V}", "line 4\nline 1\nline 2\nline 3\nline 5\n",
         "line 4\n"},
        {"over three lines", "abc\ndef\nghi\n", "{Right}{Shift+Down}{Shift+Down}{Shift+Right}{Ctrl+X}{End}{Ctrl+V}",
         "aibc\ndef\ngh\n", "bc\ndef\ngh"},
        {"paste replaces the mark", "abc def\n", "{Shift+Right}{Ctrl+C}{End}{Shift+Left}{Shift+Left}{Ctrl+V}",
         "abc da\n", "a"},
        {"copy with nothing marked, then paste", "abc\n", "{Shift+Right}{Ctrl+C}{End}{Ctrl+C}{Ctrl+V}", "abc\n", ""},
        {"copy leaves the text", "abc\n", "{Shift+End}{Ctrl+C}", "abc\n", "abc"},
    };
    for (const auto& c : cases) {
        ScenarioResult r = RunEdit(c.text, Script(c.script), WithCut);
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(Written(r), c.out) << c.name;
        EXPECT_EQ(r.File("cut.txt"), c.cut) << c.name;
    }
}

// The copied rectangle is columns 5 to 8. The line "klmnop" has just its "p" there, so three
// blanks fill the piece up to the block's width. On pasting at column 10, "aaaa" and "bbbb" get
// six blanks first, while the longer third line is pushed apart without padding.
TEST(MarksScenario, BlockCopyPadsShortLinesAndBlockPastePadsTheTarget) {
    const std::string text = "aaaa\nbbbb\n0123456789ABCDEFGHIJ\nklmnop\nKLMNOPQRSTUVWXYZ0123\n";
    // Block mode; mark (2, 5) to (4, 8); copy; to column 10 of line 0 (beyond
    // its end: a marking motion, then Esc); paste.
    std::string script = "{Alt+B}{Down}{Down}" + Repeat("Right", 5) + "{Shift+Down}{Shift+Down}" +
                         Repeat("Shift+Right", 4) + "{Ctrl+C}{Ctrl+Home}" + Repeat("Shift+Right", 10) + "{Esc}{Ctrl+V}";
    ScenarioResult r = RunEdit(text, Join(Script(script), {Snap()}), WithBlockCut);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("cut.txt"), "5678\np   \nPQRS");
    EXPECT_EQ(Written(r), "aaaa      5678\nbbbb      p   \n0123456789PQRSABCDEFGHIJ\nklmnop\nKLMNOPQRSTUVWXYZ0123\n");
    // After a block paste the cursor stands on the line below the last piece, at the column right
    // of the block: line index 3 and column 14, shown counted from one.
    EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), 4) << r.snaps[0].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 15);
}

// The paste starts at (2, 2) on the last line, so a line has to be added for "34", padded with two
// blanks to the block's column. One more empty line is added because the cursor goes below the
// block, to L:5 C:5.
TEST(MarksScenario, BlockPasteOnTheLastLineAddsLines) {
    ScenarioResult r = RunEdit("12\n34\nzz\n",
                               Join(Script("{Alt+B}{Shift+Down}{Shift+Right}{Shift+Right}{Ctrl+C}"
                                           "{Ctrl+End}{Ctrl+V}"),
                                    {Snap()}),
                               WithBlockCut);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("cut.txt"), "12\n34");
    EXPECT_EQ(Written(r), "12\n34\nzz12\n  34\n\n");
    EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), 5) << r.snaps[0].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), 5);
}

// The padding of the short line goes into the buffer alone: its piece is "b" and two blanks, but
// the text loses just the "b" and is left as "a" with no trailing blanks.
TEST(MarksScenario, BlockCutRemovesTheRectangle) {
    ScenarioResult r =
        RunEdit("abcdef\nab\nabcdef\n",
                Script("{Alt+B}{Right}{Shift+Down}{Shift+Down}" + Repeat("Shift+Right", 3) + "{Ctrl+X}"), WithBlockCut);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("cut.txt"), "bcd\nb  \nbcd");
    EXPECT_EQ(Written(r), "aef\na\naef\n");
}

TEST(MarksScenario, CutBufferGrowsToTheMarkAndShrinksBack) {
    std::string big;
    for (int i = 0; i < 30; i++) big += std::string(99, 'a' + i % 26) + "\n";
    // Thirty lines of 99 marked with their line breaks: 2970 characters on
    // 31 lines, so 3002 bytes, all pasted back; then a cut of 10 characters
    // shrinks it, and those come back.
    ScenarioResult r =
        RunEdit(big + "rest of it\n",
                Join(Join(Script(Repeat("Shift+Down", 30) + "{Ctrl+X}"), {Snap()}),
                     Join(Join(Script("{Ctrl+V}{Home}" + Repeat("Shift+Right", 10) + "{Ctrl+X}"), {Snap()}),
                          Script("{Ctrl+V}"))),
                WithCut);
    ASSERT_SCENARIO_OK(r);
    // Eleven cells are compared, one more than the text has, so leftovers of a longer line would
    // show.
    EXPECT_EQ(r.snaps[0].Text(1, 0, 11), "rest of it ") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(r.snaps[1].cursorRow, 0, 11), std::string(11, ' ')) << r.snaps[1].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[1], "L:"), 31) << r.snaps[1].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[1], "C:"), 1) << r.snaps[1].Dump();
    EXPECT_EQ(Written(r), big + "rest of it\n");
    EXPECT_EQ(r.File("cut.txt"), "rest of it");
}

TEST(MarksScenario, AMarkStartingBeyondItsLineCopiesWhole) {
    // The mark starts at column 10 of an empty line: its counted size falls
    // short of its text, and the cut buffer is sized to the text.
    std::string middle;
    for (int i = 0; i < 5; i++) middle += std::string(500, 'b') + "\n";
    // The marking motions carry the cursor past the end of the empty line, and Esc drops their
    // mark but keeps the column. Marking down six lines from there ends at (6, 10), so ten of the
    // "c" characters are taken. The copy then goes in at the end of the file, where a missing tail
    // would be visible.
    ScenarioResult r = RunEdit(
        "\n" + middle + std::string(500, 'c') + "\n",
        Script(Repeat("Shift+Right", 10) + "{Esc}" + Repeat("Shift+Down", 6) + "{Ctrl+C}{Ctrl+End}{Ctrl+V}"), WithCut);
    ASSERT_SCENARIO_OK(r);
    std::string copied = "\n" + middle + std::string(10, 'c');
    EXPECT_EQ(r.File("cut.txt"), copied);
    EXPECT_EQ(Written(r), "\n" + middle + std::string(500, 'c') + copied + "\n");
}

TEST(MarksScenario, LargeDeletionAsksAndUndeleteKeepsThePreviousText) {
    // A 600-character line is longer than a file may hold: it is pasted.
    std::string big(600, 'a');
    for (const char* answer : {"y", "n"}) {
        // The small deletion comes first so that "hello" is in the undelete buffer when the large
        // one is asked about.
        std::vector<HeadlessStep> steps = Script(Repeat("Shift+Right", 5) + "{Del}{Down}");
        steps.push_back(Paste(big.c_str()));
        steps.push_back(Key("Home"));
        steps = Join(steps, Script(Repeat("Shift+Right", 600) + "{Del}"));
        steps.push_back(Snap());
        steps.push_back(Text(answer));
        steps.push_back(Key("Alt+U"));
        ScenarioResult r = RunEdit("hello world\n\n", steps);
        ASSERT_SCENARIO_OK(r) << answer;
        EXPECT_TRUE(r.snaps[0].Contains("OK to delete 601 characters?")) << r.snaps[0].Dump();
        if (answer[0] == 'y') {
            // The 600 characters are gone for good: Undelete still brings back "hello", because a
            // deletion too large to keep does not replace what the buffer held.
            EXPECT_EQ(Written(r), " world\nhello\n");
        } else {
            // Kept: the mark stays and Undelete goes in at the cursor after it.
            EXPECT_EQ(Written(r), " world\n" + big + "hello\n");
        }
    }
}

TEST(MarksScenario, ADeletionLargerThanItsCountIsAskedAbout) {
    // From column 500 of an empty line to the start of the eleventh: the
    // count is 401 characters on 11 lines, the text 911 bytes with its NUL
    // and more than the undelete buffer can keep.
    std::string middle;
    for (int i = 0; i < 9; i++) middle += std::string(100, 'm') + "\n";
    // The last line is reached at column 500, and Shift+Home pulls the end back to column 0, so
    // nothing of "x" is in the mark.
    std::vector<HeadlessStep> steps =
        Script(Repeat("Shift+Right", 500) + "{Esc}" + Repeat("Shift+Down", 10) + "{Shift+Home}{Del}");
    steps.push_back(Snap());
    steps.push_back(Text("n"));
    ScenarioResult r = RunEdit("\n" + middle + "x\n", steps);
    ASSERT_SCENARIO_OK(r);
    // The question has to be based on the text's real size. Going by the count of 401 would
    // understate the deletion by more than half.
    EXPECT_TRUE(r.snaps[0].Contains("OK to delete 912 characters?")) << r.snaps[0].Dump();
    EXPECT_EQ(Written(r), "\n" + middle + "x\n");
}

// Undelete does not use up its buffer: the six characters of "hello ", with the blank, come back
// twice.
TEST(MarksScenario, SmallDeletionFillsTheUndeleteBuffer) {
    ScenarioResult r = RunEdit("hello world\n", Script(Repeat("Shift+Right", 6) + "{Del}{End}{Alt+U}{Alt+U}"));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r), "worldhello hello \n");
}

// A forward drag leaves out the character under the pointer: from 2 to 6 it cuts "cdef". A
// backward drag from 6 to 2 cuts "cdefg", both ends included. The last two cases extend a mark
// made with the keyboard: a click at 2 stretches the marked "h" back to "c", and Shift+Keypad
// Enter stretches the marked "a" up to the cursor on column 3, cutting "abc".
TEST(MarksScenario, MouseMarking) {
    const struct {
        const char* name;
        std::vector<HeadlessStep> steps;
        const char* out;
    } cases[] = {
        {"drag marks from the press to before the pointer",
         {Press(1, 2), Move(1, 4), Move(1, 6), Release(1, 6), Key("Ctrl+X")},
         "abgh\n"},
        // Backwards the end rule keeps the anchor's own character.
        {"drag backwards", {Press(1, 6), Move(1, 3), Move(1, 2), Release(1, 2), Key("Ctrl+X")}, "abh\n"},
        {"shift+release extends from the cursor",
         {Press(1, 1), Release(1, 1), Press(1, 5, 0, "Shift"), Release(1, 5, 0, "Shift"), Key("Ctrl+X")},
         "afgh\n"},
        {"shift+release before the mark moves its start",
         {Key("End"), Key("Shift+Left"), Press(1, 2, 0, "Shift"), Release(1, 2, 0, "Shift"), Key("Ctrl+X")},
         "ab\n"},
        {"extend to the cursor",
         {Key("Shift+Right"), Key("Right"), Key("Right"), Key("Shift+Keypad Enter"), Key("Ctrl+X")},
         "defgh\n"},
    };
    for (const auto& c : cases) {
        ScenarioResult r = RunEdit("abcdefgh\n", c.steps);
        ASSERT_SCENARIO_OK(r) << c.name;
        EXPECT_EQ(Written(r), c.out) << c.name;
    }
}

// The same cell is looked at before and after Esc, so the first snapshot proves there was a mark
// to remove.
TEST(MarksScenario, EscRemovesTheMark) {
    ScenarioResult r = RunEdit(
        "abcdefgh\n", Join(Script("{Shift+Right}{Shift+Right}"), Join({Snap()}, Join(Script("{Esc}"), {Snap()}))));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(Marked(r.snaps[0], 1, 0)) << r.snaps[0].Dump();
    EXPECT_FALSE(Marked(r.snaps[1], 1, 0)) << r.snaps[1].Dump();
}

TEST(MarksScenario, TheLineEditorFetchesTheMarkedText) {
    std::vector<HeadlessStep> steps = Script(Repeat("Right", 4) + "{Shift+Ctrl+Right}{Ctrl+G}{Alt+M}");
    steps.push_back(Snap());
    // Closes the prompt, so that the keys which write the file and exit reach the editor and not
    // the field.
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunEdit("one two three\n", steps);
    ASSERT_SCENARIO_OK(r);
    // The field of the prompt, below the text's own row, holds the word.
    bool inField = false;
    // The search starts below row 1, where the text itself contains "two" and would match without
    // any fetch.
    for (int row = 2; row < 24; row++) inField = inField || r.snaps[0].Row(row).find("two") != std::string::npos;
    EXPECT_TRUE(inField) << r.snaps[0].Dump();
}

TEST(MarksScenario, ACutBufferThatCannotGrowKeepsEverything) {
    std::string big;
    for (int i = 0; i < 30; i++) big += std::string(99, 'a' + i % 26) + "\n";
    // A small copy puts "a" in the buffer first, which lets the test see that a failed growth
    // keeps the old contents. Home returns to the start before the thirty lines are marked.
    std::vector<HeadlessStep> steps = Script("{Shift+Right}{Ctrl+C}{Home}" + Repeat("Shift+Down", 30));
    steps.push_back(Snap());
    steps.push_back(Key("Ctrl+X"));
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    // The fault is armed at the first snapshot, after the marking is done, so the allocation that
    // fails is the growth needed by Ctrl+X. The second snapshot catches the message, Esc closes
    // it, and the third shows the text again.
    ScenarioResult r = RunEdit(big + "rest\n", Join(steps, {Snap()}), WithCut, {NoRoomAt(0)});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[1].Contains("Not enough memory for cut buffer")) << r.snaps[1].Dump();
    EXPECT_EQ(Written(r), big + "rest\n");
    EXPECT_EQ(r.File("cut.txt"), "a");
    // Whole lines marked: their colour against that of the unmarked last line.
    EXPECT_NE(r.snaps[2].Attr(1, 0), r.snaps[2].Attr(23, 0)) << "the mark stays\n" << r.snaps[2].Dump();
}

// The block has four pieces and is pasted on the last line, so new lines are needed below it. The
// second allocation after the first snapshot fails, which stops the paste partway.
TEST(MarksScenario, ABlockPasteThatCannotAddLinesStopsOnALineThatExists) {
    std::vector<HeadlessStep> steps = Script(
        "{Alt+B}{Shift+Down}{Shift+Down}{Shift+Down}{Shift+Right}{Shift+Right}"
        "{Ctrl+C}{Ctrl+End}");
    steps.push_back(Snap());
    steps.push_back(Key("Ctrl+V"));
    // The line store's own messages first, then the paste's; a snapshot of each.
    for (int i = 0; i < 4; i++) {
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
    }
    steps.push_back(Snap());
    ScenarioResult r = RunEdit("12\n34\n56\n78\nzz\n", steps, WithBlockCut, {NoRoomAt(0, 2)});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("cut.txt"), "12\n34\n56\n78");
    bool told = false;
    // The snapshots are searched together because the number of messages shown before the paste's
    // own is not fixed.
    for (const ScreenShot& f : r.snaps) told = told || f.Contains("Unable to complete paste");
    EXPECT_TRUE(told) << r.snaps[0].Dump();
    // What went in stays: the first piece on the last line at least.
    std::string out = Written(r);
    // These 16 characters are the four untouched lines and the last line with the first piece
    // added.
    EXPECT_EQ(out.compare(0, 16, "12\n34\n56\n78\nzz12"), 0) << out;
    int lines = 0;
    for (char c : out) lines += c == '\n';
    // Written ends each line with a line feed, so counting them gives the number of lines. The
    // status line counts from one, so the cursor may be on the last line but not beyond it.
    EXPECT_LE(StatusNumber(r.snaps.back(), "L:"), lines) << r.snaps.back().Dump();
}

}  // namespace
