// The Debian package, built from this build by scripts/deb.sh: lintian
// finds nothing to say (when it is installed), the package holds what it
// must, and installed into a scratch root with dpkg --root it runs: ko,
// MOSK and tavel print the build's version, tavel shows the installed
// help, man formats every installed page. ko becomes a choice for
// "editor" below another editor's higher priority, and removing the
// package takes that choice away. The machine's own alternatives are
// never touched. Skipped without dpkg-deb.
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

bool Have(const char* program) {
    return ShellOutput(std::string("command -v ") + program + " >/dev/null 2>&1 && echo yes") == "yes\n";
}

// The build directory: the parent of KO_BIN.
std::string BuildDirectory() {
    std::string bin = Env("KO_BIN");
    while (!bin.empty() && bin.back() == '/') bin.pop_back();
    return bin.substr(0, bin.rfind('/'));
}

std::string LinkTarget(const std::string& path) {
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, (size_t)n) : "";
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// dpkg on the scratch root: its scripts run outside a chroot, with
// DPKG_ROOT set, so update-alternatives works inside the root too.
std::string Dpkg(const std::string& root, const std::string& what) {
    return ShellOutput("dpkg --root=" + ShellQuote(root) +
                       " --force-script-chrootless --force-not-root --force-depends --log=/dev/null " + what +
                       " >/dev/null 2>&1; echo status=$?");
}

const char* const PackagedFiles[] = {
    "./usr/bin/ko",
    "./usr/bin/MOSK",
    "./usr/bin/tavel",
    "./usr/share/ko/ko.hlp",
    "./usr/share/man/man1/ko.1.gz",
    "./usr/share/man/man1/MOSK.1.gz",
    "./usr/share/man/man1/tavel.1.gz",
    "./usr/share/doc/ko/copyright",
    "./usr/share/doc/ko/changelog.Debian.gz",
};

TEST(DebianPackage, BuildsInstallsRunsAndGoes) {
    if (!Have("dpkg-deb") || !Have("dpkg-shlibdeps"))
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is not installed (apt-get install dpkg-dev)";
    const std::string source = Env("KO_SOURCE");
    ASSERT_NE(source, "") << "KO_SOURCE is not set";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-package-e2e-"), 0);
    const std::string version = std::string(KO_VERSION) + "-1";

    // Standard output is the package's path; what the tools say goes apart.
    const std::string said = dir.path + "/deb.err";
    std::string built =
        ShellOutput("sh " + ShellQuote(source + "/scripts/deb.sh") + " " + ShellQuote(BuildDirectory()) + " " +
                    ShellQuote(dir.path + "/out") + " 2>" + ShellQuote(said) + "; echo status=$?");
    ASSERT_NE(built.find("status=0"), std::string::npos) << built << ShellOutput("cat " + ShellQuote(said));
    const std::string deb = built.substr(0, built.find('\n'));
    EXPECT_NE(deb.find("/ko_" + version + "_"), std::string::npos) << deb;

    // What the package says and holds.
    const std::string q = ShellQuote(deb);
    EXPECT_EQ(ShellOutput("dpkg-deb -f " + q + " Version"), version + "\n");
    EXPECT_NE(ShellOutput("dpkg-deb -f " + q + " Depends").find("libc6"), std::string::npos)
        << "dependencies from dpkg-shlibdeps";
    std::string contents = ShellOutput("dpkg-deb -c " + q + " | awk '{print $6}'");
    for (const char* f : PackagedFiles) EXPECT_NE(contents.find(std::string(f) + "\n"), std::string::npos) << f;
    EXPECT_EQ(contents.find(".1\n"), std::string::npos) << "an uncompressed manual page\n" << contents;
    EXPECT_EQ(ShellOutput("dpkg-deb --ctrl-tarfile " + q + " | tar -tf - | sort | tr '\\n' ' '"),
              "./ ./control ./md5sums ./postinst ./prerm ");
    if (Have("lintian")) {
        std::string tags = ShellOutput("lintian " + q + " 2>&1 | grep -v 'running with root privileges'");
        EXPECT_EQ(tags, "") << "lintian: errors or warnings\n" << tags;
    }

    // A scratch root that already has an editor of nano's priority.
    const std::string root = dir.path + "/root";
    const std::string r = ShellQuote(root);
    ShellOutput("mkdir -p " + r + "/var/lib/dpkg/info " + r + "/var/lib/dpkg/updates " + r +
                "/var/lib/dpkg/alternatives " + r + "/etc/alternatives " + r + "/bin " + r + "/usr/bin && touch " + r +
                "/var/lib/dpkg/status " + r + "/var/lib/dpkg/available && printf '#!/bin/sh\\n' >" + r +
                "/bin/nano && chmod 755 " + r + "/bin/nano");
    ShellOutput("update-alternatives --root " + r + " --install /usr/bin/editor editor /bin/nano 40 >/dev/null 2>&1");
    ASSERT_EQ(LinkTarget(root + "/etc/alternatives/editor"), "/bin/nano");
    const std::string hostBefore = ShellOutput("update-alternatives --query editor 2>&1");

    ASSERT_EQ(Dpkg(root, "-i " + q), "status=0\n");
    const std::string query = "update-alternatives --root " + r + " --query editor 2>&1";
    EXPECT_NE(ShellOutput(query).find("Alternative: /usr/bin/ko"), std::string::npos) << ShellOutput(query);
    EXPECT_EQ(LinkTarget(root + "/etc/alternatives/editor"), "/bin/nano") << "ko is chosen only by a user";
    EXPECT_EQ(ShellOutput("update-alternatives --query editor 2>&1"), hostBefore) << "the machine's own";

    // The installed programs.
    const std::string bin = root + "/usr/bin/";
    EXPECT_EQ(ShellOutput(ShellQuote(bin + "ko") + " --version"), std::string("ko ") + KO_VERSION + "\n");
    EXPECT_EQ(ShellOutput(ShellQuote(bin + "MOSK") + " --version"), std::string("MOSK (ko ") + KO_VERSION + ")\n");
    EXPECT_EQ(ShellOutput(ShellQuote(bin + "tavel") + " --version"), std::string("tavel (ko ") + KO_VERSION + ")\n");
    for (const char* page : {"ko", "MOSK", "tavel"}) {
        const std::string path = root + "/usr/share/man/man1/" + page + ".1.gz";
        if (!Have("man")) break;
        std::string shown =
            ShellOutput("MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l " + ShellQuote(path) + " 2>&1 | col -b");
        EXPECT_NE(shown.find("NAME"), std::string::npos) << page << "\n" << shown.substr(0, 400);
        EXPECT_NE(shown.find(std::string("ko ") + KO_VERSION), std::string::npos) << page;
        EXPECT_EQ(shown.find("warning"), std::string::npos) << page << "\n" << shown;
    }
    if (TmuxAvailable()) {
        TmuxTerminal t;
        ASSERT_EQ(TmuxStart(t, "ko-package-e2e",
                            ShellQuote(bin + "tavel") + " " + ShellQuote(root + "/usr/share/ko/ko.hlp") +
                                "; echo status=$?; sleep 30"),
                  0);
        std::string screen;
        EXPECT_TRUE(TmuxWaitFor(t, "ko help: index", &screen)) << screen;
        EXPECT_TRUE(TmuxWaitFor(t, "Starting ko", &screen)) << screen;
        TmuxKeys(t, "Escape");
        EXPECT_TRUE(TmuxWaitFor(t, "status=0", &screen)) << screen;
    }

    // Removal takes ko and its choice away and leaves the other editor.
    ASSERT_EQ(Dpkg(root, "-r ko"), "status=0\n");
    EXPECT_FALSE(Exists(bin + "ko"));
    EXPECT_EQ(ShellOutput(query).find("/usr/bin/ko"), std::string::npos) << ShellOutput(query);
    EXPECT_EQ(LinkTarget(root + "/etc/alternatives/editor"), "/bin/nano");
    EXPECT_EQ(ShellOutput("update-alternatives --query editor 2>&1"), hostBefore);
}

}  // namespace
