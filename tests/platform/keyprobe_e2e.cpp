// keyprobe under tmux: the real terminal backend in a real pseudo-terminal.
// Every key of the default binding table that tmux can send must arrive as
// its KeyCode; mouse reports and a bracketed paste must arrive as events;
// and the terminal must come back as it was (termios, main screen, no mouse
// reporting) after a normal exit, SIGTERM, SIGHUP, SIGINT and a crash.
//
// Each test runs its own tmux server (a unique socket) and kills it at the
// end; every wait is for a line in the log or a state of the pane, with a
// deadline of seconds.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/tmux.h"
#include "tests/harness/wait.h"
#include "tests/platform/binding_keys.h"

namespace {

// The command's output without its last line end.
std::string Shell(const std::string& command) {
    std::string out = ShellOutput(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string ReadFile(const std::string& name) {
    std::ifstream f(name);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The log's whole lines: keyprobe writes a line's text and its line end
// apart, so a text without its end may still grow.
std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    std::string text = ReadFile(name);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

struct Tmux {
    std::string socket, dir, log;

    Tmux() {
        static int counter = 0;
        socket = "ko-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        char templ[] = "/tmp/ko-e2e-XXXXXX";
        dir = mkdtemp(templ) ? templ : "/tmp";
        log = dir + "/keyprobe.log";
    }
    ~Tmux() {
        Shell(Cmd("kill-server") + " 2>/dev/null");
        Shell("rm -rf " + ShellQuote(dir));
    }
    std::string Cmd(const std::string& args) const {
        return "env -u TMUX tmux -L " + ShellQuote(socket) + " -f /dev/null " + args;
    }
    // Server options go before the first pane, or extended keys never reach it.
    bool Start(const std::string& shellCommand) {
        std::string cmd =
            Cmd("start-server \\; set -s extended-keys always \\; set -s escape-time 10 \\; "
                "set -g default-terminal xterm-256color \\; set -g remain-on-exit on \\; "
                "new-session -d -x 80 -y 25 " +
                ShellQuote(shellCommand));
        return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
    }
    void Send(const std::string& key) const { Shell(Cmd("send-keys " + ShellQuote(key)) + " 2>&1"); }
    void SendBytes(const std::string& bytes) const {
        std::string args = "send-keys -H";
        char hex[4];
        for (unsigned char c : bytes) {
            std::snprintf(hex, sizeof hex, " %02x", c);
            args += hex;
        }
        Shell(Cmd(args));
    }
    std::string Display(const std::string& format) const { return Shell(Cmd("display -p " + ShellQuote(format))); }
    // Polls until the format shows expected: tmux takes the program's output
    // in its own time, so a mode set (or reset) is seen a little later.
    std::string WaitDisplay(const std::string& format, const std::string& expected) const {
        std::string now;
        WaitUntil([&] { return (now = Display(format)) == expected; });
        return now;
    }
};

std::string Keyprobe() {
    const char* bin = std::getenv("KO_BIN");
    return std::string(bin ? bin : "bin") + "/keyprobe";
}

bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// Starts keyprobe logging to the session's log and waits for it to be ready.
bool StartProbe(Tmux& t, const std::string& around = "") {
    std::string cmd = "KEYPROBE_LOG=" + ShellQuote(t.log) + " " + ShellQuote(Keyprobe());
    if (!around.empty()) cmd = around;
    if (!t.Start(cmd)) return false;
    return WaitUntil([&] { return ReadFile(t.log).find("ready") != std::string::npos; });
}

// A key none of the tests sends, and its line: sent after each key under
// test, its line marks the end of what that key produced.
const char SentinelKey[] = "~";
const char SentinelLine[] = "key 007e";

// Sends one key (or raw bytes) and returns the lines it produced, joined
// by " | " ("" when none came). It waits for the lines expected, then
// sends the sentinel and takes every line up to the sentinel's, so a key
// that gives more lines than expected shows them all, whenever they come.
std::string SendAndRead(Tmux& t, const std::string& key, bool raw = false, size_t expected = 1) {
    size_t before = Lines(t.log).size();
    if (raw) t.SendBytes(key);
    else t.Send(key);
    std::vector<std::string> lines;
    bool came = WaitUntil([&] { return (lines = Lines(t.log)).size() >= before + expected; });
    if (came) {
        t.Send(SentinelKey);
        WaitUntil([&] {
            lines = Lines(t.log);
            for (size_t i = before + expected; i < lines.size(); ++i) {
                if (lines[i] != SentinelLine) continue;
                lines.resize(i);
                return true;
            }
            return false;
        });
    }
    std::string got;
    for (size_t i = before; i < lines.size(); ++i) got += (got.empty() ? "" : " | ") + lines[i];
    return got;
}

std::string KeyLine(uint16_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "key %04x", code);
    return buf;
}

TEST(KeyprobeE2e, EveryBindingKeyTmuxCanSendArrivesAsItsKeyCode) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    Tmux t;
    ASSERT_TRUE(StartProbe(t)) << "keyprobe did not start";
    int sent = 0;
    for (const BindingKey& b : kBindingKeys) {
        if (!b.tmux) continue;
        ++sent;
        EXPECT_EQ(SendAndRead(t, b.tmux), KeyLine(b.code)) << b.name << " sent as " << b.tmux;
    }
    EXPECT_GT(sent, 100);
    // Keys beyond the table that show the extended forms arrive too.
    const struct {
        const char* tmux;
        uint16_t code;
    } extra[] = {
        {"C-Enter", 0x100A}, {"S-Enter", 0x140D}, {"C-Tab", 0x0194}, {"a", 0x0061},
        {"A", 0x0041},       {"%", 0x0025},       {"C-a", 0x0001},   {"F12", 0x0186},
        {"C-F1", 0x015E},    {"M-Enter", 0x011C}, {"S-Up", 0x0648},  {"C-M-x", 0x012D},
        {"KP*", 0x1012},     {"KP/", 0x1013},     {"KP5", 0x0035},   {"KP.", 0x002E},
    };
    for (const auto& e : extra) EXPECT_EQ(SendAndRead(t, e.tmux), KeyLine(e.code)) << e.tmux;
    // A character beyond ASCII arrives as its UTF-8 bytes.
    EXPECT_EQ(SendAndRead(t, "\xc3\xa9"), "key 00c3 | key 00a9");
    // The same lines are on keyprobe's own screen, drawn by the renderer.
    std::vector<std::string> lines = Lines(t.log);
    ASSERT_GE(lines.size(), 3u);
    std::string expected = lines[lines.size() - 3] + "\n" + lines[lines.size() - 2] + "\n" + lines.back();
    EXPECT_TRUE(WaitUntil([&] { return Shell(t.Cmd("capture-pane -p")).find(expected) != std::string::npos; }))
        << Shell(t.Cmd("capture-pane -p"));
    EXPECT_EQ(Shell(t.Cmd("capture-pane -p -S 0 -E 0")).rfind(" keyprobe:", 0), 0u);
}

TEST(KeyprobeE2e, MouseAndPasteArriveAsEvents) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    Tmux t;
    ASSERT_TRUE(StartProbe(t));
    EXPECT_EQ(t.WaitDisplay("#{mouse_any_flag}#{mouse_sgr_flag}", "11"), "11");
    EXPECT_EQ(SendAndRead(t, "\x1b[<0;5;3M", true), "mouse press left 2 4");
    EXPECT_EQ(SendAndRead(t, "\x1b[<0;5;3m", true), "mouse release left 2 4");
    EXPECT_EQ(SendAndRead(t, "\x1b[<18;9;4M", true), "mouse press right 3 8 ctrl");
    EXPECT_EQ(SendAndRead(t, "\x1b[<50;10;4M", true), "mouse drag right 3 9 ctrl");
    EXPECT_EQ(SendAndRead(t, "\x1b[<2;10;4m", true), "mouse release right 3 9");
    EXPECT_EQ(SendAndRead(t, "\x1b[<65;10;4M", true), "mouse wheel +1 3 9");
    EXPECT_EQ(SendAndRead(t, "\x1b[<64;10;4M", true), "mouse wheel -1 3 9");
    // A press and its release in one read still reach the program apart.
    EXPECT_EQ(SendAndRead(t, "\x1b[<4;20;10M\x1b[<4;20;10m", true, 2),
              "mouse press left 9 19 shift | mouse release left 9 19 shift");
    // A bracketed paste: the bytes as typed characters, a line end as Enter.
    Shell(t.Cmd("set-buffer " + ShellQuote("ab\nc")));
    size_t before = Lines(t.log).size();
    Shell(t.Cmd("paste-buffer -p"));
    ASSERT_TRUE(WaitUntil([&] { return Lines(t.log).size() >= before + 4; }));
    std::vector<std::string> lines = Lines(t.log);
    EXPECT_EQ(lines[before], "key 0061");
    EXPECT_EQ(lines[before + 1], "key 0062");
    EXPECT_EQ(lines[before + 2], "key 100d");
    EXPECT_EQ(lines[before + 3], "key 0063");
    // Garbage and unknown sequences are dropped; a key after them still arrives.
    EXPECT_EQ(SendAndRead(t, std::string("\x1b[99;99;99~\x1b[<1;2\x80\xff", 18) + "z", true), "key 007a");
}

TEST(KeyprobeE2e, ResizedTerminalIsRedrawnAndKeysGoOn) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    Tmux t;
    ASSERT_TRUE(StartProbe(t));
    EXPECT_EQ(SendAndRead(t, "M-x"), "key 012d");
    for (const char* size : {"-x 100 -y 30", "-x 60 -y 15", "-x 80 -y 25"}) {
        Shell(t.Cmd(std::string("resize-window ") + size));
        EXPECT_EQ(SendAndRead(t, "F1"), "key 013b") << size;
        // The title row is drawn again at every size; smaller than 80x25, a
        // notice stands in for the screen, and keys still arrive.
        bool small = std::string(size) == "-x 60 -y 15";
        EXPECT_TRUE(WaitUntil([&] {
            if (small) return Shell(t.Cmd("capture-pane -p")).find("This terminal is 60x15.") != std::string::npos;
            return Shell(t.Cmd("capture-pane -p -S 0 -E 0")).rfind(" keyprobe:", 0) == 0;
        })) << size
            << "\n"
            << Shell(t.Cmd("capture-pane -p"));
    }
    // Back at full size after the notice: the whole title is there again,
    // which only a full repaint brings back (it never changed).
    EXPECT_TRUE(WaitUntil([&] {
        return Shell(t.Cmd("capture-pane -p -S 0 -E 0")).find("twice ends") != std::string::npos;
    })) << Shell(t.Cmd("capture-pane -p"));
    // Wider than the frame: the rest of the row is blank. The frame that
    // shows the key's line (and the sentinel's under it) came after the resize.
    Shell(t.Cmd("resize-window -x 100 -y 30"));
    EXPECT_EQ(SendAndRead(t, "a"), "key 0061");
    std::string top;
    EXPECT_TRUE(WaitUntil([&] {
        top = Shell(t.Cmd("capture-pane -p -S 0 -E 0"));
        return top.rfind(" keyprobe:", 0) == 0 &&
               Shell(t.Cmd("capture-pane -p")).find("key 0061\n" + std::string(SentinelLine)) != std::string::npos;
    })) << Shell(t.Cmd("capture-pane -p"));
    EXPECT_LE(top.size(), 80u) << top;
}

// The parent of a process and its command name, from /proc; 0 if gone.
int ParentOf(int pid, std::string* name) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    if (name) *name = stat.substr(open + 1, close - open - 1);
    int ppid = 0;
    char state;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) return 0;
    return ppid;
}

// The pid of the keyprobe process running below the pane, or -1.
int ProbePid(const Tmux& t) {
    int pane = std::atoi(t.Display("#{pane_pid}").c_str());
    DIR* d = opendir("/proc");
    if (!d) return -1;
    int found = -1;
    while (dirent* e = readdir(d)) {
        int pid = std::atoi(e->d_name);
        std::string name;
        if (pid <= 0 || ParentOf(pid, &name) == 0 || name != "keyprobe") continue;
        for (int up = pid, depth = 0; up > 1 && depth < 8; up = ParentOf(up, nullptr), ++depth)
            if (up == pane) found = pid;
    }
    closedir(d);
    return found;
}

TEST(KeyprobeE2e, TerminalIsRestoredOnEveryWayOut) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    struct Way {
        const char* name;
        int signal;  // 0: Ctrl+C twice
        const char* status;
    } ways[] = {{"normal exit", 0, "0"},
                {"SIGTERM", SIGTERM, "143"},
                {"SIGHUP", SIGHUP, "129"},
                {"SIGINT", SIGINT, "130"},
                {"a crash (SIGSEGV)", SIGSEGV, "139"}};
    for (const Way& w : ways) {
        Tmux t;
        std::string before = t.dir + "/before", after = t.dir + "/after", status = t.dir + "/status";
        std::string script = "stty -g > " + ShellQuote(before) + "; KEYPROBE_LOG=" + ShellQuote(t.log) + " " +
                             ShellQuote(Keyprobe()) + "; echo $? > " + ShellQuote(status) + "; stty -g > " +
                             ShellQuote(after) + "; exec sleep 60";
        ASSERT_TRUE(StartProbe(t, "sh -c " + ShellQuote(script))) << w.name;
        EXPECT_EQ(t.WaitDisplay("#{alternate_on}", "1"), "1") << w.name;
        std::string raw = t.Display("#{pane_tty}");
        if (w.signal == 0) {
            t.Send("C-c");
            t.Send("C-c");
        } else {
            int pid = ProbePid(t);
            ASSERT_GT(pid, 0) << w.name;
            kill(pid, w.signal);
        }
        ASSERT_TRUE(WaitUntil([&] { return !ReadFile(after).empty(); })) << w.name << ": keyprobe did not end";
        EXPECT_EQ(ReadFile(status), std::string(w.status) + "\n") << w.name;
        EXPECT_EQ(ReadFile(after), ReadFile(before)) << w.name << ": termios not restored";
        EXPECT_EQ(t.WaitDisplay("#{alternate_on}", "0"), "0") << w.name;
        EXPECT_EQ(t.WaitDisplay("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_sgr_flag}", "0000"),
                  "0000")
            << w.name;
        EXPECT_EQ(t.WaitDisplay("#{cursor_flag}", "1"), "1") << w.name;
        // Cooked mode again: the line discipline echoes and edits lines.
        std::string settings = Shell("stty -a < " + ShellQuote(raw) + " 2>/dev/null");
        EXPECT_NE(settings.find(" icanon"), std::string::npos) << w.name << "\n" << settings;
        EXPECT_NE(settings.find(" echo "), std::string::npos) << w.name << "\n" << settings;
    }
}

}  // namespace
