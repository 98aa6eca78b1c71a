// The installed suite, in a real terminal (tmux): the build is installed
// into a temporary prefix (also staged with DESTDIR under a prefix it does
// not sit in, and reached through a symbolic link to the editor), ko is
// run with a PATH of that bin/ (or the link's directory) and the system's
// only, F1 shows the help from share/ko/ko.hlp, Alt-D in the open-file
// prompt brings up MOSK from bin/. Then make uninstall, with the same
// PREFIX and DESTDIR, leaves none of the suite's files behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/harness/tmux.h"

namespace {

std::string Env(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// The build directory: the parent of KO_BIN.
std::string BuildDirectory() {
    std::string bin = Env("KO_BIN");
    while (!bin.empty() && bin.back() == '/') bin.pop_back();
    size_t slash = bin.rfind('/');
    return slash == std::string::npos ? "." : bin.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

const char* const InstalledFiles[] = {
    "bin/ko",
    "bin/MOSK",
    "bin/tavel",
    "share/ko/ko.hlp",
    "share/man/man1/ko.1",
    "share/man/man1/MOSK.1",
    "share/man/man1/tavel.1",
};

struct LayoutCase {
    const char* what;
    bool staged;   // DESTDIR=<scratch>/stage, --prefix FinalPrefix
    bool symlink;  // ko run through <scratch>/links/ko, only that directory on PATH
};

constexpr const char* FinalPrefix = "/opt/ko-install-e2e";

// Runs ko from the installed layout: F1 shows the help, Alt-D in the
// open-file prompt shows MOSK; both are left again and ko quits.
void RunInstalled(const std::string& what, const std::string& pathDirectory, const std::string& dir) {
    TmuxTerminal t;
    ASSERT_EQ(TmuxStart(t, "ko-install-e2e",
                        "PATH=" + ShellQuote(pathDirectory) + ":/usr/bin:/bin; export PATH; ko notes.txt", dir),
              0);
    std::string screen;
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &screen, 24)) << what << "\n" << screen;

    TmuxKeys(t, "F1");
    ASSERT_TRUE(TmuxWaitFor(t, "ko help: index", &screen)) << what << "\n" << screen;
    EXPECT_TRUE(TmuxWaitFor(t, "Starting ko", &screen)) << what << "\n" << screen;
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "ko help: index")) << what << "\n" << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt", &screen, 24)) << what << "\n" << screen;
    EXPECT_EQ(screen.find("Help Error"), std::string::npos) << what << "\n" << screen;

    TmuxKeys(t, "M-l");
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?  (Alt-D for directory)", &screen)) << what << "\n" << screen;
    TmuxKeys(t, "M-d");
    ASSERT_TRUE(TmuxWaitFor(t, "Sort Name", &screen)) << what << "\n" << screen;
    EXPECT_TRUE(TmuxWaitFor(t, "notes", &screen)) << what << ": the listing\n" << screen;
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "Sort Name")) << what << "\n" << TmuxScreen(t);
    ASSERT_TRUE(TmuxWaitFor(t, "File to open?", &screen)) << what << "\n" << screen;
    EXPECT_EQ(screen.find("Can't run MOSK"), std::string::npos) << what << "\n" << screen;
    TmuxKeys(t, "Escape");
    ASSERT_TRUE(TmuxWaitGone(t, "File to open?")) << what << "\n" << TmuxScreen(t);

    TmuxKeys(t, "M-q");
    ASSERT_TRUE(TmuxWaitFor(t, "Quit without saving?")) << what;
    TmuxKeys(t, "y");
    EXPECT_EQ(TmuxWaitExit(t), 0) << what;
}

TEST(InstallTerminal, InstalledSuiteFindsItsHelpAndToolAndUninstallsCleanly) {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::string build = BuildDirectory();
    std::string source = Env("KO_SOURCE");
    ASSERT_TRUE(Exists(build + "/cmake_install.cmake")) << build;
    ASSERT_TRUE(Exists(source + "/Makefile")) << source;

    const LayoutCase cases[] = {
        {"installed into a prefix", false, false},
        {"staged with DESTDIR for another prefix", true, false},
        {"through a symbolic link to the editor", false, true},
    };
    for (const LayoutCase& c : cases) {
        TmuxScratch scratch;
        ASSERT_EQ(TmuxMakeScratch(scratch, "ko-install-e2e-"), 0);
        const std::string& top = scratch.path;
        std::string destdir = c.staged ? top + "/stage" : "";
        std::string prefix = c.staged ? FinalPrefix : top + "/prefix";
        std::string root = destdir + prefix;  // where the files really are
        std::string install = "DESTDIR=" + ShellQuote(destdir) + " cmake --install " + ShellQuote(build) +
                              " --prefix " + ShellQuote(prefix) + " >/dev/null";
        ASSERT_EQ(system(install.c_str()), 0) << c.what << "\n" << install;
        for (const char* file : InstalledFiles) EXPECT_TRUE(Exists(root + "/" + file)) << c.what << ": " << file;
        EXPECT_FALSE(Exists(FinalPrefix)) << "DESTDIR kept the files out of the real prefix";

        std::string pathDirectory = root + "/bin";
        if (c.symlink) {
            pathDirectory = top + "/links";
            ASSERT_EQ(mkdir(pathDirectory.c_str(), 0755), 0);
            ASSERT_EQ(symlink((root + "/bin/ko").c_str(), (pathDirectory + "/ko").c_str()), 0);
        }
        std::string work = top + "/work";
        ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
        std::ofstream(work + "/notes.txt") << "notes\n";
        RunInstalled(c.what, pathDirectory, work);

        // Something of the user's beside the suite's files stays.
        std::ofstream(root + "/bin/mine") << "not the suite's\n";
        std::string uninstall = "make -s -C " + ShellQuote(source) + " uninstall BUILD=" + ShellQuote(build) +
                                " PREFIX=" + ShellQuote(prefix) + " DESTDIR=" + ShellQuote(destdir) + " >/dev/null";
        ASSERT_EQ(system(uninstall.c_str()), 0) << c.what << "\n" << uninstall;
        for (const char* file : InstalledFiles) EXPECT_FALSE(Exists(root + "/" + file)) << c.what << ": " << file;
        EXPECT_FALSE(Exists(root + "/share/ko")) << c.what << ": the emptied share/ko goes";
        EXPECT_TRUE(Exists(root + "/bin/mine")) << c.what;
        std::string left = ShellOutput("find " + ShellQuote(root) + " ! -type d ! -name mine");
        EXPECT_EQ(left, "") << c.what << ": left behind\n" << left;
    }
}

}  // namespace
