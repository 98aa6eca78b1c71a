// ko in a real terminal (tmux) while another process changes the file it
// has open: Save asks before it writes over that change; No leaves the
// other process's bytes and the buffer changed, Yes writes the buffer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/editor/files/filebytes.h"
#include "tests/harness/tmux.h"

namespace {

#define AWAIT(t, text)                                          \
    do {                                                        \
        std::string screen_;                                    \
        ASSERT_TRUE(TmuxWaitFor(t, text, &screen_)) << screen_; \
    } while (0)

const char* const Question = "notes.txt was changed on disk since it was read. Save over it?";

TEST(ChangedOnDiskTerminal, SaveAsksAndEachAnswerLeavesTheBytesItSays) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr) << "KO_BIN must name the directory of a built ko";
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-diskversion-e2e-"), 0);
    const std::string dir = scratch.path, notes = dir + "/notes.txt";
    std::ofstream(notes, std::ios::binary) << "mine\n";
    std::ofstream(dir + "/run.sh") << bin << "/ko notes.txt; echo status=$?; sleep 30\n";
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-diskversion-e2e", "sh run.sh", dir), 0);
    AWAIT(t, "1/1 notes.txt");
    TmuxKeys(t, "x");
    AWAIT(t, "xmine");
    // Another program saves its own version the safe way: a new file
    // renamed over the name.
    std::ofstream(dir + "/other.tmp", std::ios::binary) << "theirs\n";
    ASSERT_EQ(rename((dir + "/other.tmp").c_str(), notes.c_str()), 0);

    TmuxKeys(t, "M-S");
    AWAIT(t, Question);
    TmuxKeys(t, "n");
    EXPECT_TRUE(TmuxWaitGone(t, Question)) << TmuxScreen(t);
    EXPECT_EQ(FileBytes(notes), "theirs\n");
    AWAIT(t, "Chg");

    TmuxKeys(t, "M-S");
    AWAIT(t, Question);
    TmuxKeys(t, "y");
    EXPECT_TRUE(TmuxWaitGone(t, "Chg")) << TmuxScreen(t);
    EXPECT_EQ(FileBytes(notes), "xmine\n");
    EXPECT_EQ(ShellOutput("ls -A " + ShellQuote(dir)), "notes.txt\nrun.sh\n");

    TmuxKeys(t, "M-q");
    AWAIT(t, "Quit without saving?");
    TmuxKeys(t, "y");
    AWAIT(t, "status=0");
}

}  // namespace
