// The terminal backend of terminal.h. Start saves the termios and switches
// to raw mode, the alternate screen, mouse reporting (buttons, motion, SGR
// coordinates), bracketed paste and the extended key forms, and pushes the
// window title on the terminal's title stack; stop undoes
// each of them in reverse. A precomputed restore string lets a crash handler
// give the terminal back with async-signal-safe calls only.
//
// Input is read in large chunks into a bounded buffer and fed to the parser
// byte by byte; feeding stops when the keyboard queue is full, and after a
// mouse button changes, so that a press and its release reach the program
// in separate polls. Bytes not yet fed wait for the next pump.
#include "common/platform/terminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "common/platform/keyparse.h"
#include "common/platform/platform_internal.h"
#include "common/platform/render.h"

namespace {

constexpr int kInputBuffer = 16384;      // bytes read and not yet fed
constexpr long kClipboardMax = 1 << 20;  // bytes of one clipboard copy
constexpr int kWriteWaitMillis = 200;    // a full terminal: how long a write waits

// Everything we switch on at start, and its undoing in reverse order.
const char kEnter[] =
    "\x1b[22;0t"                                    // save the window title
    "\x1b[?1049h"                                   // alternate screen
    "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h"  // mouse: buttons, drags, motion, SGR
    "\x1b[?2004h"                                   // bracketed paste
    "\x1b="                                         // application keypad: keypad + - * / Enter apart
    "\x1b[>4;1m"                                    // modifyOtherKeys
    "\x1b[>1u";                                     // kitty: disambiguate keys
const char kLeave[] =
    "\x1b[<u"
    "\x1b[>4m"
    "\x1b[?2004l"
    "\x1b>"
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l"
    "\x1b[0m\x1b[0 q\x1b[?25h"
    "\x1b[?1049l"
    "\x1b[23;0t";

struct Terminal {
    int inFd = -1, outFd = -1;
    int ownFd = 0;  // 1: we opened /dev/tty
    int started = 0;
    int suspended = 0;
    volatile int hungUp = 0;
    struct termios saved {};
    struct termios raw {};
    KeyParser parser{};
    uint8_t input[kInputBuffer];
    int inputLength = 0;
    uint64_t escDeadline = 0;  // when a pending sequence is flushed
    uint8_t buttons = 0;       // mouse buttons as last fed
};

Terminal gTerm;
RenderState gRender;
char gOutput[RenderMaxOutput];
// The title sequence last asked for, made safe; sent again on resume.
constexpr long kTitleBytes = RenderTitleMax + 16;
char gTitle[kTitleBytes];
long gTitleLength = 0;

uint64_t NowMicros() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// Writes all bytes, through EINTR, short writes and a full non-blocking
// terminal. A hangup (EIO, EPIPE) marks the terminal gone. Once a stop
// signal has come the rest is dropped (the signal cuts a blocked write
// short): a stalled terminal must not hold back the emergency save.
void WriteAll(const char* bytes, long length) {
    if (gTerm.outFd < 0) return;
    while (length > 0) {
        if (PlatformStopPending()) return;
        ssize_t n = write(gTerm.outFd, bytes, size_t(length));
        if (n > 0) {
            bytes += n;
            length -= n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {
                gTerm.outFd, POLLOUT, 0
            };
            if (poll(&p, 1, kWriteWaitMillis) > 0) continue;
            return;  // the terminal does not drain: drop the rest
        }
        if (n < 0 && (errno == EIO || errno == EPIPE)) gTerm.hungUp = 1;
        return;
    }
}

void WriteStr(const char* s) { WriteAll(s, long(std::strlen(s))); }

void SetRaw() {
    while (tcsetattr(gTerm.inFd, TCSADRAIN, &gTerm.raw) != 0 && errno == EINTR) {}
}

void SetSaved() {
    while (tcsetattr(gTerm.inFd, TCSADRAIN, &gTerm.saved) != 0 && errno == EINTR) {}
}

int TrueColorWanted() {
    const char* ct = getenv("COLORTERM");
    return ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0);
}

void Size(int* rows, int* columns) {
    struct winsize ws {};
    *rows = 25;
    *columns = 80;
    if (gTerm.outFd >= 0 && ioctl(gTerm.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        *rows = ws.ws_row;
        *columns = ws.ws_col;
    }
}

int Start() {
    if (gTerm.started) return 0;
    if (isatty(0) && isatty(1)) {
        gTerm.inFd = 0;
        gTerm.outFd = 1;
        gTerm.ownFd = 0;
    } else {
        int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            static const char msg[] =
                "no terminal: standard input and output are not a terminal and /dev/tty cannot be opened\n";
            ssize_t ignored = write(2, msg, sizeof msg - 1);
            (void)ignored;
            return -1;
        }
        gTerm.inFd = gTerm.outFd = fd;
        gTerm.ownFd = 1;
    }
    if (tcgetattr(gTerm.inFd, &gTerm.saved) != 0) {
        static const char msg[] = "cannot read the terminal's settings\n";
        ssize_t ignored = write(2, msg, sizeof msg - 1);
        (void)ignored;
        if (gTerm.ownFd) close(gTerm.inFd);
        gTerm.inFd = gTerm.outFd = -1;
        return -1;
    }
    gTerm.raw = gTerm.saved;
    gTerm.raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    gTerm.raw.c_oflag &= ~tcflag_t(OPOST);
    gTerm.raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    gTerm.raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    gTerm.raw.c_cflag |= CS8;
    gTerm.raw.c_cc[VMIN] = 1;
    gTerm.raw.c_cc[VTIME] = 0;
    SetRaw();
    gTerm.started = 1;
    gTerm.suspended = 0;
    gTerm.hungUp = 0;
    gTerm.inputLength = 0;
    gTerm.buttons = 0;
    KeyParserInit(&gTerm.parser);
    RenderInit(&gRender, TrueColorWanted());
    WriteAll(kEnter, sizeof kEnter - 1);
    if (gTitleLength > 0) WriteAll(gTitle, gTitleLength);
    return 0;
}

void Stop() {
    if (!gTerm.started) return;
    if (!gTerm.suspended) WriteAll(kLeave, sizeof kLeave - 1);
    SetSaved();
    if (gTerm.ownFd) close(gTerm.inFd);
    gTerm.inFd = gTerm.outFd = -1;
    gTerm.started = 0;
    gTerm.suspended = 0;
}

void Suspend() {
    if (!gTerm.started || gTerm.suspended) return;
    WriteAll(kLeave, sizeof kLeave - 1);
    SetSaved();
    gTerm.suspended = 1;
}

void Resume() {
    if (!gTerm.started || !gTerm.suspended) return;
    SetRaw();
    WriteAll(kEnter, sizeof kEnter - 1);
    gTerm.suspended = 0;
    gTerm.inputLength = 0;
    KeyParserInit(&gTerm.parser);
    RenderInvalidate(&gRender);
    if (gTitleLength > 0) WriteAll(gTitle, gTitleLength);
}

void Present(const PresentFrame* frame) {
    if (!gTerm.started || gTerm.suspended || gTerm.hungUp || !frame) return;
    int rows, columns;
    Size(&rows, &columns);
    long n = RenderFrame(&gRender, frame, rows, columns, gOutput, long(sizeof gOutput));
    if (n > 0) WriteAll(gOutput, n);
}

// Feeds the parser's events; returns 1 when a mouse button changed.
int FeedEvents(const KeyEvent* events, int count, int* fed) {
    int buttonChanged = 0;
    for (int i = 0; i < count; ++i) {
        if (events[i].kind == KeyEventKey) {
            PlatformFeedKey(&events[i].key);
            *fed = 1;
        } else if (events[i].kind == KeyEventMouse) {
            PlatformFeedMouse(&events[i].mouse);
            *fed = 1;
            if (events[i].mouse.buttons != gTerm.buttons) buttonChanged = 1;
            gTerm.buttons = events[i].mouse.buttons;
        }
        // Paste marks need nothing more: each pasted byte carries its mark.
    }
    return buttonChanged;
}

// Feeds buffered bytes until they run out, the queue is full or a button
// changed; keeps the rest for the next pump.
void FeedBuffered(int* fed) {
    KeyEvent events[KeyParseMaxEvents];
    int used = 0;
    while (used < gTerm.inputLength) {
        // One byte can complete several keystrokes (a broken-off sequence
        // inside a paste): feed only while all of them would fit.
        if (PlatformKeyRoom() < KeyParseMaxEvents) break;
        int n = KeyParseByte(&gTerm.parser, gTerm.input[used++], events);
        if (FeedEvents(events, n, fed)) break;
    }
    if (used > 0) {
        std::memmove(gTerm.input, gTerm.input + used, size_t(gTerm.inputLength - used));
        gTerm.inputLength -= used;
    }
    if (KeyParsePending(&gTerm.parser)) {
        if (used > 0) gTerm.escDeadline = NowMicros() + uint64_t(TerminalEscapeMillis) * 1000u;
    }
}

// A pending sequence whose time is up becomes what it stands for.
void FlushIfDue(int* fed) {
    if (gTerm.inputLength > 0 || !KeyParsePending(&gTerm.parser)) return;
    if (NowMicros() < gTerm.escDeadline) return;
    KeyEvent events[KeyParseMaxEvents];
    int n = KeyParseFlush(&gTerm.parser, events);
    FeedEvents(events, n, fed);
}

int Pump(int64_t timeoutMicros) {
    if (!gTerm.started || gTerm.suspended || gTerm.hungUp) return 0;
    int fed = 0;
    // Bytes left from the last pump come first, without waiting.
    if (gTerm.inputLength > 0) {
        FeedBuffered(&fed);
        if (fed || gTerm.inputLength > 0) return fed;
    }
    FlushIfDue(&fed);
    if (fed) return 1;

    int waitMillis;
    if (timeoutMicros < 0) waitMillis = -1;
    else waitMillis = int((timeoutMicros + 999) / 1000);
    if (KeyParsePending(&gTerm.parser)) {
        uint64_t now = NowMicros();
        int untilFlush = gTerm.escDeadline > now ? int((gTerm.escDeadline - now + 999) / 1000) : 0;
        if (waitMillis < 0 || untilFlush < waitMillis) waitMillis = untilFlush;
    }
    // The signals' wake-up pipe too: one that came just before this wait
    // still ends it.
    struct pollfd fds[2] = {{gTerm.inFd, POLLIN, 0}, {PlatformWakeFd(), POLLIN, 0}};
    const struct pollfd& p = fds[0];
    int r = poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMillis);
    if (r < 0) return 0;  // EINTR: let the signal's work run
    if (fds[1].fd >= 0 && fds[1].revents) return fed;
    if (r == 0) {
        FlushIfDue(&fed);
        return fed;
    }
    if (p.revents & POLLIN) {
        if (gTerm.inputLength >= kInputBuffer) return fed;
        ssize_t n = read(gTerm.inFd, gTerm.input + gTerm.inputLength, size_t(kInputBuffer - gTerm.inputLength));
        if (n > 0) {
            gTerm.inputLength += int(n);
            FeedBuffered(&fed);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            gTerm.hungUp = 1;
        }
    } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        gTerm.hungUp = 1;
    }
    return fed;
}

void TerminalSize(int* rows, int* columns) { Size(rows, columns); }

uint64_t Now() { return NowMicros(); }

// OSC 52: the bytes in base64, written in pieces.
void SetClipboard(const char* bytes, long length) {
    if (!gTerm.started || gTerm.suspended || !bytes || length < 0) return;
    if (length > kClipboardMax) length = kClipboardMax;
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    WriteStr("\x1b]52;c;");
    char chunk[4096];
    int n = 0;
    for (long i = 0; i < length; i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < length) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < length) v |= uint8_t(bytes[i + 2]);
        chunk[n++] = kDigits[(v >> 18) & 63];
        chunk[n++] = kDigits[(v >> 12) & 63];
        chunk[n++] = i + 1 < length ? kDigits[(v >> 6) & 63] : '=';
        chunk[n++] = i + 2 < length ? kDigits[v & 63] : '=';
        if (n > int(sizeof chunk) - 4) {
            WriteAll(chunk, n);
            n = 0;
        }
    }
    WriteAll(chunk, n);
    WriteStr("\x07");
}

// OSC 2, with the text made safe by the renderer; kept for a resume.
void SetTitle(const char* text) {
    long n = RenderTitle(text, gTitle, kTitleBytes);
    gTitleLength = n > 0 ? n : 0;
    if (!gTerm.started || gTerm.suspended || gTerm.hungUp) return;
    if (gTitleLength > 0) WriteAll(gTitle, gTitleLength);
}

// For a crash: write() and tcsetattr() only, on what start prepared.
void EmergencyRestore() {
    if (!gTerm.started) return;
    if (!gTerm.suspended && gTerm.outFd >= 0) {
        ssize_t ignored = write(gTerm.outFd, kLeave, sizeof kLeave - 1);
        (void)ignored;
    }
    if (gTerm.inFd >= 0) tcsetattr(gTerm.inFd, TCSANOW, &gTerm.saved);
}

const PlatformBackend kTerminalBackend = {
    "terminal", Start,        Stop, Suspend,      Resume,           Present,
    Pump,       TerminalSize, Now,  SetClipboard, EmergencyRestore, SetTitle,
};

}  // namespace

const PlatformBackend* TerminalBackend() { return &kTerminalBackend; }

int TerminalHungUp() { return gTerm.hungUp; }
