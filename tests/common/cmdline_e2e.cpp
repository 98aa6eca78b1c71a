// The three programs' command lines, run for real: --help and --version
// print to standard output and exit 0, an unknown option is one line and
// the usage on standard error with status 2, all before the terminal is
// touched (the children run in a session of their own, without a
// controlling terminal, and nothing they print holds an escape). In a
// terminal (tmux), "--" and "./" reach files and directories named like
// options.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/tmux.h"
#include "tests/harness/wait.h"

namespace {

std::string Bin() {
    const char* bin = getenv("KO_BIN");
    return bin ? bin : "";
}

struct Ran {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs program with args, no terminal, stdin from /dev/null.
Ran RunProgram(const std::string& program, const std::vector<std::string>& args) {
    Ran r;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        std::string name = program.substr(program.rfind('/') + 1);
        argv.push_back(name.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // Read to the end of both: the program's exit closes them. A program
    // that never ends is killed at the deadline.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int pending = 2;
    bool ended = WaitUntil([&] {
        if (pending == 0) return true;
        if (poll(fds, 2, WaitPollMillis) <= 0) return false;
        for (pollfd& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(f.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(f.fd);
                f.fd = -1;
                pending--;
                continue;
            }
            (f.fd == fds[0].fd ? r.out : r.err).append(buffer, (size_t)n);
        }
        return pending == 0;
    });
    if (!ended) kill(pid, SIGKILL);
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

struct OptionCase {
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of standard output ("" for none)
    const char* err;  // the start of standard error ("" for none)
};

TEST(CommandLineRun, HelpVersionAndUnknownOptionsBeforeTheTerminal) {
    std::string version = KO_VERSION;
    std::string koVersion = "ko " + version + "\n";
    std::string moskVersion = "MOSK (ko " + version + ")\n";
    std::string tavelVersion = "tavel (ko " + version + ")\n";
    const OptionCase cases[] = {
        {"ko", {"--help"}, 0, "Usage: ko [OPTION]... [FILE]...\n", ""},
        {"ko", {"--version"}, 0, koVersion.c_str(), ""},
        {"ko", {"notes.txt", "--version"}, 0, koVersion.c_str(), ""},
        {"ko", {"--frob"}, 2, "", "ko: unknown option '--frob'\nUsage: ko [OPTION]... [FILE]...\n"},
        {"ko", {"-x", "--help"}, 2, "", "ko: unknown option '-x'\n"},
        {"MOSK", {"--help"}, 0, "Usage: MOSK [OPTION]... [DIRECTORY]\n", ""},
        {"MOSK", {"--version"}, 0, moskVersion.c_str(), ""},
        {"MOSK", {"--frob"}, 2, "", "MOSK: unknown option '--frob'\nUsage: MOSK [OPTION]... [DIRECTORY]\n"},
        {"tavel", {"--help"}, 0, "Usage: tavel [OPTION]... HELPFILE\n", ""},
        {"tavel", {"--version"}, 0, tavelVersion.c_str(), ""},
        {"tavel", {"--frob", "ko.hlp"}, 2, "", "tavel: unknown option '--frob'\nUsage: tavel [OPTION]... HELPFILE\n"},
    };
    for (const OptionCase& c : cases) {
        std::string program = Bin() + "/" + c.program;
        ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
        Ran r = RunProgram(program, c.args);
        std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(r.status, c.status) << what << "\nout: " << r.out << "\nerr: " << r.err;
        EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << what << "\nout: " << r.out;
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << what << "\nerr: " << r.err;
        if (c.out[0] == 0) { EXPECT_EQ(r.out, "") << what; }
        if (c.err[0] == 0) { EXPECT_EQ(r.err, "") << what; }
        EXPECT_EQ((r.out + r.err).find('\x1b'), std::string::npos) << what << ": the terminal was touched";
    }
}

// Without an option the programs do want a terminal: with none they end
// with their own statuses, which the options must not have changed.
TEST(CommandLineRun, WithoutATerminalTheStatusesStay) {
    EXPECT_EQ(RunProgram(Bin() + "/ko", {"--", "--help"}).status, 1);
    EXPECT_EQ(RunProgram(Bin() + "/MOSK", {}).status, 1);
    EXPECT_EQ(RunProgram(Bin() + "/tavel", {"--", "--version"}).status, 9);
}

TEST(CommandLineTerminal, FilesNamedLikeOptionsAreReachedWithDashDashOrAPath) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-cmdline-e2e-"), 0);
    const std::string& dir = scratch.path;
    std::ofstream(dir + "/--help") << "text of the file named --help\n";
    std::ofstream(dir + "/-v") << "text of the file named -v\n";

    struct FileCase {
        const char* command;
        const char* status;  // what the status line shows
        const char* text;    // the first line of the window
    } cases[] = {
        {"/ko -- --help", "1/1 --help", "text of the file named --help"},
        {"/ko ./-v", "1/1 ./-v", "text of the file named -v"},
    };
    for (const FileCase& c : cases) {
        TmuxTerminal t;
        ASSERT_EQ(TmuxStart(t, "ko-cmdline-e2e", Bin() + c.command, dir), 0);
        std::string screen;
        ASSERT_TRUE(TmuxWaitFor(t, c.status, &screen, 24)) << c.command << "\n" << screen;
        EXPECT_EQ(TmuxRow(screen, 1).rfind(c.text, 0), 0u) << c.command << "\n" << screen;
        TmuxKeys(t, "M-q");
        ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?"));
        TmuxKeys(t, "y");
        EXPECT_EQ(TmuxWaitExit(t), 0) << c.command;
    }

    // A directory named like an option, for the directory tool.
    ASSERT_EQ(system(("mkdir " + ShellQuote(dir + "/-d") + " && touch " + ShellQuote(dir + "/-d/inside.txt")).c_str()),
              0);
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-cmdline-e2e", Bin() + "/MOSK -- -d", dir), 0);
    std::string screen;
    EXPECT_TRUE(TmuxWaitFor(t, "inside", &screen)) << screen;
    TmuxKeys(t, "Escape");
    EXPECT_EQ(TmuxWaitExit(t), 0);
}

}  // namespace
