// The terminal backend on a real pseudo-terminal: the program side runs in
// a forked child whose controlling terminal is the pty; the test plays the
// terminal on the master side, reading everything written and typing bytes.
// The child reports each check as a line on a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/backend.h"
#include "common/platform/platform.h"
#include "tests/harness/wait.h"

namespace {

int gReport = -1;

void Report(bool ok, const char* name, const char* detail = "") {
    char line[256];
    int n = std::snprintf(line, sizeof line, "%s %s %s\n", ok ? "ok" : "FAIL", name, detail);
    ssize_t ignored = write(gReport, line, size_t(n));
    (void)ignored;
}

bool SameTermios(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool IsRaw(const termios& t) { return !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_oflag & OPOST); }

uint64_t Millis() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// The terminal side: the master of a pty, everything read from it, and a
// child running with the slave as its controlling terminal.
struct Pty {
    int master = -1;
    int report[2] = {-1, -1};
    pid_t child = -1;
    std::string output, reports;

    bool Open() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
        struct winsize ws {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(master, TIOCSWINSZ, &ws);
        return pipe(report) == 0;
    }
    // Runs body in the child, on the slave; the child ends with body's status.
    void Fork(int (*body)()) {
        const char* name = ptsname(master);
        std::string slave = name ? name : "";
        child = fork();
        if (child == 0) {
            close(report[0]);
            gReport = report[1];
            setsid();
            int s = open(slave.c_str(), O_RDWR);
            if (s < 0) _exit(90);
            ioctl(s, TIOCSCTTY, 0);
            dup2(s, 0);
            dup2(s, 1);
            if (s > 1) close(s);
            close(master);
            _exit(body());
        }
        close(report[1]);
        report[1] = -1;
    }
    // Reads what arrives on the master and the report pipe for up to millis,
    // or until the wanted text has come out of the terminal side (or the
    // report pipe, for reportUntil). Each side is closed at its end: EOF on
    // the pipe, EIO on the master once the child has closed the terminal.
    bool Drain(int millis, const char* until = nullptr, const char* reportUntil = nullptr) {
        uint64_t end = Millis() + uint64_t(millis);
        auto done = [&] {
            return (until && output.find(until) != std::string::npos) ||
                   (reportUntil && reports.find(reportUntil) != std::string::npos);
        };
        while (Millis() < end && !done() && (master >= 0 || report[0] >= 0)) {
            struct pollfd p[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
            int n = poll(p, 2, 10);
            if (n <= 0) continue;
            char buf[4096];
            if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t r = read(master, buf, sizeof buf);
                if (r > 0) output.append(buf, size_t(r));
                else if (r == 0 || errno != EINTR) CloseSide(master);
            }
            if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t r = read(report[0], buf, sizeof buf);
                if (r > 0) reports.append(buf, size_t(r));
                else if (r == 0 || errno != EINTR) CloseSide(report[0]);
            }
        }
        return done();
    }
    static void CloseSide(int& fd) {
        close(fd);
        fd = -1;
    }
    // Types the bytes, reading the other side meanwhile so neither blocks.
    bool Type(const std::string& bytes, int millis = WaitMillis) {
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        size_t done = 0;
        uint64_t end = Millis() + uint64_t(millis);
        while (done < bytes.size() && Millis() < end) {
            ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += size_t(n);
            else Drain(5);
        }
        return done == bytes.size();
    }
    // Waits for the child, draining meanwhile; its status, or -1. Once it
    // has ended, what it wrote is read to the end of both sides: the kernel
    // may hand its last bytes over after it has been reaped.
    int Wait(int millis) {
        uint64_t end = Millis() + uint64_t(millis);
        int result = -1;
        while (Millis() < end) {
            int status;
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                result = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            }
            if (child < 0 && master < 0 && report[0] < 0) break;
            if (master >= 0 || report[0] >= 0) Drain(10);
            else usleep(10000);
        }
        return result;
    }
    ~Pty() {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (master >= 0) close(master);
        if (report[0] >= 0) close(report[0]);
    }
};

// The program side of the main test.
int ProgramSide() {
    termios before;
    tcgetattr(0, &before);
    if (PlatformStart() != 0) return 2;
    termios now;
    tcgetattr(0, &now);
    Report(IsRaw(now), "raw-mode");
    const PlatformBackend* b = PlatformCurrentBackend();
    int rows = 0, columns = 0;
    b->terminalSize(&rows, &columns);
    Report(rows == 25 && columns == 80, "size");

    // Typed by the other side: a, Ctrl+Right, a click, x, a lone ESC.
    uint64_t end = Millis() + WaitMillis;
    while (b->pump(100000) == 0 && Millis() < end) {}
    KeyStroke k{};
    int x, y, buttons;
    MouseDrvGetState(&x, &y, &buttons);
    int keys = KbdKeyWaiting(&k);
    Report(keys && k.ascii == 'a', "first-key");
    Report(buttons == 1 && x == 4 * 8 && y == 2 * 8, "press-seen-alone", "(a press is held at the first poll)");
    b->pump(0);
    MouseDrvGetState(&x, &y, &buttons);
    Report(buttons == 0, "release-next-poll");
    KbdReadKey();
    k = KbdReadKey();
    Report(k.ascii == 0xE0 && k.scan == 0x74 && (k.modifiers & KbdCtrl), "ctrl-right");
    b->pump(0);
    k = KbdReadKey();
    Report(k.ascii == 'x', "x");
    uint64_t t0 = Millis();
    KeyStroke esc = KbdReadKey();
    uint64_t waited = Millis() - t0;
    char detail[64];
    std::snprintf(detail, sizeof detail, "(after %llu ms)", (unsigned long long)waited);
    // With nothing after it, the lone ESC is Esc once its short timeout has
    // passed; only a wait for more bytes, which never come, takes seconds.
    Report(esc.ascii == 0x1B && esc.scan == 0x01 && waited < uint64_t(WaitMillis) / 2, "lone-esc", detail);

    // A frame: the byte 0x01 goes out as its glyph.
    VideoSetMode(3);
    VideoMemory()[0] = 0x01;
    VideoMemory()[1] = 0x1E;
    VideoMemory()[2] = 0x1B;
    VideoMemory()[4] = 0x9B;
    VideoPresent();
    PlatformSetClipboard("hello", 5);
    // A title from outside input: its control bytes never go out raw.
    PlatformSetTitle("notes\x1b]0;x\x07.txt");

    PlatformSuspend();
    tcgetattr(0, &now);
    Report(SameTermios(now, before), "suspend-cooked");
    Report(write(1, "CHILD-OUTPUT", 12) == 12, "child-writes");
    PlatformResume();
    tcgetattr(0, &now);
    Report(IsRaw(now), "resume-raw");
    VideoPresent();
    PlatformStop();
    tcgetattr(0, &now);
    Report(SameTermios(now, before), "stop-restores");
    return 0;
}

TEST(TerminalBackend, OnAPseudoTerminal) {
    Pty pty;
    ASSERT_TRUE(pty.Open());
    pty.Fork(ProgramSide);
    ASSERT_TRUE(pty.Drain(WaitMillis, "\x1b[>1u")) << "the backend did not start";
    std::string start = pty.output;
    for (const char* seq :
         {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h", "\x1b[?1006h", "\x1b[?2004h", "\x1b[>4;1m"})
        EXPECT_NE(start.find(seq), std::string::npos) << testing::PrintToString(seq);
    ASSERT_TRUE(pty.Type(std::string("a\x1b[1;5C\x1b[<0;5;3M\x1b[<0;5;3mx\x1b")));
    int status = pty.Wait(WaitMillis);
    EXPECT_EQ(status, 0);
    std::string out = pty.output;
    // Everything the child checked.
    for (const char* name : {"raw-mode", "size", "first-key", "press-seen-alone", "release-next-poll", "ctrl-right",
                             "x", "lone-esc", "suspend-cooked", "child-writes", "resume-raw", "stop-restores"})
        EXPECT_NE(pty.reports.find(std::string("ok ") + name), std::string::npos) << name << "\n" << pty.reports;
    EXPECT_EQ(pty.reports.find("FAIL"), std::string::npos) << pty.reports;
    // The frame: glyphs, never the raw bytes 0x01, 0x1B or 0x9B of the cells.
    EXPECT_NE(out.find("\xe2\x98\xba"), std::string::npos) << "the glyph of 0x01";
    EXPECT_NE(out.find("\xe2\x86\x90"), std::string::npos) << "the glyph of 0x1B";
    EXPECT_NE(out.find("\xc2\xa2"), std::string::npos) << "the glyph of 0x9B";
    EXPECT_EQ(out.find('\x01'), std::string::npos);
    EXPECT_EQ(out.find('\x9b'), std::string::npos);
    EXPECT_NE(out.find("\x1b]52;c;aGVsbG8=\x07"), std::string::npos) << "clipboard";
    // Suspended: the main screen, no mouse, then everything back and a repaint.
    size_t child = out.find("CHILD-OUTPUT");
    ASSERT_NE(child, std::string::npos);
    std::string beforeChild = out.substr(0, child), afterChild = out.substr(child);
    EXPECT_NE(beforeChild.rfind("\x1b[?1049l"), std::string::npos);
    EXPECT_GT(beforeChild.rfind("\x1b[?1000l"), beforeChild.rfind("\x1b[?1000h"));
    EXPECT_NE(afterChild.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(afterChild.find("\x1b[?1003h"), std::string::npos);
    EXPECT_NE(afterChild.find("\xe2\x98\xba"), std::string::npos) << "repainted after the child";
    // At the end: every mode off, in the reverse order, the main screen last.
    size_t last = out.rfind("\x1b[<u");
    ASSERT_NE(last, std::string::npos);
    std::string tail = out.substr(last);
    for (const char* seq :
         {"\x1b[>4m", "\x1b[?2004l", "\x1b[?1006l", "\x1b[?1003l", "\x1b[?1002l", "\x1b[?1000l", "\x1b[?25h", "\x1b>"})
        EXPECT_NE(tail.find(seq), std::string::npos) << testing::PrintToString(seq);
    // The main screen last, then the window title from before the start.
    EXPECT_EQ(tail.size() - tail.rfind("\x1b[?1049l"), 15u);
    EXPECT_EQ(tail.substr(tail.size() - 7), "\x1b[23;0t");
    // The window title: saved on the title stack before anything else, set
    // safely, the old one given back to the child, ours set again after it.
    EXPECT_EQ(start.find("\x1b[22;0t"), start.find("\x1b["));
    const std::string title = "\x1b]2;notes?]0;x?.txt\x1b\\";
    size_t set = out.find(title);
    ASSERT_NE(set, std::string::npos);
    ASSERT_LT(set, child);
    EXPECT_NE(out.substr(set, child - set).find("\x1b[23;0t"), std::string::npos);
    EXPECT_GT(afterChild.find(title), afterChild.find("\x1b[22;0t"));
    EXPECT_EQ(out.find("notes\x1b"), std::string::npos) << "a raw control byte of the title went out";
}

// A paste far larger than the keyboard queue: every byte arrives, in order,
// marked as pasted, while the program takes keys as it goes.
constexpr int kPasteBytes = 20000;

char PasteByteAt(int i) { return char('!' + (i * 7) % 90); }

int PasteSide() {
    if (PlatformStart() != 0) return 2;
    int good = 0, pasted = 0;
    for (int i = 0; i < kPasteBytes; ++i) {
        KeyStroke k = KbdReadKey();
        if (k.ascii == uint8_t(PasteByteAt(i))) ++good;
        if (k.pasted) ++pasted;
    }
    KeyStroke after = KbdReadKey();
    char detail[96];
    std::snprintf(detail, sizeof detail, "(%d of %d right, %d pasted)", good, kPasteBytes, pasted);
    Report(good == kPasteBytes && pasted == kPasteBytes, "paste", detail);
    Report(after.ascii == 'z' && !after.pasted, "after-paste");
    PlatformStop();
    return 0;
}

TEST(TerminalBackend, LargePasteLosesNothing) {
    Pty pty;
    ASSERT_TRUE(pty.Open());
    pty.Fork(PasteSide);
    ASSERT_TRUE(pty.Drain(WaitMillis, "\x1b[>1u"));
    std::string paste = "\x1b[200~";
    for (int i = 0; i < kPasteBytes; ++i) paste += PasteByteAt(i);
    paste += "\x1b[201~z";
    ASSERT_TRUE(pty.Type(paste));
    EXPECT_EQ(pty.Wait(WaitMillis), 0);
    EXPECT_NE(pty.reports.find("ok paste"), std::string::npos) << pty.reports;
    EXPECT_NE(pty.reports.find("ok after-paste"), std::string::npos) << pty.reports;
}

// A hangup the program does not get as a signal (it ignores SIGHUP): the
// terminal's end of file must still end it, not leave it spinning, with the
// status of a lost terminal.
int HangupSide() {
    if (PlatformStart() != 0) return 2;
    signal(SIGHUP, SIG_IGN);
    Report(true, "started");
    for (;;) KbdReadKey();
}

TEST(TerminalBackend, HangupEndsTheProgram) {
    Pty pty;
    ASSERT_TRUE(pty.Open());
    pty.Fork(HangupSide);
    // Closed only once SIGHUP is ignored: before, the signal would end it.
    ASSERT_TRUE(pty.Drain(WaitMillis, nullptr, "ok started")) << pty.reports;
    close(pty.master);
    pty.master = -1;
    EXPECT_EQ(pty.Wait(WaitMillis), 1);
}

// A stop signal that comes after the last look at the signal flags but
// before the wait begins: the wait still ends at once (the signal's wake-up
// byte), and the next look ends the program with the signal's status.
int SignalBeforeWaitSide() {
    if (PlatformStart() != 0) return 2;
    Report(true, "started");
    raise(SIGTERM);  // handled now: the flag is set, nothing has looked at it
    uint64_t start = Millis();
    PlatformCurrentBackend()->pump(-1);  // a wait that no input will end
    Report(Millis() - start < uint64_t(WaitMillis) / 2, "woke");
    PlatformPoll();
    return 3;
}

TEST(TerminalBackend, AStopSignalJustBeforeAWaitStillEndsIt) {
    Pty pty;
    ASSERT_TRUE(pty.Open());
    pty.Fork(SignalBeforeWaitSide);
    EXPECT_EQ(pty.Wait(WaitMillis), 128 + SIGTERM);
    EXPECT_NE(pty.reports.find("ok woke"), std::string::npos) << pty.reports;
}

}  // namespace
