// The tmux helper of the terminal tests. See tmux.h. It runs tmux through
// /bin/sh with every argument quoted.
#include "tests/harness/tmux.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/harness/removetree.h"

namespace {

// Drives one private tmux server per terminal by building shell command lines and reading back
// what they print. Calls to a server go through a single helper that drops stderr, so a failed
// call shows only as empty output. TmuxStart comes first: it sets the server name, status file and
// state directory that later calls read. The waits poll the screen, a format or the status file
// through WaitUntil. TmuxKill clears the server name, which turns a second kill into a no-op.
std::string Tmux(const TmuxTerminal& t, const std::string& args) {
    return ShellOutput("tmux -L " + ShellQuote(t.server) + " " + args + " 2>/dev/null");
}

// One fixed session name serves all terminals, because each has a server of its own.
std::string Target() { return "-t ko-e2e"; }

}  // namespace

TmuxTerminal::~TmuxTerminal() { TmuxKill(*this); }

bool TmuxAvailable() { return system("tmux -V >/dev/null 2>&1") == 0; }

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

std::string ShellOutput(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives the same empty string as a command that prints nothing.
    if (!p) return out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
    pclose(p);
    return out;
}

int TmuxStart(TmuxTerminal& t, const std::string& name, const std::string& command, const std::string& directory,
              int rows, int columns) {
    static int counter = 0;
    TmuxKill(t);
    // The process id separates test processes running at once, the counter the terminals within
    // one: ko-help-4321-0, then ko-help-4321-1.
    t.server = name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    t.statusFile = "/tmp/" + t.server + ".status";
    // A status file left under the same name would make TmuxPaneAlive report the new program as
    // ended.
    unlink(t.statusFile.c_str());
    t.stateHome = "/tmp/" + t.server + ".state";
    RemoveTree(t.stateHome);
    // The parentheses keep an exit in the command from skipping the echo that records its status.
    // The line end before the closing one keeps a trailing shell comment from swallowing it.
    std::string wrapped = "( XDG_STATE_HOME=" + ShellQuote(t.stateHome) + "; export XDG_STATE_HOME\n" + command +
                          "\n); echo $? > " + ShellQuote(t.statusFile);
    std::string where = directory.empty() ? "" : " -c " + ShellQuote(directory);
    // Options first: a pane started before them never gets extended keys.
    Tmux(t,
         "-f /dev/null start-server \\; set -s extended-keys always \\; set -s escape-time 10"
         " \\; set -g remain-on-exit on \\; new-session -d -s ko-e2e -x " +
             std::to_string(columns) + " -y " + std::to_string(rows) + where + " " + ShellQuote(wrapped));
    // Tmux() returns no exit status, so success is judged by whether the new session lists a pane.
    std::string alive = Tmux(t, "list-panes " + Target() + " -F '#{pane_id}'");
    return alive.empty() ? -1 : 0;
}

// The keys stay unquoted so that the shell splits them at blanks into separate arguments;
// characters special to the shell must come already quoted.
void TmuxKeys(const TmuxTerminal& t, const std::string& keys) { Tmux(t, "send-keys " + Target() + " " + keys); }

// With -l tmux looks up no key names, so "Enter" is typed as five letters.
void TmuxText(const TmuxTerminal& t, const std::string& text) {
    Tmux(t, "send-keys " + Target() + " -l " + ShellQuote(text));
}

void TmuxBytes(const TmuxTerminal& t, const std::string& bytes) {
    if (bytes.empty()) return;
    std::string hex;
    char two[4];
    // The bytes are taken as unsigned so that one above 0x7F stays two hex digits; ESC [ becomes "
    // 1b 5b".
    for (unsigned char c : bytes) {
        snprintf(two, sizeof two, " %02x", c);
        hex += two;
    }
    Tmux(t, "send-keys " + Target() + " -H" + hex);
}

std::string TmuxScreen(const TmuxTerminal& t) { return Tmux(t, "capture-pane -p " + Target()); }

std::string TmuxRow(const std::string& screen, int row) {
    size_t at = 0;
    for (int i = 0; i < row; i++) {
        at = screen.find('\n', at);
        if (at == std::string::npos) return "";
        at++;
    }
    // A final line end opens no further row: in "a\nb\n" row 1 is "b", while row 2 starts at the
    // end and gives "".
    if (at >= screen.size()) return "";
    size_t end = screen.find('\n', at);
    return screen.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool TmuxWaitFor(const TmuxTerminal& t, const std::string& text, std::string* screen, int row, int milliseconds) {
    return WaitUntil(
        [&] {
            std::string now = TmuxScreen(t);
            if (screen) *screen = now;
            return (row < 0 ? now : TmuxRow(now, row)).find(text) != std::string::npos;
        },
        milliseconds);
}

bool TmuxWaitGone(const TmuxTerminal& t, const std::string& text, int milliseconds) {
    return WaitUntil([&] { return TmuxScreen(t).find(text) == std::string::npos; }, milliseconds);
}

std::string TmuxDisplay(const TmuxTerminal& t, const std::string& format) {
    std::string value = Tmux(t, "display-message -p " + Target() + " " + ShellQuote(format));
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

bool TmuxWaitDisplay(const TmuxTerminal& t, const std::string& format, const std::string& expected, std::string* got,
                     int milliseconds) {
    return WaitUntil(
        [&] {
            std::string now = TmuxDisplay(t, format);
            if (got) *got = now;
            return now == expected;
        },
        milliseconds);
}

bool TmuxPaneAlive(const TmuxTerminal& t, int* status) {
    // The shell around the program writes its status, with a line end, as
    // it ends (tmux's own pane status is not always filled in).
    std::ifstream in(t.statusFile);
    std::string text;
    std::getline(in, text);
    // The status counts only once its line end is there: a file still empty or half written hits
    // end of file in getline, and a missing one leaves the text empty. Both fall through to asking
    // tmux.
    if (!in.eof() && !text.empty()) {
        if (status) *status = atoi(text.c_str());
        return false;
    }
    // No server: no pane either.
    return !Tmux(t, "list-panes " + Target() + " -F x").empty();
}

int TmuxWaitExit(const TmuxTerminal& t, int milliseconds) {
    // Stays -1 when the pane vanishes without a recorded status, so that case returns the same as
    // the deadline.
    int status = -1;
    return WaitUntil([&] { return !TmuxPaneAlive(t, &status); }, milliseconds) ? status : -1;
}

void TmuxKill(TmuxTerminal& t) {
    if (t.server.empty()) return;
    Tmux(t, "kill-server");
    unlink(t.statusFile.c_str());
    RemoveTree(t.stateHome);
    t.server.clear();
}

TmuxScratch::~TmuxScratch() {
    if (!path.empty()) RemoveTree(path);
}

int TmuxMakeScratch(TmuxScratch& s, const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the writable buffer. The path is set
    // only on success, which leaves the destructor nothing to remove after a failure.
    if (!mkdtemp(pattern.data())) return -1;
    s.path = pattern;
    return 0;
}
