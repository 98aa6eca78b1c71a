// The terminal backend: the real screen, keyboard and mouse of a Linux
// terminal. This file pair is the only code that reads, writes, sets
// termios on or asks ioctls of the terminal; the parser (keyparse.h) and
// the renderer (render.h) it drives are pure.
#pragma once

#include "common/platform/backend.h"

// The backend record (start, stop, present, pump ...).
const PlatformBackend* TerminalBackend();

// 1 once the terminal has gone (end of file or an I/O error on it, as after
// a hangup): pump then returns at once and the program should end. The
// platform core checks it at every wait.
int TerminalHungUp();

// Milliseconds a lone ESC waits for the rest of a sequence before it is Esc.
constexpr int TerminalEscapeMillis = 25;
