// ko ended by SIGTERM (or a crash) where no copy can be made beside the
// file: the copy goes to the state directory, else the home directory,
// else the temporary directory; once the terminal is back, standard error
// says where each went, or that it could not be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/editor/files/filebytes.h"
#include "tests/harness/ptycapture.h"
#include "tests/harness/removetree.h"
#include "tests/harness/tmux.h"

namespace {

struct PlaceCase {
    const char* what;
    bool directoryGone;  // the file's directory is removed before the end
    int blocked;         // of state, home, temporary: how many are no directory
    int sig;
    const char* savedIn;  // where the copy goes ("" none), below the scratch directory
};

TEST(EmergencyPlaces, TheCopyGoesWhereItCanAndStandardErrorSaysWhere) {
    const std::string ko = ProgramPath("ko");
    ASSERT_NE(ko, "") << "ko is not in KO_BIN";
    const PlaceCase cases[] = {
        {"beside the file", false, 0, SIGTERM, "sub/a.txt.save"},
        {"the directory gone: the state directory", true, 0, SIGTERM, "state/ko/a.txt.save"},
        {"nor a state directory: home", true, 1, SIGTERM, "home/a.txt.save"},
        {"nor a home: the temporary directory", true, 2, SIGTERM, "tmp/a.txt.save"},
        {"nowhere", true, 3, SIGTERM, ""},
        {"a crash, beside the file", false, 0, SIGSEGV, "sub/a.txt.save"},
    };
    for (const PlaceCase& c : cases) {
        TmuxScratch scratch;
        ASSERT_EQ(TmuxMakeScratch(scratch, "ko-places-e2e-"), 0);
        const std::string d = scratch.path + "/";
        mkdir((d + "sub").c_str(), 0755);
        mkdir((d + "home").c_str(), 0755);
        mkdir((d + "tmp").c_str(), 0755);
        std::ofstream(d + "sub/a.txt", std::ios::binary) << "alpha\n";
        std::ofstream(d + "blocker", std::ios::binary) << "a file, not a directory\n";
        const std::string blocker = d + "blocker";
        std::vector<std::pair<std::string, std::string>> env = {
            {"XDG_STATE_HOME", c.blocked > 0 ? blocker : d + "state"},
            {"HOME", c.blocked > 1 ? blocker : d + "home"},
            {"TMPDIR", c.blocked > 2 ? blocker : d + "tmp"},
        };
        PtyProgram p;
        ASSERT_EQ(PtyStart(p, {ko, "sub/a.txt"}, scratch.path, 25, 80, env), 0) << c.what;
        std::string screen;
        ASSERT_TRUE(PtyWaitFor(p, "1/1 sub/a.txt", &screen)) << c.what << screen;
        PtySend(p, "X");
        ASSERT_TRUE(PtyWaitFor(p, "Xalpha", &screen)) << c.what << screen;
        if (c.directoryGone) RemoveTree(d + "sub");
        size_t before = p.output.size();
        ASSERT_EQ(kill(p.pid, c.sig), 0) << c.what;
        EXPECT_EQ(PtyWaitExit(p), 128 + c.sig) << c.what;
        const std::string after = p.output.substr(before);
        size_t restored = after.find("\x1b[?1049l");
        ASSERT_NE(restored, std::string::npos) << c.what;
        if (c.savedIn[0]) {
            // Beside the file the copy is named as the file is; elsewhere in full.
            const std::string copy = c.directoryGone ? d + c.savedIn : std::string(c.savedIn);
            EXPECT_EQ(FileBytes(d + c.savedIn), "Xalpha\n") << c.what;
            const std::string line = "ko: sub/a.txt: changes saved in " + copy;
            size_t said = after.find(line);
            ASSERT_NE(said, std::string::npos) << c.what << "\n" << GlyphsOf(after);
            const char end = said + line.size() < after.size() ? after[said + line.size()] : 0;
            EXPECT_TRUE(end == '\r' || end == '\n') << c.what << ": the line ends there\n" << GlyphsOf(after);
            EXPECT_GT(said, restored) << c.what << ": said before the terminal was back";
        } else {
            EXPECT_NE(after.find("ko: sub/a.txt: changes could not be written\r\n"), std::string::npos)
                << c.what << "\n"
                << GlyphsOf(after);
        }
    }
}

}  // namespace
