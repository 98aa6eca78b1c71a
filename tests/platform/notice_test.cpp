// The notice presented on a terminal smaller than 80x25, at every kind of
// size: the whole sentence when it fits, broken at blanks to the width,
// cut (never written outside the terminal) when the rows run out; none at
// 80x25 and over, nor while the user screen is shown.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/headless.h"
#include "common/platform/platform.h"

namespace {

std::string NoticeAt(int rows, int columns, bool userScreen = false) {
    HeadlessConfig cfg;
    cfg.rows = rows;
    cfg.columns = columns;
    HeadlessInstall(cfg);
    EXPECT_EQ(PlatformStart(), 0);
    VideoShowUserScreen(userScreen ? 1 : 0);
    VideoPresent();
    std::string notice = HeadlessCurrentFrame().notice;
    VideoShowUserScreen(0);
    PlatformStop();
    return notice;
}

std::string WithoutBlanks(std::string s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

TEST(SmallTerminalNotice, AtEverySize) {
    const std::string sentence = "This terminal is 60x20. Make it at least 80x25 to go on.";
    EXPECT_EQ(NoticeAt(20, 60), sentence);
    EXPECT_EQ(NoticeAt(24, 80), "This terminal is 80x24. Make it at least 80x25 to go on.");
    EXPECT_EQ(NoticeAt(25, 79), "This terminal is 79x25. Make it at least 80x25 to go on.");
    // Narrow: broken at blanks, every word there.
    EXPECT_EQ(NoticeAt(20, 12), "This terminal is 12x20. Make it at least 80x25 to go on.");
    // Narrower than a word: cut inside it, every character still there.
    EXPECT_EQ(WithoutBlanks(NoticeAt(40, 3)), WithoutBlanks("This terminal is 3x40. Make it at least 80x25 to go on."));
    // Too few rows for it all: the rows there are, no more.
    std::string cut = NoticeAt(2, 10);
    EXPECT_FALSE(cut.empty());
    EXPECT_LE(cut.size(), 21u) << cut;
    EXPECT_EQ(NoticeAt(1, 1), "T");
    // Large enough, or the user screen up: no notice.
    EXPECT_EQ(NoticeAt(25, 80), "");
    EXPECT_EQ(NoticeAt(60, 200), "");
    EXPECT_EQ(NoticeAt(10, 40, true), "");
}

}  // namespace
