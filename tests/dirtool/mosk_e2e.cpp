// MOSK alone in a real terminal (tmux): the listing with the key panel in
// its box glyphs, marking and deleting with Confirm, a name holding an
// escape sequence shown as glyphs (never sent raw), a ZIP listing, and Esc
// giving the terminal back with exit code 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

TEST(MoskTerminal, ListsMarksDeletesListsAZipAndQuits) {
    if (!TmuxAvailable() || system("zip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux or zip is not installed";
    const std::string mosk = ProgramPath("MOSK");
    ASSERT_NE(mosk, "") << "MOSK is not in KO_BIN";
    char pattern[] = "/tmp/mosk_e2e_XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/alpha.txt") << "alpha";
    std::ofstream(dir + "/beta.txt") << "beta";
    std::ofstream(dir + "/\x1b[31mred") << "red";
    ASSERT_EQ(system(("cd '" + dir + "' && zip -q pack.zip alpha.txt beta.txt").c_str()), 0);

    TmuxTerminal tmux;
    ASSERT_EQ(TmuxStart(tmux, "ko-mosk-e2e", mosk + "; echo EXIT=$?; sleep 60", dir), 0);
    // The summary line is drawn last: the whole first frame is there.
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(tmux, " 4 files;  1 directories;", &screen, 24)) << screen;
    EXPECT_NE(screen.find("\u250c\u2500\u2500"), std::string::npos) << screen;  // the panel's box
    EXPECT_NE(screen.find("\u2190[31mred"), std::string::npos) << "ESC shown as its glyph\n" << screen;

    // Entries: .., ←[31mred, alpha.txt, beta.txt, pack.zip.  Mark beta, delete it.
    TmuxKeys(tmux, "Down Down Down +");
    TmuxKeys(tmux, "F2");
    TmuxWaitFor(tmux, "OK to delete 1 marked files ?", &screen);
    ASSERT_NE(screen.find("OK to delete 1 marked files ?"), std::string::npos) << screen;
    TmuxKeys(tmux, "y Enter");
    TmuxWaitFor(tmux, " 3 files;", &screen);
    EXPECT_NE(access((dir + "/beta.txt").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/alpha.txt").c_str(), F_OK), 0);

    TmuxKeys(tmux, "End M-F10");
    ASSERT_TRUE(TmuxWaitFor(tmux, "Press a key", &screen)) << screen;
    EXPECT_NE(screen.find("pack.zip"), std::string::npos) << screen;
    EXPECT_NE(screen.find("alpha.txt"), std::string::npos) << screen;
    // Esc goes once the listing is gone: sent before, it could end up a
    // key the listing reads.
    TmuxKeys(tmux, "Enter");
    ASSERT_TRUE(TmuxWaitGone(tmux, "Press a key")) << TmuxScreen(tmux);
    TmuxKeys(tmux, "Escape");
    TmuxWaitFor(tmux, "EXIT=", &screen);
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Sort Name"), std::string::npos) << "the main screen is back";
    system(("rm -rf '" + dir + "'").c_str());
}

// Row n of the pane with its colours (the SGR sequences tmux writes).
std::string ColouredRow(const TmuxTerminal& t, int row) {
    return TmuxRow(ShellOutput("tmux -L " + ShellQuote(t.server) + " capture-pane -p -e 2>/dev/null"), row);
}

// Whether a cell of the row has a magenta background (16 colours or the
// VGA palette): the pointer on a blue cell (attribute 0x17 XOR 0x4F).
bool MagentaOnRow(const std::string& row) {
    for (const char* sgr : {"[45m", ";45m", "[45;", ";45;", "48;2;170;0;170"})
        if (row.find(sgr) != std::string::npos) return true;
    return false;
}

// Waits until the pointer's colour is (shown) or is not on row n.
bool WaitForPointer(const TmuxTerminal& t, int row, bool shown) {
    for (int i = 0; i < 100; i++) {
        if (MagentaOnRow(ColouredRow(t, row)) == shown) return true;
        usleep(50000);
    }
    return false;
}

TEST(MoskTerminal, ThePointerShowsOnlyWhileTheMouseIsUsed) {
    // The driver's pointer starts on row 12, column 40; the terminal draws
    // its own, so MOSK's shows only once the mouse is used, until a key.
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string mosk = ProgramPath("MOSK");
    ASSERT_NE(mosk, "") << "MOSK is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "mosk_pointer_"), 0);
    std::ofstream(dir.path + "/alpha.txt") << "alpha";
    TmuxTerminal tmux;
    ASSERT_EQ(TmuxStart(tmux, "ko-mosk-e2e", mosk, dir.path), 0);
    // The summary, on the last row, is drawn after row 12: had the first
    // frame a pointer, it would show by now.
    ASSERT_TRUE(TmuxWaitFor(tmux, " files;"));
    EXPECT_FALSE(MagentaOnRow(ColouredRow(tmux, 12))) << "no pointer before the mouse is used";
    TmuxBytes(tmux, "\x1b[<35;41;13M");  // a movement report on row 12, column 40
    EXPECT_TRUE(WaitForPointer(tmux, 12, true)) << ColouredRow(tmux, 12);
    TmuxKeys(tmux, "F11");  // no key of the tool's
    EXPECT_TRUE(WaitForPointer(tmux, 12, false)) << ColouredRow(tmux, 12);
    TmuxKeys(tmux, "Escape");
    EXPECT_EQ(TmuxWaitExit(tmux), 0);
}

}  // namespace
