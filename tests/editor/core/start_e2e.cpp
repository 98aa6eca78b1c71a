// ko in a real terminal (tmux): started on a file, it shows the top row, the
// text and the status line; Alt+Q and y end it with status 0 and the shell's
// screen back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// One tmux server of its own, with the options set before the pane starts.
struct Terminal {
    std::string server = "ko-start-e2e-" + std::to_string(getpid());
    std::string Tmux(const std::string& args) const { return Shell("tmux -L " + server + " " + args); }
    ~Terminal() { Tmux("kill-server 2>/dev/null"); }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        std::string all = Tmux("capture-pane -p -t ko"), row;
        for (char c : all) {
            if (c == '\n') {
                rows.push_back(row);
                row.clear();
            } else {
                row += c;
            }
        }
        return rows;
    }
    // Polls the screen until a row holds the text (about five seconds).
    bool Await(int row, const std::string& text) const {
        for (int i = 0; i < 100; i++) {
            std::vector<std::string> rows = Rows();
            if ((int)rows.size() > row && rows[row].find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string Dump() const {
        std::string s;
        for (const std::string& r : Rows()) s += r + "\n";
        return s;
    }
};

TEST(KoTerminal, StartsOnAFileAndLeavesWithAltQ) {
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    std::string ko = std::string(bin) + "/ko";
    ASSERT_EQ(access(ko.c_str(), X_OK), 0) << ko;

    char dir[] = "/tmp/ko-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::ofstream(std::string(dir) + "/notes.txt") << "first line of notes\nsecond line\n";

    Terminal t;
    t.Tmux("-f /dev/null start-server \\; set -s extended-keys always \\; set -s escape-time 10 "
           "\\; new-session -d -s ko -x 80 -y 25 -c " + std::string(dir) +
           " \"echo shell before; " + ko + " notes.txt; echo status=\\$?; sleep 30\"");

    ASSERT_TRUE(t.Await(24, "1/1 notes.txt")) << t.Dump();
    std::vector<std::string> rows = t.Rows();
    ASSERT_GE(rows.size(), 25u);
    EXPECT_NE(rows[0].find("File"), std::string::npos) << t.Dump();
    EXPECT_NE(rows[0].find("Options"), std::string::npos);
    EXPECT_NE(rows[0].find("\u2502"), std::string::npos) << "separators drawn as their glyph";
    EXPECT_EQ(rows[1].substr(0, 19), "first line of notes");
    EXPECT_EQ(rows[2].substr(0, 11), "second line");
    EXPECT_NE(rows[24].find("L:1  C:1"), std::string::npos);
    EXPECT_NE(rows[24].find("Ins"), std::string::npos);

    t.Tmux("send-keys -t ko M-q");
    ASSERT_TRUE(t.Await(10, "Quit without saving?")) << t.Dump();
    t.Tmux("send-keys -t ko y");
    bool ended = false;
    for (int i = 0; i < 100 && !ended; i++) {
        ended = t.Dump().find("status=0") != std::string::npos;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string after = t.Dump();
    EXPECT_TRUE(ended) << after;
    // The shell's own screen is back: what it printed before ko started.
    EXPECT_NE(after.find("shell before"), std::string::npos) << after;
    EXPECT_EQ(after.find("first line of notes"), std::string::npos) << after;
    Shell(std::string("rm -rf ") + dir);
}

}  // namespace
