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
#include <thread>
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

// Waits until the file exists; its text, or "" at the deadline.
std::string WaitForFile(const std::string& path, int milliseconds = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        std::string text = Read(path);
        if (!text.empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

// Keys as the terminal sends them.
const char AltKey = '\x1b';
std::string Alt(char c) { return std::string(1, AltKey) + c; }
const char ShiftAltO[] = "\x1b[111;4u";   // the read-only toggle (kitty key form)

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
    std::vector<int> statuses;   // any of these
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
    std::string outside;   // where the planted links point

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
        PtySend(p, Alt('='));   // the next file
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
        // The text as a save writes it: CR LF after every line (the default
        // end of line, and EOL at EOF on).
        EXPECT_EQ(Read(d + "a.txt.save"), "A1alpha\r\nbeta\r\n") << what;
        EXPECT_EQ(Read(d + "b.txt.save.1"), "B2bravo\r\n") << what;
        EXPECT_EQ(Read(d + "c.txt.save.2"), "C3charlie\r\n") << what << ": the read-only buffer too";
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
                std::string text = WaitForFile(f.dir.path + "/ko.status");
                status = text.empty() ? -1 : atoi(text.c_str());
            }
        }
        bool expected = false;
        for (int s : e.statuses) expected = expected || s == status;
        EXPECT_TRUE(expected) << e.what << ": exit status " << status;
        f.Check(e.what);
    }
}

}  // namespace
