// The platform layer: everything the three programs need from DOS, the BIOS
// and the mouse driver, as plain free functions over the layer's own state.
// Programs include this header and call nothing else of the operating system
// for the screen, the keyboard, the clock, the mouse, files or processes.
//
// Lifecycle: PlatformStart picks a backend (the terminal, or the headless
// backend a test installed with PlatformUseBackend), PlatformStop gives the
// terminal back exactly as it was. PlatformExit ends the program through
// PlatformStop. Nothing in the layer aborts the program on its own.
#pragma once
#include <cstdint>

#include "common/platform/dos.h"
#include "common/platform/heap.h"
#include "common/platform/keyboard.h"
#include "common/platform/mouse.h"
#include "common/platform/timer.h"
#include "common/platform/video.h"

struct PlatformBackend;

// Installs a backend before PlatformStart (tests: the headless one).
void PlatformUseBackend(const PlatformBackend* backend);
const PlatformBackend* PlatformCurrentBackend();

// Takes over the terminal (raw mode, alternate screen, mouse reporting) or
// the installed backend. Returns 0, or -1 with a message on stderr when no
// terminal can be had.
int PlatformStart();
// Gives the terminal back as it was at PlatformStart. Safe to call twice.
void PlatformStop();
// PlatformStop, then ends the process with the status.
[[noreturn]] void PlatformExit(int status);

// Called once, in normal program context, when SIGHUP, SIGTERM, SIGINT or
// any other signal whose default ends the process (SIGQUIT, SIGUSR1,
// SIGALRM, SIGXCPU, the real-time ones, ...) arrives (sig is that signal) or when the terminal can no longer be read
// or written (sig is 0): the program writes what must not be lost, asking
// nothing. Those signals are blocked while it runs. After it returns the
// terminal is restored where it still can be and the process ends with
// 128 + sig for a signal (129, 143, 130), 1 for a lost terminal.
typedef void (*EmergencyHook)(int sig);
void PlatformSetEmergencyHook(EmergencyHook hook);
// Called once, inside the signal handler, on a crash (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP), before the terminal is
// restored and the signal ends the process: only async-signal-safe calls
// (the DosCrash* ones) may be made, and nothing may allocate.
typedef void (*CrashHook)(int sig);
void PlatformSetCrashHook(CrashHook hook);
// Called after either of those, once the terminal is given back and before
// the process ends, to say what became of the work (on standard error):
// async-signal-safe calls only.
typedef void (*EmergencyReport)();
void PlatformSetEmergencyReport(EmergencyReport report);

// Hands the terminal to a child program (cooked mode, main screen, no mouse
// reporting) and takes it back (repainting everything). Nest-safe.
void PlatformSuspend();
void PlatformResume();

// Sends text to the terminal's clipboard where the backend can (OSC 52).
void PlatformSetClipboard(const char* bytes, long length);

// Sets the terminal window's title (OSC 2) where the backend can; the text
// may hold any bytes (control bytes never reach the terminal). The title
// from before start is put back at stop.
void PlatformSetTitle(const char* text);

// Runs pending signal work (emergency exit, resize). Every wait of the
// layer calls it; long computations may too.
void PlatformPoll();
