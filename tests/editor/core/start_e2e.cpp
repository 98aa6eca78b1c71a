// ko in a real terminal (tmux): started on a file, it shows the top row, the
// text and the status line; Alt+Q and y end it with status 0 and the shell's
// screen back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

TEST(KoTerminal, StartsOnAFileAndLeavesWithAltQ) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";

    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-start-e2e-"), 0);
    std::ofstream(dir.path + "/notes.txt") << "first line of notes\nsecond line\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-start-e2e",
                        "echo shell before; " + ShellQuote(ko) + " notes.txt; echo status=$?; sleep 30", dir.path),
              0);
    // The first frame may reach the pane in pieces: the last of what is
    // checked, the end of the status line, is waited for.
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &screen, 24)) << screen;
    ASSERT_TRUE(TmuxWaitFor(t, "Ins", &screen, 24)) << screen;
    EXPECT_NE(TmuxRow(screen, 0).find("File"), std::string::npos) << screen;
    EXPECT_NE(TmuxRow(screen, 0).find("Options"), std::string::npos);
    EXPECT_NE(TmuxRow(screen, 0).find("\u2502"), std::string::npos) << "separators drawn as their glyph";
    EXPECT_EQ(TmuxRow(screen, 1).substr(0, 19), "first line of notes");
    EXPECT_EQ(TmuxRow(screen, 2).substr(0, 11), "second line");
    EXPECT_NE(TmuxRow(screen, 24).find("L:1  C:1"), std::string::npos);
    EXPECT_NE(TmuxRow(screen, 24).find("Ins"), std::string::npos);

    TmuxKeys(t, "M-q");
    ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?", &screen, 10)) << screen;
    TmuxKeys(t, "y");
    EXPECT_TRUE(TmuxWaitFor(t, "status=0", &screen)) << screen;
    // The shell's own screen is back: what it printed before ko started.
    EXPECT_NE(screen.find("shell before"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("first line of notes"), std::string::npos) << screen;
}

}  // namespace
