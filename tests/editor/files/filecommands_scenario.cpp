// The file commands through the whole editor: Save, Save As, Close and
// Open in each of their branches, Exit saving every file, "EOL at EOF",
// backups over several saves, Write to a new, an existing and a cancelled
// file, Print and Form feed to a printer that is a file, the DOS shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs ko on args with files, the steps, then Alt+Q and y.
ScenarioResult RunKo(std::vector<std::string> args, Files files, std::vector<HeadlessStep> steps, bool quit = true) {
    Scenario s;
    s.main = KoMain;
    s.args = std::move(args);
    s.files = std::move(files);
    s.steps = std::move(steps);
    // Alt+Q asks before it quits and y answers it. The steps passed in must therefore end with no
    // message or prompt open, which is why several cases finish with an Esc of their own.
    if (quit) {
        s.steps.push_back(Key("Alt+Q"));
        s.steps.push_back(Text("y"));
    }
    return RunScenario(s);
}

// The status line is the last of the 25 rows. A case in a taller mode has to read its own last row
// instead.
std::string Status(const ScreenShot& f) { return f.Text(24, 0, 80); }

// Answers a file-name prompt.
std::vector<HeadlessStep> Answer(std::vector<HeadlessStep> steps, const char* name) {
    // The list is taken by value and returned longer, so a call can wrap the keys that open the
    // prompt and more steps can be pushed after it.
    steps.push_back(Text(name));
    steps.push_back(Key("Enter"));
    return steps;
}

TEST(SaveScenario, WritesTheEditedTextAndClearsTheChangeMark) {
    // The cursor starts at the top left, so x lands before "hello". The two snaps lie on either
    // side of the save, to show the mark set and then cleared.
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "hello\nworld\n"}}, {Text("x"), Snap(), Key("Shift+Alt+S"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("a.txt"), "xhello\nworld\n");
    EXPECT_NE(Status(r.snaps[0]).find("Chg"), std::string::npos) << r.snaps[0].Dump();
    EXPECT_EQ(Status(r.snaps[1]).find("Chg"), std::string::npos) << r.snaps[1].Dump();
}

TEST(SaveScenario, AnUnchangedNewBufferWritesNothing) {
    // The y accepts the offer to create new.txt. That alone does not count as a change, so the
    // save has nothing to write and no empty file is left behind.
    ScenarioResult r = RunKo({"new.txt"}, {}, {Text("y"), Key("Shift+Alt+S")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.HasFile("new.txt"));
}

TEST(SaveScenario, TheLastLineEndsAsReadUnlessEolAtEofAddsALineEnd) {
    for (const char* option : {"seo=0\n", "seo=1\n"}) {
        ScenarioResult r =
            RunKo({"a.txt"}, {{"a.txt", "one\ntwo\nthree"}, {"ko.opt", option}}, {Text("1"), Key("Shift+Alt+S")});
        ASSERT_SCENARIO_OK(r);
        // "seo=" takes indexes 0 to 3, so option[4] is the digit of the setting. With 0 the
        // missing line end after "three" stays missing; with 1 it is added.
        EXPECT_EQ(r.File("a.txt"), option[4] == '1' ? "1one\ntwo\nthree\n" : "1one\ntwo\nthree") << option;
    }
}

TEST(SaveScenario, BackupsRotateOverThreeGenerations) {
    // The first save moves "v0" to tb1, "old 1" to tb2 and "old 2" to tb3. The second moves "1v0"
    // to tb1, "v0" to tb2 and "old 1" to tb3, and "old 2" drops out. The cursor stays behind the
    // typed 1 across the save, so the 2 follows it.
    ScenarioResult r =
        RunKo({"a.txt"}, {{"a.txt", "v0\n"}, {"a.tb1", "old 1\n"}, {"a.tb2", "old 2\n"}, {"ko.opt", "sbs=1\ntbg=3\n"}},
              {Text("1"), Key("Shift+Alt+S"), Text("2"), Key("Shift+Alt+S")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("a.txt"), "12v0\n");
    EXPECT_EQ(r.File("a.tb1"), "1v0\n");
    EXPECT_EQ(r.File("a.tb2"), "v0\n");
    EXPECT_EQ(r.File("a.tb3"), "old 1\n");
    EXPECT_FALSE(r.HasFile("a.tb4"));
}

TEST(ExitScenario, SavesEveryModifiedFileAndSkipsReadOnlyOnes) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt", "b.txt", "c.txt"};
    s.files = {{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}};
    // a changed; b changed then made read-only; c unchanged.
    s.steps = {Text("1"), Key("Alt+="), Text("2"), Key("Shift+Alt+O"), Key("Alt+X"), Text("y")};
    // Run directly and not through RunKo, because Alt+X and its y already end the editor and no
    // Alt+Q may follow.
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("a.txt"), "1a\n");
    // The 2 was typed before the file became read-only, so the buffer is modified, yet Exit leaves
    // the bytes on disk alone.
    EXPECT_EQ(r.File("b.txt"), "b\n");
    EXPECT_EQ(r.File("c.txt"), "c\n");
}

TEST(SaveAsScenario, SavesUnderTheNewNameAndKeepsTheOld) {
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "text\n"}}, Answer({Key("Shift+Alt+A"), Snap()}, "b.txt"));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("New name for this file ?  (Alt-D for directory)")) << r.snaps[0].Dump();
    EXPECT_EQ(r.File("b.txt"), "text\n");  // saved although not modified
    EXPECT_EQ(r.File("a.txt"), "text\n");
    // The buffer itself takes the new name: the last screen of the run names b.txt, where a copy
    // written on the side would have left a.txt there.
    EXPECT_NE(Status(r.screen).find("b.txt"), std::string::npos) << r.screen.Dump();
}

// An answer to the question about an existing file and what it leaves in that file. The Save As
// and the Write cases share it, since both ask the same O/A/C question but treat "a" differently.
struct ExistingCase {
    const char* answer;
    const char* bText;  // b.txt afterwards
    const char* said;   // a message shown, or ""
};

TEST(SaveAsScenario, AnExistingNameIsOverwrittenOnlyWithO) {
    const ExistingCase cases[] = {
        {"o", "text\n", ""},
        {"a", "other\n", "Use the WRITE option to append to a file"},
        {"c", "other\n", ""},
    };
    for (const ExistingCase& c : cases) {
        std::vector<HeadlessStep> steps = Answer({Key("Shift+Alt+A")}, "b.txt");
        steps.push_back(Snap());
        steps.push_back(Text(c.answer));
        // A message has to be closed with Esc before the closing Alt+Q can reach the editor. The
        // second snap is taken in this case alone, so the check of snaps[1] below has the same
        // condition.
        if (c.said[0]) {
            steps.push_back(Snap());
            steps.push_back(Key("Esc"));
        }
        ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "text\n"}, {"b.txt", "other\n"}}, steps);
        ASSERT_SCENARIO_OK(r) << c.answer;
        EXPECT_TRUE(r.snaps[0].Contains("File Exists. Overwrite, Append, Cancel ? (O/A/C)")) << r.snaps[0].Dump();
        EXPECT_EQ(r.File("b.txt"), c.bText) << c.answer;
        EXPECT_EQ(r.File("a.txt"), "text\n") << c.answer;
        if (c.said[0]) { EXPECT_TRUE(r.snaps[1].Contains(c.said)) << r.snaps[1].Dump(); }
        // Only Overwrite renames the buffer.
        EXPECT_NE(Status(r.screen).find(c.answer[0] == 'o' ? "b.txt" : "a.txt"), std::string::npos)
            << c.answer << r.screen.Dump();
    }
}

// The directory nodir does not exist, so opening the new file fails. The buffer must then go back
// to a.txt, or the next Save would aim at a name that cannot be written.
TEST(SaveAsScenario, ANameThatCannotBeWrittenIsNotKept) {
    std::vector<HeadlessStep> steps = Answer({Key("Shift+Alt+A")}, "nodir/b.txt");
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    steps.push_back(Snap());
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "text\n"}}, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Can't open nodir/b.txt")) << r.snaps[0].Dump();
    EXPECT_NE(Status(r.snaps[1]).find("1/1 a.txt"), std::string::npos) << r.snaps[1].Dump();
}

TEST(SaveAsScenario, AReadOnlyFileAsksNothing) {
    // A read-only buffer gets no name prompt at all, so no name is typed and no Esc is needed
    // before the editor quits.
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "text\n"}}, {Key("Shift+Alt+O"), Key("Shift+Alt+A"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.snaps[0].Contains("New name")) << r.snaps[0].Dump();
}

// One answer to the question that closing a modified file asks. The answer is text to type, except
// "Esc", which stands for the key.
struct CloseCase {
    const char* answer;  // to "Save to disk?"
    const char* aText;   // a.txt afterwards
    bool stillOpen;
};

TEST(CloseScenario, AModifiedFileAsksAndEachAnswerDoesItsPart) {
    const CloseCase cases[] = {
        {"y", "1text\n", false},
        {"n", "text\n", false},
        {"Esc", "text\n", true},
    };
    for (const CloseCase& c : cases) {
        std::vector<HeadlessStep> steps = {Text("1"), Key("Alt+C"), Snap()};
        // Text("Esc") would type three letters into the question, so this one answer is sent as a
        // key.
        steps.push_back(std::string(c.answer) == "Esc" ? Key("Esc") : Text(c.answer));
        steps.push_back(Snap());
        ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "text\n"}}, steps);
        ASSERT_SCENARIO_OK(r) << c.answer;
        EXPECT_TRUE(r.snaps[0].Contains("Save to disk?")) << r.snaps[0].Dump();
        EXPECT_EQ(r.File("a.txt"), c.aText) << c.answer;
        const ScreenShot& after = r.snaps[1];
        // Esc cancels the close as a whole: the typed 1 is still in the buffer, while the file on
        // disk keeps its old text.
        if (c.stillOpen) {
            EXPECT_NE(Status(after).find("a.txt"), std::string::npos) << after.Dump();
            EXPECT_EQ(after.Text(1, 0, 5), "1text");
        } else {
            // The last file closed: a clean noname.txt in its place.
            EXPECT_NE(Status(after).find("noname.txt"), std::string::npos) << after.Dump();
            EXPECT_EQ(Status(after).find("Chg"), std::string::npos) << after.Dump();
            // Five blanks where "1text" stood show that the replacement buffer is empty and took
            // nothing over from the closed one.
            EXPECT_EQ(after.Text(1, 0, 5), "     ");
        }
    }
    // The buffer that replaces the last closed file exists in memory alone; quitting right after
    // the close must not leave a noname.txt on disk.
    EXPECT_FALSE(RunKo({"a.txt"}, {{"a.txt", "t\n"}}, {Key("Alt+C")}).HasFile("noname.txt"));
}

TEST(CloseScenario, ClosingTheFirstOfThreeMakesTheLastCurrent) {
    ScenarioResult r = RunKo({"a.txt", "b.txt", "c.txt"}, {{"a.txt", "A\n"}, {"b.txt", "B\n"}, {"c.txt", "C\n"}},
                             {Key("Alt+C"), Snap(), Key("Alt+C"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 1), "C") << r.snaps[0].Dump();
    // With a.txt gone two files remain, b.txt as the first and c.txt as the second, and it is
    // c.txt that becomes current, not the neighbour b.txt.
    EXPECT_NE(Status(r.snaps[0]).find("2/2 c.txt"), std::string::npos) << r.snaps[0].Dump();
    // Closing the last makes the one before it current.
    EXPECT_EQ(r.snaps[1].Text(1, 0, 1), "B") << r.snaps[1].Dump();
}

TEST(CloseScenario, EveryWindowOnTheClosedFileShowsTheNewCurrentOne) {
    std::string many;
    // A hundred lines against the single line of b.txt: a window that kept its old position after
    // the close would point far past the end of the new file.
    for (int i = 1; i <= 100; i++) many += "line " + std::to_string(i) + "\n";
    // Both windows far down a.txt, then a.txt closed.
    std::vector<HeadlessStep> steps = {Key("Down"),  Key("Down"),  Key("Down"), Key("PgDn"),  Key("PgDn"),
                                       Key("PgDn"),  Key("Alt+V"), Snap(),      Key("Alt+C"), Snap(),
                                       Key("Alt+."), Text("x"),    Snap()};
    // Alt+V splits the window while it is far down a.txt, so both windows start with that
    // position. Alt+C then closes the file under both, and Alt+. goes to the other window before
    // the x is typed.
    ScenarioResult r = RunKo({"a.txt", "b.txt"}, {{"a.txt", many}, {"b.txt", "B\n"}}, steps);
    ASSERT_SCENARIO_OK(r);
    // Both windows show b.txt from its top.
    ASSERT_TRUE(r.snaps[0].Contains("line 69")) << r.snaps[0].Dump();
    const ScreenShot& closed = r.snaps[1];
    // The search covers the whole screen, so a leftover row of a.txt in either window fails here.
    EXPECT_FALSE(closed.Contains("line ")) << closed.Dump();
    EXPECT_EQ(closed.Text(1, 0, 2), "B ") << closed.Dump();
    // The other window too, and typing there reaches b.txt's first line.
    const ScreenShot& typed = r.snaps[2];
    EXPECT_NE(Status(typed).find("L:1  C:2"), std::string::npos) << typed.Dump();
    EXPECT_EQ(typed.Text(1, 0, 3), "xB ") << typed.Dump();
}

TEST(OpenScenario, OpensAFurtherFileAndRefusesOneAlreadyOpen) {
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "A\n"}, {"b.txt", "B\n"}},
                             Answer(Answer({Key("Alt+L"), Snap()}, "b.txt"), "b.txt"));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("File to open?  (Alt-D for directory)")) << r.snaps[0].Dump();
    // The second Open: the prompt keeps the last name; the name is open.
    ScenarioResult twice = RunKo(
        {"a.txt"}, {{"a.txt", "A\n"}, {"b.txt", "B\n"}},
        {Key("Alt+L"), Text("b.txt"), Key("Enter"), Snap(), Key("Alt+L"), Key("Enter"), Snap(), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(twice);
    EXPECT_EQ(twice.snaps[0].Text(1, 0, 1), "B") << twice.snaps[0].Dump();
    EXPECT_NE(Status(twice.snaps[0]).find("2/2 b.txt"), std::string::npos) << twice.snaps[0].Dump();
    // The check for an open file comes after the name is entered, so the prompt still appears the
    // second time and Enter alone submits the name it kept.
    EXPECT_TRUE(twice.snaps[1].Contains("This file is already open")) << twice.snaps[1].Dump();
    // Still two files: the refused open added no second buffer for b.txt and left the current one
    // in place.
    EXPECT_NE(Status(twice.snaps[2]).find("2/2 b.txt"), std::string::npos) << twice.snaps[2].Dump();
}

TEST(OpenScenario, AFifthFileIsRefusedAndACancelledPromptOpensNothing) {
    // Four files fill the editor. The refusal comes directly on Alt+L, before a name is asked for,
    // so the steps type none.
    ScenarioResult r = RunKo({"a", "b", "c", "d"}, {{"a", "a\n"}, {"b", "b\n"}, {"c", "c\n"}, {"d", "d\n"}},
                             {Key("Esc"), Key("Alt+L"), Snap(), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(r);  // the first Esc closes the start-up notice of four files
    EXPECT_TRUE(r.snaps[0].Contains("Too many files")) << r.snaps[0].Dump();
    EXPECT_NE(Status(r.snaps[1]).find("1/4 a"), std::string::npos) << r.snaps[1].Dump();
    // Cancelling the name prompt with Esc must leave the count at one file and a as the current
    // one.
    ScenarioResult c = RunKo({"a"}, {{"a", "a\n"}}, {Key("Alt+L"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(c);
    EXPECT_NE(Status(c.snaps[0]).find("1/1 a"), std::string::npos) << c.snaps[0].Dump();
}

TEST(OpenScenario, ANameThatDoesNotExistIsOfferedForCreating) {
    for (const char* answer : {"y", "n"}) {
        std::vector<HeadlessStep> steps = Answer({Key("Alt+L")}, "fresh.txt");
        steps.push_back(Snap());
        steps.push_back(Text(answer));
        steps.push_back(Snap());
        ScenarioResult r = RunKo({"a"}, {{"a", "a\n"}}, steps);
        ASSERT_SCENARIO_OK(r) << answer;
        EXPECT_TRUE(r.snaps[0].Contains("fresh.txt does not exist. Create it?")) << r.snaps[0].Dump();
        // Accepting adds the new buffer as the second file and makes it current; declining leaves
        // the single file as it was.
        const char* status = answer[0] == 'y' ? "2/2 fresh.txt" : "1/1 a";
        EXPECT_NE(Status(r.snaps[1]).find(status), std::string::npos) << r.snaps[1].Dump();
        EXPECT_FALSE(r.HasFile("fresh.txt"));  // made only when saved
    }
}

TEST(WriteScenario, NothingMarkedWritesTheWholeFileToANewOne) {
    // Without a mark the command takes all lines. It puts line ends between lines, so its result
    // differs from what Save writes for the same buffer, which ends as the file was read.
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "one\ntwo\n"}}, Answer({Key("Shift+Alt+W"), Snap()}, "out.txt"));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("File to write to ? (Alt-D for directory)")) << r.snaps[0].Dump();
    EXPECT_EQ(r.File("out.txt"), "one\ntwo");  // no terminator after the last line
}

TEST(WriteScenario, AnExistingFileIsOverwrittenAppendedToOrLeft) {
    // Appending adds the bytes directly behind the existing ones with no separator: "old\n" and
    // "one\ntwo" give "old\none\ntwo", where the first line end is the old file's own. Unlike Save
    // As, Write accepts "a".
    const ExistingCase cases[] = {
        {"o", "one\ntwo", ""},
        {"a", "old\none\ntwo", ""},
        {"c", "old\n", ""},
    };
    for (const ExistingCase& c : cases) {
        std::vector<HeadlessStep> steps = Answer({Key("Shift+Alt+W")}, "out.txt");
        steps.push_back(Text(c.answer));
        ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "one\ntwo\n"}, {"out.txt", "old\n"}}, steps);
        ASSERT_SCENARIO_OK(r) << c.answer;
        EXPECT_EQ(r.File("out.txt"), c.bText) << c.answer;
    }
}

TEST(WriteScenario, AMarkedRunIsWrittenAndACancelledPromptStillUnmarks) {
    // Mark "ne" .. "tw" over two lines: from (0,1) to (1,1).
    ScenarioResult r =
        RunKo({"a.txt"}, {{"a.txt", "one\ntwo\nthree\n"}},
              Answer({Key("Right"), Key("Shift+Down"), Key("Shift+Right"), Key("Shift+Alt+W")}, "out.txt"));
    ASSERT_SCENARIO_OK(r);
    // Right puts the start at column 1 of "one"; Shift+Down and Shift+Right bring the end to
    // column 2 of "two". The character at the end position is not part of the mark, so "ne" and
    // "tw" are written.
    EXPECT_EQ(r.File("out.txt"), "ne\ntw");
    ScenarioResult c =
        RunKo({"a.txt"}, {{"a.txt", "one\n"}}, {Key("Shift+Right"), Key("Shift+Alt+W"), Key("Esc"), Snap()});
    ASSERT_SCENARIO_OK(c);
    // Column 0 was marked and column 1 was not, so equal colours mean that the mark was removed
    // although the prompt was cancelled.
    EXPECT_EQ(c.snaps[0].Attr(1, 0), c.snaps[0].Attr(1, 1)) << "the mark is gone";
}

TEST(PrintScenario, PrintsTheWholeFileAndFormFeedSendsOneByte) {
    // Sends what goes to LPT1 into a file. The name is relative, so the file lands in the
    // directory of the scenario, where r.File finds it. The setting outlives a run, so it is set
    // once for both runs and taken back at the end.
    DosSetDevicePath("LPT1", "printer.out");
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "one\ntwo\n"}}, {Key("Alt+P"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("printer.out"), "one\ntwo");
    // Nothing is marked afterwards: the text has one colour.
    EXPECT_EQ(r.snaps[0].Attr(1, 0), r.snaps[0].Attr(1, 10)) << r.snaps[0].Dump();
    ScenarioResult f = RunKo({"a.txt"}, {{"a.txt", "one\n"}}, {Key("Shift+Alt+F")});
    ASSERT_SCENARIO_OK(f);
    // Form feed sends its single byte and none of the text.
    EXPECT_EQ(f.File("printer.out"), "\f");
    DosSetDevicePath("LPT1", nullptr);
}

TEST(PrintScenario, APrinterThatCannotBeOpenedIsReported) {
    DosSetDevicePath("LPT1", "no/such/dir/printer.out");
    // Two messages follow one failed print, so there are two Esc keys with a snap between them.
    // With one Esc fewer the second message would still be open when Alt+Q arrives.
    ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "one\n"}}, {Key("Alt+P"), Snap(), Key("Esc"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Can't open LPT1")) << r.snaps[0].Dump();
    // A device that is not there is a critical error, reported after the command.
    EXPECT_TRUE(r.snaps[1].Contains("Last operation caused error 2")) << r.snaps[1].Dump();
    DosSetDevicePath("LPT1", nullptr);
}

TEST(ShellScenario, SavesModifiedFilesRunsTheInterpreterAndComesBack) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "text\n"}};
    // COMSPEC supplies the command that the shell step runs. This one copies a.txt as it is at
    // that moment, so seen.txt proves that the save came before the shell and not after it.
    s.env = {{"COMSPEC", "cat a.txt > seen.txt"}};
    s.steps = {Text("1"), Key("Alt+D"), Snap(), Text("y"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Shell to DOS?")) << r.snaps[0].Dump();
    EXPECT_EQ(r.File("seen.txt"), "1text\n");  // saved before the shell ran
    EXPECT_EQ(r.snaps[1].Text(1, 0, 5), "1text") << r.snaps[1].Dump();
    // The editor's own screen must be back after the command ends, not the one the shell wrote on.
    EXPECT_FALSE(r.snaps[1].userScreen);
    EXPECT_TRUE(r.snaps[1].Contains("File")) << r.snaps[1].Dump();
}

// One way to choose the line end: by pressing e in the dialog or by a value in ko.opt. The file
// read is always "one\ntwo\n" with an x typed in front, and bytes is what the save must give.
struct EolScenarioCase {
    int steps;           // presses of "e" in the Settings dialog
    const char* option;  // ko.opt
    const char* bytes;
};

TEST(SaveScenario, EachEndOfLineChoiceAndEolAtEof) {
    // No press keeps the line ends of the file. One to four presses give CR LF, LF, CR and LF CR,
    // and the fifth comes round to the start. The value kept in ko.opt counts the same way, so
    // tel=3 gives CR just as three presses do.
    const EolScenarioCase cases[] = {
        {0, "", "xone\ntwo\n"},
        {1, "", "xone\r\ntwo\r\n"},
        {2, "", "xone\ntwo\n"},
        {3, "", "xone\rtwo\r"},
        {4, "", "xone\n\rtwo\n\r"},
        // The choice kept in ko.opt, and a file read without a line end at its end.
        {0, "tel=3\n", "xone\rtwo\r"},
        {5, "", "xone\ntwo\n"},
    };
    for (const EolScenarioCase& c : cases) {
        std::vector<HeadlessStep> steps = {Key("Alt+O"), Text("t")};
        for (int i = 0; i < c.steps; i++) steps.push_back(Text("e"));
        steps.push_back(Key("Enter"));
        // The typed character makes the buffer modified. Changing the line end is a setting, and
        // the case does not rely on it to make the save write.
        steps.push_back(Text("x"));
        steps.push_back(Key("Shift+Alt+S"));
        ScenarioResult r = RunKo({"a.txt"}, {{"a.txt", "one\ntwo\n"}, {"ko.opt", c.option}}, steps);
        ASSERT_SCENARIO_OK(r) << c.steps;
        EXPECT_EQ(r.File("a.txt"), c.bytes) << c.steps << " " << c.option;
    }
    for (const char* option : {"tel=1\n", "tel=1\nseo=1\n"}) {
        ScenarioResult r =
            RunKo({"a.txt"}, {{"a.txt", "one\ntwo"}, {"ko.opt", option}}, {Text("x"), Key("Shift+Alt+S")});
        ASSERT_SCENARIO_OK(r) << option;
        // "tel=1\n" is 6 characters long, so a longer option string is the one that also has
        // seo=1. Then the last line gets a line end as well, and it is the chosen CR LF, not the
        // LF of the file.
        EXPECT_EQ(r.File("a.txt"), strlen(option) > 6 ? "xone\r\ntwo\r\n" : "xone\r\ntwo") << option;
    }
}

TEST(CloseScenario, AFileThatCannotBeSavedStaysOpen) {
    // The directory of the new file does not exist: the save fails.
    std::vector<HeadlessStep> steps = {Text("y"), Text("1"), Key("Alt+C"), Text("y"), Snap(), Key("Esc"), Snap()};
    // The first y accepts creating the buffer, which works without the directory because nothing
    // is written yet. The 1 makes it modified, and the y after Alt+C asks for the save that fails.
    ScenarioResult r = RunKo({"sub/a.txt"}, {}, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Can't open sub/a.txt")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("No such file or directory")) << r.snaps[0].Dump();
    EXPECT_NE(Status(r.snaps[1]).find("sub/a.txt"), std::string::npos) << r.snaps[1].Dump();
    // The buffer holds the sole copy of the typed text, so after the failed save it must stay open
    // and still count as changed.
    EXPECT_NE(Status(r.snaps[1]).find("Chg"), std::string::npos) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 1), "1");
}

TEST(ShellScenario, TwoShellsInARowAndAReadOnlyFileStaysUnsaved) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt", "b.txt"};
    s.files = {{"a.txt", "a\n"}, {"b.txt", "b\n"}};
    // The command appends, so the number of lines in count.txt is the number of times the shell
    // ran.
    s.env = {{"COMSPEC", "echo ran >> count.txt"}};
    // a changed; b changed and made read-only; two shells.
    s.steps = {Text("1"),    Key("Alt+="), Text("2"), Key("Shift+Alt+O"), Key("Alt+D"), Text("y"),
               Key("Alt+D"), Text("y"),    Snap(),    Key("Alt+Q"),       Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("count.txt"), "ran\nran\n");
    EXPECT_EQ(r.File("a.txt"), "1a\n");
    EXPECT_EQ(r.File("b.txt"), "b\n");
    // The unsaved 2 is still in the buffer after both shells, and b.txt is still the current file,
    // though its bytes on disk never changed.
    EXPECT_EQ(r.snaps[0].Text(1, 0, 2), "2b") << r.snaps[0].Dump();
}

TEST(ShellScenario, ATallModeComesBackAfterTheShell) {
    Scenario s;
    s.main = KoMain;
    s.rows = 50;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "text\n"}};
    s.env = {{"COMSPEC", "true"}};
    // Alt+W, m and 5 switch the editor to the 50-row mode. The first snap records that mode before
    // the shell runs, as the reference for the second.
    s.steps = {Key("Alt+W"), Text("m"), Text("5"), Snap(), Key("Alt+D"), Text("y"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    // If the switch had not worked, the comparison after the shell would hold for the ordinary
    // mode too and prove nothing, so the case stops here.
    ASSERT_EQ(r.snaps[0].rows, 50) << r.snaps[0].Dump();
    const ScreenShot& after = r.snaps[1];
    EXPECT_EQ(after.rows, 50) << after.Dump();
    EXPECT_EQ(after.mode, r.snaps[0].mode);
    EXPECT_EQ(after.Text(1, 0, 4), "text") << after.Dump();
    // With 50 rows the status line is row 49, so the Status helper, which reads row 24, cannot be
    // used.
    EXPECT_NE(after.Text(49, 0, 80).find("1/1 a.txt"), std::string::npos) << after.Dump();
}

}  // namespace
