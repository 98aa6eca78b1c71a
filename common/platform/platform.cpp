// Lifecycle of the platform layer: choosing and starting the backend,
// signals, the one wait that every input service goes through, and the
// hand-over of the terminal to child programs.
//
// Signals only set flags here (or, for a crash, restore the terminal with
// async-signal-safe calls and die); the work happens in PlatformPoll, in
// normal program context, at the next wait. Each of them also writes a byte
// to a wake-up pipe the terminal's wait watches, so a signal that comes just
// before a wait begins still ends it.
//
// An emergency exit (SIGHUP, SIGTERM, SIGINT or any other signal whose
// default ends the process, or a terminal that can no longer be read or
// written) runs the program's hook once, with those
// signals blocked until its files are closed, then gives the terminal back
// and ends the process: 128 + the signal for a signal, 1 for a lost
// terminal. Nothing after it waits for an answer.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "common/platform/headless.h"
#include "common/platform/platform.h"
#include "common/platform/platform_internal.h"
#include "common/platform/terminal.h"

const PlatformBackend* gPlatformBackend = nullptr;

namespace {

bool gStarted = false;
bool gSignalsInstalled = false;
int gSuspendDepth = 0;
EmergencyHook gEmergencyHook = nullptr;
volatile sig_atomic_t gPendingSignal = 0;  // the first stop signal; kept
volatile sig_atomic_t gResizePending = 0;
bool gEmergencyRunning = false;
int gWakePipe[2] = {-1, -1};  // read end, write end

constexpr int LostTerminalStatus = 1;

void Wake() {
    if (gWakePipe[1] < 0) return;
    int saved = errno;
    char byte = 1;
    ssize_t ignored = write(gWakePipe[1], &byte, 1);  // a full pipe is awake already
    (void)ignored;
    errno = saved;
}

void OnStopSignal(int sig) {
    if (!gPendingSignal) gPendingSignal = sig;
    Wake();
}

void OnResize(int) {
    gResizePending = 1;
    Wake();
}

void DrainWakePipe() {
    if (gWakePipe[0] < 0) return;
    char bytes[64];
    while (read(gWakePipe[0], bytes, sizeof bytes) > 0) {}
}

// Every signal whose default ends the process without a core: each is
// handled as SIGTERM is (the real-time ones too, below).
const int StopSignalTable[] = {
    SIGHUP,    SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The signals of a crash: the emergency copies are tried, the terminal
// restored, and the signal ends the process as it would have.
const int CrashSignalTable[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

CrashHook gCrashHook = nullptr;
EmergencyReport gEmergencyReport = nullptr;

// The stop signals, for blocking them while the emergency hook writes.
void StopSignals(sigset_t* set) {
    sigemptyset(set);
    for (int sig : StopSignalTable) sigaddset(set, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) sigaddset(set, sig);
    sigaddset(set, SIGWINCH);
}

// Runs once: the hook (sig 0: the terminal is lost), the terminal given
// back as far as it still can be, the end.
[[noreturn]] void EmergencyExit(int sig) {
    gEmergencyRunning = true;
    sigset_t stops, old;
    StopSignals(&stops);
    sigprocmask(SIG_BLOCK, &stops, &old);
    if (gEmergencyHook) gEmergencyHook(sig);
    // The files are closed: a further signal may now cut short a restore
    // that a stalled terminal would hold up.
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (gStarted && gPlatformBackend && gPlatformBackend->emergencyRestore) gPlatformBackend->emergencyRestore();
    else PlatformStop();
    if (gEmergencyReport) gEmergencyReport();
    _exit(sig ? 128 + sig : LostTerminalStatus);
}

void OnCrash(int sig) {
    // Once only: a crash inside the copies' writing goes straight on.
    static volatile sig_atomic_t crashed = 0;
    if (!crashed) {
        crashed = 1;
        if (gCrashHook) gCrashHook(sig);
    }
    if (gPlatformBackend && gPlatformBackend->emergencyRestore) gPlatformBackend->emergencyRestore();
    if (crashed == 1) {
        crashed = 2;
        if (gEmergencyReport) gEmergencyReport();
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallSignals() {
    if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) gWakePipe[0] = gWakePipe[1] = -1;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnStopSignal;
    for (int sig : StopSignalTable) sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) sigaction(sig, &sa, nullptr);
    sa.sa_handler = OnResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = OnCrash;
    sa.sa_flags = SA_RESETHAND;
    // Blocked meanwhile, a stop signal cannot cut the crash's copies short.
    StopSignals(&sa.sa_mask);
    for (int sig : CrashSignalTable) sigaction(sig, &sa, nullptr);
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, nullptr);
    gSignalsInstalled = true;
}

}  // namespace

void PlatformUseBackend(const PlatformBackend* backend) { gPlatformBackend = backend; }
const PlatformBackend* PlatformCurrentBackend() { return gPlatformBackend; }

int PlatformStart() {
    if (gStarted) return 0;
    bool terminal = false;
    if (!gPlatformBackend) {
        gPlatformBackend = TerminalBackend();
        terminal = true;
    }
    if (!gPlatformBackend) {
        fprintf(stderr, "no terminal backend\n");
        return -1;
    }
    if (gPlatformBackend->start && gPlatformBackend->start() != 0) {
        gPlatformBackend = nullptr;
        return -1;
    }
    gStarted = true;
    if (terminal) {
        InstallSignals();
        MouseDrvInit(1);
    }
    int rows = 25, columns = 80;
    if (gPlatformBackend->terminalSize) gPlatformBackend->terminalSize(&rows, &columns);
    VideoNoteTerminalSize(rows, columns);
    VideoResetGeometry(25, 80);
    TimerMicros();
    return 0;
}

void PlatformStop() {
    if (!gStarted) return;
    gStarted = false;
    if (gPlatformBackend && gPlatformBackend->stop) gPlatformBackend->stop();
}

void PlatformExit(int status) {
    PlatformStop();
    exit(status);
}

void PlatformSetEmergencyHook(EmergencyHook hook) { gEmergencyHook = hook; }

void PlatformSetCrashHook(CrashHook hook) { gCrashHook = hook; }

void PlatformSetEmergencyReport(EmergencyReport report) { gEmergencyReport = report; }

int PlatformWakeFd() { return gWakePipe[0]; }

int PlatformStopPending() { return gPendingSignal != 0 || gEmergencyRunning; }

void PlatformPoll() {
    // Whatever the hook calls that waits must not start it again.
    if (gEmergencyRunning) return;
    DrainWakePipe();
    if (gPendingSignal) EmergencyExit(gPendingSignal);
    if (gResizePending) {
        gResizePending = 0;
        int rows = 25, columns = 80;
        if (gPlatformBackend && gPlatformBackend->terminalSize) gPlatformBackend->terminalSize(&rows, &columns);
        PlatformFeedResize(rows, columns);
    }
    if (gStarted && gPlatformBackend == TerminalBackend() && TerminalHungUp()) {
        // The terminal is gone: nobody can answer a question any more.
        EmergencyExit(0);
    }
}

void PlatformFeedResize(int rows, int columns) {
    VideoNoteTerminalSize(rows, columns);
    VideoInvalidate();
    KbdQueueResize();
}

int PlatformWaitInput(int64_t timeoutMicros) {
    PlatformPoll();
    int fed = 0;
    if (gPlatformBackend && gPlatformBackend->pump) fed = gPlatformBackend->pump(timeoutMicros);
    PlatformPoll();
    return fed > 0;
}

void PlatformSuspend() {
    if (gSuspendDepth++ == 0 && gStarted && gPlatformBackend && gPlatformBackend->suspend) gPlatformBackend->suspend();
}

void PlatformResume() {
    if (gSuspendDepth == 0) return;
    if (--gSuspendDepth == 0 && gStarted && gPlatformBackend && gPlatformBackend->resume) {
        gPlatformBackend->resume();
        VideoInvalidate();
    }
}

void PlatformSetClipboard(const char* bytes, long length) {
    if (gPlatformBackend && gPlatformBackend->setClipboard) gPlatformBackend->setClipboard(bytes, length);
}
