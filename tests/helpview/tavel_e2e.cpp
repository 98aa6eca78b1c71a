// tavel alone in a real terminal (tmux): the index of the shipped help,
// following a link, going back, quitting with exit code 0 and the terminal
// given back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/harness/tmux.h"

namespace {

TEST(TavelTerminal, FollowsALinkGoesBackAndQuits) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    std::string tavel = std::string(bin) + "/tavel", help = std::string(bin) + "/ko.hlp";
    ASSERT_EQ(access(tavel.c_str(), X_OK), 0);
    ASSERT_EQ(access(help.c_str(), R_OK), 0);

    TmuxTerminal tmux;
    ASSERT_EQ(TmuxStart(tmux, "ko-tavel-e2e", tavel + " " + help + "; echo EXIT=$?; sleep 60"), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(tmux, "ko help: index", &screen)) << screen;
    // The key line is drawn last: the whole first frame is there.
    EXPECT_TRUE(TmuxWaitFor(tmux, "Esc: quit     F10: index    F9: back", &screen, 24)) << screen;
    EXPECT_NE(TmuxRow(screen, 0).find("\u2554\u2550\u2550"), std::string::npos) << "the frame in its glyphs";

    // The second link in text order is the first of the right column.
    TmuxKeys(tmux, "Tab Tab Enter");
    TmuxWaitFor(tmux, "The mark is", &screen);
    EXPECT_EQ(TmuxRow(screen, 1).find("\u2551Marks and blocks"), 0u) << screen;

    TmuxKeys(tmux, "F9");
    TmuxWaitFor(tmux, "ko help: index", &screen);
    EXPECT_NE(TmuxRow(screen, 1).find("ko help: index"), std::string::npos) << screen;

    TmuxKeys(tmux, "Escape");
    TmuxWaitFor(tmux, "EXIT=", &screen);
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("ko help: index"), std::string::npos) << "the main screen is back";
}

TEST(TavelTerminal, ThePointerShowsOnlyWhileTheMouseIsUsed) {
    // The terminal draws its own pointer: tavel's (a smiling face) shows
    // once the mouse moves and goes when a key is typed.
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    const std::string face = "\u263A";
    TmuxTerminal tmux;
    ASSERT_EQ(TmuxStart(tmux, "ko-tavel-e2e", std::string(bin) + "/tavel " + std::string(bin) + "/ko.hlp"), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(tmux, "ko help: index", &screen)) << screen;
    // The key line is the last row of the frame that shows the page.
    ASSERT_TRUE(TmuxWaitFor(tmux, "F9: back", &screen, 24)) << screen;
    EXPECT_EQ(screen.find(face), std::string::npos) << "no pointer before the mouse is used\n" << screen;
    TmuxBytes(tmux, "\x1b[<35;11;6M");  // moved to row 5, column 10, no button
    EXPECT_TRUE(TmuxWaitFor(tmux, face, &screen, 5)) << screen;
    TmuxKeys(tmux, "x");  // no key of the viewer's
    EXPECT_TRUE(TmuxWaitGone(tmux, face)) << TmuxScreen(tmux);
    TmuxKeys(tmux, "Escape");
    EXPECT_EQ(TmuxWaitExit(tmux), 0);
}

TEST(TavelTerminal, WithoutAHelpFileEndsWithCodeOne) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    TmuxTerminal tmux;
    ASSERT_EQ(TmuxStart(tmux, "ko-tavel-e2e", std::string(bin) + "/tavel"), 0);
    EXPECT_EQ(TmuxWaitExit(tmux), 1);
}

}  // namespace
