// Start-up, the screen it leaves, the option file places and leaving.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <csignal>

#include "common/platform/platform.h"
#include "editor/core/dispatch.h"
#include "editor/core/editor.h"
#include "tests/harness/scenario.h"

namespace {

// Line n shows on screen row n while the view starts at the top of the file, because row 0 holds
// the menu. Tests below rely on this to check rows by number.
std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

// A scenario running KoMain on a.txt with the default screen and no steps. Callers add the steps.
// Those needing more files push them onto files, which keeps a.txt, while those needing other
// arguments replace args as a whole and must name a.txt again.
Scenario OnFile(const std::string& text) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", text}};
    return s;
}

TEST(StartScenario, ShowsTopRowTextAndStatusLine) {
    Scenario s = OnFile(Lines(3));
    // The snap comes before the quit keys, since it has to show the editor itself. Alt+Q asks a
    // question and the y answers it. Without both, the scenario would run out of steps with the
    // editor still open.
    s.steps = {Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 1u);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(0, 3, 4), "File") << f.Dump();
    EXPECT_EQ(f.Text(0, 13, 4), "Edit");
    EXPECT_EQ(f.Text(0, 22, 6), "Window");
    EXPECT_EQ(f.Text(0, 32, 7), "Options");
    // 0xB3 is the vertical bar of code page 437. The top row is cut into fields of ten columns, so
    // "File" at column 3 lies in the first field and "Options" at 32 in the fourth.
    for (int c = 10; c < 80; c += 10) EXPECT_EQ(f.Char(0, c), 0xB3) << c;
    EXPECT_EQ(f.Attr(0, 3), 0x70);
    EXPECT_EQ(f.Text(1, 0, 6), "line 1");
    EXPECT_EQ(f.Text(3, 0, 6), "line 3");
    EXPECT_EQ(f.Attr(1, 0), 0x17);
    // Row 5 lies below the three lines of text, so this checks that the empty part of the window
    // has the text's colour too.
    EXPECT_EQ(f.Attr(5, 10), 0x17);
    EXPECT_EQ(f.Text(24, 0, 22), "1/1 a.txt   L:1  C:1  ");
    EXPECT_EQ(f.Text(24, 52, 12), "............");
    EXPECT_EQ(f.Text(24, 65, 15), "      A     Ins");
    EXPECT_EQ(f.Attr(24, 0), 0x70);
    // The scroll bar of the current window, the thumb at the first line.
    EXPECT_EQ(f.Char(1, 79), 0x1E);
    // The arrows stand on the first and last text rows, 1 and 23, as row 24 is the status line.
    // That leaves rows 2 to 22 for the bar: the thumb on row 2 and the shaded track below it.
    EXPECT_EQ(f.Char(23, 79), 0x1F);
    EXPECT_EQ(f.Char(2, 79), 0xDB);
    EXPECT_EQ(f.Char(3, 79), 0xB0);
    EXPECT_EQ(f.Attr(3, 79), 0x13);
    EXPECT_EQ(f.cursorRow, 1);
    EXPECT_EQ(f.cursorColumn, 0);
}

TEST(StartScenario, WithoutNamesAsksForOneAndCreatesIt) {
    Scenario s;
    s.main = KoMain;
    // Enter is pressed with nothing typed, and the next question shows that an empty answer stands
    // for noname.txt. The three snaps are the name prompt, the question whether to create the
    // file, and the editor opened on it.
    s.steps = {Snap(), Key("Enter"), Snap(), Text("y"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_TRUE(r.snaps[0].Contains("File to edit ?  (Alt-D for directory)")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[1].Contains("noname.txt does not exist. Create it?")) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Text(24, 0, 16), "1/1 noname.txt  ");
    EXPECT_FALSE(r.HasFile("noname.txt"));  // nothing is written until saved
}

TEST(StartScenario, DecliningTheOnlyFileEndsTheEditor) {
    Scenario s;
    s.main = KoMain;
    s.args = {"missing.txt"};
    // No quit keys follow: with its only file declined, the editor has nothing to edit and must
    // end by itself, with status 0 because this is no error.
    s.steps = {Text("n")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
}

// A null name text means that the file is not made at all, whereas an empty string would still
// create an empty one.
struct OptionPlaceCase {
    const char* what;
    const char* local;  // ko.opt in the current directory, or null
    const char* user;   // ko.opt in the configuration directory, or null
    bool badLine;       // the local file stops with "Error in option file"
    // The attribute byte expected at the first text cell; the hex digits of ctx are that byte, so
    // "ctx=4f" gives 0x4F.
    uint8_t textColour;
};

TEST(StartScenario, OptionFileCurrentDirectoryFirstThenConfigurationDirectory) {
    const OptionPlaceCase cases[] = {
        {"only the user's file", nullptr, "ctx=4f\n", false, 0x4F},
        {"the local file wins", "ctx=1e\n", "ctx=4f\n", false, 0x1E},
        {"neither: the default", nullptr, nullptr, false, 0x17},
        {"the top row takes its colour from the file", "ctl=1f\nctx=1e\n", nullptr, false, 0x1E},
        {"a bad local file: the user's is read too", "ctx=2a\ntts:4\n", "ctx=4f\n", true, 0x4F},
    };
    for (const OptionPlaceCase& c : cases) {
        Scenario s = OnFile("x\n");
        if (c.local) s.files.push_back({"ko.opt", c.local});
        if (c.user) s.files.push_back({".config/ko/ko.opt", c.user});
        // A bad line halts start-up at a message that needs Enter. This case therefore takes one
        // snap more than the others, which is why the final screen is read with back() and not by
        // a fixed index.
        if (c.badLine) s.steps.push_back(Snap());
        if (c.badLine) s.steps.push_back(Key("Enter"));
        s.steps.push_back(Snap());
        s.steps.push_back(Key("Alt+Q"));
        s.steps.push_back(Text("y"));
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        if (c.badLine) { EXPECT_TRUE(r.snaps[0].Contains("Error in option file")) << c.what; }
        // In the bad-file case the local ctx=2a comes before the faulty line, yet 0x4F is
        // expected: the user's file is read afterwards and its colour replaces the local one.
        EXPECT_EQ(r.snaps.back().Attr(1, 0), c.textColour) << c.what << r.snaps.back().Dump();
        if (c.local && strstr(c.local, "ctl=1f")) { EXPECT_EQ(r.snaps.back().Attr(0, 3), 0x1F) << c.what; }
    }
}

TEST(StartScenario, WriteOptionsAtEndWritesTheCurrentDirectory) {
    Scenario s = OnFile("x\n");
    // The switch and the colour come from the configuration directory, but the file is expected in
    // the current one. The colour 1e differs from the default 17, so finding it shows that the
    // settings in effect were written.
    s.files.push_back({".config/ko/ko.opt", "swo=1\nctx=1e\n"});
    s.steps = {Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    std::string opt = r.File("ko.opt");
    EXPECT_NE(opt.find("; colours"), std::string::npos) << opt;
    EXPECT_NE(opt.find("ctx=1e"), std::string::npos) << opt;
    EXPECT_NE(opt.find("swo=1"), std::string::npos) << opt;
}

struct MacroStartCase {
    const char* what;
    const char* options;  // ko.opt in the current directory
    bool buttonShown;     // the macro file's button label on the top row
    bool writtenHere;     // ko.mac written into the current directory at exit
};

TEST(StartScenario, MacroFileFromTheConfigurationDirectoryBySwitches) {
    const MacroStartCase cases[] = {
        {"read at start by default", "", true, false},
        {"not read when the option file says so", "srm=0\n", false, false},
        {"written here at exit", "swm=1\n", true, true},
    };
    for (const MacroStartCase& c : cases) {
        Scenario s = OnFile("x\n");
        // The text after the quote is the button's label, looked for at column 44 of the top row.
        s.files.push_back({".config/ko/ko.mac", "9220,260,344\"Up\r\n"});
        s.files.push_back({"ko.opt", c.options});
        s.steps = {Snap(), Key("Alt+Q"), Text("y")};
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.snaps[0].Text(0, 44, 2) == "Up", c.buttonShown) << c.what << r.snaps[0].Dump();
        if (c.buttonShown) { EXPECT_EQ(r.snaps[0].Attr(0, 44), 0x74) << c.what; }
        // The macro file planted under .config/ko does not count here; only a ko.mac in the
        // current directory does.
        EXPECT_EQ(r.HasFile("ko.mac"), c.writtenHere) << c.what;
        if (c.writtenHere) { EXPECT_NE(r.File("ko.mac").find("9220,260,344"), std::string::npos) << r.File("ko.mac"); }
    }
}

TEST(StartScenario, NoMemoryForTheTextBuffersEndsWithStatusOne) {
    Scenario s = OnFile("x\n");
    s.heapBudget = 600;
    // Enter dismisses the message, and the editor then ends by itself, so no quit keys are needed.
    s.steps = {Snap(), Key("Enter")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_TRUE(r.snaps[0].Contains("Out of memory")) << r.snaps[0].Dump();
}

TEST(StartScenario, QuitAsksAndNoKeepsEditing) {
    Scenario s = OnFile("x\n");
    s.steps = {Key("Alt+Q"), Snap(), Key("Esc"), Snap(), Text("n"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Quit without saving?"));
    EXPECT_TRUE(r.snaps[1].Contains("Quit without saving?"));  // Esc asks again
    EXPECT_FALSE(r.snaps[2].Contains("Quit without saving?"));
    EXPECT_EQ(r.snaps[2].Text(1, 0, 1), "x");
}

TEST(StartScenario, ExitAsksAndLeavesWithNothingChanged) {
    Scenario s = OnFile("x\n");
    s.steps = {Key("Alt+X"), Snap(), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Save all files, and exit?"));
    // The bytes must be unchanged, the bare LF included, though the question speaks of saving all
    // files.
    EXPECT_EQ(r.File("a.txt"), "x\n");
}

TEST(StartScenario, FollowsATerminalResize) {
    Scenario s = OnFile(Lines(40));
    s.steps = {Resize(30, 100), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    ASSERT_EQ(f.rows, 30);
    ASSERT_EQ(f.columns, 100);
    EXPECT_EQ(f.Text(29, 0, 10), "1/1 a.txt ");
    EXPECT_EQ(f.Text(29, 97, 3), "Ins");
    EXPECT_EQ(f.Text(28, 0, 7), "line 28");
    EXPECT_EQ(f.Char(1, 99), 0x1E);
    EXPECT_EQ(f.Char(28, 99), 0x1F);
}

TEST(StartScenario, AResizeClosesTheBoxAsEscAndIsFollowed) {
    const char* boxes[] = {"Ctrl+G", "Shift+Alt+U"};
    for (const char* box : boxes) {
        Scenario s = OnFile(Lines(40));
        s.steps = {Key(box), Snap(), Resize(30, 100), Snap(), Key("Alt+Q"), Text("y")};
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << box;
        // 0xC9 is the upper left corner of a double frame in code page 437. It stands for an open
        // box here, and its absence after the resize shows that the box is closed.
        EXPECT_TRUE(r.snaps[0].Contains("\xC9")) << box;
        const ScreenShot& f = r.snaps[1];
        ASSERT_EQ(f.columns, 100) << box;
        EXPECT_EQ(f.Text(29, 0, 10), "1/1 a.txt ") << box << f.Dump();
        EXPECT_NE(f.Text(29, 0, 40).find("L:1 "), std::string::npos) << box;
        EXPECT_FALSE(f.Contains("\xC9")) << box << f.Dump();
        EXPECT_EQ(r.File("a.txt"), Lines(40)) << box;
    }
}

TEST(StartScenario, AResizeDuringAQuestionAsksAgainThenFollows) {
    Scenario s = OnFile(Lines(40));
    // Unlike a box, a question is not dismissed by the resize and still needs its answer. The new
    // size is checked only in the second snap, after the n.
    s.steps = {Key("Alt+Q"), Resize(30, 100), Snap(), Text("n"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Quit without saving?")) << r.snaps[0].Dump();
    ASSERT_EQ(r.snaps[1].columns, 100);
    EXPECT_EQ(r.snaps[1].Text(29, 0, 10), "1/1 a.txt ");
    EXPECT_FALSE(r.snaps[1].Contains("Quit without saving?"));
}

// A write that fails as on a write-protected disk, before the first command.
int StartAfterAFailedWrite(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    // Armed after start-up, so that the failure hits the write below and not one made while the
    // editor starts. The result of that write is ignored here: the main loop has to report the
    // error on its own.
    DosInjectWriteFailure(1, EROFS);
    int h = DosOpen("out.txt", "wb");
    DosWrite(h, "x", 1);
    DosClose(h);
    EditorMainLoop();
}

TEST(StartScenario, CriticalErrorIsReportedAfterTheCommandOnce) {
    Scenario s = OnFile("x\n");
    s.main = StartAfterAFailedWrite;
    // The first F5 gives the loop a command to report after, and Enter closes the report. The
    // second F5 must bring none, which shows that the error is forgotten once reported.
    s.steps = {Key("F5"), Snap(), Key("Enter"), Key("F5"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    // Error 0 is the DOS critical error code for a write-protected disk, the counterpart of the
    // injected EROFS.
    EXPECT_TRUE(r.snaps[0].Contains("Last operation caused error 0")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("(Press any key)"));
    EXPECT_FALSE(r.snaps[1].Contains("Last operation"));
}

// Types into the file, then runs what a hang-up runs.
int TypeThenTerminate(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    // Dispatching the character's command types it without any key step, which leaves the first
    // file modified.
    Dispatch(CommandCode('!'));
    EmergencySave(SIGTERM);
    // 128 plus the signal number is the status a shell reports for a program ended by a signal.
    PlatformExit(128 + SIGTERM);
}

TEST(StartScenario, TerminatedModifiedFilesGoBesideTheirOwn) {
    Scenario s = OnFile("text\n");
    s.files.push_back({"a.txt.save", "an older rescue\n"});
    s.files.push_back({"b.txt", "untouched\n"});
    // Only a.txt is typed into, so b.txt is loaded but unmodified and must get no copy. As
    // a.txt.save is taken, the copy of a.txt goes to the next number, a.txt.save.1.
    s.args = {"a.txt", "b.txt"};
    s.main = TypeThenTerminate;
    ScenarioResult r = RunScenario(s);
    EXPECT_TRUE(r.exited) << r.where;
    EXPECT_EQ(r.File("a.txt"), "text\n");                  // never over the file itself
    EXPECT_EQ(r.File("a.txt.save"), "an older rescue\n");  // nor over anything else
    EXPECT_EQ(r.File("a.txt.save.1"), "!text\n");
    EXPECT_FALSE(r.HasFile("b.txt.save"));  // not modified
}

// Types into both files, then runs what a hang-up runs with the first
// emergency file's creation, its write or its flush failing.
int faultKind = DosFaultWrite;
// The scenario's main function receives only argc and argv, so each case reaches it through these
// globals, which must be set before RunScenario. The count starts at 1 for the first operation of
// the kind after the fault is armed.
int faultNth = 1;
int faultErr = ENOSPC;
int TypeInBothThenTerminateFaulty(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    Dispatch(CommandCode('!'));
    Dispatch(CmdNextFile);
    Dispatch(CommandCode('?'));
    // Armed only after both files are changed, so that counting starts with the emergency save.
    // The first open or write is then that of a.txt.save, the first file's copy.
    DosInjectFault(faultKind, faultNth, faultErr);
    EmergencySave(SIGTERM);
    PlatformExit(128 + SIGTERM);
}

TEST(StartScenario, AnEmergencyFileThatCannotBeWrittenIsGivenUpAndTheNextStillGoesOut) {
    struct Case {
        const char* what;
        int kind, nth, err;
    };
    const Case cases[] = {
        {"the disk is full", DosFaultWrite, 1, ENOSPC},
        {"an I/O error at the flush", DosFaultWrite, 2, EIO},
        {"the directory refuses the name", DosFaultOpen, 1, EACCES},
    };
    for (const Case& c : cases) {
        Scenario s = OnFile("text\n");
        s.files.push_back({"b.txt", "bee\n"});
        s.args = {"a.txt", "b.txt"};
        s.main = TypeInBothThenTerminateFaulty;
        faultKind = c.kind;
        faultNth = c.nth;
        faultErr = c.err;
        ScenarioResult r = RunScenario(s);
        EXPECT_TRUE(r.exited) << c.what << r.where;
        // A copy that fails does not change the exit status, which still names the signal.
        EXPECT_EQ(r.exitStatus, 128 + SIGTERM) << c.what;
        EXPECT_FALSE(r.HasFile("a.txt.save")) << c.what << ": nothing cut short is left";
        // Only the chosen operation fails, so a second try under the next number would have
        // succeeded and left this file. A failure must not be taken for a name already in use.
        EXPECT_FALSE(r.HasFile("a.txt.save.1")) << c.what;
        EXPECT_EQ(r.File("a.txt"), "text\n") << c.what;
        EXPECT_EQ(r.File("b.txt.save"), "?bee\n") << c.what;
    }
}

TEST(StartScenario, SmallTerminalDoesNotCrash) {
    Scenario s = OnFile(Lines(40));
    s.rows = 12;
    s.columns = 40;
    // At full size the top row and the status line need 80 columns, twice what there is here, so
    // drawing has to stay within a smaller screen. The snap's content is not checked, only that
    // the steps run through and the editor ends normally.
    s.steps = {Key("Alt+V"), Key("Alt+H"), Key("Ctrl+G"), Text("30"), Key("Enter"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
}

}  // namespace
