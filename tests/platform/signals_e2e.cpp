// Every signal whose default ends a process, sent to each of the three
// programs in a real terminal: the terminal comes back (main screen,
// cooked mode, mouse and keyboard reporting off) and the process ends with
// 128 + the signal; ko writes its changed buffers' emergency copies first,
// on a crash signal too.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/files/filebytes.h"
#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

struct SignalCase {
    const char* name;
    int sig;
    bool crash;  // the process is killed by the signal itself, after the copies
};

const SignalCase Signals[] = {
    {"SIGTERM", SIGTERM, false}, {"SIGQUIT", SIGQUIT, false}, {"SIGUSR1", SIGUSR1, false},
    {"SIGUSR2", SIGUSR2, false}, {"SIGALRM", SIGALRM, false}, {"SIGVTALRM", SIGVTALRM, false},
    {"SIGPROF", SIGPROF, false}, {"SIGXCPU", SIGXCPU, false}, {"SIGXFSZ", SIGXFSZ, false},
    {"SIGRTMIN", 0, false},      {"SIGSEGV", SIGSEGV, true},  {"SIGABRT", SIGABRT, true},
    {"SIGBUS", SIGBUS, true},
};

// The terminal as the program found it: the restoring sequences sent after
// the signal, and the pty back in cooked mode.
void ExpectTerminalBack(PtyProgram& p, size_t before, const std::string& what) {
    for (const char* seq : {"\x1b[?1049l", "\x1b[?1003l", "\x1b[?1000l", "\x1b[?2004l"})
        EXPECT_NE(p.output.find(seq, before), std::string::npos) << what << ": " << GlyphsOf(seq);
    if (p.master >= 0) {
        struct termios t {};
        ASSERT_EQ(tcgetattr(p.master, &t), 0) << what;
        EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO)) << what << ": the terminal is left raw";
    }
}

int SignalOf(const SignalCase& c) { return c.sig != 0 ? c.sig : SIGRTMIN; }

TEST(Signals, KoSavesItsChangesAndGivesTheTerminalBackOnEach) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    for (const SignalCase& c : Signals) {
        TmuxScratch dir;
        ASSERT_EQ(TmuxMakeScratch(dir, "ko-signals-e2e-"), 0);
        std::ofstream(dir.path + "/a.txt", std::ios::binary) << "alpha\r\nbeta\n";
        PtyProgram p;
        ASSERT_EQ(PtyStart(p, {ko, "a.txt"}, dir.path), 0) << c.name;
        std::string screen;
        ASSERT_TRUE(PtyWaitFor(p, "1/1 a.txt", &screen)) << c.name << screen;
        PtySend(p, "X");
        ASSERT_TRUE(PtyWaitFor(p, "Xalpha", &screen)) << c.name << screen;
        size_t before = p.output.size();
        ASSERT_EQ(kill(p.pid, SignalOf(c)), 0) << c.name;
        EXPECT_EQ(PtyWaitExit(p), 128 + SignalOf(c)) << c.name;
        ExpectTerminalBack(p, before, c.name);
        EXPECT_EQ(FileBytes(dir.path + "/a.txt.save"), "Xalpha\r\nbeta\n") << c.name;
        EXPECT_EQ(FileBytes(dir.path + "/a.txt"), "alpha\r\nbeta\n") << c.name;
    }
}

struct ProgramCase {
    const char* program;
    const char* shown;  // on its first screen
};

TEST(Signals, TheDirectoryToolAndTheHelpViewerGiveTheTerminalBackOnEach) {
    const ProgramCase programs[] = {{"MOSK", "Sort Name"}, {"tavel", "Esc: quit"}};
    for (const ProgramCase& pc : programs) {
        const std::string path = ProgramPath(pc.program);
        ASSERT_NE(path, "") << pc.program << " is not in KO_BIN";
        for (const SignalCase& c : Signals) {
            const std::string what = std::string(pc.program) + ", " + c.name;
            TmuxScratch dir;
            ASSERT_EQ(TmuxMakeScratch(dir, "signals-e2e-"), 0);
            std::ofstream(dir.path + "/help.hlp", std::ios::binary) << "Index\r\nsome text\r\n\x0c";
            std::vector<std::string> argv = {path};
            if (std::string(pc.program) == "tavel") argv.push_back("help.hlp");
            PtyProgram p;
            ASSERT_EQ(PtyStart(p, argv, dir.path), 0) << what;
            std::string screen;
            ASSERT_TRUE(PtyWaitFor(p, pc.shown, &screen)) << what << screen;
            size_t before = p.output.size();
            ASSERT_EQ(kill(p.pid, SignalOf(c)), 0) << what;
            EXPECT_EQ(PtyWaitExit(p), 128 + SignalOf(c)) << what;
            ExpectTerminalBack(p, before, what);
        }
    }
}

}  // namespace
