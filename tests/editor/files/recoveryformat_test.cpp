// The recovery file's name and header: every path has a name of its own
// that is a plain entry of the state directory, and only a whole header of
// a copy written whole is taken; anything crafted or cut short is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "editor/files/recoveryformat.h"

namespace {

// Turns a refusal, a negative length, into "<refused>", so one string comparison covers both
// outcomes. No accepted name can be mistaken for it, as those end in ".kor".
std::string NameOf(const std::string& path) {
    char out[RecoveryEntryMax + 1];
    int n = RecoveryNameFor(path.c_str(), out, (int)sizeof out);
    return n < 0 ? "<refused>" : std::string(out, (size_t)n);
}

struct NameCase {
    const char* path;
    const char* name;
};

TEST(RecoveryName, EachPathGetsAPlainEntryName) {
    // A slash becomes "%", so a literal "%" must be escaped as "=25" and a literal "=" as "=3D".
    // Otherwise "/a%b" would share the name "%a%b" with "/a/b", and "/a=2Fb" could pass for an
    // escape. Other bytes, such as the two of \xc3\xa9, are escaped one by one as "=" and two
    // upper-case hex digits.
    const NameCase cases[] = {
        {"/home/ann/notes.txt", "%home%ann%notes.txt.kor"},
        {"/a b/c", "%a=20b%c.kor"},
        {"/x/../etc/passwd", "%x%..%etc%passwd.kor"},
        {"/a%b", "%a=25b.kor"},
        {"/a=2Fb", "%a=3D2Fb.kor"},
        {"/tab\there\n", "%tab=09here=0A.kor"},
        {"/\xc3\xa9", "%=C3=A9.kor"},
        {"relative.txt", "<refused>"},
        {"", "<refused>"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(NameOf(c.path), c.name) << c.path;
}

TEST(RecoveryName, NamesAreDistinctFitAnEntryAndHoldNoSlashOrLeadingDot) {
    std::string deep = "/";
    // Gives 1 + 120 * 4 = 481 bytes. The two paths built on it differ just in their last three
    // characters, so a name that merely cut the path off would make them collide.
    for (int i = 0; i < 120; i++) deep += "dir/";
    const std::string paths[] = {
        "/a/b",     "/a%b", "/a=b", "/a=2Fb",     "/a/b/",      "/a//b",
        "/.hidden", "/..",  "/.",   deep + "one", deep + "two", std::string("/") + std::string(300, '\x01'),
    };
    std::set<std::string> seen;
    for (const std::string& p : paths) {
        std::string n = NameOf(p);
        ASSERT_NE(n, "<refused>") << p;
        EXPECT_LE(n.size(), (size_t)RecoveryEntryMax) << p;
        EXPECT_EQ(n.find('/'), std::string::npos) << p;
        EXPECT_NE(n[0], '.') << p;
        EXPECT_TRUE(n != "." && n != "..") << p;
        EXPECT_EQ(n.substr(n.size() - 4), ".kor") << p;
        EXPECT_TRUE(seen.insert(n).second) << "two paths share " << n;
    }
    // An escaped short path starts with "%", from its leading slash, so the "long=" form cannot
    // meet one.
    EXPECT_EQ(NameOf(deep + "one").substr(0, 5), "long=");
}

RecoveryHeader Sample() {
    RecoveryHeader h = {};
    // The line feed inside the path shows that a reader must go by the stored path length, not by
    // the end of the line.
    snprintf(h.path, sizeof h.path, "/home/ann/notes\nwith a line feed.txt");
    h.time = 1800000000;
    h.pid = 4242;
    snprintf(h.host, sizeof h.host, "box one");
    h.start = 123456;
    // Must equal the size of the "hello\nworld" that the tests append: 5 + 1 + 5 = 11.
    h.bytes = 11;
    return h;
}

std::string Formatted(const RecoveryHeader& h) {
    char out[RecoveryHeaderMax];
    int n = RecoveryFormatHeader(h, out, (int)sizeof out);
    return n < 0 ? "" : std::string(out, (size_t)n);
}

TEST(RecoveryHeader, AHeaderReadsBackAsWritten) {
    RecoveryHeader h = Sample();
    std::string head = Formatted(h);
    ASSERT_NE(head, "");
    std::string file = head + "hello\nworld";
    RecoveryHeader back;
    size_t at = 0;
    // The whole file is in the buffer here, so the buffer's length and the file's size are the
    // same number. On success `at` is the offset where the text begins.
    ASSERT_EQ(RecoveryParseHeader(file.data(), file.size(), (int64_t)file.size(), &back, &at), 0);
    EXPECT_STREQ(back.path, h.path);
    EXPECT_EQ(back.time, h.time);
    EXPECT_EQ(back.pid, h.pid);
    EXPECT_STREQ(back.host, h.host);
    EXPECT_EQ(back.start, h.start);
    EXPECT_EQ(back.bytes, 11);
    EXPECT_EQ(file.substr(at), "hello\nworld");
}

struct BadCase {
    const char* what;
    // A std::string and not a C string, since one case holds a NUL that would end it early.
    std::string bytes;  // the whole file
};

TEST(RecoveryHeader, DamagedForeignOrCutShortFilesAreRefused) {
    const std::string head = Formatted(Sample());
    const std::string good = head + "hello\nworld";
    // Changes the first match in a good file. A pattern that is missing fails the test, as the
    // case would otherwise run on undamaged bytes.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const std::string length = std::to_string(strlen(Sample().path));
    const std::string path = "path " + length + " ";
    // Each case should break one thing only. The sample path has 36 bytes: the relative path drops
    // its slash and says 35, so its length still fits, while 37 reaches over the line feed that
    // ends the field. The NUL replaces one letter, which leaves the length right.
    const BadCase cases[] = {
        {"empty", ""},
        {"another first line", replaced("ko recovery 1", "ko recovery 2")},
        {"the text cut short", good.substr(0, good.size() - 1)},
        {"more after the text", good + "x"},
        {"the header cut short", head.substr(0, head.size() / 2)},
        {"a relative path", replaced(path + "/home", "path " + std::to_string(strlen(Sample().path) - 1) + " home")},
        {"a path length past the line", replaced(path, "path " + std::to_string(strlen(Sample().path) + 1) + " ")},
        {"a path length past the system's", replaced(path, "path 99999 ")},
        {"a NUL in the path", replaced("ann", std::string("a\0n", 3))},
        {"fields out of order", replaced("time 1800000000\npid 4242\n", "pid 4242\ntime 1800000000\n")},
        {"a signed number", replaced("pid 4242", "pid -4242")},
        {"a number too large", replaced("bytes 11", "bytes 99999999999999999999")},
        {"no number", replaced("start 123456", "start ")},
    };
    for (const BadCase& c : cases) {
        RecoveryHeader back;
        size_t at = 0;
        EXPECT_EQ(RecoveryParseHeader(c.bytes.data(), c.bytes.size(), (int64_t)c.bytes.size(), &back, &at), -1)
            << c.what;
    }
}

TEST(RecoveryHeader, OnlyAnAbsolutePathThatFitsIsWritten) {
    RecoveryHeader h = Sample();
    snprintf(h.path, sizeof h.path, "notes.txt");
    EXPECT_EQ(Formatted(h), "");
    h.path[0] = 0;
    EXPECT_EQ(Formatted(h), "");
    h = Sample();
    // Too small for this header: the first line, the time and the 36 bytes of path alone need more
    // than 64 bytes with their line ends. The result must be -1, not a shortened header.
    char small[64];
    EXPECT_EQ(RecoveryFormatHeader(h, small, (int)sizeof small), -1);
}

}  // namespace
