// MOSK alone in a real terminal (tmux): the listing with the key panel in
// its box glyphs, marking and deleting with Confirm, a name holding an
// escape sequence shown as glyphs (never sent raw), a ZIP listing, and Esc
// giving the terminal back with exit code 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string Run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

struct Tmux {
    std::string socket = "ko-mosk-e2e-" + std::to_string(getpid());
    std::string Cmd(const std::string& args) const { return "tmux -L " + socket + " " + args; }
    void Start(const std::string& dir, const std::string& program) {
        Run(Cmd("-f /dev/null start-server \\; set -s extended-keys always \\; set -s escape-time 10 "
                "\\; new-session -d -s t -x 80 -y 25 -c '" + dir + "' \"" + program + "; echo EXIT=\\$?; sleep 60\""));
    }
    void Keys(const std::string& keys) const { Run(Cmd("send-keys -t t " + keys)); }
    std::string Screen() const { return Run(Cmd("capture-pane -p -t t")); }
    std::string WaitFor(const std::string& text) const {
        std::string screen;
        for (int i = 0; i < 100; i++) {
            screen = Screen();
            if (screen.find(text) != std::string::npos) return screen;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return screen;
    }
    ~Tmux() { Run(Cmd("kill-server 2>/dev/null")); }
};

TEST(MoskTerminal, ListsMarksDeletesListsAZipAndQuits) {
    if (system("tmux -V >/dev/null 2>&1") != 0 || system("zip -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux or zip is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    std::string mosk = std::string(bin) + "/MOSK";
    ASSERT_EQ(access(mosk.c_str(), X_OK), 0);
    char pattern[] = "/tmp/mosk_e2e_XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::ofstream(dir + "/alpha.txt") << "alpha";
    std::ofstream(dir + "/beta.txt") << "beta";
    std::ofstream(dir + "/\x1b[31mred") << "red";
    ASSERT_EQ(system(("cd '" + dir + "' && zip -q pack.zip alpha.txt beta.txt").c_str()), 0);

    Tmux tmux;
    tmux.Start(dir, mosk);
    std::string screen = tmux.WaitFor("Sort Name");
    EXPECT_NE(screen.find("\u250c\u2500\u2500"), std::string::npos) << screen;   // the panel's box
    EXPECT_NE(screen.find("\u2190[31mred"), std::string::npos) << "ESC shown as its glyph\n" << screen;
    EXPECT_NE(screen.find(" 4 files;  1 directories;"), std::string::npos) << screen;

    // Entries: .., ←[31mred, alpha.txt, beta.txt, pack.zip.  Mark beta, delete it.
    tmux.Keys("Down Down Down +");
    tmux.Keys("F2");
    screen = tmux.WaitFor("OK to delete 1 marked files ?");
    ASSERT_NE(screen.find("OK to delete 1 marked files ?"), std::string::npos) << screen;
    tmux.Keys("y Enter");
    screen = tmux.WaitFor(" 3 files;");
    EXPECT_NE(access((dir + "/beta.txt").c_str(), F_OK), 0);
    EXPECT_EQ(access((dir + "/alpha.txt").c_str(), F_OK), 0);

    tmux.Keys("End M-F10");
    screen = tmux.WaitFor("Press a key");
    EXPECT_NE(screen.find("pack.zip"), std::string::npos) << screen;
    EXPECT_NE(screen.find("alpha.txt"), std::string::npos) << screen;
    tmux.Keys("Enter");
    tmux.Keys("Escape");
    screen = tmux.WaitFor("EXIT=");
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Sort Name"), std::string::npos) << "the main screen is back";
    system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
