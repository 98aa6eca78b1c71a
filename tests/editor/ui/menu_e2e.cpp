// ko in a real terminal (tmux): the Edit menu opened by a mouse click on
// its title (SGR mouse reports written into the pane), an item chosen by
// pressing, dragging over the list and releasing, the item run; then the
// terminal resized and the editor following it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

// An SGR mouse report for the cell (row, column) from 0: button 0 pressed
// ('M'), moved with it held (32), or released ('m').
std::string Mouse(int code, int row, int column, char final) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + final;
}

TEST(MenuTerminal, AMouseOpensTheEditMenuAndADragChoosesAnItem) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-menu-e2e-"), 0);
    std::ofstream(dir.path + "/notes.txt") << "first line\nsecond line\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-menu-e2e", ko + " notes.txt; echo EXIT=$?; sleep 60", dir.path), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &screen, 24)) << screen;

    // A click on "Edit" on the top row: the press opens the menu, the
    // release on the top row (outside the list) leaves it open.
    TmuxBytes(t, Mouse(0, 0, 14, 'M'));
    ASSERT_TRUE(TmuxWaitFor(t, "To Uppper", &screen)) << screen;
    TmuxBytes(t, Mouse(0, 0, 14, 'm'));
    ASSERT_TRUE(TmuxWaitFor(t, "About", &screen, 12)) << screen;
    EXPECT_NE(TmuxRow(screen, 2).find("Cut"), std::string::npos) << screen;

    // Press on "Cut", drag down over the list, release on "To Uppper". The
    // reports go one by one, as a mouse sends them; however many of them
    // the editor reads at once, the release is where it chooses.
    TmuxBytes(t, Mouse(0, 2, 14, 'M'));
    TmuxBytes(t, Mouse(32, 4, 14, 'M'));
    TmuxBytes(t, Mouse(32, 6, 14, 'M'));
    TmuxBytes(t, Mouse(0, 6, 14, 'm'));
    ASSERT_TRUE(TmuxWaitGone(t, "To Uppper")) << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "First line", &screen, 1)) << screen;
    ASSERT_TRUE(TmuxWaitFor(t, "second line", &screen, 2)) << screen;
    EXPECT_EQ(TmuxRow(screen, 2).find("second line"), 0u) << screen;

    // A larger terminal: the status line moves to its last row.
    ShellOutput("tmux -L " + t.server + " resize-window -t ko-e2e -x 100 -y 30");
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &screen, 29)) << screen;
    EXPECT_EQ(TmuxRow(screen, 1).find("First line"), 0u) << screen;

    TmuxKeys(t, "M-q");
    TmuxText(t, "y");
    ASSERT_TRUE(TmuxWaitFor(t, "EXIT=", &screen)) << screen;
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
}

}  // namespace
