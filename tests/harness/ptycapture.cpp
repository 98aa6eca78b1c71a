// The pseudo-terminal capture of ptycapture.h: forkpty, a master side read
// into one string that keeps every byte, and a libvterm screen fed the same
// bytes. The output check is a parser of its own, stricter than any
// terminal: it knows only the sequences our terminal layer writes.
#include "tests/harness/ptycapture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/platform/cp437.h"

namespace {

// Runs a program on a pseudo-terminal and judges what it writes there. PtyStart forks the program
// and ties a libvterm screen to the PtyProgram; from then on ReadSome does the reading, and the
// send, pump and wait functions go through it, so output and screen are as fresh as the last such
// call. ReadSome marks the end of the output and Reap the end of the process, two events that may
// come in either order. The second half parses the kept bytes: OwnCsi and OwnOsc know the accepted
// sequences, ForeignOutput reports the first thing outside them, and OutputText strips them.
VTerm* Vt(const PtyProgram& p) { return static_cast<VTerm*>(p.vterm); }

// The monotonic clock, so that setting the system time cannot stretch or cut a deadline.
long NowMillis() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The lead byte tells the length, and each further byte carries six bits. 0x2554 takes three: E2,
// 95, 94.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

int OnTermProp(VTermProp prop, VTermValue* val, void* user) {
    // user is the address given in PtyStart, so the PtyProgram must not move while its emulator is
    // alive.
    PtyProgram* p = static_cast<PtyProgram*>(user);
    if (prop == VTERM_PROP_TITLE && val->string) p->titles.push_back(val->string);
    return 1;
}

// Reads what is there within milliseconds; false once the terminal has
// been closed on the program's side.
bool ReadSome(PtyProgram& p, int milliseconds) {
    if (p.master < 0 || p.outputEnded) return false;
    struct pollfd fd = {p.master, POLLIN, 0};
    int n = poll(&fd, 1, milliseconds);
    // A timeout or an interrupted poll also counts as "still open": true does not mean that bytes
    // came, and callers need a deadline of their own.
    if (n <= 0) return true;
    char buf[65536];
    ssize_t got = read(p.master, buf, sizeof buf);
    if (got > 0) {
        // The same bytes go to both, so that the raw checks and the screen describe one stream.
        p.output.append(buf, size_t(got));
        vterm_input_write(Vt(p), buf, size_t(got));
        return true;
    }
    if (got < 0 && errno == EINTR) return true;
    // EIO: the slave side is closed, the program has gone. The master stays
    // open: the terminal's settings can still be read through it.
    p.outputEnded = true;
    return false;
}

void Reap(PtyProgram& p, bool wait) {
    // Once reaped, the pid may be given to another process, so it must not be waited for again.
    if (p.ended || p.pid <= 0) return;
    int status = 0;
    pid_t r = waitpid(p.pid, &status, wait ? 0 : WNOHANG);
    if (r != p.pid) return;
    p.ended = true;
    // A signal is reported as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    p.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool IsDigits(const std::string& s) {
    // Empty counts as no number, which makes OwnCsi refuse "ESC [ ? h".
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The length of the valid UTF-8 character at s[i] that is no control
// (C0, DEL, C1); 0 when there is none.
size_t PrintableChar(const std::string& s, size_t i) {
    uint8_t b = uint8_t(s[i]);
    if (b < 0x80) return (b >= 0x20 && b != 0x7F) ? 1 : 0;
    // The high bits of the lead byte give the length; a stray continuation byte or 0xF8 and above
    // gives 0.
    size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    // A character cut off by the end of the string is refused, before the loop could read past it.
    if (len == 0 || i + len > s.size()) return 0;
    uint32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; k++) {
        uint8_t c = uint8_t(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and C1 controls are not printable.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is the smallest code point that needs each length: C0 80 decodes to 0, below the 0x80
    // for two bytes, and is refused.
    if (cp < kMin[len] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) return 0;
    // C1 controls can also come well encoded: C2 9B decodes to 0x9B.
    if (cp >= 0x80 && cp < 0xA0) return 0;
    return len;
}

// Shows up to 24 bytes on either side of the place, with everything outside printable ASCII as
// \xNN, so that the message itself cannot act on the terminal it is printed on.
std::string Describe(const std::string& out, size_t at, const std::string& what) {
    size_t from = at > 24 ? at - 24 : 0;
    std::string context;
    for (size_t i = from; i < out.size() && i < at + 24; i++) {
        uint8_t b = uint8_t(out[i]);
        char hex[8];
        if (b >= 0x20 && b < 0x7F) context += char(b);
        else {
            snprintf(hex, sizeof hex, "\\x%02X", b);
            context += hex;
        }
    }
    return what + " at byte " + std::to_string(at) + ": ..." + context + "...";
}

// A CSI of our forms from out[at] (the ESC); its length, or 0.
size_t OwnCsi(const std::string& out, size_t at) {
    // Skips ESC and "[", which the callers have already seen.
    size_t i = at + 2;
    char lead = 0;
    if (i < out.size() && (out[i] == '?' || out[i] == '<' || out[i] == '>')) lead = out[i++];
    std::string params;
    while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';')) params += out[i++];
    // The sequence is cut off before its final byte.
    if (i >= out.size()) return 0;
    char final = out[i];
    if (final == ' ') {
        // Cursor shape: CSI n SP q.
        if (lead || i + 1 >= out.size() || out[i + 1] != 'q' || !IsDigits(params)) return 0;
        // i stands on the space: for ESC [ 2 SP q it is 3, and the length is 5.
        return i + 2 - at;
    }
    // Any final byte not listed keeps this false and makes the result 0.
    bool ok = false;
    switch (final) {
        case 'H':
        case 'G':
        case 'C':
        case 'D':
        case 'J':
        case 'm': ok = lead == 0 || (lead == '>' && final == 'm'); break;
        case 'h':
        // One number only: "?25h" passes, "?1;2h" does not, as ";" is no digit.
        case 'l': ok = lead == '?' && IsDigits(params); break;
        case 'u': ok = lead == '<' || lead == '>'; break;
        case 't':
            // The title stack only: push (22) and pop (23).
            ok = lead == 0 && (params.rfind("22;", 0) == 0 || params.rfind("23;", 0) == 0);
            break;
        default: break;
    }
    return ok ? i + 1 - at : 0;
}

// An OSC of our forms from out[at]; its length, or 0 with *why set.
size_t OwnOsc(const std::string& out, size_t at, std::string* why) {
    size_t i = at + 2;
    std::string number;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9') number += out[i++];
    // 52 is the clipboard, 0 and 2 set the window title; the number must be followed by ";".
    if (i >= out.size() || out[i] != ';' || (number != "52" && number != "2" && number != "0")) {
        *why = "an OSC of a kind we never write";
        return 0;
    }
    i++;
    bool clipboard = number == "52";
    if (clipboard) {
        if (i + 1 >= out.size() || out[i] != 'c' || out[i + 1] != ';') {
            *why = "OSC 52 not for the clipboard";
            return 0;
        }
        i += 2;
    }
    while (i < out.size()) {
        uint8_t b = uint8_t(out[i]);
        // Either ending is accepted, BEL or ESC with a backslash, and is counted in the length.
        if (b == 0x07) return i + 1 - at;
        if (b == 0x1B) {
            if (i + 1 < out.size() && out[i + 1] == '\\') return i + 2 - at;
            *why = "ESC inside an OSC";
            return 0;
        }
        // The payload must be base64, so a "?" that asks for the clipboard's content is refused as
        // well.
        if (clipboard) {
            if (!isalnum(b) && b != '+' && b != '/' && b != '=') {
                *why = "a byte outside base64 in OSC 52";
                return 0;
            }
            i++;
            continue;
        }
        // A title is checked by whole characters, since a byte such as 0x9C is valid inside a
        // UTF-8 character but not alone.
        size_t len = PrintableChar(out, i);
        if (len == 0) {
            *why = "a control or invalid byte in a window title";
            return 0;
        }
        i += len;
    }
    *why = "an OSC that never ends";
    return 0;
}

// Reads until the screen holds text (present) or no longer does; once the
// program has closed its terminal the screen can change no more.
bool WaitScreen(PtyProgram& p, const std::string& text, bool present, std::string* screen, int milliseconds) {
    long deadline = NowMillis() + milliseconds;
    for (;;) {
        // The screen is looked at before the deadline, so even a wait of 0 ms tests it once, and
        // what arrived last is still seen after the terminal has closed.
        std::string now = PtyScreen(p);
        if (screen) *screen = now;
        if ((now.find(text) != std::string::npos) == present) return true;
        long left = deadline - NowMillis();
        if (left <= 0 || p.master < 0 || p.outputEnded) return false;
        // Reads in slices of at most 50 ms and looks at the screen again after each.
        ReadSome(p, int(left < 50 ? left : 50));
    }
}

}  // namespace

PtyProgram::~PtyProgram() {
    // Not after the program has been reaped, as its pid may by then belong to another process.
    // SIGKILL cannot be caught, so the blocking wait that follows comes to an end.
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        Reap(*this, true);
    }
    if (master >= 0) close(master);
    if (vterm) vterm_free(Vt(*this));
}

// Returns -1 for an empty argv or a failed fork. A program that cannot be run still gives 0 here
// and shows up later as exit status 127, or 126 when its directory cannot be entered.
int PtyStart(PtyProgram& p, const std::vector<std::string>& argv, const std::string& directory, int rows, int columns,
             const std::vector<std::pair<std::string, std::string>>& env) {
    if (argv.empty()) return -1;
    p.rows = rows;
    p.columns = columns;
    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    // libvterm keeps the pointer and not a copy, so the table has to outlive this call. It is
    // shared by all programs; what tells them apart is the &p passed along with it.
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = OnTermProp;
    vterm_screen_set_callbacks(screen, &callbacks, &p);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    p.vterm = vt;

    struct winsize ws {};
    ws.ws_row = (unsigned short)rows;
    ws.ws_col = (unsigned short)columns;
    // A fork copies unwritten stdio buffers; flushing first leaves the child none of the test's
    // text.
    fflush(stdout);
    fflush(stderr);
    int master = -1;
    // The child gets the slave side as its controlling terminal and standard streams, already at
    // the wanted size.
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        // From here to execv the environment is fixed, so that the outcome does not hang on the
        // terminal or home directory of whoever runs the tests.
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        unsetenv("TMUX");
        unsetenv("COMSPEC");
        unsetenv("XDG_STATE_HOME");
        std::string home = directory.empty() ? "/tmp" : directory;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        // The caller's variables come last and so override the ones set above.
        for (auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // No search through PATH: argv[0] must be a path.
        execv(args[0], args.data());
        // _exit, as exit would run the test program's own exit handlers in the child.
        _exit(127);
    }
    p.pid = pid;
    p.master = master;
    return 0;
}

// The terminal may take only part of the bytes, so the rest is sent in further rounds until
// WaitMillis is over. Giving up is not reported to the caller.
void PtySend(PtyProgram& p, const std::string& bytes) {
    size_t done = 0;
    long deadline = NowMillis() + WaitMillis;
    while (p.master >= 0 && done < bytes.size() && NowMillis() < deadline) {
        ssize_t n = write(p.master, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN) return;
        // Keep draining the output meanwhile: a program blocked on a full
        // terminal reads no input.
        ReadSome(p, 0);
    }
}

void PtyPump(PtyProgram& p, int milliseconds) {
    long deadline = NowMillis() + milliseconds;
    for (;;) {
        long left = deadline - NowMillis();
        // Reads before testing the time, so a call with 0 ms still fetches what is waiting. It
        // goes on for the full time unless the terminal closes first.
        if (!ReadSome(p, left > 0 ? int(left) : 0) || left <= 0) break;
    }
    Reap(p, false);
}

std::string PtyScreen(const PtyProgram& p) {
    std::string s;
    if (!p.vterm) return s;
    VTermScreen* screen = vterm_obtain_screen(Vt(p));
    for (int r = 0; r < p.rows; r++) {
        for (int c = 0; c < p.columns; c++) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
            // An empty cell becomes a space, so every row keeps its full width. Only the first
            // code point of a cell is taken; combining marks after it are left out.
            AppendUtf8(s, cell.chars[0] ? cell.chars[0] : ' ');
        }
        s += '\n';
    }
    return s;
}

bool PtyWaitFor(PtyProgram& p, const std::string& text, std::string* screen, int milliseconds) {
    return WaitScreen(p, text, true, screen, milliseconds);
}

bool PtyWaitGone(PtyProgram& p, const std::string& text, std::string* screen, int milliseconds) {
    // Succeeds at once if the text was not there yet, so a caller should first have seen it
    // appear.
    return WaitScreen(p, text, false, screen, milliseconds);
}

// Searches the raw bytes, not the screen. With from set to the output's size before an action,
// earlier matches do not count.
bool PtyWaitOutput(PtyProgram& p, const std::string& bytes, size_t from, int milliseconds) {
    long deadline = NowMillis() + milliseconds;
    for (;;) {
        if (p.output.find(bytes, from) != std::string::npos) return true;
        long left = deadline - NowMillis();
        if (left <= 0 || p.master < 0 || p.outputEnded) return false;
        ReadSome(p, int(left < 50 ? left : 50));
    }
}

int PtyWaitExit(PtyProgram& p, int milliseconds) {
    long deadline = NowMillis() + milliseconds;
    // The end of the program and the end of its output are apart: the
    // kernel may hand over its last bytes after it has been reaped. Both
    // are waited for; the terminal closes when its last holder ends.
    while ((!p.ended || (p.master >= 0 && !p.outputEnded)) && NowMillis() < deadline) {
        // With the terminal closed there is nothing left to poll, so a short sleep keeps the loop
        // from spinning until the process can be reaped.
        if (p.master >= 0 && !p.outputEnded) ReadSome(p, 50);
        else usleep(10000);
        Reap(p, false);
    }
    // -1 means that the program was still running at the deadline. One that has ended gives its
    // status even if something still holds its terminal open.
    return p.ended ? p.exitStatus : -1;
}

std::string GlyphsOf(const std::string& bytes) {
    std::string s;
    for (char b : bytes) {
        char g[4];
        s.append(g, size_t(Cp437ToUtf8(uint8_t(b), g)));
    }
    return s;
}

// Line ends are dropped too, so text from neighbouring lines runs together. A sequence that is not
// recognised stays in the result byte by byte.
std::string OutputText(const std::string& output) {
    std::string s;
    std::string why;
    for (size_t i = 0; i < output.size();) {
        if (output[i] == 0x1B && i + 1 < output.size()) {
            size_t n = output[i + 1] == '[' ? OwnCsi(output, i) : output[i + 1] == ']' ? OwnOsc(output, i, &why) : 0;
            // ESC = and ESC >, the two accepted sequences of just two bytes.
            if (n == 0 && (output[i + 1] == '=' || output[i + 1] == '>')) n = 2;
            if (n > 0) {
                i += n;
                continue;
            }
        }
        if (output[i] != '\r' && output[i] != '\n') s += output[i];
        i++;
    }
    return s;
}

// An empty result means that everything was recognised; otherwise it describes the first place
// that was not.
std::string ForeignOutput(const std::string& out) {
    for (size_t i = 0; i < out.size();) {
        uint8_t b = uint8_t(out[i]);
        if (b == 0x1B) {
            if (i + 1 >= out.size()) return Describe(out, i, "an ESC at the very end");
            char next = out[i + 1];
            size_t n = 0;
            std::string why = "an escape sequence of a form we never write";
            if (next == '[') n = OwnCsi(out, i);
            else if (next == ']') n = OwnOsc(out, i, &why);
            else if (next == '=' || next == '>') n = 2;
            if (n == 0) return Describe(out, i, why);
            i += n;
            continue;
        }
        // The only control bytes accepted outside a sequence; a raw tab, BEL or backspace is
        // reported.
        if (b == '\r' || b == '\n') {
            i++;
            continue;
        }
        size_t len = PrintableChar(out, i);
        if (len == 0) {
            char what[64];
            snprintf(what, sizeof what, "a raw control or invalid UTF-8 byte 0x%02X", b);
            return Describe(out, i, what);
        }
        i += len;
    }
    return "";
}

// The letters A to L mark the pieces: titles, a colour, a clear screen, the same in C1 bytes, lone
// controls and a reset. The literal is split where the next character would be read as part of a
// hex escape.
const char HostileText[] =
    "A\x1b]0;PWNED\x07"
    "B\x1b]2;PWNED\x1b\\"
    "C\x1b[31mINJ"
    "D\x1b[2JINJ"
    "E\x9b"
    "2JINJ"
    "F\x9d"
    "0;PWNED\x9c"
    "G\x07H\x08I\x0e\x0fJ\x85\x90\x9f\x80K\x1b"
    "cL";
const char HostileName[] =
    "n\x1b]0;PWNED\x07\x1b[2JINJ\x9b"
    "1m\x9d"
    "0;\x07\x08\r\n";

// Needed beside ForeignOutput, which accepts titles, colours and clears as the program's own. The
// text after each sequence here ties it to the samples above, so a match means that they were
// passed through unchanged.
std::string RawHostile(const std::string& output) {
    static const char* const kRaw[] = {"\x1b]0;PWNED", "\x1b]2;PWNED", "\x1b[31mINJ", "\x1b[2JINJ",
                                       "\x1b"
                                       "cL"};
    std::string found;
    // raw + 1 leaves out the ESC, so the names in the report are plain text.
    for (const char* raw : kRaw)
        if (output.find(raw) != std::string::npos) found += (found.empty() ? "" : ", ") + std::string(raw + 1);
    return found;
}

std::string HostileReport(const PtyProgram& p) {
    std::string report = ForeignOutput(p.output);
    std::string raw = RawHostile(p.output);
    if (!raw.empty()) report += (report.empty() ? "" : "; ") + std::string("raw sequences: ") + raw;
    // Titles are looked at again as the emulator decoded them, apart from the sequences that
    // carried them.
    for (const std::string& title : p.titles) {
        std::string t = ForeignOutput(title);
        if (!t.empty()) report += (report.empty() ? "" : "; ") + std::string("window title: ") + t;
    }
    return report;
}

// Empty when KO_BIN is not set or the program there cannot be executed, so callers have to test
// for it.
std::string ProgramPath(const char* name) {
    const char* bin = getenv("KO_BIN");
    if (!bin) return "";
    std::string path = std::string(bin) + "/" + name;
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

// Looks through all titles set so far, not just the latest. part is searched for after the end of
// start, so it cannot match inside it.
bool SawTitle(const PtyProgram& p, const std::string& start, const std::string& part) {
    for (const std::string& title : p.titles)
        if (title.rfind(start, 0) == 0 && title.find(part, start.size()) != std::string::npos) return true;
    return false;
}
