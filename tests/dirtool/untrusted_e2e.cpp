// MOSK in a real pseudo-terminal in a directory whose own name and whose
// file names hold escape sequences, C1 bytes and bare controls, with a ZIP
// whose member names hold them and a file whose text does. Every byte MOSK
// writes to the terminal is captured: none of the hostile bytes reaches it
// raw, and the path row, the listing, the status row, a message, the ZIP
// listing and the viewer show them as their glyphs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"
#include "tests/harness/zipmake.h"

namespace {

const char kDown[] = "\x1b[B", kAltF10[] = "\x1b[21;3~";
// How a marked entry is shown: the glyph of byte 4.
const std::string MarkGlyph = GlyphsOf("\x04");

TEST(MoskUntrustedOutput, HostileNamesMembersAndTextReachTheTerminalAsGlyphsOnly) {
    const std::string mosk = ProgramPath("MOSK");
    ASSERT_NE(mosk, "") << "MOSK is not in KO_BIN";
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "mosk-untrusted-e2e-"), 0);
    // The directory MOSK lists has a hostile name of its own.
    const std::string dirName =
        "d\x1b]0;PWNED\x07\x9d"
        "0;T\x9c";
    const std::string dir = scratch.path + "/" + dirName;
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    // Entries in name order (bytes compared, ESC first): a short name the
    // name column holds whole, .., HostileName, pack.zip.
    const std::string shortName =
        "\x1b[2J\x9b"
        "1m\x07";
    const std::string name = HostileName;
    std::ofstream(dir + "/" + shortName) << "short";
    std::ofstream(dir + "/" + name) << "first " << HostileText << "\nsecond\n";
    const std::string member = std::string(
                                   "m\x1b]2;PWNED\x1b\\\x9b"
                                   "2J\x85\x08") +
                               "\x1b[31mINJ";
    ZipBuilder zip;
    ZipAdd(zip, member, "x");
    ZipAdd(zip, name, "y");
    std::ofstream(dir + "/pack.zip", std::ios::binary) << ZipFinish(zip);

    PtyProgram p;
    ASSERT_EQ(PtyStart(p, {mosk}, dir), 0);
    std::string screen;
    ASSERT_TRUE(PtyWaitFor(p, "Sort Name", &screen)) << screen;
    // The summary line is drawn last: the whole first frame is there.
    ASSERT_TRUE(PtyWaitFor(p, " directories;", &screen)) << screen;
    EXPECT_NE(screen.find(GlyphsOf(dir + "/")), std::string::npos) << "the path row\n" << screen;
    EXPECT_NE(screen.find("  " + GlyphsOf(shortName) + "  "), std::string::npos) << "the listing\n" << screen;
    EXPECT_NE(screen.find("  " + GlyphsOf(name.substr(0, 7)) + "~"), std::string::npos) << "a cut name\n" << screen;

    // The status row shows the whole name under the bar.
    ASSERT_TRUE(PtyWaitFor(p, "\n" + GlyphsOf(shortName) + "  ", &screen)) << screen;
    PtySend(p, std::string(kDown) + kDown);
    ASSERT_TRUE(PtyWaitFor(p, "\n" + GlyphsOf(name) + "  ", &screen)) << screen;

    // The viewer shows the text.
    PtySend(p, "\r");
    ASSERT_TRUE(PtyWaitFor(p, "File viewer - Press Esc to exit", &screen)) << screen;
    EXPECT_TRUE(PtyWaitFor(p, "first " + GlyphsOf(HostileText).substr(0, 60), &screen)) << screen;
    PtySend(p, "\x1b");
    ASSERT_TRUE(PtyWaitFor(p, "Sort Name", &screen)) << screen;

    // A message naming it: a copy onto itself (F1 to its own directory);
    // the refused entry is unmarked, as after any failed copy.
    PtySend(p, "\x1bOP");
    ASSERT_TRUE(PtyWaitFor(p, " to ? ", &screen)) << screen;
    PtySend(p, ".\r");
    ASSERT_TRUE(PtyWaitFor(p, "onto itself", &screen)) << screen;
    EXPECT_NE(screen.find("Can't copy " + GlyphsOf(name) + " onto itself"), std::string::npos) << screen;
    // A lone Esc: the next key goes only once it has taken effect, or the
    // two would reach the tool as one sequence.
    PtySend(p, "\x1b");
    ASSERT_TRUE(PtyWaitGone(p, "onto itself", &screen)) << screen;
    ASSERT_TRUE(PtyWaitGone(p, MarkGlyph, &screen)) << "the refused entry is unmarked\n" << screen;

    // The ZIP listing names the members (as much as its column holds).
    PtySend(p, kDown);
    PtySend(p, kAltF10);
    ASSERT_TRUE(PtyWaitFor(p, "Press a key", &screen)) << screen;
    EXPECT_NE(screen.find(GlyphsOf(member.substr(0, 15))), std::string::npos) << screen;
    EXPECT_NE(screen.find(GlyphsOf(name.substr(0, 15))), std::string::npos) << screen;
    PtySend(p, "\r");
    ASSERT_TRUE(PtyWaitFor(p, "Sort Name", &screen)) << screen;

    PtySend(p, "\x1b");
    EXPECT_EQ(PtyWaitExit(p), 0);
    EXPECT_EQ(HostileReport(p), "");
    // The window title names it too, its control bytes replaced.
    EXPECT_TRUE(SawTitle(p, "MOSK - /", "]0;PWNED")) << "the window title names the directory";
}

}  // namespace
