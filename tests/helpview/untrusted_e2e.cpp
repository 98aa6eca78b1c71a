// tavel in a real pseudo-terminal on a help file whose name, text, topic
// names and links hold escape sequences, C1 bytes and bare controls. Every byte
// tavel writes to the terminal is captured: none of the hostile bytes
// reaches it raw, and the pages and the link show them as their glyphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

TEST(TavelUntrustedOutput, HostileTextAndLinksReachTheTerminalAsGlyphsOnly) {
    const std::string tavel = ProgramPath("tavel");
    ASSERT_NE(tavel, "") << "tavel is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "tavel-untrusted-e2e-"), 0);
    // A link whose text (and the topic it names) holds a CSI, a C1 CSI, an
    // OSC title, BEL and BS; the pages hold the hostile text.
    const std::string topic =
        "go\x1b[31mINJ\x9b"
        "2J\x1b]0;PWNED\x07\x08";
    const std::string help = "Index\r\n\x02" + topic + "\x02\r\nindex " + HostileText + "\x0c\x14" + topic +
                             "\x14topic " + HostileText + "\r\nend of topic\x0c";
    // The file's name is hostile too (a window title may show it).
    const std::string file = std::string(HostileName) + ".hlp";
    std::ofstream(dir.path + "/" + file, std::ios::binary) << help;

    PtyProgram p;
    ASSERT_EQ(PtyStart(p, {tavel, file}, dir.path), 0);
    std::string screen;
    ASSERT_TRUE(PtyWaitFor(p, "Esc: quit", &screen)) << screen;
    EXPECT_NE(screen.find("[" + GlyphsOf(topic) + "]"), std::string::npos) << "the link\n" << screen;
    EXPECT_NE(screen.find("index " + GlyphsOf(HostileText).substr(0, 60)), std::string::npos) << screen;

    // Following the link shows the topic's text.
    PtySend(p, "\t\r");
    ASSERT_TRUE(PtyWaitFor(p, "end of topic", &screen)) << screen;
    EXPECT_NE(screen.find("topic " + GlyphsOf(HostileText).substr(0, 60)), std::string::npos) << screen;
    EXPECT_TRUE(PtyWaitGone(p, GlyphsOf(topic), &screen)) << "the topic's name is not shown\n" << screen;

    PtySend(p, "\x1b");
    EXPECT_EQ(PtyWaitExit(p), 0);
    EXPECT_EQ(HostileReport(p), "");
    // The window title names it too, its control bytes replaced.
    EXPECT_TRUE(SawTitle(p, "tavel - n", "]0;PWNED")) << "the window title names the help file";
}

}  // namespace
