// Picking a file for the editor with the directory tool, in a real
// terminal (tmux): from the "File to open? " prompt, Alt-D runs MOSK; the
// file marked there comes back into the prompt as its bare name, Enter
// opens it. Leaving MOSK at once hands back the entry under the bar (".."
// at the start, the parent directory): a path elsewhere stays whole while
// the prompt can hold it and is named relative to the editor's directory
// when it is longer; a name that fits in no form is refused. The Directory
// command leaves the whole path for the next prompt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/tmux.h"

namespace {

std::string Bin() {
    const char* bin = getenv("KO_BIN");
    return bin ? bin : "";
}

// The prompt's text row: the row below "File to open?  (Alt-D for directory)".
std::string PromptText(const std::string& screen) {
    for (int row = 0; row < 24; row++)
        if (TmuxRow(screen, row).find("File to open?") != std::string::npos) return TmuxRow(screen, row + 1);
    return "";
}

// Polls until the prompt's text row holds text; the last screen goes to
// *screen. The row is drawn after the prompt's title.
bool WaitForPromptText(const TmuxTerminal& t, const std::string& text, std::string* screen) {
    return WaitUntil([&] { return PromptText(*screen = TmuxScreen(t)).find(text) != std::string::npos; });
}

TEST(DirectoryTerminal, AltDMarksAFileAndEnterOpensIt) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access((Bin() + "/ko").c_str(), X_OK), 0);
    ASSERT_EQ(access((Bin() + "/MOSK").c_str(), X_OK), 0);
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-dir-e2e-"), 0);
    const std::string& dir = scratch.path;
    std::ofstream(dir + "/alpha.txt") << "alpha text\n";
    std::ofstream(dir + "/beta.txt") << "the text of beta\n";

    TmuxTerminal t;
    // No MOSK on the PATH: the editor's own directory must go first.
    ASSERT_EQ(TmuxStart(t, "ko-dir-e2e", "PATH=/usr/bin:/bin " + Bin() + "/ko alpha.txt", dir), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 alpha.txt", &screen, 24)) << screen;
    TmuxKeys(t, "M-l");
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?  (Alt-D for directory)", &screen)) << screen;
    TmuxKeys(t, "M-d");
    ASSERT_TRUE(TmuxWaitFor(t, "Sort Name", &screen)) << screen;
    // Entries: .., alpha.txt, beta.txt.
    TmuxKeys(t, "Down Down +");
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "Sort Name")) << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
    EXPECT_TRUE(WaitForPromptText(t, " beta.txt ", &screen)) << screen;
    EXPECT_EQ(PromptText(screen).find(dir), std::string::npos) << "a bare name, not the path\n" << screen;

    TmuxKeys(t, "Enter");
    EXPECT_TRUE(TmuxWaitFor(t, "2/2 beta.txt", &screen, 24)) << screen;
    EXPECT_EQ(TmuxRow(screen, 1).substr(0, 16), "the text of beta") << screen;
    TmuxKeys(t, "M-q");
    ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?"));
    TmuxKeys(t, "y");
    EXPECT_EQ(TmuxWaitExit(t), 0);
}

struct ParentCase {
    const char* what;
    int nameLength;     // of the directory the editor runs in, below the parent
    int parentPadding;  // characters added to the parent's own name
    bool relative;      // the prompt shows ".." instead of the parent's path
};

TEST(DirectoryTerminal, APathElsewhereStaysWholeOrGoesRelativeWhenTooLong) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access((Bin() + "/ko").c_str(), X_OK), 0);
    const ParentCase cases[] = {
        {"short parent: its whole path", 8, 0, false},
        {"parent longer than the prompt: relative", 8, 60, true},
    };
    for (const ParentCase& c : cases) {
        std::string tail = std::string((size_t)c.parentPadding, 'p');
        TmuxScratch scratch;
        ASSERT_EQ(TmuxMakeScratch(scratch, "ko-dir-e2e-" + tail), 0);
        const std::string& parent = scratch.path;
        std::string dir = parent + "/" + std::string((size_t)c.nameLength, 'w');
        ASSERT_EQ(system(("mkdir " + ShellQuote(dir)).c_str()), 0);
        std::ofstream(dir + "/new.txt") << "new\n";

        TmuxTerminal t;
        ASSERT_EQ(TmuxStart(t, "ko-dir-e2e", Bin() + "/ko new.txt", dir), 0);
        std::string screen;
        ASSERT_TRUE(TmuxWaitFor(t, "1/1 new.txt", &screen, 24)) << c.what << "\n" << screen;
        TmuxKeys(t, "M-l");
        ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
        TmuxKeys(t, "M-d");
        ASSERT_TRUE(TmuxWaitFor(t, "Sort Name", &screen)) << screen;
        TmuxKeys(t, "Escape");
        ASSERT_TRUE(TmuxWaitGone(t, "Sort Name")) << TmuxScreen(t);
        ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
        if (c.relative) {
            ASSERT_GT(parent.size(), 60u);
            EXPECT_TRUE(WaitForPromptText(t, " .. ", &screen)) << c.what << "\n" << screen;
            EXPECT_EQ(PromptText(screen).find("/tmp"), std::string::npos) << c.what << "\n" << screen;
        } else {
            EXPECT_TRUE(WaitForPromptText(t, " " + parent + " ", &screen)) << c.what << "\n" << screen;
        }
    }
}

// The Directory command (Shift+Alt+D) runs the tool from the editor itself;
// the chosen file waits in the next prompt as its whole path.
TEST(DirectoryTerminal, DirectoryCommandLeavesTheWholePathForTheNextPrompt) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access((Bin() + "/ko").c_str(), X_OK), 0);
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-dir-e2e-"), 0);
    const std::string& dir = scratch.path;
    std::ofstream(dir + "/alpha.txt") << "alpha text\n";
    std::ofstream(dir + "/beta.txt") << "the text of beta\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-dir-e2e", Bin() + "/ko alpha.txt", dir), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 alpha.txt", &screen, 24)) << screen;
    TmuxKeys(t, "M-D");
    ASSERT_TRUE(TmuxWaitFor(t, "Sort Name", &screen)) << screen;
    TmuxKeys(t, "Down Down +");
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "Sort Name")) << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 alpha.txt", &screen, 24)) << screen;
    EXPECT_EQ(TmuxRow(screen, 1).substr(0, 10), "alpha text") << screen;
    TmuxKeys(t, "M-l");
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
    EXPECT_TRUE(WaitForPromptText(t, " " + dir + "/beta.txt ", &screen)) << screen;
    TmuxKeys(t, "Enter");
    EXPECT_TRUE(TmuxWaitFor(t, "the text of beta", &screen, 1)) << screen;
}

// A name the prompt cannot hold in any form is refused with a message, and
// the prompt keeps what the user had typed: never a cut name.
TEST(DirectoryTerminal, ANameTooLongForThePromptIsRefusedAndTheTypedTextKept) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_EQ(access((Bin() + "/ko").c_str(), X_OK), 0);
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-dir-e2e-"), 0);
    const std::string& dir = scratch.path;
    std::string longName = std::string(70, 'a') + ".txt";
    std::ofstream(dir + "/" + longName) << "long\n";
    std::ofstream(dir + "/new.txt") << "new\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-dir-e2e", Bin() + "/ko new.txt", dir), 0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 new.txt", &screen, 24)) << screen;
    TmuxKeys(t, "M-l");
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
    TmuxText(t, "typed.txt");
    TmuxKeys(t, "M-d");
    ASSERT_TRUE(TmuxWaitFor(t, "Sort Name", &screen)) << screen;
    // Entries: .., the long name, new.txt.
    TmuxKeys(t, "Down");
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitFor(t, "Path too long for the prompt", &screen)) << screen;
    TmuxKeys(t, "Enter");
    ASSERT_TRUE(TmuxWaitGone(t, "Path too long")) << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << screen;
    EXPECT_TRUE(WaitForPromptText(t, " typed.txt ", &screen)) << screen;
    EXPECT_EQ(PromptText(screen).find("aaaa"), std::string::npos) << screen;
}

}  // namespace
