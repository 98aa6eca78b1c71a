// ko in a real terminal (tmux): a file edited and saved with Alt+X and y
// holds exactly the new bytes; the DOS shell runs the command interpreter
// of COMSPEC on the user's screen and the editor's screen comes back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/files/filebytes.h"

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t n; (n = fread(chunk, 1, sizeof chunk, p)) > 0;) out.append(chunk, n);
        pclose(p);
    }
    return out;
}

// One tmux server of its own, the options set before the pane starts; the
// pane runs script in dir.
struct Terminal {
    std::string server;
    Terminal(const std::string& name, const std::string& dir, const std::string& script)
        : server(name + "-" + std::to_string(getpid())) {
        Tmux("-f /dev/null start-server \\; set -s extended-keys always \\; set -s escape-time 10 "
             "\\; new-session -d -s ko -x 80 -y 25 -c " + dir + " 'sh " + script + "'");
    }
    ~Terminal() { Tmux("kill-server 2>/dev/null"); }
    std::string Tmux(const std::string& args) const { return Shell("tmux -L " + server + " " + args); }
    void Send(const std::string& keys) const { Tmux("send-keys -t ko " + keys); }
    std::string Screen() const { return Tmux("capture-pane -p -t ko"); }
    // Polls until the screen holds the text (about five seconds).
    bool Await(const std::string& text) const {
        for (int i = 0; i < 100; i++) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

struct Workspace {
    std::string dir, ko;
    bool ok = false;
    Workspace() {
        const char* bin = getenv("KO_BIN");
        if (bin == nullptr) return;
        ko = std::string(bin) + "/ko";
        char pattern[] = "/tmp/ko-save-e2e-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        dir = pattern;
        ok = access(ko.c_str(), X_OK) == 0;
    }
    ~Workspace() {
        if (!dir.empty()) Shell("rm -rf '" + dir + "'");
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
};

TEST(SaveTerminal, AltXSavesTheEditedBytes) {
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Workspace s;
    ASSERT_TRUE(s.ok) << "KO_BIN must name the directory of a built ko";
    s.Write("notes.txt", "first line\nsecond\n");
    chmod((s.dir + "/notes.txt").c_str(), 0640);
    s.Write("run.sh", s.ko + " notes.txt; echo status=$?; sleep 30\n");
    Terminal t("ko-save-e2e", s.dir, "run.sh");
    ASSERT_TRUE(t.Await("1/1 notes.txt")) << t.Screen();
    t.Send("N e w Space");
    t.Send("Down End");
    t.Send("'!'");
    ASSERT_TRUE(t.Await("New first line")) << t.Screen();
    t.Send("M-x");
    ASSERT_TRUE(t.Await("Save all files, and exit?")) << t.Screen();
    t.Send("y");
    ASSERT_TRUE(t.Await("status=0")) << t.Screen();
    EXPECT_EQ(FileBytes(s.dir + "/notes.txt"), "New first line\r\nsecond!\r\n");
    struct stat st;
    ASSERT_EQ(stat((s.dir + "/notes.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing else was left beside it.
    EXPECT_EQ(Shell("ls -A '" + s.dir + "'"), "notes.txt\nrun.sh\n");
}

TEST(SaveTerminal, TheDosShellRunsOnTheUserScreenAndTheEditorComesBack) {
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    Workspace s;
    ASSERT_TRUE(s.ok) << "KO_BIN must name the directory of a built ko";
    s.Write("a.txt", "alpha\n");
    s.Write("run.sh",
            "echo before the editor\n"
            "COMSPEC='echo in the shell; cat a.txt > seen.txt; sleep 1' " + s.ko +
            " a.txt; echo status=$?; sleep 30\n");
    Terminal t("ko-shell-e2e", s.dir, "run.sh");
    ASSERT_TRUE(t.Await("1/1 a.txt")) << t.Screen();
    t.Send("X");
    t.Send("M-d");
    ASSERT_TRUE(t.Await("Shell to DOS?")) << t.Screen();
    t.Send("y");
    // The user's own screen while the interpreter runs.
    ASSERT_TRUE(t.Await("in the shell")) << t.Screen();
    EXPECT_NE(t.Screen().find("before the editor"), std::string::npos) << t.Screen();
    // Then the editor's screen again, the file saved before the shell.
    ASSERT_TRUE(t.Await("1/1 a.txt")) << t.Screen();
    std::string back = t.Screen();
    EXPECT_NE(back.find("Xalpha"), std::string::npos) << back;
    EXPECT_EQ(back.find("in the shell"), std::string::npos) << back;
    EXPECT_EQ(FileBytes(s.dir + "/seen.txt"), "Xalpha\r\n");
    t.Send("M-q");
    ASSERT_TRUE(t.Await("Quit without saving?")) << t.Screen();
    t.Send("y");
    ASSERT_TRUE(t.Await("status=0")) << t.Screen();
}

}  // namespace
