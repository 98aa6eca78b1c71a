// Fitting a path handed back by the directory tool into the file-name
// prompt: a bare name when it lies in the current directory, the full path
// elsewhere, a relative form only when the full one is too long for the
// prompt, and a refusal (never a cut) when no form fits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "editor/system/directory.h"

namespace {

struct RelativeCase {
    const char* path;
    const char* from;
    const char* expected;  // null: refused
};

TEST(RelativePath, NamesTheSameFileFromTheDirectory) {
    // Where a result climbs, each component of the directory left after the shared ones gives one
    // "..". From "/home/ann/work/" to "/etc/passwd" nothing is shared, so three are climbed before
    // "etc/passwd"; to "/home" one is shared, leaving "../.." with no slash at the end.
    const RelativeCase cases[] = {
        {"/home/ann/notes.txt", "/home/ann/", "notes.txt"},
        {"/home/ann/notes.txt", "/home/ann", "notes.txt"},
        {"/home/ann/src/ko/main.cpp", "/home/ann/", "src/ko/main.cpp"},
        {"/home/bob/todo", "/home/ann/", "../bob/todo"},
        {"/etc/passwd", "/home/ann/work/", "../../../etc/passwd"},
        {"/home", "/home/ann/work/", "../.."},
        {"/home/ann", "/home/ann/", "."},
        {"/x", "/", "x"},
        // Components, not text: "ann2" is not inside "ann".
        {"/home/ann2/a", "/home/ann/", "../ann2/a"},
        // Doubled slashes are one separator.
        {"/home//ann/a", "/home/ann//", "a"},
        // Both must be absolute.
        {"notes.txt", "/home/ann/", nullptr},
        {"/home/ann/a", "home/ann/", nullptr},
    };
    for (const RelativeCase& c : cases) {
        char out[256];
        int n = RelativePath(c.path, c.from, out, sizeof out);
        // The refused cases must leave the loop here: building a std::string from a null expected
        // below would be undefined.
        if (!c.expected) {
            EXPECT_EQ(n, -1) << c.path << " from " << c.from;
            continue;
        }
        EXPECT_EQ(std::string(out), c.expected) << c.path << " from " << c.from;
        EXPECT_EQ(n, (int)std::string(c.expected).size());
    }
}

TEST(RelativePath, TooSmallABufferIsARefusalNotACut) {
    // Filled beforehand so that the empty string checked after a refusal can only have been
    // written by the call.
    char out[8] = "junk";
    // "c/long-name" is 11 characters and needs 12 bytes with its terminator; the buffer has 8.
    EXPECT_EQ(RelativePath("/a/b/c/long-name", "/a/b/", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    // The full answer would be "../../a/b/c/long-name", 21 characters. Its "../../" alone would
    // fit in 8 bytes, so the empty string also rules out a half-built path left behind.
    EXPECT_EQ(RelativePath("/a/b/c/long-name", "/x/y/", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    char exact[12];
    // The count leaves out the terminator: 6 characters, 7 bytes used.
    EXPECT_EQ(RelativePath("/a/b/c/long", "/a/b/", exact, sizeof exact), 6);  // "c/long"
}

// n must not be negative, since the cast would turn it into a huge size.
std::string Repeat(char c, int n) { return std::string((size_t)n, c); }

struct FitCase {
    const char* what;
    std::string path;
    std::string current;
    // True allows the bare name for a file in the current directory. False rules that step out,
    // yet a path over the limit may still go relative, as the last case shows.
    bool shorten;
    std::string expected;  // empty: refused
};

TEST(FitHandedPath, PromptGetsANameItCanHold) {
    // outer is 5 + 40 + 1 = 46 characters and deep is 46 + 20 + 1 = 67, so any file under deep is
    // over the limit of 60, while its form relative to outer is short: 20 + 9 = 29 for "file.txt".
    const std::string outer = "/srv/" + Repeat('d', 40) + "/";
    const std::string deep = outer + Repeat('e', 20) + "/";
    // 1 + 59 characters, the longest path that is still handed on whole.
    const std::string sixty = "/" + Repeat('a', 59);
    const FitCase cases[] = {
        {"in the current directory: the bare name", "/home/ann/notes.txt", "/home/ann/", true, "notes.txt"},
        {"no extension: the bare name as it is", "/home/ann/README", "/home/ann/", true, "README"},
        {"a trailing dot is part of the real name", "/home/ann/odd.", "/home/ann/", true, "odd."},
        {"in the root", "/notes", "/", true, "notes"},
        {"elsewhere: the full path", "/home/bob/notes.txt", "/home/ann/", true, "/home/bob/notes.txt"},
        {"below the current directory: full path while it fits", "/home/ann/src/a.c", "/home/ann/", true,
         "/home/ann/src/a.c"},
        {"the name compared with case", "/home/Ann/x", "/home/ann/", true, "/home/Ann/x"},
        {"a directory chosen: its path", "/home/ann/sub", "/home/", true, "/home/ann/sub"},
        {"the current directory itself", "/home/ann", "/home/ann/", true, "/home/ann"},
        {"Directory command: never a bare name", "/home/ann/notes.txt", "/home/ann/", false, "/home/ann/notes.txt"},
        {"exactly 60 characters stay whole", sixty, "/tmp/", true, sixty},
        {"too long, below the current directory: relative", deep + "file.txt", outer, true,
         Repeat('e', 20) + "/file.txt"},
        {"too long, nowhere near: refused", "/" + Repeat('x', 70) + "/f", "/home/ann/", true, ""},
        {"a bare name longer than the prompt: refused", "/home/ann/" + Repeat('n', 61), "/home/ann/", true, ""},
        {"Directory command, too long: relative", deep + "f", deep, false, "f"},
    };
    for (const FitCase& c : cases) {
        char out[256] = "previous";
        // The prompt's limit of 60 and the buffer's size are separate bounds. With 256 bytes here,
        // every refusal in the table comes from the limit.
        int n = FitHandedPath(c.path.c_str(), c.current.c_str(), c.shorten, 60, out, sizeof out);
        if (c.expected.empty()) {
            EXPECT_EQ(n, -1) << c.what;
            EXPECT_STREQ(out, "") << c.what;
            continue;
        }
        EXPECT_EQ(std::string(out), c.expected) << c.what;
        EXPECT_EQ(n, (int)c.expected.size()) << c.what;
    }
}

TEST(FitHandedPath, RelativeFormOnlyWhenTheFullOneIsTooLong) {
    // 61 characters: one too many, so it goes relative to the current directory.
    const std::string dir = "/work/" + Repeat('p', 40) + "/";
    // dir has 47 characters and "other/" 6, which leaves 8 for the name: 47 + 6 + 8 = 61.
    const std::string path = dir + "other/" + Repeat('f', 61 - (int)dir.size() - 6);
    ASSERT_EQ(path.size(), 61u);
    char out[128];
    EXPECT_EQ(FitHandedPath(path.c_str(), dir.c_str(), true, 60, out, sizeof out), (int)path.size() - (int)dir.size());
    EXPECT_EQ(std::string(out), path.substr(dir.size()));
    // From a sibling directory the same file is "../<sibling>/...".
    const std::string sibling = "/work/" + Repeat('p', 40) + "x/";
    // The sibling's name begins with all of dir's name plus an "x", so a comparison by text would
    // go wrong. The answer has 3 + 40 + 7 + 8 = 58 characters and fits.
    ASSERT_GE(FitHandedPath(path.c_str(), sibling.c_str(), true, 60, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "../" + Repeat('p', 40) + "/other/" + Repeat('f', 61 - (int)dir.size() - 6));
    // One character shorter stays absolute.
    const std::string shorter = path.substr(0, 60);
    // The relative form would be shorter, 57 characters, but a full path of 60 fits and so wins.
    EXPECT_EQ(FitHandedPath(shorter.c_str(), sibling.c_str(), true, 60, out, sizeof out), 60);
    EXPECT_EQ(std::string(out), shorter);
}

TEST(FitHandedPath, SmallOutputIsARefusal) {
    char out[6] = "keep";
    // The path's 12 characters are well under the limit of 60; here the 6-byte buffer is what
    // refuses it.
    EXPECT_EQ(FitHandedPath("/a/long-name", "/b/", true, 60, out, sizeof out), -1);
    EXPECT_STREQ(out, "");
}

// The tool's command line, run by the shell as the editor runs it: the
// argument reaches the tool byte for byte (its "$" is not expanded) and the
// editor's directory, whatever its name, comes first on PATH.
TEST(DirectoryToolCommandLine, TheToolGetsItsArgumentAndIsFoundBesideTheEditor) {
    // Apart from the first, each name holds something the shell would act on if it were unquoted:
    // a blank, a quote, "$" and backquotes, a semicolon.
    const char* names[] = {"plain", "with blank", "it's", "$HOME and `x`", "semi;colon"};
    for (const char* name : names) {
        // mkdtemp writes the real name over the X's, so each round needs a fresh, writable array.
        char pattern[] = "/tmp/ko-dirtool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        std::string dir = std::string(pattern) + "/" + name + "/";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
        std::string seen = std::string(pattern) + "/seen";
        std::ofstream(dir + "MOSK") << "#!/bin/sh\nprintf '%s\\n' \"$1\" \"$#\" \"$PATH\" > '" << seen << "'\n";
        ASSERT_EQ(chmod((dir + "MOSK").c_str(), 0755), 0);

        char line[1024];
        int n = DirectoryToolCommandLine("MOSK @0003:0000$00c8", dir.c_str(), line, sizeof line);
        ASSERT_GT(n, 0) << name;
        EXPECT_EQ(n, (int)std::string(line).size());
        EXPECT_EQ(system(line), 0) << line;
        std::ifstream in(seen);
        std::string argument, count, path;
        std::getline(in, argument);
        std::getline(in, count);
        std::getline(in, path);
        // Left unquoted, "$0" within "$00c8" would be replaced by the shell's own name.
        EXPECT_EQ(argument, "@0003:0000$00c8") << name;
        EXPECT_EQ(count, "1") << name;
        // rfind with position 0 can match only at the start, so this is a prefix test; the colon
        // shows that the entry ends where dir does.
        EXPECT_EQ(path.rfind(dir + ":", 0), 0u) << name << ": " << path;
        system(("rm -rf '" + std::string(pattern) + "'").c_str());
    }
}

TEST(DirectoryToolCommandLine, NoPathChangeForADirectoryPathCannotHoldAndNoCutLine) {
    char line[256];
    // A colon separates the entries of PATH, so this directory would be read as two; the line
    // comes out without any PATH setting.
    ASSERT_GT(DirectoryToolCommandLine("MOSK @0003:0000$00c8", "/opt/a:b/", line, sizeof line), 0);
    EXPECT_STREQ(line, "'MOSK' '@0003:0000$00c8'");
    ASSERT_GT(DirectoryToolCommandLine("MOSK @0003:0000$00c8", "", line, sizeof line), 0);
    EXPECT_STREQ(line, "'MOSK' '@0003:0000$00c8'");
    // The line is 6 + 1 + 17 = 24 characters, so with its terminator it is one byte too long for
    // this buffer.
    char small[24] = "junk";
    EXPECT_EQ(DirectoryToolCommandLine("MOSK @0003:0000$00c8", "", small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    // The buffer is ample here: a command with no argument after the tool's name is itself
    // refused.
    EXPECT_EQ(DirectoryToolCommandLine("MOSK", "", line, sizeof line), -1);
}

}  // namespace
