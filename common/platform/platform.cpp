// Lifecycle of the platform layer: choosing and starting the backend,
// signals, the one wait that every input service goes through, and the
// hand-over of the terminal to child programs.
//
// Signals only set flags here (or, for a crash, restore the terminal with
// async-signal-safe calls and die); the work happens in PlatformPoll, in
// normal program context, at the next wait.
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
volatile sig_atomic_t gPendingSignal = 0;
volatile sig_atomic_t gResizePending = 0;

void OnStopSignal(int sig) { gPendingSignal = sig; }
void OnResize(int) { gResizePending = 1; }

void OnCrash(int sig) {
    if (gPlatformBackend && gPlatformBackend->emergencyRestore) gPlatformBackend->emergencyRestore();
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallSignals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = OnResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = OnCrash;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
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

void PlatformPoll() {
    if (gPendingSignal) {
        int sig = gPendingSignal;
        gPendingSignal = 0;
        static bool running = false;
        if (!running) {
            running = true;
            if (gEmergencyHook) gEmergencyHook(sig);
        }
        PlatformStop();
        _exit(128 + sig);
    }
    if (gResizePending) {
        gResizePending = 0;
        int rows = 25, columns = 80;
        if (gPlatformBackend && gPlatformBackend->terminalSize) gPlatformBackend->terminalSize(&rows, &columns);
        PlatformFeedResize(rows, columns);
    }
    if (gStarted && gPlatformBackend == TerminalBackend() && TerminalHungUp()) {
        // The terminal is gone: nobody can answer a question any more.
        gPendingSignal = SIGHUP;
        PlatformPoll();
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
    if (gSuspendDepth++ == 0 && gStarted && gPlatformBackend && gPlatformBackend->suspend)
        gPlatformBackend->suspend();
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
