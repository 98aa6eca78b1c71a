// ko in a real terminal (tmux): a file edited and saved with Alt+X and y
// holds exactly the new bytes, and a shell script so saved still runs; the
// DOS shell runs the command interpreter
// of COMSPEC on the user's screen and the editor's screen comes back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/editor/files/filebytes.h"
#include "tests/harness/tmux.h"

namespace {

struct Workspace {
    TmuxScratch scratch;
    std::string dir, ko;
    bool ok = false;
    Workspace() {
        const char* bin = getenv("KO_BIN");
        if (bin == nullptr || TmuxMakeScratch(scratch, "ko-save-e2e-") != 0) return;
        dir = scratch.path;
        ko = std::string(bin) + "/ko";
        ok = access(ko.c_str(), X_OK) == 0;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
};

// Polls until the screen holds the text; fails the test with the screen.
#define AWAIT(t, text)                                          \
    do {                                                        \
        std::string screen_;                                    \
        ASSERT_TRUE(TmuxWaitFor(t, text, &screen_)) << screen_; \
    } while (0)

TEST(SaveTerminal, AltXSavesTheEditedBytes) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Workspace s;
    ASSERT_TRUE(s.ok) << "KO_BIN must name the directory of a built ko";
    s.Write("notes.txt", "first line\nsecond\n");
    chmod((s.dir + "/notes.txt").c_str(), 0640);
    s.Write("run.sh", s.ko + " notes.txt; echo status=$?; sleep 30\n");
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-save-e2e", "sh run.sh", s.dir), 0);
    AWAIT(t, "1/1 notes.txt");
    TmuxKeys(t, "N e w Space");
    TmuxKeys(t, "Down End");
    TmuxKeys(t, "'!'");
    AWAIT(t, "New first line");
    TmuxKeys(t, "M-x");
    AWAIT(t, "Save all files, and exit?");
    TmuxKeys(t, "y");
    AWAIT(t, "status=0");
    EXPECT_EQ(FileBytes(s.dir + "/notes.txt"), "New first line\nsecond!\n");
    struct stat st;
    ASSERT_EQ(stat((s.dir + "/notes.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing else was left beside it.
    EXPECT_EQ(ShellOutput("ls -A " + ShellQuote(s.dir)), "notes.txt\nrun.sh\n");
}

// A shell script with LF line ends, one letter changed and saved with
// Alt+X, still runs: its bytes are the old ones but for that letter (no CR
// added, no final line end dropped, the blanks at the end of a line kept),
// and it keeps its mode.
TEST(SaveTerminal, AShellScriptChangedByOneLetterStillRuns) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Workspace s;
    ASSERT_TRUE(s.ok) << "KO_BIN must name the directory of a built ko";
    const std::string script = "#!/bin/sh\n# say it  \n\techo hallo > said.txt\n";
    s.Write("greet.sh", script);
    chmod((s.dir + "/greet.sh").c_str(), 0755);
    s.Write("run.sh", s.ko + " greet.sh; echo status=$?; ./greet.sh; echo ran=$?; sleep 30\n");
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-script-e2e", "sh run.sh", s.dir), 0);
    AWAIT(t, "1/1 greet.sh");
    TmuxKeys(t, "Down Down Home Right Right Right Right Right Right Right");
    TmuxKeys(t, "DC");
    TmuxKeys(t, "e");
    AWAIT(t, "hello");
    TmuxKeys(t, "M-x");
    AWAIT(t, "Save all files, and exit?");
    TmuxKeys(t, "y");
    AWAIT(t, "ran=0");
    std::string changed = script;
    changed.replace(changed.find("hallo"), 5, "hello");
    EXPECT_EQ(FileBytes(s.dir + "/greet.sh"), changed);
    EXPECT_EQ(FileBytes(s.dir + "/said.txt"), "hello\n");
    struct stat st;
    ASSERT_EQ(stat((s.dir + "/greet.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(SaveTerminal, TheDosShellRunsOnTheUserScreenAndTheEditorComesBack) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    Workspace s;
    ASSERT_TRUE(s.ok) << "KO_BIN must name the directory of a built ko";
    s.Write("a.txt", "alpha\n");
    s.Write("run.sh",
            "echo before the editor\n"
            "COMSPEC='echo in the shell; cat a.txt > seen.txt; read answer' " +
                s.ko + " a.txt; echo status=$?; sleep 30\n");
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-shell-e2e", "sh run.sh", s.dir), 0);
    AWAIT(t, "1/1 a.txt");
    TmuxKeys(t, "X");
    TmuxKeys(t, "M-d");
    AWAIT(t, "Shell to DOS?");
    TmuxKeys(t, "y");
    // The user's own screen while the interpreter runs; it ends when the
    // user answers its question with Enter.
    AWAIT(t, "in the shell");
    std::string during = TmuxScreen(t);
    EXPECT_NE(during.find("before the editor"), std::string::npos) << during;
    TmuxKeys(t, "Enter");
    // Then the editor's screen again, the file saved before the shell.
    AWAIT(t, "1/1 a.txt");
    AWAIT(t, "Xalpha");
    EXPECT_TRUE(TmuxWaitGone(t, "in the shell")) << TmuxScreen(t);
    EXPECT_EQ(FileBytes(s.dir + "/seen.txt"), "Xalpha\n");
    TmuxKeys(t, "M-q");
    AWAIT(t, "Quit without saving?");
    TmuxKeys(t, "y");
    AWAIT(t, "status=0");
}

}  // namespace
