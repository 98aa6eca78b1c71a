// ko in a real pseudo-terminal on files whose text and names hold escape
// sequences, C1 bytes and bare controls. Every byte ko (and the directory
// tool it runs) writes to the terminal is captured: none of the hostile
// bytes reaches it raw, and the text, the status line, the "Reading" box,
// the message boxes and the file prompt naming the files show them as
// their glyphs; the clipboard gets them in base64.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += kDigits[(v >> k) & 63];
    }
    return out;  // whole groups only: a prefix of the encoding of more
}

// How the directory tool shows a marked entry: the glyph of byte 4.
const std::string MarkGlyph = GlyphsOf("\x04");

// The screen row that holds text, or "" when none does.
std::string RowWith(const std::string& screen, const std::string& text) {
    size_t at = screen.find(text);
    if (at == std::string::npos) return "";
    size_t from = screen.rfind('\n', at);
    from = from == std::string::npos ? 0 : from + 1;
    return screen.substr(from, screen.find('\n', at) - from);
}

TEST(KoUntrustedOutput, HostileTextAndNamesReachTheTerminalAsGlyphsOnly) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-untrusted-e2e-"), 0);
    const std::string name = HostileName, fresh = std::string("new") + HostileName;
    const std::string other =
        "o\x1b[31mINJ\x9d"
        "0;\x07";
    std::ofstream(dir.path + "/" + name) << "first " << HostileText << "\nsecond\n";
    std::ofstream(dir.path + "/" + other) << "other\n";

    PtyProgram p;
    ASSERT_EQ(PtyStart(p, {ko, name, fresh}, dir.path), 0);
    std::string screen;
    // The second file does not exist: the question names it.
    ASSERT_TRUE(PtyWaitFor(p, "does not exist. Create it?", &screen)) << screen;
    EXPECT_NE(RowWith(screen, "does not exist").find(GlyphsOf(fresh)), std::string::npos) << screen;
    PtySend(p, "y");
    // The first file is the one shown: its text, and its name in the
    // status line.
    ASSERT_TRUE(PtyWaitFor(p, "1/2 " + GlyphsOf(name) + "   L:1", &screen)) << screen;
    EXPECT_NE(screen.find("first " + GlyphsOf(HostileText).substr(0, 60)), std::string::npos) << screen;
    // The line feed that ends the name ends a line of a box's text.
    const std::string shown = GlyphsOf(name.substr(0, name.size() - 1));
    EXPECT_NE(OutputText(p.output).find("Reading " + shown), std::string::npos)
        << "the Reading box names the file in glyphs";

    // A save that cannot be done: the file has become a directory. The
    // message names the file.
    ASSERT_EQ(unlink((dir.path + "/" + name).c_str()), 0);
    ASSERT_EQ(mkdir((dir.path + "/" + name).c_str(), 0755), 0);
    PtySend(p, "x\x1bS");
    ASSERT_TRUE(PtyWaitFor(p, "Can't open " + shown, &screen)) << screen;
    // A lone Esc: the next key goes only once it has taken effect, or the
    // two would reach the editor as one sequence.
    PtySend(p, "\x1b");
    ASSERT_TRUE(PtyWaitGone(p, "Can't open ", &screen)) << screen;

    // A copy of the hostile line goes to the clipboard as base64 only.
    PtySend(p, "\x1b[H\x1b[1;2B\x03");
    const std::string line = "xfirst " + std::string(HostileText);
    EXPECT_TRUE(PtyWaitOutput(p, "\x1b]52;c;" + Base64(line.substr(0, line.size() / 3 * 3))));

    // Save As to a name typed with C1 characters and BEL, in a directory
    // that does not exist: the message names it.
    PtySend(p,
            "\x1b"
            "A");
    ASSERT_TRUE(PtyWaitFor(p, "New name for this file", &screen)) << screen;
    PtySend(p,
            "nodir/\xc2\x9b\xc2\x9d\xc2\x85"
            "c\r");
    ASSERT_TRUE(PtyWaitFor(p, "Can't open nodir/", &screen)) << screen;
    EXPECT_TRUE(PtyWaitFor(p,
                           "Can't open " + GlyphsOf("nodir/\xc2\x9b\xc2\x9d\xc2\x85"
                                                    "c"),
                           &screen))
        << screen;
    PtySend(p, "\x1b");
    ASSERT_TRUE(PtyWaitGone(p, "Can't open nodir/", &screen)) << screen;

    // A name handed back by the directory tool (Alt-D in the file prompt;
    // the last entry marked) comes back into the prompt, and opens.
    PtySend(p, "\x1bl");
    ASSERT_TRUE(PtyWaitFor(p, "File to open?", &screen)) << screen;
    PtySend(p,
            "\x1b"
            "d");
    ASSERT_TRUE(PtyWaitFor(p, "Sort Name", &screen)) << screen;
    PtySend(p, "\x1b[F+");
    ASSERT_TRUE(PtyWaitFor(p, MarkGlyph, &screen)) << "the entry marked\n" << screen;
    PtySend(p, "\x1b");
    ASSERT_TRUE(PtyWaitFor(p, " " + GlyphsOf(other) + " ", &screen)) << screen;
    EXPECT_EQ(screen.find("Sort Name"), std::string::npos) << screen;
    PtySend(p, "\r");
    ASSERT_TRUE(PtyWaitFor(p, "3/3 " + GlyphsOf(other) + "   L:1", &screen)) << screen;

    PtySend(p, "\x1bq");
    ASSERT_TRUE(PtyWaitFor(p, "Quit without saving?", &screen)) << screen;
    PtySend(p, "y");
    EXPECT_EQ(PtyWaitExit(p), 0);

    EXPECT_EQ(HostileReport(p), "");
    // The window title names it too, its control bytes replaced.
    EXPECT_TRUE(SawTitle(p, "ko - n", "]0;PWNED")) << "the window title names the file";
}

// The check itself: each hostile form, put raw among our own sequences, is
// found; our own sequences and glyphs alone pass.
TEST(KoUntrustedOutput, TheCheckFindsEveryHostileFormRaw) {
    const std::string own = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J\x1b[1;5H\x1b[97;44mAb\r\n" + GlyphsOf(HostileText) +
                            "\x1b]52;c;aGk=\x07\x1b]2;" + GlyphsOf(HostileName) + "\x07\x1b[?25h\x1b[2 q";
    EXPECT_EQ(ForeignOutput(own), "");
    EXPECT_EQ(RawHostile(own), "");
    const char* const hostile[] = {
        "\x1b]0;PWNED\x07",
        "\x1b]2;PWNED\x1b\\",
        "\x1b[31mINJ",
        "\x1b[2JINJ",
        "\x9b"
        "2J",
        "\x9d"
        "0;x\x9c",
        "\x07",
        "\x08",
        "\x0e",
        "\x85",
        "\x1b"
        "c",
        "\x1bP1$r\x1b\\",
        "\xc2\x9b"
        "2J",
        "\x1b]2;a\x07"
        "b\x07",
        "\x1b]2;\xc2\x9b\x07",
        "\x1b]52;c;a\x1b[2J\x07",
        "\x1b[9;1t",
        "\x1b[6n",
    };
    for (const char* h : hostile) {
        std::string out = own + h + own;
        EXPECT_TRUE(ForeignOutput(out) != "" || RawHostile(out) != "") << testing::PrintToString(std::string(h));
    }
}

}  // namespace
