// Pseudo-terminal sessions read through libvterm. See ptysession.h.
// The terminal's own answers (cursor reports, device attributes) go back
// to the program as a real terminal would send them.
#include "ptysession.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

namespace {

// Runs a child program on a pseudo-terminal and keeps a plain-text copy of what it shows.
// StartSession forks the child and attaches a libvterm instance to the master descriptor. Pump
// then moves output from that descriptor through libvterm into rows and the cursor fields, and
// WaitQuiet repeats Pump until lastOutput is old enough. SendKeys and libvterm's own replies
// travel the other way over the same descriptor. The PtySession must stay at one address from
// StartSession to EndSession, because libvterm holds a pointer to it.
constexpr int ReadChunk = 1 << 16;
constexpr int EnvMax = 8;
constexpr int EnvTextMax = 4200;

// StartSession makes the descriptor non-blocking, so a full terminal queue shows up as EAGAIN; the
// loop then polls for room up to 100 ms and tries again. Short writes advance data and go on with
// the rest.
int WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            struct pollfd p = {fd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

void Answer(const char* s, size_t len, void* user) {
    PtySession* session = (PtySession*)user;
    if (session->fd >= 0) WriteFully(session->fd, s, len);
}

void ReadScreen(PtySession& s) {
    VTermScreenCell cell;
    for (int r = 0; r < ScreenRows; r++) {
        for (int c = 0; c < ScreenCols; c++) {
            VTermPos pos = {r, c};
            char ch = ' ';
            if (vterm_screen_get_cell(s.screen, pos, &cell)) {
                uint32_t u = cell.chars[0];
                // Only the cell's first code point counts: 0 (an empty cell) becomes a space, 0x41
                // stays 'A', and 0xE9 becomes '?'. One byte per cell keeps the index in a row
                // equal to the screen column.
                ch = u == 0 ? ' ' : u < 0x7F && u >= 0x20 ? (char)u : '?';
            }
            s.rows[r][c] = ch;
        }
        // The terminator lets ScreenHas treat the row as a C string.
        s.rows[r][ScreenCols] = 0;
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(s.state, &cursor);
    s.cursorRow = cursor.row;
    s.cursorCol = cursor.col;
}

}  // namespace

double Now() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int StartSession(PtySession& s, const SpawnRequest& request) {
    memset(&s, 0, sizeof s);
    // 0 is a valid descriptor, so -1 marks none. With pid 0 and vt null from the memset,
    // EndSession does nothing on a session whose fork failed.
    s.fd = -1;
    // The child's whole environment: no user settings reach the program.
    static char env[EnvMax][EnvTextMax];
    snprintf(env[0], EnvTextMax, "TERM=xterm-256color");
    snprintf(env[1], EnvTextMax, "HOME=%s", request.home);
    snprintf(env[2], EnvTextMax, "PATH=/usr/local/bin:/usr/bin:/bin");
    snprintf(env[3], EnvTextMax, "LANG=C.UTF-8");
    snprintf(env[4], EnvTextMax, "SHELL=/bin/sh");
    char* envp[] = {env[0], env[1], env[2], env[3], env[4], nullptr};
    struct winsize size = {ScreenRows, ScreenCols, 0, 0};
    int fd = -1;
    // forkpty makes the child leader of a new session and process group with the terminal as its
    // controlling one; EndSession relies on this when it signals the group -pid.
    pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
    if (pid < 0) {
        fprintf(stderr, "forkpty: %s\n", strerror(errno));
        return -1;
    }
    if (pid == 0) {
        // _exit leaves without flushing the stdio buffers copied from the parent or running its
        // exit handlers. 126 means the directory could not be entered, 127 that the program could
        // not be started.
        if (chdir(request.cwd) != 0) _exit(126);
        execve(request.argv[0], (char* const*)request.argv, envp);
        _exit(127);
    }
    // Pump reads until EAGAIN, so a blocking descriptor would hang it once the output is drained.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    s.pid = pid;
    s.fd = fd;
    s.vt = vterm_new(ScreenRows, ScreenCols);
    vterm_set_utf8(s.vt, 1);
    vterm_output_set_callback(s.vt, Answer, &s);
    s.state = vterm_obtain_state(s.vt);
    s.screen = vterm_obtain_screen(s.vt);
    vterm_screen_enable_altscreen(s.screen, 1);
    vterm_screen_reset(s.screen, 1);
    // Quiet time counts from the start; left at zero, lastOutput would let WaitQuiet succeed
    // before the program had written anything.
    s.lastOutput = Now();
    ReadScreen(s);
    return 0;
}

void EndSession(PtySession& s) {
    // The guard matters because kill with pid 0 would signal the caller's own process group.
    // SIGKILL cannot be caught, and waitpid then reaps the child so that no zombie stays.
    if (s.pid > 0) {
        kill(-s.pid, SIGKILL);
        kill(s.pid, SIGKILL);
        waitpid(s.pid, nullptr, 0);
    }
    if (s.fd >= 0) close(s.fd);
    // screen and state belong to vt and are gone after this call.
    if (s.vt != nullptr) vterm_free(s.vt);
    s.pid = 0;
    s.fd = -1;
    s.vt = nullptr;
}

int SendKeys(PtySession& s, const char* keys) {
    // Named keys go through the emulator, which sends them as the modes the
    // program set ask (application cursor keys and keypad).
    static const struct {
        const char* name;
        int key;
    } named[] = {
        {"{Up}", VTERM_KEY_UP},          {"{Down}", VTERM_KEY_DOWN},      {"{PgDn}", VTERM_KEY_PAGEDOWN},
        {"{PgUp}", VTERM_KEY_PAGEUP},    {"{Enter}", VTERM_KEY_ENTER},    {"{F2}", VTERM_KEY_FUNCTION(2)},
        {"{F4}", VTERM_KEY_FUNCTION(4)}, {"{F9}", VTERM_KEY_FUNCTION(9)},
    };
    const char* p = keys;
    while (*p) {
        const char* brace = strchr(p, '{');
        // Text up to the next brace goes out unchanged: for "ab{Up}" plain is 2, "ab" is written,
        // and p then stands on "{Up}".
        size_t plain = brace ? (size_t)(brace - p) : strlen(p);
        if (plain > 0 && WriteFully(s.fd, p, plain) != 0) return -1;
        p += plain;
        if (*p == 0) break;
        bool found = false;
        for (const auto& k : named) {
            size_t n = strlen(k.name);
            if (strncmp(p, k.name, n) != 0) continue;
            // libvterm hands the key's bytes to Answer, which writes them to the same descriptor,
            // so they follow the plain text already sent.
            vterm_keyboard_key(s.vt, (VTermKey)k.key, VTERM_MOD_NONE);
            p += n;
            found = true;
            break;
        }
        // A brace that starts no known name is sent as itself; the scan resumes one byte later and
        // the rest counts as plain text.
        if (!found) {
            if (WriteFully(s.fd, p, 1) != 0) return -1;
            p++;
        }
    }
    return 0;
}

int Pump(PtySession& s, int timeoutMs) {
    if (s.ended) return -1;
    struct pollfd p = {s.fd, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    // An interrupted poll counts as no output, so the waiting loops check their deadline again.
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    static char buffer[ReadChunk];
    int total = 0;
    for (;;) {
        ssize_t n = read(s.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // End of file or a read error both end the session; on Linux the master gives EIO once the
        // child's side is closed.
        if (n <= 0) {
            s.ended = true;
            break;
        }
        vterm_input_write(s.vt, buffer, (size_t)n);
        total += (int)n;
    }
    // Output that arrives together with the end is still shown and counted; the next call then
    // returns -1.
    if (total > 0) {
        s.bytesIn += (uint64_t)total;
        s.lastOutput = Now();
        ReadScreen(s);
        return total;
    }
    return s.ended ? -1 : 0;
}

int WaitQuiet(PtySession& s, int quietMs, double deadline) {
    for (;;) {
        double now = Now();
        double quietUntil = s.lastOutput + quietMs / 1000.0;
        // Quiet is tested before the deadline, so success wins when both have passed.
        if (now >= quietUntil) return 0;
        if (now >= deadline) return -1;
        double until = quietUntil < deadline ? quietUntil : deadline;
        // The cast cuts off fractions of a millisecond; adding 1 keeps the last wait from becoming
        // a run of zero timeouts.
        if (Pump(s, (int)((until - now) * 1000) + 1) < 0) return -1;
    }
}

// Matches only within one row, against the ASCII view, so text that wraps is not found.
bool ScreenHas(const PtySession& s, const char* text) {
    for (int r = 0; r < ScreenRows; r++)
        if (strstr(s.rows[r], text) != nullptr) return true;
    return false;
}

// Reads the VmHWM line of the process's status file, so it must be called before EndSession reaps
// the child.
long PeakKb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (f == nullptr) return -1;
    long kb = -1;
    while (fgets(line, sizeof line, f) != nullptr)
        if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, nullptr, 10);
    fclose(f);
    return kb;
}
