// The scenario harness end to end: a small program of the tests runs on the
// headless backend in a forked child, types into its screen, and the test
// reads the screen, the exit status and the files it left.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/platform/platform.h"
#include "tests/harness/scenario.h"

namespace {

// Runs a small echo program through the scenario harness and checks what comes back. Echo packs
// EchoMain and a list of steps into a Scenario, and RunScenario feeds those steps to the program
// as keys and mouse input. EchoMain answers through Put, which writes into video memory, and the
// tests read the screen, snaps, exit status, signal and files from the result. A script has to end
// the program itself, with Esc or F4, or the run counts as out of input.
void Put(int row, int column, const char* text, uint8_t attr) {
    for (int i = 0; text[i] && column + i < VideoColumns(); i++) {
        // A cell is two bytes, character then attribute: with 80 columns, row 1 column 0 starts at
        // byte 160.
        VideoMemory()[(row * VideoColumns() + column + i) * 2] = (uint8_t)text[i];
        VideoMemory()[(row * VideoColumns() + column + i) * 2 + 1] = attr;
    }
}

// Echoes typed characters on row 0; F2 writes the mouse's last press on
// row 1; F3 writes "out.txt"; F4 aborts; Esc ends with status 7.
int EchoMain(int argc, char** argv) {
    if (PlatformStart() != 0) return 1;
    VideoSetMode(3);
    MouseDrvReset(nullptr);
    Put(24, 0, argc > 1 ? argv[1] : "no args", 0x70);
    int column = 0;
    for (;;) {
        KeyStroke k = KbdReadKey();
        if (k.ascii == 0x1B) PlatformExit(7);
        // Function keys carry character 0, so the scan code alone tells them apart.
        if (k.ascii == 0 && k.scan == 0x3C) {
            int status, count, x, y;
            MouseDrvPressData(MouseLeft, &status, &count, &x, &y);
            char buf[64];
            // The driver reports pixels and a cell is 8 by 8: x 96 to 103 is column 12, y 40 to 47
            // is row 5.
            snprintf(buf, sizeof buf, "press %d at %d,%d", count, y / 8, x / 8);
            Put(1, 0, buf, 0x1E);
        } else if (k.ascii == 0 && k.scan == 0x3D) {
            int h = DosOpen("out.txt", "wb");
            DosWrite(h, "written", 7);
            DosClose(h);
        } else if (k.ascii == 0 && k.scan == 0x3E) {
            abort();
        } else if (k.ascii >= 0x20 && column < 80) {
            char one[2] = {(char)k.ascii, 0};
            // The increment comes before the cursor call, so the cursor lands on the cell after
            // the character.
            Put(0, column++, one, k.pasted ? 0x4F : 0x17);
            VideoSetCursorPosition(0, column);
        }
    }
}

Scenario Echo(std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = EchoMain;
    s.program = "echo";
    s.steps = std::move(steps);
    return s;
}

TEST(Harness, TypesIntoTheProgramAndReadsItsScreen) {
    Scenario s = Echo({Text("hello"), Snap(), Key("Space"), Text("world"), Key("Esc")});
    s.args = {"first-arg"};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 7);
    ASSERT_EQ(r.snaps.size(), 1u);
    // The sixth cell is blank because nothing is written there yet; the space is typed after the
    // snap.
    EXPECT_EQ(r.snaps[0].Text(0, 0, 6), "hello ");
    EXPECT_EQ(r.snaps[0].cursorColumn, 5);
    EXPECT_EQ(r.screen.Text(0, 0, 11), "hello world");
    EXPECT_EQ(r.screen.Attr(0, 0), 0x17);
    EXPECT_EQ(r.screen.Text(24, 0, 9), "first-arg");
    EXPECT_TRUE(r.screen.Contains("hello world"));
}

TEST(Harness, PastedTextIsMarked) {
    ScenarioResult r = RunScenario(Echo({Paste("ab"), Text("c"), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.screen.Attr(0, 0), 0x4F);
    EXPECT_EQ(r.screen.Attr(1 - 1, 1), 0x4F);
    EXPECT_EQ(r.screen.Attr(0, 2), 0x17);
}

TEST(Harness, MouseStepsReachTheDriver) {
    std::vector<HeadlessStep> steps;
    Click(steps, 5, 12);
    // EchoMain asks the driver for presses only on F2, so the click has to come first.
    steps.push_back(Key("F2"));
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunScenario(Echo(steps));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.screen.Text(1, 0, 16), "press 1 at 5,12 ");
}

TEST(Harness, RunningOutOfInputIsAFailureThatSaysWhere) {
    // With no Esc, EchoMain asks for another key after "b"; the screen up to that point is still
    // reported.
    ScenarioResult r = RunScenario(Echo({Text("ab")}));
    EXPECT_TRUE(r.ranOut);
    EXPECT_FALSE(r.exited);
    EXPECT_NE(r.where.find("after step 2"), std::string::npos) << r.where;
    EXPECT_EQ(r.screen.Text(0, 0, 2), "ab");
}

TEST(Harness, CrashesAndFilesAreReported) {
    // F3 goes first, so the file is written and closed before the abort.
    ScenarioResult r = RunScenario(Echo({Key("F3"), Key("F4")}));
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(r.File("out.txt"), "written");
    EXPECT_FALSE(r.HasFile("missing.txt"));
}

TEST(Harness, FilesAreMadeBeforeTheStart) {
    Scenario s = Echo({Key("Esc")});
    s.files = {{"sub/dir/a.txt", "x"}};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    // EchoMain never touches this file, so its content comes from the harness, directories
    // included.
    EXPECT_EQ(r.File("sub/dir/a.txt"), "x");
}

}  // namespace
