// The Help command in a real terminal (tmux): F1 in ko runs tavel beside
// it on ko.hlp; following a link, going back and quitting bring the
// editor's screen back exactly as it was (back once with F9, once with a
// right click). Without the viewer beside the editor F1 says "spawn
// error"; with the viewer but no help file, the viewer's exit code is
// shown; an installed layout finds the help file in ../share/ko/.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/tmux.h"

namespace {

std::string Bin() {
    const char* bin = getenv("KO_BIN");
    return bin ? bin : "";
}

void Copy(const std::string& from, const std::string& to) {
    ASSERT_EQ(system(("cp " + ShellQuote(from) + " " + ShellQuote(to)).c_str()), 0) << from;
}

TEST(HelpTerminal, F1FollowsALinkGoesBackAndLeavesTheEditorAsItWas) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string ko = Bin() + "/ko";
    ASSERT_EQ(access(ko.c_str(), X_OK), 0) << ko;
    ASSERT_EQ(access((Bin() + "/tavel").c_str(), X_OK), 0);
    ASSERT_EQ(access((Bin() + "/ko.hlp").c_str(), R_OK), 0);
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-help-e2e-"), 0);
    const std::string& dir = scratch.path;
    std::ofstream(dir + "/notes.txt") << "first line of notes\nsecond line\n";

    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-help-e2e", ko + " notes.txt", dir), 0);
    std::string before;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &before, 24)) << before;
    // Move off the first cell so the cursor's place is part of what comes back.
    TmuxKeys(t, "Down End");
    ASSERT_TRUE(TmuxWaitFor(t, "L:2  C:12", &before, 24)) << before;

    TmuxKeys(t, "F1");
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "ko help: index", &screen)) << screen;
    TmuxKeys(t, "Tab Tab Enter");
    ASSERT_TRUE(TmuxWaitFor(t, "The mark is", &screen)) << screen;
    TmuxKeys(t, "F9");
    ASSERT_TRUE(TmuxWaitFor(t, "ko help: index", &screen, 1)) << screen;
    // Once more, back with a right click (an SGR mouse report) this time.
    TmuxKeys(t, "Tab Tab Enter");
    ASSERT_TRUE(TmuxWaitFor(t, "The mark is", &screen)) << screen;
    TmuxBytes(t, "\x1b[<2;40;12M\x1b[<2;40;12m");
    ASSERT_TRUE(TmuxWaitFor(t, "ko help: index", &screen, 1)) << screen;
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "ko help")) << TmuxScreen(t);

    // The editor's screen comes back whole, however many pieces its frame
    // reaches the pane in.
    std::string after;
    EXPECT_TRUE(TmuxWaitFor(t, before, &after)) << "before:\n" << before << "\nafter:\n" << after;
    EXPECT_EQ(after.find("Help Error"), std::string::npos);
    std::string cursor;
    EXPECT_TRUE(TmuxWaitDisplay(t, "#{cursor_y} #{cursor_x}", "2 11", &cursor))
        << "the cursor back where it was: " << cursor;

    // The editor still works: a typed character lands at the cursor.
    TmuxText(t, "!");
    EXPECT_TRUE(TmuxWaitFor(t, "second line!", &screen, 2)) << screen;
    TmuxKeys(t, "M-q");
    ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?"));
    TmuxKeys(t, "y");
    EXPECT_EQ(TmuxWaitExit(t), 0);
}

struct LayoutCase {
    const char* what;
    bool viewer;           // tavel beside the copied editor
    const char* helpFile;  // where ko.hlp goes, relative to the top; null: nowhere
    const char* expected;  // what F1 shows
};

TEST(HelpTerminal, FindsTheViewerOnlyBesideTheEditorAndReportsItsFailures) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const LayoutCase cases[] = {
        {"no viewer beside the editor", false, "bin/ko.hlp", "spawn error"},
        {"viewer but no help file: it cannot be opened", true, nullptr, " Help Error 2"},
        {"installed layout", true, "share/ko/ko.hlp", "ko help: index"},
        {"help file beside the editor", true, "bin/ko.hlp", "ko help: index"},
    };
    for (const LayoutCase& c : cases) {
        TmuxScratch scratch;
        ASSERT_EQ(TmuxMakeScratch(scratch, "ko-help-e2e-"), 0);
        const std::string& top = scratch.path;
        ASSERT_EQ(mkdir((top + "/bin").c_str(), 0755), 0);
        ASSERT_EQ(system(("mkdir -p " + ShellQuote(top + "/share/ko")).c_str()), 0);
        Copy(Bin() + "/ko", top + "/bin/ko");
        std::ofstream(top + "/notes.txt") << "notes\n";
        if (c.viewer) Copy(Bin() + "/tavel", top + "/bin/tavel");
        if (c.helpFile) Copy(Bin() + "/ko.hlp", top + "/" + c.helpFile);

        TmuxTerminal t;
        // The PATH holds the real build: the viewer must still not be taken from there.
        ASSERT_EQ(TmuxStart(t, "ko-help-e2e", "PATH=" + ShellQuote(Bin()) + ":$PATH " + top + "/bin/ko notes.txt", top),
                  0);
        ASSERT_TRUE(TmuxWaitFor(t, "notes.txt", nullptr, 24)) << c.what << "\n" << TmuxScreen(t);
        TmuxKeys(t, "F1");
        std::string screen;
        EXPECT_TRUE(TmuxWaitFor(t, c.expected, &screen)) << c.what << "\n" << screen;
    }
}

}  // namespace
