// tavel alone in a real terminal (tmux): the index of the shipped help,
// following a link, going back, quitting with exit code 0 and the terminal
// given back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string Run(const std::string& command)
{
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
    std::string socket = "ko-tavel-e2e-" + std::to_string(getpid());

    std::string Cmd(const std::string& args) const { return "tmux -L " + socket + " " + args; }
    void Start(const std::string& program)
    {
        Run(Cmd("-f /dev/null start-server \\; set -s extended-keys always \\; set -s escape-time 10 "
                "\\; new-session -d -s t -x 80 -y 25 \"" + program + "; echo EXIT=\\$?; sleep 60\""));
    }
    void Keys(const std::string& keys) const { Run(Cmd("send-keys -t t " + keys)); }
    std::string Screen() const { return Run(Cmd("capture-pane -p -t t")); }
    // Waits until the screen holds text; returns the screen.
    std::string WaitFor(const std::string& text) const
    {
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

std::string Line(const std::string& screen, int row)
{
    size_t at = 0;
    for (int i = 0; i < row && at != std::string::npos; i++) {
        at = screen.find('\n', at);
        if (at != std::string::npos) at++;
    }
    if (at == std::string::npos) return "";
    return screen.substr(at, screen.find('\n', at) - at);
}

TEST(TavelTerminal, FollowsALinkGoesBackAndQuits)
{
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    std::string tavel = std::string(bin) + "/tavel", help = std::string(bin) + "/ko.hlp";
    ASSERT_EQ(access(tavel.c_str(), X_OK), 0);
    ASSERT_EQ(access(help.c_str(), R_OK), 0);

    Tmux tmux;
    tmux.Start(tavel + " " + help);
    std::string screen = tmux.WaitFor("ko help: index");
    ASSERT_NE(screen.find("ko help: index"), std::string::npos) << screen;
    EXPECT_NE(Line(screen, 24).find("Esc: quit     F10: index    F9: back"), std::string::npos) << screen;
    EXPECT_NE(Line(screen, 0).find("\u2554\u2550\u2550"), std::string::npos) << "the frame in its glyphs";

    // The second link in text order is the first of the right column.
    tmux.Keys("Tab Tab Enter");
    screen = tmux.WaitFor("The mark is");
    EXPECT_EQ(Line(screen, 1).find("\u2551Marks and blocks"), 0u) << screen;

    tmux.Keys("F9");
    screen = tmux.WaitFor("ko help: index");
    EXPECT_NE(Line(screen, 1).find("ko help: index"), std::string::npos) << screen;

    tmux.Keys("Escape");
    screen = tmux.WaitFor("EXIT=");
    EXPECT_NE(screen.find("EXIT=0"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("ko help: index"), std::string::npos) << "the main screen is back";
}

TEST(TavelTerminal, WithoutAHelpFileEndsWithCodeOne)
{
    if (system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const char* bin = getenv("KO_BIN");
    ASSERT_NE(bin, nullptr);
    Tmux tmux;
    tmux.Start(std::string(bin) + "/tavel");
    std::string screen = tmux.WaitFor("EXIT=");
    EXPECT_NE(screen.find("EXIT=1"), std::string::npos) << screen;
}

} // namespace
