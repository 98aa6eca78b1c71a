// The scenario harness: a program's main run in a forked child on the
// headless backend, in a fresh temporary directory, with its frames sent
// back over a pipe. The parent keeps the directory for the test to read as
// long as a copy of the result lives, and removes it with the last one.
#include "tests/harness/scenario.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "common/platform/heap.h"
#include "common/platform/keynames.h"
#include "common/platform/mouse.h"
#include "common/platform/platform.h"
#include "tests/harness/removetree.h"

namespace {

// Deleter of dirKeeper: p is the heap string RunScenario made, which holds the path of the tree,
// so both go together.
void RemoveScenarioDir(void* p) {
    std::string* dir = static_cast<std::string*>(p);
    RemoveTree(*dir);
    delete dir;
}

// Child side: where results go, and the faults still to arm.
int gResultFd = -1;
std::vector<ScenarioFault> gFaults;
int gSnapsSeen = 0;

// An atSnap of -1 means before main starts; 0 means right after the first snap, 1 after the
// second.
void ArmFaults(int atSnap) {
    for (const ScenarioFault& f : gFaults)
        if (f.atSnap == atSnap) DosInjectFault(f.kind, f.nth, f.err);
}

enum : uint8_t { RecSnap = 1, RecLast = 2, RecRanOut = 3 };

// A pipe may take only part of a buffer, so this loops until all is written. On an error other
// than EINTR it gives up silently, and ParseResults later drops the cut record.
void WriteAll(int fd, const void* data, size_t n) {
    const char* p = (const char*)data;
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= (size_t)w;
    }
}

void SendU32(uint32_t v) { WriteAll(gResultFd, &v, 4); }

// One record: the kind byte, seven int32 values, the cells with their length before them, three
// strings with theirs, then the fault counts. Numbers go in native byte order. ParseResults reads
// exactly this sequence, so any change must be made in both.
void SendFrame(uint8_t kind, const HeadlessFrame& f, const std::string& text) {
    if (gResultFd < 0) return;
    WriteAll(gResultFd, &kind, 1);
    int32_t head[7] = {f.rows, f.columns, f.cursorRow, f.cursorColumn, f.cursorVisible, f.mode, f.userScreen};
    WriteAll(gResultFd, head, sizeof head);
    SendU32((uint32_t)f.cells.size());
    WriteAll(gResultFd, f.cells.data(), f.cells.size());
    for (const std::string* t : {&text, &f.title, &f.notice}) {
        SendU32((uint32_t)t->size());
        WriteAll(gResultFd, t->data(), t->size());
    }
    FaultCounts counts;
    for (int k = 0; k < DosFaultKindCount; k++) counts.calls[k] = DosFaultCount(k);
    WriteAll(gResultFd, counts.calls, sizeof counts.calls);
}

// The frame goes out before the faults of this snap are armed, so its counts hold only what
// happened up to the snap.
void OnSnap(const HeadlessFrame& f) {
    SendFrame(RecSnap, f, "");
    ArmFaults(gSnapsSeen++);
}

void OnRanOut(const std::string& where, const HeadlessFrame& f) {
    SendFrame(RecRanOut, f, where);
    // Turns AtExit and any later SendFrame into no-ops, so this record stays the last one and its
    // screen is not overwritten.
    gResultFd = -1;
}

// Runs through exit(), whether main returns or the program calls exit itself. After a signal or
// _exit it does not run, and the result then has no final screen.
void AtExit() {
    if (gResultFd < 0) return;
    SendFrame(RecLast, HeadlessLastFrame(), "");
    close(gResultFd);
    gResultFd = -1;
}

ScreenShot ToShot(const int32_t head[7], std::vector<uint8_t> cells) {
    ScreenShot s;
    s.rows = head[0];
    s.columns = head[1];
    s.cursorRow = head[2];
    s.cursorColumn = head[3];
    s.cursorVisible = head[4] != 0;
    s.mode = head[5];
    s.userScreen = head[6] != 0;
    s.cells = std::move(cells);
    return s;
}

// Parses what the child sent; incomplete records at the end are dropped.
void ParseResults(const std::string& data, ScenarioResult* r) {
    size_t at = 0;
    // Copies n bytes and moves on only if all of them are there; otherwise at stays put and the
    // caller stops parsing.
    auto take = [&](void* out, size_t n) {
        if (at + n > data.size()) return false;
        memcpy(out, data.data() + at, n);
        at += n;
        return true;
    };
    for (;;) {
        uint8_t kind;
        int32_t head[7];
        uint32_t n;
        if (!take(&kind, 1) || !take(head, sizeof head) || !take(&n, 4)) return;
        if (at + n > data.size()) return;
        std::vector<uint8_t> cells(data.begin() + at, data.begin() + at + n);
        at += n;
        std::string strings[3];  // the message, the window title, the notice
        for (std::string& t : strings) {
            uint32_t tn;
            if (!take(&tn, 4) || at + tn > data.size()) return;
            t = data.substr(at, tn);
            at += tn;
        }
        const std::string& text = strings[0];
        FaultCounts counts;
        if (!take(counts.calls, sizeof counts.calls)) return;
        ScreenShot shot = ToShot(head, std::move(cells));
        shot.title = strings[1];
        shot.notice = strings[2];
        // Snaps pile up in order, with snapCounts kept at the same index as snaps. The two closing
        // kinds both fill screen and counts, and only running out of steps brings a message for
        // where.
        if (kind == RecSnap) {
            r->snaps.push_back(shot);
            r->snapCounts.push_back(counts);
        } else if (kind == RecLast) {
            r->screen = shot;
            r->counts = counts;
        } else if (kind == RecRanOut) {
            r->screen = shot;
            r->counts = counts;
            r->ranOut = true;
            r->where = text;
        }
    }
}

// Makes each folder above the last component: "/tmp/x/a/b.txt" tries /tmp, /tmp/x and /tmp/x/a.
// Starting at 1 skips the root slash, and mkdir failing on folders that exist is expected.
void MakeParents(const std::string& path) {
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Looks for the words anywhere in the string, in any case, so "Ctrl+Shift" sets two bits; null or
// other text gives 0.
uint8_t ModifiersFrom(const char* names) {
    uint8_t m = 0;
    std::string s = names ? names : "";
    for (auto& ch : s) ch = (char)tolower((unsigned char)ch);
    if (s.find("shift") != std::string::npos) m |= KbdLeftShift;
    if (s.find("ctrl") != std::string::npos) m |= KbdCtrl;
    if (s.find("alt") != std::string::npos) m |= KbdAlt;
    return m;
}

// Button state the script has built up so far, so Move keeps it.
uint8_t gScriptButtons = 0;

}  // namespace

// buttons is the whole set held after the event, not just the button that changed.
HeadlessStep MouseStep(int row, int column, uint8_t buttons, uint8_t mods, int wheel, const char* label) {
    HeadlessStep s;
    s.kind = HeadlessMouse;
    s.mouse.row = row;
    s.mouse.column = column;
    s.mouse.buttons = buttons;
    s.mouse.modifiers = mods;
    s.mouse.wheel = wheel;
    char buf[80];
    snprintf(buf, sizeof buf, "%s at %d,%d", label, row, column);
    s.label = buf;
    return s;
}

// An unknown name aborts the test program while the steps are being built, before any child is
// forked.
HeadlessStep Key(const char* name) {
    HeadlessStep s;
    s.kind = HeadlessKey;
    s.label = name;
    if (KeyStrokeFromName(name, &s.key) != 0) {
        fprintf(stderr, "scenario: unknown key name \"%s\"\n", name);
        abort();
    }
    return s;
}

static void AddText(std::vector<HeadlessStep>& out, const char* text, bool pasted) {
    for (const char* p = text; *p; p++) {
        HeadlessStep s;
        s.kind = HeadlessKey;
        if (pasted) {
            // As the terminal hands a paste over: bytes as they stand, each
            // line end (CR LF, LF or CR) one Enter.
            if (*p == '\r' && p[1] == '\n') p++;
            bool end = *p == '\r' || *p == '\n';
            s.key = end ? KeyStroke{0x0D, 0x1C, 0, 1} : KeyStroke{(uint8_t)*p, 0, 0, 1};
            s.label = std::string("paste '") + text + "'";
            out.push_back(s);
            continue;
        }
        // Typed text tries each byte as a key name of one character; a byte with no such name
        // becomes a stroke that carries just its value.
        char one[2] = {*p, 0};
        if (*p == '\n' || *p == '\r') {
            KeyStrokeFromName("Enter", &s.key);
        } else if (*p == '\t') {
            KeyStrokeFromName("Tab", &s.key);
        } else if (KeyStrokeFromName(one, &s.key) != 0) {
            s.key = KeyStroke{(uint8_t)*p, 0, 0, 0};
        }
        s.key.pasted = pasted ? 1 : 0;
        s.label = std::string(pasted ? "paste '" : "text '") + text + "'";
        out.push_back(s);
    }
}

// Text as one step list; Keys() and callers splice it in.
HeadlessStep Text(const char* text) {
    // A single step can hold one key only: longer text is expanded by the
    // step list builders below. Text() of one character is that key.
    std::vector<HeadlessStep> v;
    AddText(v, text, false);
    // Only text that makes exactly one stroke can be returned as a real step; longer or empty text
    // travels in the label until Expand.
    if (v.size() == 1) return v[0];
    HeadlessStep s;
    s.kind = HeadlessKey;
    s.label = std::string("\x01text:") + text;  // expanded by RunScenario
    return s;
}

// Always deferred through the label, even for one character, since Expand has to build the strokes
// in paste form.
HeadlessStep Paste(const char* text) {
    HeadlessStep s;
    s.kind = HeadlessKey;
    s.label = std::string("\x01paste:") + text;
    return s;
}

// The held buttons are a bit mask kept across calls: pressing 0 and then 1 gives 1 and then 3, and
// releasing 0 leaves 2. The mask changes when the step is built, not when it is played, so steps
// must be built in the order they will run.
HeadlessStep Press(int row, int column, int button, const char* modifiers) {
    gScriptButtons |= (uint8_t)(1 << button);
    return MouseStep(row, column, gScriptButtons, ModifiersFrom(modifiers), 0, "press");
}

HeadlessStep Release(int row, int column, int button, const char* modifiers) {
    gScriptButtons &= (uint8_t) ~(1 << button);
    return MouseStep(row, column, gScriptButtons, ModifiersFrom(modifiers), 0, "release");
}

HeadlessStep Move(int row, int column) { return MouseStep(row, column, gScriptButtons, 0, 0, "move"); }

HeadlessStep Wheel(int row, int column, int notches) {
    return MouseStep(row, column, gScriptButtons, 0, notches, "wheel");
}

HeadlessStep Idle(int milliseconds) {
    HeadlessStep s;
    s.kind = HeadlessIdle;
    s.milliseconds = milliseconds;
    s.label = "idle " + std::to_string(milliseconds) + " ms";
    return s;
}

HeadlessStep Resize(int rows, int columns) {
    HeadlessStep s;
    s.kind = HeadlessResize;
    s.rows = rows;
    s.columns = columns;
    s.label = "resize " + std::to_string(rows) + "x" + std::to_string(columns);
    return s;
}

HeadlessStep Snap() {
    HeadlessStep s;
    s.kind = HeadlessSnap;
    s.label = "snap";
    return s;
}

void Click(std::vector<HeadlessStep>& steps, int row, int column, int button, const char* modifiers) {
    steps.push_back(Press(row, column, button, modifiers));
    steps.push_back(Release(row, column, button, modifiers));
}

// A string longer than one character that names a key is that key; anything else is typed out.
// "Enter" is one stroke, while a word that is no key name gives one stroke per character. Text()
// types a word that is also a key name.
std::vector<HeadlessStep> Keys(std::initializer_list<const char*> names) {
    std::vector<HeadlessStep> v;
    for (const char* n : names) {
        KeyStroke k;
        if (strlen(n) > 1 && KeyStrokeFromName(n, &k) == 0) v.push_back(Key(n));
        else AddText(v, n, false);
    }
    return v;
}

// Replaces the placeholder steps of Text and Paste, known by the leading \x01 in the label, with
// one step per stroke; other steps pass through unchanged and in order.
static std::vector<HeadlessStep> Expand(const std::vector<HeadlessStep>& in) {
    std::vector<HeadlessStep> out;
    for (const HeadlessStep& s : in) {
        if (s.kind == HeadlessKey && !s.label.empty() && s.label[0] == '\x01') {
            bool paste = s.label.compare(1, 6, "paste:") == 0;
            // Skips the marker and its tag: \x01 with "text:" is 6 characters, with "paste:" 7.
            AddText(out, s.label.c_str() + (paste ? 7 : 6), paste);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

// Cells are pairs of character and attribute, row by row: at 80 columns, row 1 column 2 has its
// character at (80 + 2) * 2 = 164 and its attribute at 165. Positions off the screen give 0.
uint8_t ScreenShot::Char(int row, int column) const {
    if (row < 0 || row >= rows || column < 0 || column >= columns) return 0;
    return cells[((size_t)row * columns + column) * 2];
}

uint8_t ScreenShot::Attr(int row, int column) const {
    if (row < 0 || row >= rows || column < 0 || column >= columns) return 0;
    return cells[((size_t)row * columns + column) * 2 + 1];
}

// Stops at the right edge, so the result may be shorter than length; a row off the screen gives
// zero bytes instead of an empty string.
std::string ScreenShot::Text(int row, int column, int length) const {
    std::string s;
    for (int c = column; c < column + length && c < columns; c++) s += (char)Char(row, c);
    return s;
}

std::string ScreenShot::Row(int row) const { return Text(row, 0, columns); }

// For failure messages: bytes outside printable ASCII, line drawing included, show as dots, and
// trailing blanks are cut.
std::string ScreenShot::Dump() const {
    std::string s;
    for (int r = 0; r < rows; r++) {
        std::string line = Row(r);
        for (auto& ch : line)
            if ((unsigned char)ch < 0x20 || (unsigned char)ch >= 0x7F) ch = '.';
        while (!line.empty() && line.back() == ' ') line.pop_back();
        char num[16];
        snprintf(num, sizeof num, "%2d|", r);
        s += num + line + "\n";
    }
    char cur[64];
    snprintf(cur, sizeof cur, "cursor %d,%d%s\n", cursorRow, cursorColumn, cursorVisible ? "" : " (hidden)");
    return s + cur;
}

// Searches each row by itself, so text that wraps onto the next row is not found.
bool ScreenShot::Contains(const std::string& text) const {
    for (int r = 0; r < rows; r++)
        if (Row(r).find(text) != std::string::npos) return true;
    return false;
}

// A file that cannot be opened reads as "", the same as an empty one; HasFile tells them apart.
// Names starting with '/' are taken as they are, others relative to the scenario directory.
std::string ScenarioResult::File(const std::string& name) const {
    std::ifstream in(name.size() && name[0] == '/' ? name : dir + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// lstat looks at the entry itself, so a link whose target is gone still counts as present.
bool ScenarioResult::HasFile(const std::string& name) const {
    struct stat st;
    return lstat((name.size() && name[0] == '/' ? name : dir + "/" + name).c_str(), &st) == 0;
}

ScenarioResult RunScenario(const Scenario& sc) {
    ScenarioResult r;
    char tmpl[] = "/tmp/ko-scenario-XXXXXX";
    if (!mkdtemp(tmpl)) {
        r.where = "cannot make a temporary directory";
        return r;
    }
    r.dir = tmpl;
    // Copies of the result share this pointer, and the early returns below release the directory
    // through it as well.
    r.dirKeeper = std::shared_ptr<void>(new std::string(r.dir), RemoveScenarioDir);
    for (auto& f : sc.files) {
        std::string path = r.dir + "/" + f.first;
        MakeParents(path);
        std::ofstream out(path, std::ios::binary);
        out << f.second;
    }
    // Sits beside the scenario directory, not in it, so the program does not meet it when it lists
    // its folder. It therefore needs its own unlink at the end.
    std::string errPath = r.dir + ".stderr";
    int fds[2];
    if (pipe(fds) != 0) {
        r.where = "cannot make a pipe";
        return r;
    }
    // Anything still buffered would be copied by fork and written a second time when the child's
    // exit() flushes.
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Commands the program executes must not inherit the write end, or the parent would see no
        // end of data until they had ended too.
        fcntl(fds[1], F_SETFD, FD_CLOEXEC);
        gResultFd = fds[1];
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            dup2(err, 2);
            close(err);
        }
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            close(devnull);
        }
        // _exit leaves without running exit handlers or flushing. The codes 95, 96 and 97 tell a
        // missing main, a failed chdir and a failed input command apart.
        if (chdir(r.dir.c_str()) != 0) _exit(96);
        if (!sc.inputCommand.empty()) {
            // Started after the chdir but before the variables below are set, so the command runs
            // in the scenario directory with the test's own environment.
            FILE* input = popen(sc.inputCommand.c_str(), "r");
            if (input == nullptr || dup2(fileno(input), 0) < 0) _exit(97);
            close(fileno(input));  // only descriptor 0 reads the command's output
        }
        setenv("HOME", r.dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (r.dir + "/.config").c_str(), 1);
        unsetenv("XDG_STATE_HOME");
        unsetenv("COMSPEC");
        // Comes after the defaults, so a scenario can replace HOME or set XDG_STATE_HOME again.
        for (auto& e : sc.env) setenv(e.first.c_str(), e.second.c_str(), 1);
        if (sc.heapBudget) HeapSetBudget(sc.heapBudget);
        HeadlessConfig cfg;
        cfg.steps = Expand(sc.steps);
        cfg.rows = sc.rows;
        cfg.columns = sc.columns;
        cfg.mouse = sc.mouse;
        cfg.onSnap = OnSnap;
        cfg.onRanOut = OnRanOut;
        HeadlessInstall(cfg);
        // Exit handlers run in reverse order of registration. Registered before main, this one
        // runs after those the program adds, so the last frame includes what they did.
        atexit(AtExit);
        gFaults = sc.faults;
        ArmFaults(-1);
        std::vector<std::string> args;
        args.push_back(sc.program);
        for (auto& a : sc.args) args.push_back(a);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must not grow or change from here on.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int status = sc.main ? sc.main((int)args.size(), argv.data()) : 95;
        exit(status);
    }
    // The parent's own copy of the write end has to go, or read would never report the end of the
    // data.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        r.where = "cannot fork";
        return r;
    }
    std::string data;
    char buf[65536];
    time_t deadline = time(nullptr) + sc.timeLimitSeconds;
    for (;;) {
        struct pollfd p = {fds[0], POLLIN, 0};
        int left = (int)(deadline - time(nullptr));
        // On a timeout the child is killed, but what it sent so far is still parsed below, so the
        // snaps up to that point are kept.
        if (left <= 0) {
            kill(pid, SIGKILL);
            r.timedOut = true;
            r.where = "the program did not end within " + std::to_string(sc.timeLimitSeconds) + " seconds";
            break;
        }
        int n = poll(&p, 1, left * 1000);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        ssize_t got = read(fds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the last write end was closed, normally by AtExit or by the child's death.
        if (got <= 0) break;
        data.append(buf, (size_t)got);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ParseResults(data, &r);
    if (WIFEXITED(status)) {
        r.exitStatus = WEXITSTATUS(status);
        // A run that ran out of steps keeps its exit status but does not count as exited.
        r.exited = !r.ranOut;
    } else if (WIFSIGNALED(status) && !r.timedOut) {
        r.signal = WTERMSIG(status);
        r.where = std::string("the program died of signal ") + strsignal(r.signal);
    }
    std::ifstream err(errPath);
    std::stringstream ss;
    ss << err.rdbuf();
    r.errorOutput = ss.str();
    unlink(errPath.c_str());
    // Stderr output becomes the explanation only if nothing more specific was recorded.
    if (!r.errorOutput.empty() && r.where.empty()) r.where = "stderr: " + r.errorOutput;
    return r;
}

// Counts are running totals, so the difference is what happened in between: 3 at one snap and 5 at
// the next gives 2. A negative toSnap means the end of the run; a snap that was not taken gives 0.
long CallsBetween(const ScenarioResult& r, int kind, int fromSnap, int toSnap) {
    if (fromSnap < 0 || fromSnap >= (int)r.snapCounts.size() || toSnap >= (int)r.snapCounts.size()) return 0;
    const FaultCounts& to = toSnap < 0 ? r.counts : r.snapCounts[toSnap];
    return to[kind] - r.snapCounts[fromSnap][kind];
}

// The names are indexed by kind, so they must stay in the order of the kind numbers; the assertion
// checks only how many there are.
const char* FaultKindName(int kind) {
    static const char* const names[] = {"open", "read", "write", "close", "rename", "delete", "change", "alloc", "any"};
    static_assert(sizeof names / sizeof names[0] == DosFaultKindCount, "a name for every fault kind");
    return kind >= 0 && kind < DosFaultKindCount ? names[kind] : "?";
}
