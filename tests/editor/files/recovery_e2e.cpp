// ko in a real terminal, killed with SIGKILL (no handler runs) after
// changes and a moment of rest: a new ko on the file offers the recovery
// copy and, taken and saved, the file holds byte for byte what the killed
// editor would have saved; ko --recover lists the copy meanwhile.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/editor/files/filebytes.h"
#include "tests/harness/ptycapture.h"
#include "tests/harness/tmux.h"
#include "tests/harness/wait.h"

namespace {

// The recovery copies in a directory (not the locks, not temporaries).
int Copies(const std::string& dir) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name[0] != '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".kor") == 0) n++;
        }
        closedir(d);
    }
    return n;
}

TEST(RecoveryTerminal, AKilledEditorsChangesComeBackByteForByte) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-recovery-e2e-"), 0);
    char real[PATH_MAX];
    const std::string dir = realpath(scratch.path.c_str(), real) ? real : scratch.path;
    const std::string notes = dir + "/notes.txt", copies = dir + "/state/ko";
    const std::string old = "line one\r\nline two\n\tlast";
    std::ofstream(notes, std::ios::binary) << old;
    const std::vector<std::pair<std::string, std::string>> env = {{"XDG_STATE_HOME", dir + "/state"}};

    {
        PtyProgram p;
        ASSERT_EQ(PtyStart(p, {ko, "notes.txt"}, dir, 25, 80, env), 0);
        std::string screen;
        ASSERT_TRUE(PtyWaitFor(p, "1/1 notes.txt", &screen)) << screen;
        PtySend(p, "new ");
        PtySend(p, "\x1b[B\x1b[F!");  // Down, End, '!'
        ASSERT_TRUE(PtyWaitFor(p, "line two!", &screen)) << screen;
        // The copy comes once the editor has rested.
        ASSERT_TRUE(WaitUntil([&] { return Copies(copies) == 1; })) << "no recovery copy was written";
        kill(p.pid, SIGKILL);
        PtyWaitExit(p);
    }
    EXPECT_EQ(FileBytes(notes), old) << "the file itself was not written";

    std::string listed =
        ShellOutput("XDG_STATE_HOME=" + ShellQuote(dir + "/state") + " " + ShellQuote(ko) + " --recover");
    EXPECT_NE(listed.find("  " + notes + "\n"), std::string::npos) << listed;

    PtyProgram p;
    ASSERT_EQ(PtyStart(p, {ko, "notes.txt"}, dir, 25, 80, env), 0);
    std::string screen;
    ASSERT_TRUE(PtyWaitFor(p, "exists. Open it?", &screen)) << screen;
    PtySend(p, "y");
    ASSERT_TRUE(PtyWaitFor(p, "new line one", &screen)) << screen;
    EXPECT_NE(screen.find("line two!"), std::string::npos) << screen;
    PtySend(p, "\x1bS");  // Shift+Alt+S: save
    ASSERT_TRUE(WaitUntil([&] { return Copies(copies) == 0; })) << "the copy stayed after the save";
    PtySend(p, "\x1bq");
    ASSERT_TRUE(PtyWaitFor(p, "Quit without saving?", &screen)) << screen;
    PtySend(p, "y");
    EXPECT_EQ(PtyWaitExit(p), 0);
    EXPECT_EQ(FileBytes(notes), "new line one\r\nline two!\n\tlast");
}

// Two ko on one file: the second is told the first has it changed and
// may leave it; opened anyway, its save over the first's asks first.
TEST(RecoveryTerminal, TwoEditorsOnOneFile) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    TmuxScratch scratch;
    ASSERT_EQ(TmuxMakeScratch(scratch, "ko-twoeditors-e2e-"), 0);
    const std::string dir = scratch.path, notes = dir + "/notes.txt";
    std::ofstream(notes, std::ios::binary) << "shared\n";
    const std::vector<std::pair<std::string, std::string>> env = {{"XDG_STATE_HOME", dir + "/state"}};
    std::string screen;

    PtyProgram first;
    ASSERT_EQ(PtyStart(first, {ko, "notes.txt"}, dir, 25, 80, env), 0);
    ASSERT_TRUE(PtyWaitFor(first, "1/1 notes.txt", &screen)) << screen;
    PtySend(first, "A");
    ASSERT_TRUE(PtyWaitFor(first, "Ashared", &screen)) << screen;

    const std::string question = "is being edited by another ko (process " + std::to_string(first.pid) + ")";
    {
        PtyProgram second;
        ASSERT_EQ(PtyStart(second, {ko, "notes.txt"}, dir, 25, 80, env), 0);
        ASSERT_TRUE(PtyWaitFor(second, question, &screen)) << screen;
        PtySend(second, "n");
        EXPECT_EQ(PtyWaitExit(second), 0) << "the only file left: the editor ends";
    }
    PtyProgram second;
    ASSERT_EQ(PtyStart(second, {ko, "notes.txt"}, dir, 25, 80, env), 0);
    ASSERT_TRUE(PtyWaitFor(second, question, &screen)) << screen;
    PtySend(second, "y");
    ASSERT_TRUE(PtyWaitFor(second, "1/1 notes.txt", &screen)) << screen;
    PtySend(second, "B");
    ASSERT_TRUE(PtyWaitFor(second, "Bshared", &screen)) << screen;

    PtySend(first, "\x1bS");
    ASSERT_TRUE(WaitUntil([&] { return FileBytes(notes) == "Ashared\n"; })) << FileBytes(notes);
    PtySend(second, "\x1bS");
    ASSERT_TRUE(PtyWaitFor(second, "changed on disk since it was read. Save over it?", &screen)) << screen;
    PtySend(second, "n");
    ASSERT_TRUE(PtyWaitGone(second, "Save over it?", &screen)) << screen;
    EXPECT_EQ(FileBytes(notes), "Ashared\n");

    for (PtyProgram* p : {&first, &second}) {
        PtySend(*p, "\x1bq");
        ASSERT_TRUE(PtyWaitFor(*p, "Quit without saving?", &screen)) << screen;
        PtySend(*p, "y");
        EXPECT_EQ(PtyWaitExit(*p), 0);
    }
    EXPECT_EQ(Copies(dir + "/state/ko"), 0);
    EXPECT_EQ(FileBytes(notes), "Ashared\n");
}

}  // namespace
