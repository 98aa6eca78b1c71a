// ko in a real terminal (tmux), for the fit to the terminal: the pane's
// title names the file (and is the shell's own again after ko), with the
// control bytes of a file name never reaching the terminal; a window made
// smaller than 80x25 shows the notice, and made large again the whole
// screen comes back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

std::string Tmux(const TmuxTerminal& t, const std::string& command) {
    return ShellOutput("tmux -L " + ShellQuote(t.server) + " " + command + " 2>/dev/null");
}

TEST(KoTerminalFit, TitleAndSmallTerminalNotice) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";

    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-title-e2e-"), 0);
    // A name holding an escape sequence that would retitle the window.
    const std::string name = "odd\x1b]2;owned\x07.txt";
    std::ofstream(dir.path + "/" + name) << "first line\nsecond line\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-title-e2e",
                        "printf '\\033]2;shell title\\033\\\\'; " + ShellQuote(ko) + " " + ShellQuote(name) +
                            "; echo status=$?; sleep 30",
                        dir.path),
              0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "first line", &screen, 1)) << screen;
    std::string title;
    EXPECT_TRUE(TmuxWaitDisplay(t, "#{pane_title}", "ko - odd?]2;owned?.txt", &title)) << title;

    Tmux(t, "resize-window -x 60 -y 20");
    ASSERT_TRUE(TmuxWaitFor(t, "This terminal is 60x20. Make it at least 80x25 to go on.", &screen)) << screen;
    EXPECT_TRUE(TmuxWaitGone(t, "first line")) << TmuxScreen(t);
    // Large again: the status line, drawn last, shows the whole frame came.
    Tmux(t, "resize-window -x 80 -y 25");
    ASSERT_TRUE(TmuxWaitFor(t, "L:1  C:1", &screen, 24)) << screen;
    EXPECT_EQ(screen.find("This terminal is"), std::string::npos) << screen;
    EXPECT_EQ(TmuxRow(screen, 1).substr(0, 10), "first line") << screen;
    EXPECT_EQ(TmuxRow(screen, 2).substr(0, 11), "second line") << screen;
    EXPECT_NE(TmuxRow(screen, 0).find("Options"), std::string::npos) << screen;

    TmuxKeys(t, "M-q");
    ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?", &screen, 10)) << screen;
    TmuxKeys(t, "y");
    EXPECT_TRUE(TmuxWaitFor(t, "status=0", &screen)) << screen;
    EXPECT_TRUE(TmuxWaitDisplay(t, "#{pane_title}", "shell title", &title)) << title;
}

}  // namespace
