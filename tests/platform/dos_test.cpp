// The DOS services on real files in a temporary directory: text-mode
// translation (also across buffer boundaries), lines, positions, names and
// attributes, dates, find first / next, devices, the critical-error hook,
// write fault injection and child programs.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/platform/dos.h"

namespace {

// Codes passed to the hook, in call order. Tests compare the whole vector, so a second call or a
// missing one fails as surely as a wrong code.
std::vector<int> criticalCodes;
// Written inside a signal handler, hence the type: volatile sig_atomic_t is what the language lets
// a handler store to.
volatile sig_atomic_t interrupted = 0;
// What RecordCritical returns next. SetUp puts it back to DosCritFail, because one test changes it
// and the variable outlives the fixture.
int criticalAnswer = DosCritFail;
// The hook is installed as a plain function with no context argument, so what it records and what
// it answers live in variables at file scope.
int RecordCritical(int code) {
    criticalCodes.push_back(code);
    return criticalAnswer;
}

// Called by nftw for each entry under the test directory. The mode is opened up first because
// tests leave read-only entries behind; the result of chmod is ignored, since it fails on a
// dangling link that remove can still delete. A nonzero return from remove stops the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    chmod(path, 0700);
    return remove(path);
}

// Gives each test an empty directory of its own and a known state of the DOS layer. The handler,
// the injected failures, the disk limit and the device paths are set through calls that take no
// handle, so they would leak from one test into the next if TearDown did not reset them.
struct Dos : ::testing::Test {
    std::string dir;
    // The directory the test program was started in. Some tests change the current directory, and
    // TearDown has to get back.
    char startDir[DosPathMax];

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/ko-dos-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_NE(getcwd(startDir, sizeof startDir), nullptr);
        criticalCodes.clear();
        criticalAnswer = DosCritFail;
        DosSetCriticalHandler(RecordCritical);
    }
    void TearDown() override {
        DosSetCriticalHandler(nullptr);
        DosInjectWriteFailure(0, 0);
        DosInjectDiskLimit(0);
        for (const char* d : {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"}) DosSetDevicePath(d, nullptr);
        // Leave the temporary directory before removing it: a test may have made it, or a
        // directory inside it, the current one.
        ASSERT_EQ(chdir(startDir), 0);
        // FTW_DEPTH reports the contents before their directory, which must be empty when remove
        // reaches it. FTW_PHYS reports links themselves, so a link such as "dirlink" is deleted
        // and not walked through. 16 bounds the directories nftw holds open at once.
        nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string P(const std::string& name) const { return dir + "/" + name; }

    // Writes with plain system calls, so the bytes on disk do not depend on the code under test.
    // Mode 0644 applies only when the file is created: putting new contents into an existing file
    // keeps its mode, which the spooler test relies on for its script.
    void Put(const std::string& name, const std::string& bytes) {
        int fd = open(P(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
        close(fd);
    }
    // Reads the raw bytes back, again without the DOS layer. A file that cannot be opened gives
    // "<missing>", so that it is not mistaken for an empty one.
    std::string Get(const std::string& name) {
        std::string s;
        int fd = open(P(name).c_str(), O_RDONLY);
        if (fd < 0) return "<missing>";
        char b[4096];
        ssize_t r;
        while ((r = read(fd, b, sizeof b)) > 0) s.append(b, (size_t)r);
        close(fd);
        return s;
    }
    // Everything DosRead gives, count bytes at a time.
    std::string ReadAll(const std::string& name, const char* mode, long count) {
        int h = DosOpen(P(name).c_str(), mode);
        EXPECT_GE(h, 0);
        std::string s;
        std::vector<char> b((size_t)count);
        long r;
        while ((r = DosRead(h, b.data(), count)) > 0) s.append(b.data(), (size_t)r);
        // The loop ends on 0 and on -1 alike; only 0 means the end of the file.
        EXPECT_EQ(r, 0);
        EXPECT_EQ(DosClose(h), 0);
        return s;
    }
    // Collects lines until DosReadLine returns 0. The size includes the NUL, so one piece holds at
    // most size - 1 bytes and a longer line arrives in several pieces.
    std::vector<std::string> ReadLines(const std::string& name, const char* mode, long size) {
        int h = DosOpen(P(name).c_str(), mode);
        EXPECT_GE(h, 0);
        std::vector<std::string> lines;
        std::vector<char> b((size_t)size);
        long r;
        while ((r = DosReadLine(h, b.data(), size)) > 0) {
            // The result is the length without the NUL, which must stand right behind the bytes.
            EXPECT_EQ(b[(size_t)r], 0);
            lines.emplace_back(b.data(), (size_t)r);
        }
        EXPECT_EQ(r, 0);
        DosClose(h);
        return lines;
    }
    // Permission bits of the entry itself, a link not followed, with the file type masked off. An
    // absent entry gives 0.
    mode_t Mode(const std::string& name) {
        struct stat st;
        return lstat(P(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

// --- Text mode and lines ----------------------------------------------------

std::string Translated(const std::string& raw) {
    std::string s;
    for (size_t i = 0; i < raw.size(); i++) {
        // A CR is dropped only when an LF follows directly. In "\r\r\n" the first CR is followed
        // by a CR and stays, the second is dropped, and the result is "\r\n". Working on the whole
        // string at once, this reference has no buffer boundaries to get wrong.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        s += raw[i];
    }
    return s;
}

TEST_F(Dos, TextReadTurnsCrLfIntoLfAndKeepsLoneOnes) {
    // The cases with 8191 x's put the CR in the last byte of an 8192-byte block, followed by
    // nothing, by its LF or by another byte. The last case has NUL bytes at both ends and needs
    // explicit lengths, as a literal would otherwise end at the first NUL.
    struct Case {
        std::string raw, text;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\rb"},
        {"a\n", "a\n"},
        {"\r", "\r"},
        {"x\r", "x\r"},
        {"\r\r\n", "\r\n"},
        {"\n\r", "\n\r"},
        {"\r\n\r\n", "\n\n"},
        {std::string(8191, 'x') + "\r", std::string(8191, 'x') + "\r"},
        {std::string(8191, 'x') + "\r\n", std::string(8191, 'x') + "\n"},
        {std::string(8191, 'x') + "\ry", std::string(8191, 'x') + "\ry"},
        {std::string("\0\r\n\0", 4), std::string("\0\n\0", 3)},
    };
    for (const Case& c : cases) {
        Put("t", c.raw);
        // A count of 1 is the hard one: at a CR LF pair the read must go on to the LF and return
        // 1. Returning 0 for the dropped CR would look like the end of the file to ReadAll.
        for (long count : {1L, 2L, 3L, 4096L, 100000L}) {
            EXPECT_EQ(ReadAll("t", "rt", count), c.text) << "count " << count << " raw size " << c.raw.size();
            EXPECT_EQ(ReadAll("t", "rb", count), c.raw) << "count " << count;
        }
    }
}

TEST_F(Dos, TextReadAcrossEveryBufferBoundary) {
    // A CR every third byte, shifted by 0, 1 and 2, puts a CR at the end of
    // a buffer of any size, with its LF at the start of the next; lines of
    // every length up to 300 then vary where later buffers end.
    for (int shift = 0; shift < 3; shift++) {
        std::string raw((size_t)shift, 'x');
        for (int i = 0; i < 6000; i++) raw += "a\r\n";
        // The letter changes with the length, so a lost or repeated line shows up in the
        // comparison.
        for (int len = 0; len <= 300; len++) raw += std::string((size_t)len, 'a' + len % 26) + "\r\n";
        // One lone CR right after a line end and one as the very last byte, where there is no next
        // byte to decide whether it belongs to a pair.
        raw += "\rlast\r";
        Put("t", raw);
        std::string want = Translated(raw);
        for (long count : {1L, 7L, 511L, 4096L, 8191L, 8192L, 8193L, 1000000L})
            EXPECT_EQ(ReadAll("t", "rt", count), want) << "shift " << shift << " count " << count;

        std::string joined;
        // The longest line is 300 letters and an LF, well below 4096, so no line is split here and
        // a piece without an LF can only be the final "\rlast\r".
        for (const std::string& line : ReadLines("t", "rt", 4096)) {
            size_t lf = line.find('\n');
            EXPECT_TRUE(lf == std::string::npos || lf == line.size() - 1) << "a line holds one LF, at its end";
            joined += line;
        }
        EXPECT_EQ(joined, want) << "shift " << shift;
    }
}

TEST_F(Dos, TextWriteTurnsLfIntoCrLf) {
    // Translation looks at the LF alone and not at what precedes it: "a\r\n" written as text
    // becomes "a\r\r\n". Writing text that already has CR LF therefore does not reproduce it.
    struct Case {
        const char* mode;
        std::string data, disk;
    } cases[] = {
        {"wt", "a\nb", "a\r\nb"},
        {"wt", "\n\n", "\r\n\r\n"},
        {"wt", "a\r\n", "a\r\r\n"},
        {"wb", "a\nb\r\n", "a\nb\r\n"},
        {"w", "a\n", "a\n"},  // neither t nor b: binary
        {"wt", std::string(20000, '\n'),
         [] {
             std::string s;
             for (int i = 0; i < 20000; i++) s += "\r\n";
             return s;
         }()},
        {"wt", std::string(8191, 'x') + "\ny", std::string(8191, 'x') + "\r\ny"},
    };
    for (const Case& c : cases) {
        int h = DosOpen(P("w").c_str(), c.mode);
        ASSERT_GE(h, 0);
        // In two writes, split inside the data.
        long half = (long)c.data.size() / 2;
        // The result counts the caller's bytes, not those on disk. For "a\nb" half is 1, so the
        // writes return 1 and 2, while the file grows to 4 bytes.
        EXPECT_EQ(DosWrite(h, c.data.data(), half), half);
        EXPECT_EQ(DosWrite(h, c.data.data() + half, (long)c.data.size() - half), (long)c.data.size() - half);
        // Asked before the close, so the length must include whatever has been written so far,
        // added CRs and all.
        EXPECT_EQ(DosLength(h), (int64_t)c.disk.size());
        EXPECT_EQ(DosClose(h), 0);
        EXPECT_EQ(Get("w"), c.disk) << c.mode;
    }
}

TEST_F(Dos, ReadLineKeepsLfAndSplitsLongLines) {
    // In text mode the room is measured after translation. "ab\r\ncd" with size 3 has room for two
    // bytes: "ab" fills it, the pair then comes as a line of its own, "\n", and "cd" follows. In
    // binary mode the CR stays part of the line.
    struct Case {
        std::string raw;
        const char* mode;
        long size;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", "rt", 100, {"a\n", "b\n"}},
        {"a\r\nb", "rb", 100, {"a\r\n", "b"}},
        {"abcdef\n", "rb", 4, {"abc", "def", "\n"}},
        {"ab\r\ncd", "rt", 3, {"ab", "\n", "cd"}},
        {"\n\n", "rt", 2, {"\n", "\n"}},
        {"one\rtwo\n", "rt", 100, {"one\rtwo\n"}},
        {"", "rt", 100, {}},
    };
    for (const Case& c : cases) {
        Put("l", c.raw);
        EXPECT_EQ(ReadLines("l", c.mode, c.size), c.lines) << c.raw << " " << c.mode << " " << c.size;
    }
    // The last case left this file empty, so the -1 below is told apart from the 0 that an empty
    // file gives with a usable buffer.
    int h = DosOpen(P("l").c_str(), "rt");
    char b[1];
    EXPECT_EQ(DosReadLine(h, b, 1), -1) << "no room for a byte and the NUL";
    DosClose(h);
}

TEST_F(Dos, PositionsCountDiskBytesAndSurviveMixedUse) {
    Put("p", "0123\r\n6789");
    int h = DosOpen(P("p").c_str(), "rt");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosLength(h), 10);
    char b[16];
    // Five bytes delivered, six consumed: the pair at offsets 4 and 5 became one LF, which is why
    // DosTell gives 6 below.
    EXPECT_EQ(DosRead(h, b, 5), 5);
    EXPECT_EQ(std::string(b, 5), "0123\n");
    EXPECT_EQ(DosTell(h), 6);
    // Origin 1 is the current position: 6 - 2 = 4, the CR. The next read takes the pair from there
    // and gives LF, 6 and 7, three bytes for four on disk.
    EXPECT_EQ(DosSeek(h, -2, 1), 4);
    EXPECT_EQ(DosRead(h, b, 3), 3);
    EXPECT_EQ(std::string(b, 3), "\n67");
    // Origin 2 is the end: 10 - 1 = 9, the last digit.
    EXPECT_EQ(DosSeek(h, -1, 2), 9);
    EXPECT_EQ(DosRead(h, b, 16), 1);
    EXPECT_EQ(b[0], '9');
    EXPECT_EQ(DosRead(h, b, 16), 0);
    // An origin that is none of start, current and end is refused.
    EXPECT_EQ(DosSeek(h, 0, 7), -1);
    DosClose(h);

    // Lines and bytes from one handle share its buffer.
    h = DosOpen(P("p").c_str(), "rb");
    EXPECT_EQ(DosReadLine(h, b, sizeof b), 6);
    EXPECT_STREQ(b, "0123\r\n");
    // The position is that of the caller, after the six bytes of the line, however far the reader
    // has filled its buffer ahead.
    EXPECT_EQ(DosTell(h), 6);
    EXPECT_EQ(DosRead(h, b, 16), 4);
    EXPECT_EQ(std::string(b, 4), "6789");
    DosClose(h);

    // Read then write on one handle: the write lands where the reader stands.
    h = DosOpen(P("p").c_str(), "r+b");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosRead(h, b, 2), 2);
    // The reader stands at 2, so XY replaces the bytes at 2 and 3. The position becomes 4, and the
    // next read must continue with the CR LF there and not with bytes buffered earlier.
    EXPECT_EQ(DosWrite(h, "XY", 2), 2);
    EXPECT_EQ(DosTell(h), 4);
    EXPECT_EQ(DosRead(h, b, 2), 2);
    EXPECT_EQ(std::string(b, 2), "\r\n");
    // The file is now "01XY\r\n6789"; cut to three bytes it leaves "01X".
    EXPECT_EQ(DosSetLength(h, 3), 0);
    EXPECT_EQ(DosLength(h), 3);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("p"), "01X");

    // Mode a writes at the end of the existing contents without truncating them.
    h = DosOpen(P("p").c_str(), "ab");
    EXPECT_EQ(DosWrite(h, "+", 1), 1);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("p"), "01X+");
}

TEST_F(Dos, OpenAndHandleFailuresNameTheDosError) {
    Put("f", "x");
    mkdir(P("d").c_str(), 0755);
    // A missing last name is DosErrFileNotFound, while a missing directory on the way, or a plain
    // file used as one, is DosErrPathNotFound. A directory opened as a file is DosErrAccessDenied,
    // and an unknown mode letter DosErrBadAccess even though the file exists.
    struct Case {
        std::string name;
        const char* mode;
        int error;
    } cases[] = {
        {P("missing"), "rb", DosErrFileNotFound}, {P("d"), "rb", DosErrAccessDenied},
        {P("f"), "x", DosErrBadAccess},           {P("f"), "rq", DosErrBadAccess},
        {"", "rb", DosErrFileNotFound},           {P("nodir/f"), "wb", DosErrPathNotFound},
        {P("nodir/f"), "rb", DosErrPathNotFound}, {P("f/inside"), "wb", DosErrPathNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosOpen(c.name.c_str(), c.mode), -1) << c.name << " " << c.mode;
        EXPECT_EQ(DosLastError(), c.error) << c.name << " " << c.mode;
    }
    char b[4];
    int h = DosOpen(P("f").c_str(), "rb");
    EXPECT_EQ(DosWrite(h, "y", 1), -1);
    EXPECT_EQ(DosLastError(), DosErrAccessDenied);
    DosClose(h);
    h = DosOpen(P("f").c_str(), "ab");
    EXPECT_EQ(DosRead(h, b, 1), -1);
    EXPECT_EQ(DosLastError(), DosErrAccessDenied);
    EXPECT_EQ(DosClose(h), 0);
    // A closed handle number is invalid at once; closing it again is an error and not a silent
    // success.
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosLastError(), DosErrBadHandle);
    EXPECT_EQ(DosRead(12345, b, 1), -1);
    EXPECT_EQ(DosLastError(), DosErrBadHandle);

    std::vector<int> open;
    // One attempt more than the table holds, so that the last one fails. The count checked
    // afterwards also shows that every handle opened before was given back: one still open would
    // leave fewer than DosHandleMax.
    for (int i = 0; i <= DosHandleMax; i++) {
        int k = DosOpen(P("f").c_str(), "rb");
        if (k < 0) break;
        open.push_back(k);
    }
    EXPECT_EQ((int)open.size(), DosHandleMax);
    EXPECT_EQ(DosLastError(), DosErrTooManyOpen);
    for (int k : open) DosClose(k);
    EXPECT_TRUE(criticalCodes.empty()) << "none of these is a critical error";
}

TEST_F(Dos, CreateNewIsExclusiveAndNeverFollowsALink) {
    // With the mask cleared the file must get exactly 0640. The mask belongs to the whole process,
    // so it is restored before any assertion can leave the test.
    mode_t old = umask(0);
    int h = DosCreateNew(P("new").c_str(), 0640);
    umask(old);
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "abc", 3), 3);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Mode("new"), 0640u);
    EXPECT_EQ(Get("new"), "abc");

    EXPECT_EQ(DosCreateNew(P("new").c_str(), 0600), -1);
    EXPECT_EQ(DosLastError(), DosErrFileExists);
    EXPECT_EQ(Get("new"), "abc");

    // The link points to a name that does not exist. A create that followed it would succeed and
    // make the target, which is what the check on "target" looks for.
    ASSERT_EQ(symlink(P("target").c_str(), P("trap").c_str()), 0);
    EXPECT_EQ(DosCreateNew(P("trap").c_str(), 0600), -1);
    EXPECT_EQ(Get("target"), "<missing>") << "the link's target was created";

    // Without room for the generated name the caller could not find the file again, so the call
    // fails.
    h = DosCreateTemporary(P("letter.txt").c_str(), nullptr, 0, 0600);
    EXPECT_EQ(h, -1);
    char name1[DosPathMax], name2[DosPathMax];
    // Mode 0604 lets others read but not the group. Such an unusual value shows that the
    // permissions argument is applied, which 0600 could not tell from a fixed default.
    int h1 = DosCreateTemporary(P("letter.txt").c_str(), name1, sizeof name1, 0604);
    int h2 = DosCreateTemporary(P("letter.txt").c_str(), name2, sizeof name2, 0600);
    ASSERT_GE(h1, 0);
    ASSERT_GE(h2, 0);
    EXPECT_STRNE(name1, name2);
    // rfind with position 0 tests only the start of the string. The name is the full path in the
    // same directory, with a dot before the base name and a distinguishing part after it.
    EXPECT_EQ(std::string(name1).rfind(P(".letter.txt."), 0), 0u) << name1;
    struct stat st;
    ASSERT_EQ(stat(name1, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(DosWrite(h1, "new text", 8), 8);
    EXPECT_EQ(DosFlush(h1), 0);
    EXPECT_EQ(DosClose(h1), 0);
    EXPECT_EQ(DosClose(h2), 0);
    // Eight bytes cannot hold the path; the call must fail rather than return a shortened name.
    char small[8];
    EXPECT_EQ(DosCreateTemporary(P("letter.txt").c_str(), small, sizeof small, 0600), -1);
}

// --- Names ------------------------------------------------------------------

TEST_F(Dos, DeleteRemovesFilesAndLinksButNeverDirectories) {
    Put("file", "x");
    Put("target", "keep");
    mkdir(P("dir").c_str(), 0755);
    ASSERT_EQ(symlink(P("target").c_str(), P("link").c_str()), 0);
    ASSERT_EQ(symlink(P("dir").c_str(), P("dirlink").c_str()), 0);
    ASSERT_EQ(symlink(P("nowhere").c_str(), P("broken").c_str()), 0);
    // The cases run in order on the same files. "stays" names what must still exist afterwards:
    // for a link its target, for a refused directory the directory itself. "target/x" comes after
    // the link's removal and needs the target still there as a plain file.
    struct Case {
        const char* name;
        int result;
        int error;
        const char* stays;
    } cases[] = {
        {"file", 0, 0, nullptr},
        {"link", 0, 0, "target"},
        {"dirlink", 0, 0, "dir"},
        {"broken", 0, 0, nullptr},
        {"dir", -1, DosErrAccessDenied, "dir"},
        {"missing", -1, DosErrFileNotFound, nullptr},
        {"nodir/missing", -1, DosErrPathNotFound, nullptr},
        {"target/x", -1, DosErrPathNotFound, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosDelete(P(c.name).c_str()), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(DosExists(P(c.name).c_str()), 0) << c.name;
        } else {
            // The error is compared only after a failure; a success is checked by the name being
            // gone.
            EXPECT_EQ(DosLastError(), c.error) << c.name;
        }
        if (c.stays != nullptr) { EXPECT_EQ(DosExists(P(c.stays).c_str()), 1) << c.name; }
    }
    EXPECT_EQ(Get("target"), "keep");
}

TEST_F(Dos, RenameRefusesAnExistingNameAndReplaceTakesIt) {
    Put("a", "A");
    Put("b", "B");
    // The system's own rename would silently replace b. DosRename has to refuse, and both files
    // must keep their contents.
    EXPECT_EQ(DosRename(P("a").c_str(), P("b").c_str()), -1);
    EXPECT_EQ(DosLastError(), DosErrFileExists);
    EXPECT_EQ(Get("a"), "A");
    EXPECT_EQ(Get("b"), "B");
    struct Failure {
        const char* from;
        const char* to;
        int error;
    } failures[] = {
        {"missing", "c", DosErrFileNotFound},
        {"a", "nodir/c", DosErrPathNotFound},
        {"nodir/a", "c", DosErrPathNotFound},
    };
    // These run while "a" still exists, so each failure comes from the one name that is wrong. A
    // missing directory counts as a path error on either side.
    for (const Failure& f : failures) {
        EXPECT_EQ(DosRename(P(f.from).c_str(), P(f.to).c_str()), -1) << f.from << " " << f.to;
        EXPECT_EQ(DosLastError(), f.error) << f.from << " " << f.to;
    }
    EXPECT_EQ(DosRename(P("a").c_str(), P("c").c_str()), 0);
    EXPECT_EQ(DosExists(P("a").c_str()), 0);
    EXPECT_EQ(Get("c"), "A");
    // The deliberate form of overwriting: c takes the place of b, and the name c is gone.
    EXPECT_EQ(DosReplace(P("c").c_str(), P("b").c_str()), 0);
    EXPECT_EQ(Get("b"), "A");
    EXPECT_EQ(DosExists(P("c").c_str()), 0);
}

TEST_F(Dos, AttributesMapOntoModeTypeAndName) {
    Put("plain", "x");
    Put("locked", "x");
    chmod(P("locked").c_str(), 0444);
    Put(".hidden", "x");
    mkdir(P("dir").c_str(), 0755);
    ASSERT_EQ(mkfifo(P("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink(P("nowhere").c_str(), P("broken").c_str()), 0);
    ASSERT_EQ(symlink(P("dir").c_str(), P("dirlink").c_str()), 0);
    // Read-only comes from the mode, hidden from a leading dot, system from being neither file nor
    // directory. A link has the attributes of what it points to, and counts as system when that is
    // missing. "." and a path ending in ".." begin with a dot too, but are plain directories and
    // not hidden.
    struct Case {
        std::string name;
        uint8_t attributes;
    } cases[] = {
        {P("plain"), 0},
        {P("locked"), DosAttrReadOnly},
        {P(".hidden"), DosAttrHidden},
        {P("dir"), DosAttrDirectory},
        {P("dir/"), DosAttrDirectory},
        {P("fifo"), DosAttrSystem},
        {P("broken"), DosAttrSystem},
        {P("dirlink"), DosAttrDirectory},
        {P("dir/.."), DosAttrDirectory},
        {".", DosAttrDirectory},
    };
    for (const Case& c : cases) {
        // Starts with all bits set, so a call that returns 0 without storing a result fails the
        // comparison.
        uint8_t a = 0xFF;
        EXPECT_EQ(DosGetAttributes(c.name.c_str(), &a), 0) << c.name;
        EXPECT_EQ(a, c.attributes) << c.name;
    }
    uint8_t a;
    EXPECT_EQ(DosGetAttributes(P("missing").c_str(), &a), -1);
    EXPECT_EQ(DosLastError(), DosErrFileNotFound);
}

TEST_F(Dos, SettingReadOnlyFlipsTheOwnerWriteBitAndNothingElse) {
    Put("f", "x");
    chmod(P("f").c_str(), 0664);
    Put(".dot", "x");
    chmod(P(".dot").c_str(), 0600);
    // The steps build on each other, each starting from the mode the previous one left. Read-only
    // clears the owner's write bit, 0664 to 0464, and clearing the attribute sets it again; the
    // group's write bit stays throughout. Hidden belongs to the name, so asking for a change of it
    // fails, and a refused request leaves the mode as it was.
    struct Step {
        const char* name;
        uint8_t set;
        int result;
        int error;
        mode_t mode;
    } steps[] = {
        {"f", DosAttrReadOnly, 0, 0, 0464},
        {"f", DosAttrReadOnly, 0, 0, 0464},  // already so
        {"f", 0, 0, 0, 0664},
        {"f", DosAttrHidden, -1, DosErrBadFunction, 0664},
        {"f", DosAttrSystem | DosAttrReadOnly, -1, DosErrBadFunction, 0664},  // nothing changes
        {"f", DosAttrArchive, -1, DosErrBadFunction, 0664},
        {"f", DosAttrDirectory, -1, DosErrAccessDenied, 0664},
        {".dot", DosAttrHidden | DosAttrReadOnly, 0, 0, 0400},   // keeps the H it has
        {".dot", DosAttrReadOnly, -1, DosErrBadFunction, 0400},  // cannot unhide
    };
    for (const Step& s : steps) {
        EXPECT_EQ(DosSetAttributes(P(s.name).c_str(), s.set), s.result) << s.name << " " << (int)s.set;
        if (s.result != 0) { EXPECT_EQ(DosLastError(), s.error) << s.name << " " << (int)s.set; }
        EXPECT_EQ(Mode(s.name), s.mode) << s.name << " " << (int)s.set;
    }
    uint8_t a;
    ASSERT_EQ(DosSetAttributes(P("f").c_str(), DosAttrReadOnly), 0);
    ASSERT_EQ(DosGetAttributes(P("f").c_str(), &a), 0);
    EXPECT_EQ(a, DosAttrReadOnly);
}

// Year since 1980 above bit 9, month from bit 5, day in the low five bits. 3 June 1995 gives 15 <<
// 9 | 6 << 5 | 3 = 7875. Seven bits of year reach 1980 + 127 = 2107.
uint16_t PackDate(int y, int m, int d) { return (uint16_t)((y - 1980) << 9 | m << 5 | d); }
// Hours from bit 11, minutes from bit 5, seconds halved to fit five bits. 14:05:58 gives 28672 +
// 160 + 29 = 28861. An odd second loses one, so the round-trip cases use even ones.
uint16_t PackTime(int h, int m, int s) { return (uint16_t)(h << 11 | m << 5 | s / 2); }

TEST_F(Dos, FileDatesRoundTripInLocalTime) {
    Put("f", "x");
    // The first and last dates the format can hold, a leap day, and a year past 2038, where a
    // signed 32-bit count of seconds runs out.
    struct Case {
        uint16_t date, time;
    } cases[] = {
        {PackDate(1980, 1, 1), PackTime(0, 0, 0)},      {PackDate(1995, 6, 3), PackTime(14, 5, 58)},
        {PackDate(2024, 2, 29), PackTime(23, 59, 58)},  {PackDate(2040, 7, 15), PackTime(12, 0, 2)},
        {PackDate(2107, 12, 31), PackTime(23, 59, 58)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(DosSetFileTime(P("f").c_str(), c.date, c.time), 0);
        uint16_t date = 0, time = 0;
        ASSERT_EQ(DosGetFileTime(P("f").c_str(), &date, &time), 0);
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(time, c.time);
        // The clock time is local, as DOS kept it.
        struct stat st;
        ASSERT_EQ(stat(P("f").c_str(), &st), 0);
        struct tm tm;
        localtime_r(&st.st_mtime, &tm);
        // The hour is the top five bits of the time and the day the low five bits of the date. A
        // conversion done in UTC both ways would still round-trip, but it would fail here wherever
        // the local zone differs from UTC.
        EXPECT_EQ(tm.tm_hour, c.time >> 11);
        EXPECT_EQ(tm.tm_mday, c.date & 31);
    }
    // Month 13, day 0 and hour 24 all fit their bit fields, so they reach the call unchanged and
    // must be refused there, not wrapped into a neighbouring date.
    EXPECT_EQ(DosSetFileTime(P("f").c_str(), PackDate(2000, 13, 1), 0), -1);
    EXPECT_EQ(DosSetFileTime(P("f").c_str(), PackDate(2000, 1, 0), 0), -1);
    EXPECT_EQ(DosSetFileTime(P("f").c_str(), PackDate(2000, 1, 1), PackTime(24, 0, 0)), -1);
    EXPECT_EQ(DosSetFileTime(P("missing").c_str(), PackDate(2000, 1, 1), 0), -1);

    // Before 1980 there is no DOS date: the first day stands for it.
    struct timespec times[2] = {{0, UTIME_OMIT}, {86400 * 365, 0}};
    // 365 days after the epoch is the start of 1971, years before 1980 in any time zone.
    // UTIME_OMIT leaves the access time alone.
    ASSERT_EQ(utimensat(AT_FDCWD, P("f").c_str(), times, 0), 0);
    uint16_t date, time;
    ASSERT_EQ(DosGetFileTime(P("f").c_str(), &date, &time), 0);
    EXPECT_EQ(date, PackDate(1980, 1, 1));
}

// --- Find first / next ------------------------------------------------------

TEST_F(Dos, MatchPatternWithDosWildcards) {
    // A final ".*" also matches when the name has no dot, so "*.*" finds README and "notes.*"
    // finds notes, but not notesx. Letter case counts, and brackets are ordinary characters. In
    // "*a*b" a star must be able to take more characters on a second try, and a star in the name
    // is matched like any other character.
    struct Case {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"*", "x", 1},
        {"*.*", "README", 1},
        {"*.*", "a.b.c", 1},
        {"notes.*", "notes", 1},
        {"notes.*", "notes.txt", 1},
        {"notes.*", "notesx", 0},
        {"*.txt", "a.TXT", 0},
        {"*.txt", "a.txt", 1},
        {"*.c", "a.cc", 0},
        {"a?c", "abc", 1},
        {"a?c", "ac", 0},
        {"?", "", 0},
        {"*a*b", "xxaxxb", 1},
        {"*a*b", "xxaxxbc", 0},
        {"**", "", 1},
        {"", "", 1},
        {"", "a", 0},
        {"*.*", ".profile", 1},
        {"[ab]", "a", 0},
        {"a*", "A", 0},
        // Names holding the wildcard characters themselves.
        {"*", "*name", 1},
        {"*.*", "*x.y", 1},
        {"a*", "a*b", 1},
        {"*b", "**b", 1},
        {"?", "*", 1},
        {"*?", "?", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DosMatchPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST_F(Dos, FindFollowsTheMaskRuleInDirectoryOrder) {
    Put("a.txt", "12345");
    Put("b.TXT", "");
    Put("README", "r");
    Put(".hidden", "h");
    mkdir(P("sub").c_str(), 0755);
    ASSERT_EQ(symlink(P("nowhere").c_str(), P("broken").c_str()), 0);
    ASSERT_EQ(symlink(P("a.txt").c_str(), P("alias").c_str()), 0);

    std::vector<std::string> order;  // the directory's own order
    // The order of readdir depends on the file system, so it is recorded and not assumed. Nothing
    // may be added to or removed from the directory between here and the searches that are
    // compared with it.
    DIR* d = opendir(dir.c_str());
    while (struct dirent* e = readdir(d)) order.push_back(e->d_name);
    closedir(d);

    auto find = [&](const std::string& pattern, uint8_t mask) {
        std::vector<std::string> names;
        DosFindData f;
        for (int r = DosFindFirst(pattern.c_str(), mask, &f); r == 0; r = DosFindNext(&f)) names.push_back(f.name);
        // Running out of names is how a search normally ends, whether it found some or none.
        EXPECT_EQ(DosLastError(), DosErrNoMoreFiles) << pattern;
        EXPECT_EQ(f.dir, nullptr) << "a finished search is closed";
        return names;
    };
    // Puts the wanted names into the recorded order. A name that is not in the directory drops out
    // of the result, so an entry added to a case also needs its file created above.
    auto inOrder = [&](std::vector<std::string> want) {
        std::vector<std::string> sorted;
        for (const std::string& n : order)
            for (const std::string& w : want)
                if (n == w) sorted.push_back(n);
        return sorted;
    };
    // Ordinary files are found under every mask; the mask only adds directories, hidden and system
    // entries to them. A name without wildcards is filtered the same way, so "sub" with mask 0
    // finds nothing although it exists. The link to a.txt counts as the file it points to, the
    // broken link as a system entry.
    struct Case {
        std::string pattern;
        uint8_t mask;
        std::vector<std::string> names;
    } cases[] = {
        {P("*.*"), 0, {"a.txt", "b.TXT", "README", "alias"}},
        {P("*"), DosAttrDirectory, {"a.txt", "b.TXT", "README", "alias", "sub", ".", ".."}},
        {P("*.*"), 0x37, {"a.txt", "b.TXT", "README", "alias", "sub", ".", "..", ".hidden", "broken"}},
        {P("*"), DosAttrHidden, {"a.txt", "b.TXT", "README", "alias", ".hidden"}},
        {P("*"), DosAttrSystem, {"a.txt", "b.TXT", "README", "alias", "broken"}},
        {P("*.txt"), 0x37, {"a.txt"}},
        {P("?.*"), 0, {"a.txt", "b.TXT"}},
        {P("READ*"), 0, {"README"}},
        {P("nomatch*"), 0x37, {}},
        {P("a.txt"), 0, {"a.txt"}},
        {P(".hidden"), 0, {}},
        {P(".hidden"), DosAttrHidden, {".hidden"}},
        {P("sub"), 0, {}},
        {P("sub"), DosAttrDirectory, {"sub"}},
    };
    for (const Case& c : cases) EXPECT_EQ(find(c.pattern, c.mask), inOrder(c.names)) << c.pattern << " " << (int)c.mask;

    std::vector<std::string> inSub = find(P("sub/*.*"), DosAttrDirectory);
    // No order was recorded for this directory, so the result is sorted before comparing. Being
    // empty, it holds just its two dot entries.
    std::sort(inSub.begin(), inSub.end());
    EXPECT_EQ(inSub, (std::vector<std::string>{".", ".."}));

    DosFindData f;
    // "a.*" needs the dot or the end of the name after the a, so alias does not match and a.txt is
    // the only hit.
    ASSERT_EQ(DosFindFirst(P("a.*").c_str(), 0, &f), 0);
    EXPECT_STREQ(f.name, "a.txt");
    EXPECT_EQ(f.size, 5u);
    EXPECT_EQ(f.attributes, 0);
    uint16_t date, time;
    ASSERT_EQ(DosGetFileTime(P("a.txt").c_str(), &date, &time), 0);
    EXPECT_EQ(f.date, date);
    EXPECT_EQ(f.time, time);
    // Closing twice is allowed: the second call meets a search that is already closed.
    DosFindClose(&f);
    DosFindClose(&f);

    // Relative to the current directory, and a search abandoned early.
    ASSERT_EQ(DosChangeDirectory(dir.c_str()), 0);
    // A pattern with no directory part searches the current directory.
    ASSERT_EQ(DosFindFirst("*.*", 0x37, &f), 0);
    // The search holds an open directory until it runs out of names or is closed, so a caller that
    // stops early must call DosFindClose.
    EXPECT_NE(f.dir, nullptr);
    DosFindClose(&f);
    EXPECT_EQ(f.dir, nullptr);
}

TEST_F(Dos, FindFailuresTellAMissingDirectoryFromNoMatch) {
    DosFindData f;
    EXPECT_EQ(DosFindFirst(P("missing/*.*").c_str(), 0x37, &f), -1);
    EXPECT_EQ(DosLastError(), DosErrPathNotFound);
    // Without wildcards the distinction still holds: the directory is what is missing, not a match
    // in it.
    EXPECT_EQ(DosFindFirst(P("missing/name").c_str(), 0x37, &f), -1);
    EXPECT_EQ(DosLastError(), DosErrPathNotFound);
    EXPECT_EQ(DosFindFirst(P("name").c_str(), 0x37, &f), -1);
    EXPECT_EQ(DosLastError(), DosErrNoMoreFiles);
    EXPECT_EQ(DosFindFirst("", 0x37, &f), -1);
    // Even after a failed DosFindFirst the structure must be in a state DosFindNext can handle,
    // giving -1.
    EXPECT_EQ(DosFindNext(&f), -1);
    // The root has no "..".
    bool dotdot = false;
    // The system lists ".." in its root directory too, so the search has to leave it out. The loop
    // runs to the end, which also closes the search.
    for (int r = DosFindFirst("/*", 0x37, &f); r == 0; r = DosFindNext(&f)) dotdot |= strcmp(f.name, "..") == 0;
    EXPECT_FALSE(dotdot);
}

// --- Directories, space, status -----------------------------------------------

TEST_F(Dos, DirectoriesCurrentDirectoryAndSpace) {
    EXPECT_EQ(DosMakeDirectory(P("d").c_str()), 0);
    EXPECT_EQ(DosMakeDirectory(P("d").c_str()), -1);
    EXPECT_EQ(DosLastError(), DosErrFileExists);
    Put("d/f", "x");
    // A directory that is not empty is refused as access denied, and its file must survive.
    EXPECT_EQ(DosRemoveDirectory(P("d").c_str()), -1);
    EXPECT_EQ(DosLastError(), DosErrAccessDenied);
    EXPECT_EQ(DosExists(P("d/f").c_str()), 1);

    ASSERT_EQ(DosChangeDirectory(P("d").c_str()), 0);
    char cwd[DosPathMax];
    ASSERT_EQ(DosGetCurrentDirectory(cwd, sizeof cwd), 0);
    char real[DosPathMax];
    // The current directory is reported with links resolved, and the temporary directory may be
    // reached through one, so the comparison needs the resolved path and not P("d").
    ASSERT_EQ(DosResolvePath(P("d").c_str(), real, sizeof real), 0);
    EXPECT_STREQ(cwd, real);
    EXPECT_EQ(DosExists("f"), 1);
    char small[4];
    EXPECT_EQ(DosGetCurrentDirectory(small, sizeof small), -1);
    EXPECT_EQ(DosChangeDirectory(P("nowhere").c_str()), -1);
    EXPECT_EQ(DosLastError(), DosErrPathNotFound);
    // The relative name still works, which shows that the failed change above left the current
    // directory at d. The file must go before the directory can be removed.
    EXPECT_EQ(DosDelete("f"), 0);
    EXPECT_EQ(DosChangeDirectory(".."), 0);
    EXPECT_EQ(DosRemoveDirectory(P("d").c_str()), 0);
    EXPECT_EQ(DosExists(P("d").c_str()), 0);

    EXPECT_GT(DosFreeSpace(dir.c_str()), 0);
    // Failure is -1, distinct from the 0 of a full disk.
    EXPECT_EQ(DosFreeSpace(P("nowhere").c_str()), -1);
}

TEST_F(Dos, StatusTellsLinksKindsAndSameFiles) {
    Put("f", "hello");
    chmod(P("f").c_str(), 0640);
    Put("g", "hello");
    ASSERT_EQ(link(P("f").c_str(), P("hard").c_str()), 0);
    // The target is relative and is looked up from the link's own directory, so it works whatever
    // the current directory is.
    ASSERT_EQ(symlink("f", P("soft").c_str()), 0);

    DosFileStatus s;
    ASSERT_EQ(DosGetStatus(P("soft").c_str(), &s), 0);
    EXPECT_EQ(s.kind, DosKindFile);
    EXPECT_EQ(s.permissions, 0640u);
    // The hard link is a second name of the same file and counts; the symbolic link is a file of
    // its own and does not.
    EXPECT_EQ(s.links, 2u);
    EXPECT_EQ(s.size, 5u);
    EXPECT_EQ(s.owner, (long)getuid());
    // This call looks at the link itself, where DosGetStatus above went through to the file.
    ASSERT_EQ(DosGetLinkStatus(P("soft").c_str(), &s), 0);
    EXPECT_EQ(s.kind, DosKindLink);
    EXPECT_EQ(DosGetStatus(P("missing").c_str(), &s), -1);

    // Identity counts, not contents: f and g hold the same bytes and are still different files. A
    // missing name is the same as nothing, so it gives 0.
    struct Case {
        const char* a;
        const char* b;
        int same;
    } cases[] = {
        {"f", "hard", 1}, {"f", "soft", 1}, {"soft", "hard", 1}, {"f", "g", 0}, {"f", "missing", 0}, {"f", "f", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(DosSameFile(P(c.a).c_str(), P(c.b).c_str()), c.same) << c.a << " " << c.b;

    char real[DosPathMax];
    ASSERT_EQ(DosResolvePath(P("soft").c_str(), real, sizeof real), 0);
    char want[DosPathMax];
    ASSERT_NE(realpath(P("f").c_str(), want), nullptr);
    EXPECT_STREQ(real, want);
    EXPECT_EQ(DosResolvePath(P("missing").c_str(), real, sizeof real), -1);

    // Opened through the link, the handle stands for f, so changes made by handle land on f and
    // the link stays a link.
    int h = DosOpen(P("soft").c_str(), "r+b");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosSetHandlePermissions(h, 0600), 0);
    EXPECT_EQ(Mode("f"), 0600u);
    // An owner or group of -1 means leave it unchanged, so this succeeds without special rights.
    EXPECT_EQ(DosSetHandleOwner(h, -1, -1), 0);
    ASSERT_EQ(DosGetHandleStatus(h, &s), 0);
    EXPECT_EQ(s.links, 2u);
    DosClose(h);
}

// --- Devices ----------------------------------------------------------------

TEST_F(Dos, DeviceNames) {
    // LPT1 to LPT3 and COM1 to COM4, in any letter case, with at most one colon behind. An
    // extension or a directory in front makes it an ordinary file name.
    struct Case {
        const char* name;
        int device;
    } cases[] = {
        {"LPT1", 1}, {"lpt2:", 1}, {"Lpt3", 1},   {"COM1", 1},     {"com4:", 1},  {"LPT4", 0}, {"LPT0", 0},
        {"COM5", 0}, {"LPT", 0},   {"LPT1::", 0}, {"LPT1.txt", 0}, {"./LPT1", 0}, {"", 0},     {"PRN", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DosIsDeviceName(c.name), c.device) << c.name;
    EXPECT_EQ(DosSetDevicePath("LPT9", "/tmp/x"), -1);
}

TEST_F(Dos, DevicesRedirectedToAFileAreWrittenLikeFiles) {
    ASSERT_EQ(DosSetDevicePath("LPT2", P("printer").c_str()), 0);
    // Set in lower case and without a colon, opened below in another spelling: each must reach the
    // same device.
    ASSERT_EQ(DosSetDevicePath("com3", P("serial").c_str()), 0);
    int h = DosOpen("lpt2:", "wt");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "page\n\f", 6), 6);
    EXPECT_EQ(DosClose(h), 0);
    // Text mode applies to a device as to a file: six bytes written become seven, the form feed
    // passing unchanged.
    EXPECT_EQ(Get("printer"), "page\r\n\f");
    h = DosOpen("COM3", "wb");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "\x0c", 1), 1);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("serial"), "\f");
    EXPECT_TRUE(criticalCodes.empty());

    // A device that is not there is not ready.
    ASSERT_EQ(DosSetDevicePath("LPT3", P("no/such/device").c_str()), 0);
    EXPECT_EQ(DosOpen("LPT3", "wb"), -1);
    EXPECT_EQ(DosLastError(), DosErrNotReady);
    // The missing directory of the device path is reported as not ready, not as a path error, and
    // the hook is called exactly once.
    EXPECT_EQ(criticalCodes, std::vector<int>{DosCritNotReady});
}

// Replaces PATH for the life of the object. The destructor restores it even when a failed
// assertion leaves the test early, so later tests still find their programs.
struct PathScope {
    std::string saved;
    // Tells an unset variable from an empty one: the first must be unset again, not set to an
    // empty string.
    bool had;
    explicit PathScope(const std::string& path) {
        const char* p = getenv("PATH");
        had = p != nullptr;
        if (had) saved = p;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() {
        if (had) setenv("PATH", saved.c_str(), 1);
        else unsetenv("PATH");
    }
};

TEST_F(Dos, PrinterGoesThroughTheSpoolerWhenThereIsOne) {
    mkdir(P("bin").c_str(), 0755);
    Put("bin/lp", "#!/bin/sh\n/bin/cat > \"$KO_TEST_SPOOL\"\nexit $KO_TEST_SPOOL_STATUS\n");
    chmod(P("bin/lp").c_str(), 0755);
    // With nothing else in PATH, the test cannot reach a real printer.
    PathScope path(P("bin"));
    setenv("KO_TEST_SPOOL", P("spooled").c_str(), 1);
    setenv("KO_TEST_SPOOL_STATUS", "0", 1);

    int h = DosOpen("LPT1", "wb");
    ASSERT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "one\r\ntwo", 8), 8);
    // The close has to wait for the spooler to finish; otherwise the file read next could still be
    // incomplete.
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("spooled"), "one\r\ntwo");
    EXPECT_EQ(DosOpen("LPT1", "rb"), -1) << "no reading from the spooler";

    // A spooler that fails is a printer that is not ready.
    setenv("KO_TEST_SPOOL_STATUS", "1", 1);
    criticalCodes.clear();
    h = DosOpen("LPT1", "wb");
    ASSERT_GE(h, 0);
    // The script reads all its input before it fails, so the write succeeds and only the close,
    // which sees the exit status, can report the error.
    EXPECT_EQ(DosWrite(h, "x", 1), 1);
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosLastError(), DosErrNotReady);
    EXPECT_EQ(criticalCodes, std::vector<int>{DosCritNotReady});

    // A spooler that goes away without reading: the writes fail, the
    // program lives on (no SIGPIPE).
    Put("bin/lp", "#!/bin/sh\nexit 0\n");
    h = DosOpen("LPT1", "wb");
    ASSERT_GE(h, 0);
    // A pipe can take some data before the script has exited, so the first writes may succeed. Up
    // to 200 blocks of 64 KB are tried, about 13 MB, far more than the pipe holds, and the loop
    // stops at the first failure.
    std::string block(65536, 'p');
    long result = 0;
    for (int i = 0; i < 200 && result >= 0; i++) result = DosWrite(h, block.data(), (long)block.size());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(DosLastError(), DosErrNotReady);
    DosClose(h);
    unsetenv("KO_TEST_SPOOL");
    unsetenv("KO_TEST_SPOOL_STATUS");
}

// --- The critical-error hook and fault injection ------------------------------

TEST_F(Dos, CriticalErrorsReachTheHookWithTheNearestCode) {
    // A hookCode of -1 marks errors that must not reach the hook: a full disk and a denied access
    // are ordinary failures. For the others the hook code and the error left for DosLastError are
    // checked separately.
    struct Case {
        int err;
        int hookCode;
        int error;
    } cases[] = {
        {EROFS, DosCritWriteProtect, DosErrWriteProtect},
        {EIO, DosCritWriteFault, DosErrWriteFault},
        {ENXIO, DosCritNotReady, DosErrNotReady},
        {ENOSPC, -1, DosErrDiskFull},
        {EACCES, -1, DosErrAccessDenied},
    };
    // DosCritRetry is among the answers on purpose. The injected failure strikes once, so a write
    // that was really repeated would succeed, and the -1 expected below shows that it is not.
    for (int answer : {DosCritFail, DosCritIgnore, DosCritRetry}) {
        criticalAnswer = answer;
        for (const Case& c : cases) {
            criticalCodes.clear();
            int h = DosOpen(P("f").c_str(), "wb");
            ASSERT_GE(h, 0);
            DosInjectWriteFailure(1, c.err);
            EXPECT_EQ(DosWrite(h, "x", 1), -1) << "every answer fails the call";
            EXPECT_EQ(DosLastError(), c.error);
            EXPECT_EQ(DosLastErrno(), c.err);
            if (c.hookCode < 0) {
                EXPECT_TRUE(criticalCodes.empty()) << c.err;
            } else {
                EXPECT_EQ(criticalCodes, std::vector<int>{c.hookCode}) << c.err;
            }
            // The failed byte must not linger: the close has nothing left to report and the file
            // stays empty.
            EXPECT_EQ(DosClose(h), 0);
            EXPECT_EQ(Get("f"), "");
        }
    }
    // Without a handler the call fails just the same.
    DosSetCriticalHandler(nullptr);
    int h = DosOpen(P("f").c_str(), "wb");
    DosInjectWriteFailure(1, EROFS);
    EXPECT_EQ(DosWrite(h, "x", 1), -1);
    EXPECT_EQ(DosLastError(), DosErrWriteProtect);
    DosClose(h);
}

TEST_F(Dos, TheNthWriteFailsOnceAndFlushCounts) {
    int h = DosOpen(P("f").c_str(), "wb");
    // The count is of operations from now on: a and b pass, c fails, and then the injection is
    // used up, so d passes. The failed write leaves no trace in the file, hence "abd".
    DosInjectWriteFailure(3, EIO);
    EXPECT_EQ(DosWrite(h, "a", 1), 1);
    EXPECT_EQ(DosWrite(h, "b", 1), 1);
    EXPECT_EQ(DosWrite(h, "c", 1), -1);
    EXPECT_EQ(DosWrite(h, "d", 1), 1);
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("f"), "abd");

    h = DosOpen(P("f").c_str(), "wb");
    // The write is the first operation and the flush the second, so the flush is the one that
    // fails. A further flush succeeds, and "a" is still in the file at the end.
    DosInjectWriteFailure(2, EIO);
    EXPECT_EQ(DosWrite(h, "a", 1), 1);
    EXPECT_EQ(DosFlush(h), -1);
    EXPECT_EQ(DosLastError(), DosErrWriteFault);
    EXPECT_EQ(DosFlush(h), 0);
    DosInjectWriteFailure(1, EIO);
    DosInjectWriteFailure(0, 0);
    EXPECT_EQ(DosWrite(h, "b", 1), 1) << "0 turns it off";
    EXPECT_EQ(DosClose(h), 0);
    EXPECT_EQ(Get("f"), "ab");
}

TEST_F(Dos, TheDiskLimitCutsWritesShortWithDiskFull) {
    // The limit counts bytes on disk, after translation. With 10, six bytes fit and the second
    // write stores four more before it fails. With 7 in text mode, "ab\r\n" and "cd" make six; the
    // pair would make eight, so it is left out and one byte stays free. With 8 it fits, and "ef"
    // does not.
    struct Case {
        const char* mode;
        int64_t limit;
        std::string first, second, disk;
    } cases[] = {
        {"wb", 10, "123456", "789abc", "123456789a"},
        {"wb", 6, "123456", "7", "123456"},
        {"wt", 7, "ab\n", "cd\nef", "ab\r\ncd"},  // a CR LF that does not fit is left out whole
        {"wt", 8, "ab\n", "cd\nef", "ab\r\ncd\r\n"},
    };
    for (const Case& c : cases) {
        DosInjectDiskLimit(c.limit);
        int h = DosOpen(P("f").c_str(), c.mode);
        ASSERT_GE(h, 0);
        EXPECT_EQ(DosWrite(h, c.first.data(), (long)c.first.size()), (long)c.first.size());
        EXPECT_EQ(DosWrite(h, c.second.data(), (long)c.second.size()), -1) << c.limit;
        EXPECT_EQ(DosLastError(), DosErrDiskFull);
        // In the case with limit 7 a single byte would still fit, yet the write must fail: once
        // full, the disk counts as full.
        EXPECT_EQ(DosWrite(h, "z", 1), -1) << "the disk stays full";
        EXPECT_EQ(DosClose(h), 0);
        EXPECT_EQ(Get("f"), c.disk) << c.mode << " " << c.limit;
        DosInjectDiskLimit(0);
    }
    EXPECT_TRUE(criticalCodes.empty()) << "a full disk is no critical error";
}

// --- Child programs and the environment ---------------------------------------

TEST_F(Dos, RunProgramGivesStatusSignalOrStartFailure) {
    Put("plain", "not a program");
    chmod(P("plain").c_str(), 0644);
    // Argument lists take char* and not const char*, so the words are writable arrays.
    char sh[] = "sh", c[] = "-c", x[] = "x";
    char exit3[] = "exit 3", killSelf[] = "kill -TERM $$", quoted[] = "test \"$1\" = 'a b'", ab[] = "a b";
    char notThere[] = "ko-no-such-program", tru[] = "true";
    // The cases keep pointers into these strings, which therefore have to outlive the table.
    std::string plain = P("plain"), d = dir;
    // With a null path, argv[0] names the program and is searched for in PATH. A normal end gives
    // the exit status, a signal 128 plus its number, as shells do, and a failure to start -1 with
    // the reason in DosLastErrno. In the quoted case x becomes $0 and "a b" arrives as the single
    // argument $1. An err of 0 means the errno is not checked.
    struct Case {
        const char* path;
        std::vector<char*> argv;
        int status;
        int err;
    } cases[] = {
        {"/bin/sh", {sh, c, exit3, nullptr}, 3, 0},
        {nullptr, {sh, c, exit3, nullptr}, 3, 0},
        {"sh", {sh, c, killSelf, nullptr}, 128 + SIGTERM, 0},
        {"sh", {sh, c, quoted, x, ab, nullptr}, 0, 0},  // arguments pass whole, no shell between
        {nullptr, {tru, nullptr}, 0, 0},
        {nullptr, {notThere, nullptr}, -1, ENOENT},
        {plain.c_str(), {x, nullptr}, -1, EACCES},
        {d.c_str(), {x, nullptr}, -1, EACCES},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DosRunProgram(k.path, k.argv.data()), k.status) << (k.path ? k.path : k.argv[0]);
        if (k.err != 0) { EXPECT_EQ(DosLastErrno(), k.err) << (k.path ? k.path : k.argv[0]); }
    }
    EXPECT_EQ(DosRunProgram("sh", nullptr), -1);
}

TEST_F(Dos, ChildrenStartWithDefaultSignalsAndLeaveOursAlone) {
    // An ignored SIGPIPE here must not be ignored in the child.
    struct sigaction ign, old;
    memset(&ign, 0, sizeof ign);
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    // SIGPIPE is bit 12 of the ignored mask: the fourth hex digit is even.
    char grep[] = "grep", q[] = "-qE", re[] = "^SigIgn:[[:space:]]+[0-9a-f]*[02468ace][0-9a-f]{3}$";
    // grep opens this file itself, so "self" is the child and the mask is the one it was started
    // with. The file exists on Linux only.
    char file[] = "/proc/self/status";
    char* argv[] = {grep, q, re, file, nullptr};
    // grep -q exits with 0 when the line matches, so 0 here means SIGPIPE is not ignored in the
    // child.
    EXPECT_EQ(DosRunProgram(nullptr, argv), 0);
    sigaction(SIGPIPE, &old, nullptr);

    // Ctrl+C while a child runs reaches the child, not us; our handling of
    // it comes back afterwards.
    struct sigaction mine, before, after;
    memset(&mine, 0, sizeof mine);
    mine.sa_handler = [](int) { interrupted = 1; };
    sigaction(SIGINT, &mine, &before);
    interrupted = 0;
    // $PPID is the process that started the shell, this test. The signal is therefore really sent
    // to us while we wait, and the handler must not run; the 5 shows that the command went on to
    // its end.
    EXPECT_EQ(DosRunCommand("kill -INT $PPID; exit 5"), 5);
    EXPECT_EQ(interrupted, 0);
    // A null new action only reads the current one, so the check does not disturb what it checks.
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, mine.sa_handler);
    sigaction(SIGINT, &before, nullptr);
}

TEST_F(Dos, RunCommandGoesThroughTheShell) {
    // The cd happens in the shell and leaves our own current directory alone. The quotes keep the
    // path one word, and exit 7 is reached only if both earlier steps worked.
    std::string line = "cd '" + dir + "' && echo hi > out && exit 7";
    EXPECT_EQ(DosRunCommand(line.c_str()), 7);
    EXPECT_EQ(Get("out"), "hi\n");
    EXPECT_EQ(DosRunCommand("ko-no-such-command 2>/dev/null"), 127) << "the shell started, the command did not";
    EXPECT_EQ(DosRunCommand(nullptr), -1);
}

// Saves one variable and restores it when the scope ends, unset if it was unset. Only the pointer
// to the name is kept, so it must outlive the object; the callers pass literals.
struct EnvScope {
    const char* name;
    std::string saved;
    bool had;
    explicit EnvScope(const char* n) : name(n) {
        const char* v = getenv(n);
        had = v != nullptr;
        if (had) saved = v;
    }
    // A null value unsets the variable, which lets the table below hold unset as a value beside
    // the empty string.
    void Set(const char* v) {
        if (v == nullptr) unsetenv(name);
        else setenv(name, v, 1);
    }
    ~EnvScope() { Set(had ? saved.c_str() : nullptr); }
};

TEST_F(Dos, CommandInterpreterIsComspecThenShellThenBinSh) {
    EnvScope comspec("COMSPEC"), shell("SHELL");
    // An empty variable counts as unset: an empty COMSPEC falls through to SHELL, an empty SHELL
    // to /bin/sh. When both are set, COMSPEC wins.
    struct Case {
        const char* comspec;
        const char* shell;
        const char* interpreter;
    } cases[] = {
        {"/opt/cmd", "/bin/zsh", "/opt/cmd"}, {nullptr, "/bin/zsh", "/bin/zsh"}, {"", "/bin/zsh", "/bin/zsh"},
        {nullptr, nullptr, "/bin/sh"},        {nullptr, "", "/bin/sh"},
    };
    for (const Case& c : cases) {
        comspec.Set(c.comspec);
        shell.Set(c.shell);
        EXPECT_STREQ(DosCommandInterpreter(), c.interpreter);
    }
    comspec.Set("/opt/cmd");
    EXPECT_STREQ(DosGetEnv("COMSPEC"), "/opt/cmd");
    comspec.Set(nullptr);
    // An unset variable gives a null pointer and not an empty string, and a null name is answered
    // the same way.
    EXPECT_EQ(DosGetEnv("COMSPEC"), nullptr);
    EXPECT_EQ(DosGetEnv(nullptr), nullptr);
}

}  // namespace
