// ko in a real pseudo-terminal, ended from outside: by SIGHUP, SIGTERM and
// SIGINT, by its terminal hanging up, and by a terminal that can no longer
// be read with no signal at all. Every modified buffer, the read-only one
// too, is found byte for byte in "NAME.save" (or the next free
// "NAME.save.N"), with the original's permission bits, never through a
// link planted at a name; the files themselves and what the links lead to
// are untouched; the exit status says why ko ended.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The permission bits of a name (not following a link); -1 when missing.
int Mode(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

std::string Octal(int mode) {
    char text[16];
    snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// The names in directory starting with prefix, sorted, joined by blanks.
std::string NamesStarting(const std::string& directory, const std::string& prefix) {
    return ShellOutput("cd " + ShellQuote(directory) + " && ls -A | grep '^" + prefix + "' | tr '\\n' ' '");
}

// Waits until the file holds a whole line; its text, or "" at the deadline.
std::string WaitForLine(const std::string& path) {
    std::string text;
    WaitUntil([&] { return !(text = Read(path)).empty() && text.back() == '\n'; });
    return text;
}

bool WaitUntilExists(const std::string& path) {
    return WaitUntil([&] { return Exists(path); });
}

// count numbered lines, each ended by eol; every one differs from the others.
std::string NumberedLines(int count, const char* eol) {
    std::string text;
    for (int i = 0; i < count; i++) {
        char line[80];
        snprintf(line, sizeof line, "line %06d of a file large enough to take a while to write", i);
        text += line;
        text += eol;
    }
    return text;
}

// Starts ko on the one file name in directory and types typed at its
// start; false (the screen in *screen) when that never shows.
bool StartAndType(PtyProgram& p, const std::string& directory, const std::string& name, const std::string& typed,
                  std::string* screen) {
    if (PtyStart(p, {ProgramPath("ko"), name}, directory) != 0) return false;
    if (!PtyWaitFor(p, "1/1 " + name, screen)) return false;
    PtySend(p, typed);
    return PtyWaitFor(p, typed + "line 000000", screen);
}

// Keys as the terminal sends them.
const char AltKey = '\x1b';
std::string Alt(char c) { return std::string(1, AltKey) + c; }
const char ShiftAltO[] = "\x1b[111;4u";  // the read-only toggle (kitty key form)

// How ko is made to end.
enum EndKind {
    EndBySignal,        // kill(2) with the signal
    EndByHangUp,        // the pty's master closed; the pty is ko's controlling terminal
    EndByLostTerminal,  // the master closed; ko has no controlling terminal: no SIGHUP
};

struct Ending {
    const char* what;
    EndKind kind;
    int signal;
    std::vector<int> statuses;  // any of these
};

// The file set every ending is tried on: four files, three of them
// changed (one made read-only in the editor), one not.
//   a.txt  0640  free name             -> a.txt.save, 0640
//   b.txt  0755  b.txt.save is a file  -> b.txt.save.1, 0644 (no x bits)
//   c.txt  0444  read-only buffer; c.txt.save is a link to an existing
//                file outside, c.txt.save.1 a dangling one -> c.txt.save.2
//   d.txt        unchanged             -> nothing
struct FourFiles {
    TmuxScratch dir;
    std::string outside;  // where the planted links point

    int Make() {
        if (TmuxMakeScratch(dir, "ko-emergency-e2e-") != 0) return -1;
        outside = dir.path + "/outside";
        if (mkdir(outside.c_str(), 0755) != 0) return -1;
        Write(dir.path + "/a.txt", "alpha\nbeta\n", 0640);
        Write(dir.path + "/b.txt", "bravo\n", 0755);
        Write(dir.path + "/b.txt.save", "an older rescue\n");
        Write(dir.path + "/c.txt", "charlie\n", 0444);
        Write(outside + "/target", "target text\n");
        if (symlink((outside + "/target").c_str(), (dir.path + "/c.txt.save").c_str()) != 0) return -1;
        if (symlink((outside + "/victim").c_str(), (dir.path + "/c.txt.save.1").c_str()) != 0) return -1;
        Write(dir.path + "/d.txt", "delta\n");
        return 0;
    }

    // Types into a, b and c (c made read-only first); false when the
    // screen never showed a step done.
    bool Edit(PtyProgram& p, std::string* screen) {
        PtySend(p, "A1");
        if (!PtyWaitFor(p, "A1alpha", screen)) return false;
        PtySend(p, Alt('='));  // the next file
        if (!PtyWaitFor(p, "2/4 b.txt", screen)) return false;
        PtySend(p, "B2");
        if (!PtyWaitFor(p, "B2bravo", screen)) return false;
        PtySend(p, Alt('='));
        if (!PtyWaitFor(p, "3/4 c.txt", screen)) return false;
        PtySend(p, ShiftAltO);
        PtySend(p, "C3");
        return PtyWaitFor(p, "C3charlie", screen) && PtyWaitFor(p, "O     A Chg", screen);
    }

    void Check(const std::string& what) {
        const std::string d = dir.path + "/";
        // The text as a save writes it: the line ends as read.
        EXPECT_EQ(Read(d + "a.txt.save"), "A1alpha\nbeta\n") << what;
        EXPECT_EQ(Read(d + "b.txt.save.1"), "B2bravo\n") << what;
        EXPECT_EQ(Read(d + "c.txt.save.2"), "C3charlie\n") << what << ": the read-only buffer too";
        // Readable only as the original is, whatever the umask.
        EXPECT_EQ(Octal(Mode(d + "a.txt.save")), "0640") << what;
        EXPECT_EQ(Octal(Mode(d + "b.txt.save.1")), "0644") << what;
        EXPECT_EQ(Octal(Mode(d + "c.txt.save.2")), "0444") << what;
        // Never over the files, nor over anything found at a name.
        EXPECT_EQ(Read(d + "a.txt"), "alpha\nbeta\n") << what;
        EXPECT_EQ(Read(d + "b.txt"), "bravo\n") << what;
        EXPECT_EQ(Read(d + "c.txt"), "charlie\n") << what;
        EXPECT_EQ(Read(d + "b.txt.save"), "an older rescue\n") << what;
        EXPECT_TRUE(IsLink(d + "c.txt.save")) << what;
        EXPECT_TRUE(IsLink(d + "c.txt.save.1")) << what;
        EXPECT_EQ(Read(outside + "/target"), "target text\n") << what << ": a link was followed";
        EXPECT_FALSE(Exists(outside + "/victim")) << what << ": a dangling link was followed";
        // Nothing more: no save of the unchanged file, no stray names.
        EXPECT_EQ(NamesStarting(dir.path, "a.txt"), "a.txt a.txt.save ") << what;
        EXPECT_EQ(NamesStarting(dir.path, "b.txt"), "b.txt b.txt.save b.txt.save.1 ") << what;
        EXPECT_EQ(NamesStarting(dir.path, "c.txt"), "c.txt c.txt.save c.txt.save.1 c.txt.save.2 ") << what;
        EXPECT_EQ(NamesStarting(dir.path, "d.txt"), "d.txt ") << what;
    }
};

// The umask of the test, narrower than any original, for the runs below.
struct NarrowUmask {
    mode_t old = umask(077);
    ~NarrowUmask() { umask(old); }
};

const Ending Endings[] = {
    {"SIGHUP", EndBySignal, SIGHUP, {128 + SIGHUP}},
    {"SIGTERM", EndBySignal, SIGTERM, {128 + SIGTERM}},
    {"SIGINT", EndBySignal, SIGINT, {128 + SIGINT}},
    // The kernel both sends SIGHUP and fails the terminal's reads; which of
    // them ko sees first is the kernel's affair.
    {"its terminal hanging up", EndByHangUp, 0, {128 + SIGHUP, 1}},
    {"a terminal that can no longer be read", EndByLostTerminal, 0, {1}},
};

TEST(KoEmergencySave, EveryEndingSavesEveryModifiedBufferBesideItsFile) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    NarrowUmask narrow;
    for (const Ending& e : Endings) {
        FourFiles f;
        ASSERT_EQ(f.Make(), 0) << e.what;
        PtyProgram p;
        std::vector<std::string> argv = {ko, "a.txt", "b.txt", "c.txt", "d.txt"};
        if (e.kind == EndByLostTerminal) {
            // In a session of its own the pty is not ko's controlling
            // terminal: closing it sends no signal. The shell keeps the status.
            if (access("/usr/bin/setsid", X_OK) != 0) GTEST_SKIP() << "no setsid";
            argv = {"/usr/bin/setsid", "-w", "/bin/sh", "-c", "\"$@\"; echo $? > ko.status", "sh"};
            for (const char* name : {"ko", "a.txt", "b.txt", "c.txt", "d.txt"})
                argv.push_back(std::string(name) == "ko" ? ko : name);
        }
        ASSERT_EQ(PtyStart(p, argv, f.dir.path), 0) << e.what;
        std::string screen;
        // Four files are as many as ko holds, and it says so.
        ASSERT_TRUE(PtyWaitFor(p, "files has been loaded", &screen)) << e.what << "\n" << screen;
        PtySend(p, "\r");
        ASSERT_TRUE(PtyWaitFor(p, "1/4 a.txt", &screen)) << e.what << "\n" << screen;
        ASSERT_TRUE(f.Edit(p, &screen)) << e.what << "\n" << screen;

        int status = -1;
        if (e.kind == EndBySignal) {
            size_t before = p.output.size();
            ASSERT_EQ(kill(p.pid, e.signal), 0);
            status = PtyWaitExit(p);
            // The terminal comes back: main screen, cooked mode.
            EXPECT_NE(p.output.find("\x1b[?1049l", before), std::string::npos) << e.what;
            if (p.master >= 0) {
                struct termios t {};
                ASSERT_EQ(tcgetattr(p.master, &t), 0);
                EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO)) << e.what;
            }
        } else {
            close(p.master);
            p.master = -1;
            if (e.kind == EndByHangUp) {
                status = PtyWaitExit(p);
            } else {
                std::string text = WaitForLine(f.dir.path + "/ko.status");
                status = text.empty() ? -1 : atoi(text.c_str());
            }
        }
        bool expected = false;
        for (int s : e.statuses) expected = expected || s == status;
        EXPECT_TRUE(expected) << e.what << ": exit status " << status;
        f.Check(e.what);
    }
}

// The text a save writes of settings other than the defaults (CR LF forced
// on every line, byte 250 as NUL), a buffer with no file on disk yet,
// and a file whose every emergency name is taken: that one is given up, the
// others still go out.
TEST(KoEmergencySave, SavesAsTheSettingsSayNewFilesPrivateAndGivesUpWhenNoNameIsFree) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-emergency-e2e-"), 0);
    const std::string d = dir.path + "/";
    Write(d + "ko.opt", "tel=1\nsw2=1\n");
    Write(d + "n.txt", "x\xFAy\nz\n", 0604);
    Write(d + "full.txt", "full\n");
    Write(d + "full.txt.save", "taken 0\n");
    for (int i = 1; i <= 99; i++) Write(d + "full.txt.save." + std::to_string(i), "taken " + std::to_string(i) + "\n");

    PtyProgram p;
    ASSERT_EQ(PtyStart(p, {ko, "n.txt", "new.txt", "full.txt"}, dir.path), 0);
    std::string screen;
    ASSERT_TRUE(PtyWaitFor(p, "does not exist. Create it?", &screen)) << screen;
    PtySend(p, "y");
    ASSERT_TRUE(PtyWaitFor(p, "1/3 n.txt", &screen)) << screen;
    PtySend(p, "N");
    ASSERT_TRUE(PtyWaitFor(p, "Nx\u00B7y", &screen)) << screen;
    PtySend(p, Alt('='));
    ASSERT_TRUE(PtyWaitFor(p, "2/3 new.txt", &screen)) << screen;
    PtySend(p, "fresh");
    ASSERT_TRUE(PtyWaitFor(p, "fresh", &screen)) << screen;
    PtySend(p, Alt('='));
    ASSERT_TRUE(PtyWaitFor(p, "3/3 full.txt", &screen)) << screen;
    PtySend(p, "F");
    ASSERT_TRUE(PtyWaitFor(p, "Ffull", &screen)) << screen;
    ASSERT_EQ(kill(p.pid, SIGTERM), 0);
    EXPECT_EQ(PtyWaitExit(p), 128 + SIGTERM);

    EXPECT_EQ(Read(d + "n.txt.save"), std::string("Nx\0y\r\nz\r\n", 9));
    EXPECT_EQ(Octal(Mode(d + "n.txt.save")), "0604");
    EXPECT_EQ(Read(d + "new.txt.save"), "fresh\r\n");
    EXPECT_EQ(Octal(Mode(d + "new.txt.save")), "0600");
    EXPECT_FALSE(Exists(d + "new.txt")) << "the emergency save writes nothing but emergency files";
    EXPECT_FALSE(Exists(d + "full.txt.save.100"));
    EXPECT_EQ(Read(d + "full.txt"), "full\n");
    EXPECT_EQ(Read(d + "full.txt.save"), "taken 0\n");
    EXPECT_EQ(Read(d + "full.txt.save.99"), "taken 99\n");
}

// Text read from standard input has no name yet: its copy is made under a
// visible one in the working directory, never as a hidden ".save".
TEST(KoEmergencySave, TextFromStandardInputIsSavedUnderAVisibleName) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-emergency-e2e-"), 0);
    const std::string d = dir.path + "/";
    Write(d + "input.txt", "piped\n");
    for (int signal : {SIGTERM, SIGSEGV}) {
        PtyProgram p;
        ASSERT_EQ(PtyStart(p, {"/bin/sh", "-c", "exec \"$0\" - < input.txt", ko}, dir.path), 0);
        std::string screen;
        ASSERT_TRUE(PtyWaitFor(p, "piped", &screen)) << screen;
        PtySend(p, "X");
        ASSERT_TRUE(PtyWaitFor(p, "Xpiped", &screen)) << screen;
        ASSERT_EQ(kill(p.pid, signal), 0);
        PtyWaitExit(p);
        EXPECT_EQ(Read(d + "ko-input.save"), "Xpiped\n") << strsignal(signal);
        EXPECT_FALSE(Exists(d + ".save")) << strsignal(signal);
        unlink((d + "ko-input.save").c_str());
    }
}

// Whether the kernel has handed signal to the process: it is pending
// neither for the process nor for its thread (a zombie has none pending).
bool SignalTaken(pid_t pid, int signal) {
    std::istringstream status(Read("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    bool seen = false;
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
        seen = true;
        if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return false;
    }
    return seen;
}

// A signal is taken once: further ones while the text goes out (here a
// stream of SIGHUP right behind the SIGTERM, during the save of a large
// buffer) neither end ko before its files are closed nor start the save
// again; the status is the first signal's. The stream starts once the
// SIGTERM has been taken: of two signals pending at once the kernel hands
// over the lower number (SIGHUP) first.
TEST(KoEmergencySave, SignalsDuringTheSaveNeitherCutItShortNorRestartIt) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-emergency-e2e-"), 0);
    const std::string text = NumberedLines(200000, "\n"), saved = "X" + NumberedLines(200000, "\n");
    Write(dir.path + "/big.txt", text);
    PtyProgram p;
    std::string screen;
    ASSERT_TRUE(StartAndType(p, dir.path, "big.txt", "X", &screen)) << screen;
    ASSERT_EQ(kill(p.pid, SIGTERM), 0);
    ASSERT_TRUE(WaitUntil([&] { return SignalTaken(p.pid, SIGTERM); })) << "SIGTERM never taken";
    int more = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMillis);
    while (!p.ended && std::chrono::steady_clock::now() < end) {
        kill(p.pid, SIGHUP);  // a zombie until reaped: never another process
        more++;
        PtyPump(p, 0);
        usleep(200);
    }
    EXPECT_EQ(PtyWaitExit(p), 128 + SIGTERM) << more << " SIGHUPs sent after the SIGTERM";
    EXPECT_TRUE(Read(dir.path + "/big.txt.save") == saved) << "the emergency file is not the text";
    EXPECT_FALSE(Exists(dir.path + "/big.txt.save.1")) << "the save ran twice";
    EXPECT_EQ(Read(dir.path + "/big.txt"), text);
}

// Where ko waits for something other than a key, a signal still leads to
// the save: a question on the screen, and a child program running (the DOS
// shell, which would run for a minute: the save does not wait for it). The
// buffer is read-only, so the shell's own saving before it starts leaves it
// modified.
TEST(KoEmergencySave, ASignalDuringAQuestionOrAChildStillSaves) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    struct Case {
        const char* what;
        const char* keys;
        const char* shows;   // on the screen once the wait has begun
        const char* answer;  // sent after it, "" none
    };
    const Case cases[] = {
        {"a question", "\x1bq", "Quit without saving?", ""},
        {"a child program",
         "\x1b"
         "d",
         "Shell to DOS?", "y"},
    };
    for (const Case& c : cases) {
        TmuxScratch dir;
        ASSERT_EQ(TmuxMakeScratch(dir, "ko-emergency-e2e-"), 0);
        Write(dir.path + "/r.txt", "rescue me\n");
        PtyProgram p;
        ASSERT_EQ(PtyStart(p, {ko, "r.txt"}, dir.path, 25, 80, {{"COMSPEC", "touch child.started; sleep 60"}}), 0)
            << c.what;
        std::string screen;
        ASSERT_TRUE(PtyWaitFor(p, "1/1 r.txt", &screen)) << c.what << "\n" << screen;
        PtySend(p, ShiftAltO);
        PtySend(p, "R");
        ASSERT_TRUE(PtyWaitFor(p, "Rrescue me", &screen)) << c.what << "\n" << screen;
        PtySend(p, c.keys);
        ASSERT_TRUE(PtyWaitFor(p, c.shows, &screen)) << c.what << "\n" << screen;
        PtySend(p, c.answer);
        if (c.answer[0]) { ASSERT_TRUE(WaitUntilExists(dir.path + "/child.started")) << c.what; }
        ASSERT_EQ(kill(p.pid, SIGTERM), 0);
        EXPECT_EQ(PtyWaitExit(p), 128 + SIGTERM) << c.what;
        EXPECT_EQ(Read(dir.path + "/r.txt.save"), "Rrescue me\n") << c.what;
        EXPECT_EQ(Read(dir.path + "/r.txt"), "rescue me\n") << c.what;
    }
}

// The kernel's name for where a process sleeps ("" when unknown).
std::string WaitChannel(pid_t pid) { return Read("/proc/" + std::to_string(pid) + "/wchan"); }

// A terminal that takes no more output (nobody reads it) must not hold the
// save back: the signal cuts the blocked write short, the text goes out at
// once, and the terminal is given back once it drains.
TEST(KoEmergencySave, AStalledTerminalDoesNotHoldTheSaveBack) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-emergency-e2e-"), 0);
    const std::string text = NumberedLines(20000, "\n");
    Write(dir.path + "/s.txt", text);
    PtyProgram p;
    std::string screen;
    ASSERT_TRUE(StartAndType(p, dir.path, "s.txt", "S", &screen)) << screen;

    // Page down without reading a byte, until ko sleeps in a write.
    int flags = fcntl(p.master, F_GETFL);
    fcntl(p.master, F_SETFL, flags | O_NONBLOCK);
    std::string where;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMillis);
    bool stalled = false;
    while (!stalled && std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 20; i++) {
            ssize_t ignored = write(p.master, "\x1b[6~", 4);
            (void)ignored;
            usleep(2000);
        }
        where = WaitChannel(p.pid);
        stalled = where.find("write") != std::string::npos || where == "wait_woken";
    }
    ASSERT_TRUE(stalled) << "ko never blocked on its terminal; it sleeps in " << where;

    ASSERT_EQ(kill(p.pid, SIGTERM), 0);
    EXPECT_TRUE(WaitUntilExists(dir.path + "/s.txt.save")) << "the save waits for the terminal";
    fcntl(p.master, F_SETFL, flags);
    EXPECT_EQ(PtyWaitExit(p), 128 + SIGTERM);
    EXPECT_TRUE(Read(dir.path + "/s.txt.save") == "S" + NumberedLines(20000, "\n"))
        << "the emergency file is not the text";
}

}  // namespace
