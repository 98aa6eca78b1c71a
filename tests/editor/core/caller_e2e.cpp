// ko as the editor other programs start ($EDITOR, $GIT_EDITOR), in a real
// terminal (tmux): what it saved is what the caller reads back, line ends
// as typed (LF), and its exit status tells the caller to go on or not.
// Without any terminal, "ko -" says so and fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

// The shell prints "yes" only when it finds the name, and the comparison includes the newline that
// echo adds. A missing program gives empty output, so the answer is false. The name goes into the
// command unquoted and must be a plain word.
bool HaveProgram(const char* name) {
    return ShellOutput(std::string("command -v ") + name + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

TEST(KoAsEditor, GitCommitTakesTheMessageTyped) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!HaveProgram("git")) GTEST_SKIP() << "git is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-git-e2e-"), 0);
    const std::string git = "git -C " + ShellQuote(dir.path) + " ";
    // Identity and signing are set in the scratch repository itself, so the commit does not depend
    // on the settings of whoever runs the tests, and no signing step can stop to ask for a
    // passphrase.
    ShellOutput(git + "init -q && " + git + "config user.name Tester && " + git +
                "config user.email tester@example.invalid && " + git + "config commit.gpgsign false");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before git add reads it.
    std::ofstream(dir.path + "/a.txt") << "a\n";
    ShellOutput(git + "add a.txt");

    TmuxTerminal t;
    // The shell prints git's exit status once ko and git are both done. The sleep then keeps the
    // terminal open, so the last screen can still be read.
    ASSERT_EQ(TmuxStart(t, "ko-git-e2e", "GIT_EDITOR=" + ShellQuote(ko) + " git commit -q; echo status=$?; sleep 30",
                        dir.path),
              0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "COMMIT_EDITMSG", &screen, 24)) << screen;
    // Typing starts only after the file name and the "Ins" mark are both on screen, so no key is
    // sent while ko is still starting.
    ASSERT_TRUE(TmuxWaitFor(t, "Ins", &screen, 24)) << screen;
    TmuxText(t, "Frob the widgets");
    ASSERT_TRUE(TmuxWaitFor(t, "Frob the widgets", &screen, 1)) << screen;
    TmuxKeys(t, "M-x");
    ASSERT_TRUE(TmuxWaitFor(t, "Save all files, and exit?", &screen)) << screen;
    TmuxKeys(t, "y");
    ASSERT_TRUE(TmuxWaitFor(t, "status=0", &screen)) << screen;

    // Two newlines are right here: the stored message ends with one, and git log adds another
    // after the entry. The '#' lines of git's template are gone, because git strips them from an
    // edited message.
    EXPECT_EQ(ShellOutput(git + "log -1 --format=%B"), "Frob the widgets\n\n");
    // tr deletes everything except CR, so wc counts the CRs in the whole commit object, headers
    // included.
    EXPECT_EQ(ShellOutput(git + "cat-file commit HEAD | tr -dc '\\r' | wc -c"), "0\n") << "no CR in the commit";
}

// What crontab -e does: copy, run $EDITOR through the shell, check the
// status, then compare and read the file back.
const char* const CrontabScript =
    "tmp=$(mktemp) || exit 2\n"
    "printf '# m h dom mon dow command\\n' > \"$tmp\"; cp \"$tmp\" \"$tmp.orig\"\n"
    "sh -c \"$EDITOR \\\"\\$1\\\"\" editor \"$tmp\" || { echo \"editor failed: $?\"; exit 1; }\n"
    "if cmp -s \"$tmp\" \"$tmp.orig\"; then echo 'no changes made';\n"
    "elif od -c \"$tmp\" | grep -q '\\\\r'; then echo 'CR in the table';\n"
    "elif [ \"$(sed -n 2p \"$tmp\")\" = '0 3 * * * backup' ]; then echo 'crontab installed';\n"
    "else echo 'bad table'; fi\n"
    "rm -f \"$tmp\" \"$tmp.orig\"\n";

// Each case runs the script in a fresh directory and terminal. The saved run must be seen as a
// changed file with the right second line, and the abandoned run as an untouched file. Both must
// end with status 0, since the script takes any other editor status as a failure.
TEST(KoAsEditor, ACrontabStyleScriptReadsTheFileBack) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    // EDITOR is the bare name "ko", so the script's inner shell has to find it through PATH. This
    // takes the directory part of the program's path to put in front.
    const std::string bin = ko.substr(0, ko.rfind('/'));
    struct Case {
        const char* what;
        const char* keys;      // tmux keys after the line is typed (or not)
        const char* question;  // answered with y
        bool types;
        const char* said;
    } const cases[] = {
        {"saved with Alt+X", "M-x", "Save all files, and exit?", true, "crontab installed"},
        {"left with Alt+Q", "M-q", "Quit without saving?", false, "no changes made"},
    };
    for (const Case& c : cases) {
        TmuxScratch dir;
        ASSERT_EQ(TmuxMakeScratch(dir, "ko-crontab-e2e-"), 0);
        std::ofstream(dir.path + "/edit-table") << CrontabScript;
        TmuxTerminal t;
        ASSERT_EQ(
            TmuxStart(t, "ko-crontab-e2e",
                      "PATH=" + ShellQuote(bin) + ":$PATH EDITOR=ko sh edit-table; echo status=$?; sleep 30", dir.path),
            0);
        std::string screen;
        ASSERT_TRUE(TmuxWaitFor(t, "# m h dom mon dow command", &screen)) << c.what << "\n" << screen;
        ASSERT_TRUE(TmuxWaitFor(t, "Ins", &screen, 24)) << screen;
        if (c.types) {
            TmuxKeys(t, "C-End Enter");
            TmuxText(t, "0 3 * * * backup");
            ASSERT_TRUE(TmuxWaitFor(t, "0 3 * * * backup", &screen, 2)) << c.what << "\n" << screen;
        }
        TmuxKeys(t, c.keys);
        ASSERT_TRUE(TmuxWaitFor(t, c.question, &screen)) << c.what << "\n" << screen;
        TmuxKeys(t, "y");
        // Waiting for "status=" without a number lets a failed run end the wait too, and the
        // checks below then show its screen.
        ASSERT_TRUE(TmuxWaitFor(t, "status=", &screen)) << c.what << "\n" << screen;
        // The status alone is not enough: the script ends with rm, so it also returns 0 after "bad
        // table" or "CR in the table". The message tells these apart, while status 0 rules out the
        // early exits.
        EXPECT_NE(screen.find(c.said), std::string::npos) << c.what << "\n" << screen;
        EXPECT_NE(screen.find("status=0"), std::string::npos) << c.what << "\n" << screen;
    }
}

TEST(KoAsEditor, StandardInputWithoutATerminalIsAnError) {
    if (!HaveProgram("setsid")) GTEST_SKIP() << "setsid is not installed";
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    // A session of its own has no controlling terminal: /dev/tty cannot open.
    std::string out =
        ShellOutput("printf 'text\\n' | setsid -w " + ShellQuote(ko) + " - 2>&1 >/dev/null </dev/null; echo status=$?");
    // Only the error stream is searched. 2>&1 comes before >/dev/null, so errors go to the
    // captured output and normal output is dropped. setsid -w waits for ko and passes on its
    // status, which echo then prints.
    EXPECT_NE(out.find("no terminal"), std::string::npos) << out;
    EXPECT_NE(out.find("status=1"), std::string::npos) << out;
}

}  // namespace
