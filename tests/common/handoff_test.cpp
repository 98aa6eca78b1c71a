// The hand-off argument, the path list with its capacity rule, and the
// shared object: only a real hand-off block is ever written.
#include "common/handoff.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "common/platform/dos.h"
#include <vector>

namespace {

// A text that does not start with "@" is refused with -1. One that does gives 0 even when a
// separator is missing, and the fields from there on stay 0.
TEST(HandoffArgument, ParsesHexUpToTheFirstOtherCharacter) {
    struct {
        const char* text;
        int result;
        unsigned segment, offset, length;
    } cases[] = {
        {"@1a2b:00f0$00c8", 0, 0x1a2b, 0xf0, 0xc8},
        {"@0003:0000$00C8", 0, 3, 0, 200},
        {"@5:10$20xyz", 0, 5, 0x10, 0x20},
        {"@0003:0000", 0, 3, 0, 0},  // no "$": nothing is written
        {"@0003$00c8", 0, 3, 0, 0},  // no ":"
        {"@", 0, 0, 0, 0},
        {"dir", -1, 0, 0, 0},
        {"@fffff:0$1", 0, 0xffff, 0, 1},  // fields keep 16 bits
    };
    for (const auto& c : cases) {
        // Each case gets a new argument, so no field can pass on a value left by an earlier row:
        // "@0003:0000" must show length 0, not the 32 that "@5:10$20xyz" set just before it.
        HandoffArgument arg;
        EXPECT_EQ(HandoffParseArgument(c.text, &arg), c.result) << c.text;
        EXPECT_EQ(arg.segment, c.segment) << c.text;
        EXPECT_EQ(arg.offset, c.offset) << c.text;
        EXPECT_EQ(arg.length, c.length) << c.text;
    }
}

TEST(HandoffArgument, FormatsTheCommandAndReadsItBack) {
    HandoffArgument arg{0x1f, 0, HandoffBlockSize};
    char command[HandoffCommandMax];
    ASSERT_GT(HandoffFormatCommand(command, sizeof command, &arg), 0);
    EXPECT_STREQ(command, "MOSK @001f:0000$00c8");
    HandoffArgument back;
    // The parser wants "@" as the first character, so + 5 steps over "MOSK ".
    ASSERT_EQ(HandoffParseArgument(command + 5, &back), 0);
    EXPECT_EQ(back.segment, 0x1fu);
    EXPECT_EQ(back.length, 200u);
    // The command has 20 characters and needs 21 bytes with its NUL. With 8 bytes the result must
    // be -1, not a shortened command that would name another block.
    char small[8];
    EXPECT_EQ(HandoffFormatCommand(small, sizeof small, &arg), -1);
}

// Reads the block without HandoffListFirst, as a second opinion on the layout: each path ends in a
// NUL, and an empty path, so a NUL where a path would start, ends the list. The length bounds both
// loops, so a block with no NUL still ends; its last path is then returned as far as it goes.
std::vector<std::string> ReadList(const uint8_t* block, int length) {
    std::vector<std::string> paths;
    int i = 0;
    while (i < length && block[i] != 0) {
        std::string p;
        while (i < length && block[i] != 0) p += (char)block[i++];
        paths.push_back(p);
        i++;
    }
    return paths;
}

TEST(HandoffList, CapacityRuleEndsTheListAtTheFirstPathThatDoesNotFit) {
    // 20 bytes: "aaaaaaaa" (8) needs 8 + 2 < 20; then 11 free: "bbbbbbbb" needs
    // 10 < 11, fits; then 2 free: "c" needs 3 < 2, does not.
    uint8_t block[20];
    // Bytes nobody writes keep 0xEE, which tells them from a NUL the list wrote.
    memset(block, 0xEE, sizeof block);
    HandoffList list;
    HandoffListStart(&list, block, sizeof block);
    EXPECT_EQ(HandoffListAppend(&list, "aaaaaaaa"), 0);
    EXPECT_EQ(HandoffListAppend(&list, "bbbbbbbb"), 0);
    EXPECT_EQ(HandoffListAppend(&list, "c"), -1);
    HandoffListFinish(&list);
    EXPECT_EQ(ReadList(block, sizeof block), (std::vector<std::string>{"aaaaaaaa", "bbbbbbbb"}));
    // Two paths of 8 characters with a NUL each take bytes 0 to 17, so the NUL that ends the list
    // is at 18. The refused "c" must not have moved it.
    EXPECT_EQ(block[18], 0);
    EXPECT_EQ(block[19], 0xEE);  // nothing past the final NUL
}

TEST(HandoffList, ExactBoundaryOfTheRule) {
    // Must outlive the table below, which keeps only a pointer to its characters.
    const std::string longest(197, 'x');
    struct {
        int blockLength;
        const char* path;
        int result;
    } cases[] = {
        {10, "1234567", 0},         // 7 + 2 < 10
        {10, "12345678", -1},       // 8 + 2 is not less than 10
        {2, "", -1},                // an empty path never fits a 2-byte block: 0 + 2 < 2 fails
        {200, longest.c_str(), 0},  // 197 + 2 < 200
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block(c.blockLength, 0xEE);
        HandoffList list;
        HandoffListStart(&list, block.data(), c.blockLength);
        EXPECT_EQ(HandoffListAppend(&list, c.path), c.result) << c.blockLength << " " << c.path;
        HandoffListFinish(&list);
        char first[256];
        // After a refused append the block must read as an empty list. With "12345678" in 10 bytes
        // that takes the NUL from HandoffListFinish at byte 0; otherwise the 0xEE filling would be
        // read as a path.
        int n = HandoffListFirst(block.data(), c.blockLength, first, sizeof first);
        EXPECT_EQ(n, c.result == 0 ? (int)strlen(c.path) : 0);
    }
}

TEST(HandoffList, FirstPathIsBoundedByTheBlockAndTheBuffer) {
    uint8_t block[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no NUL at all
    char out[4];
    // Four bytes hold three characters and the NUL. The result counts what was copied, not the six
    // characters in the block.
    EXPECT_EQ(HandoffListFirst(block, sizeof block, out, sizeof out), 3);
    EXPECT_STREQ(out, "abc");
    char big[16];
    EXPECT_EQ(HandoffListFirst(block, sizeof block, big, sizeof big), 6);
    EXPECT_STREQ(big, "abcdef");
}

TEST(HandoffBlock, EditorEmptiesToolWritesEditorReadsFirst) {
    HandoffBlock block;
    ASSERT_EQ(HandoffOpen(&block), 0);
    char command[HandoffCommandMax];
    ASSERT_EQ(HandoffBeforeRun(&block, command, sizeof command), 0);
    HandoffArgument arg;
    ASSERT_EQ(strncmp(command, "MOSK @", 6), 0);
    ASSERT_EQ(HandoffParseArgument(command + 5, &arg), 0);
    // The segment field carries the number of the shared object's descriptor. Both sides run in
    // one process here, so the number is valid for the tool's half of the test too.
    EXPECT_EQ((int)arg.segment, block.fd);
    EXPECT_EQ(arg.length, (unsigned)HandoffBlockSize);
    EXPECT_EQ(HandoffIsBlock(&arg), 1);
    // Inheritable while the tool runs.
    EXPECT_EQ(fcntl(block.fd, F_GETFD) & FD_CLOEXEC, 0);

    uint8_t data[HandoffBlockSize];
    HandoffList list;
    HandoffListStart(&list, data, sizeof data);
    ASSERT_EQ(HandoffListAppend(&list, "/home/u/letter.txt"), 0);
    ASSERT_EQ(HandoffListAppend(&list, "/home/u/notes"), 0);
    HandoffListFinish(&list);
    // The + 1 takes in the NUL that ends the list. The rest of data was never set and is not
    // written.
    ASSERT_EQ(HandoffWriteBlock(&arg, data, list.offset + 1), 0);

    char first[128];
    // Only the first path comes back, 18 characters long; the second one in the list is left out.
    EXPECT_EQ(HandoffAfterRun(&block, first, sizeof first), 18);
    EXPECT_STREQ(first, "/home/u/letter.txt");
    EXPECT_NE(fcntl(block.fd, F_GETFD) & FD_CLOEXEC, 0);

    // The next run starts from an empty block.
    ASSERT_EQ(HandoffBeforeRun(&block, command, sizeof command), 0);
    // No tool wrote in between, so without the emptying in HandoffBeforeRun this would return
    // letter.txt again.
    EXPECT_EQ(HandoffAfterRun(&block, first, sizeof first), 0);
    EXPECT_STREQ(first, "");
    HandoffClose(&block);
}

TEST(HandoffBlock, AnythingElseIsNeverWritten) {
    char path[] = "/tmp/handoff_test_XXXXXX";
    int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(ftruncate(file, HandoffBlockSize), 0);
    // Right name and right size, but made without MFD_ALLOW_SEALING, so it can never get the seals
    // against shrinking and growing.
    int unsealed = memfd_create(HandoffObjectName, MFD_CLOEXEC);
    ASSERT_EQ(ftruncate(unsealed, HandoffBlockSize), 0);
    int otherName = memfd_create("other", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_EQ(ftruncate(otherName, HandoffBlockSize), 0);
    // This one has the size and the seals, so only its name can give it away.
    ASSERT_EQ(fcntl(otherName, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL), 0);
    HandoffBlock real;
    ASSERT_EQ(HandoffOpen(&real), 0);

    uint8_t data[4] = {'x', 0, 0, 0};
    struct {
        const char* what;
        HandoffArgument arg;
    } cases[] = {
        {"an ordinary file", {(unsigned)file, 0, HandoffBlockSize}},
        {"an unsealed memory file", {(unsigned)unsealed, 0, HandoffBlockSize}},
        {"a memory file of another name", {(unsigned)otherName, 0, HandoffBlockSize}},
        {"a closed descriptor", {900, 0, HandoffBlockSize}},
        {"standard input", {0, 0, HandoffBlockSize}},
        {"the block, past its end", {(unsigned)real.fd, 100, HandoffBlockSize}},
        {"the block, length 0", {(unsigned)real.fd, 0, 0}},
    };
    // Each row must fail the check and the write alike. For the real block the range counts:
    // offset 100 with length 200 would end at 300, past its 200 bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(HandoffIsBlock(&c.arg), 0) << c.what;
        EXPECT_EQ(HandoffWriteBlock(&c.arg, data, sizeof data), -1) << c.what;
    }
    char byte = 0;
    // ftruncate filled the file with zeros, so an 'x' here would mean that the refused write had
    // reached it.
    EXPECT_EQ(pread(file, &byte, 1, 0), 1);
    EXPECT_EQ(byte, 0);
    // 100 + 100 ends exactly at the block's end, which is still allowed, and the data must land at
    // the offset, not at 0.
    HandoffArgument inside{(unsigned)real.fd, 100, 100};
    EXPECT_EQ(HandoffWriteBlock(&inside, data, sizeof data), 0);
    uint8_t back[HandoffBlockSize];
    ASSERT_EQ(HandoffReadBlock(&real, back), 0);
    EXPECT_EQ(back[100], 'x');
    HandoffClose(&real);
    close(file);
    close(unsealed);
    close(otherName);
    unlink(path);
}

// A stand-in for the tool, found first on PATH: writes one path into the
// block its argument names.
TEST(HandoffRunTool, RunsTheToolFromTheEditorsDirectoryAndReadsItsChoice) {
    char pattern[] = "/tmp/handoff_run_XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string script = dir + "/MOSK";
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The script takes the four hex digits after "@" and turns them into a decimal descriptor,
    // 001f into 31. 1<> opens it for writing without truncating it first, as > would. The two NULs
    // end the path and the list.
    fputs(
        "#!/bin/sh\n"
        "fd=$(printf '%d' 0x$(echo \"$1\" | cut -c2-5))\n"
        "printf '/picked/file.txt\\000\\000' 1<>/dev/fd/$fd\n"
        "echo \"$PATH\" > \"$(dirname \"$0\")/path.seen\"\n"
        "echo \"$1\" > \"$(dirname \"$0\")/arg.seen\"\n",
        f);
    fclose(f);
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* before = getenv("PATH");
    // A copy, since the pointer from getenv may not survive a change of PATH.
    std::string oldPath = before ? before : "";

    // Not opened yet: HandoffRunTool has to open the block itself, and the second run below uses
    // the same one.
    HandoffBlock block = {-1, false};
    char out[64];
    EXPECT_EQ(HandoffRunTool(&block, dir.c_str(), out, sizeof out), 16);
    EXPECT_STREQ(out, "/picked/file.txt");
    EXPECT_EQ(getenv("PATH") ? std::string(getenv("PATH")) : "", oldPath);  // PATH is back
    std::ifstream seen(dir + "/path.seen");
    std::string childPath;
    std::getline(seen, childPath);
    // rfind from position 0 can match only at the start, so the editor's directory must come first
    // on PATH.
    EXPECT_EQ(childPath.rfind(dir + ":", 0), 0u) << childPath;
    // The argument arrives whole, its '$' and length included.
    std::ifstream argSeen(dir + "/arg.seen");
    std::string arg;
    std::getline(argSeen, arg);
    HandoffArgument parsed{};
    ASSERT_EQ(HandoffParseArgument(arg.c_str(), &parsed), 0) << arg;
    EXPECT_EQ(parsed.length, 200) << arg;

    // Later children do not get the block.
    char probe[64];
    // The shell looks among its own descriptors, so a result other than 0 means it did not inherit
    // the block.
    snprintf(probe, sizeof probe, "test -e /proc/self/fd/%d", block.fd);
    EXPECT_NE(DosRunCommand(probe), 0);

    // A second run starts from an empty block: a tool that writes nothing
    // leaves nothing to read.
    f = fopen(script.c_str(), "w");
    // Writing over the existing script keeps its execute permission, so no second chmod is needed.
    fputs("#!/bin/sh\nexit 0\n", f);
    fclose(f);
    EXPECT_EQ(HandoffRunTool(&block, dir.c_str(), out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    HandoffClose(&block);
    std::system(("rm -rf '" + dir + "'").c_str());
}

// The path must start with the whole directory, its final slash included, which keeps "/home/uv/"
// apart from "/home/u/". What follows must be a bare name: "sub/letter.txt" still holds a slash,
// so that path stays whole.
TEST(HandoffShorten, KeepsOnlyTheNameInTheCurrentDirectory) {
    struct {
        const char* path;
        const char* dir;
        const char* expected;
    } cases[] = {
        {"/home/u/letter.txt", "/home/u/", "letter.txt"},
        {"/home/u/sub/letter.txt", "/home/u/", "/home/u/sub/letter.txt"},
        {"/home/uv/letter.txt", "/home/u/", "/home/uv/letter.txt"},
        {"/README", "/", "README"},
        {"/work/SUB", "/home/", "/work/SUB"},
        {"/Home/u/a", "/home/u/", "/Home/u/a"},  // names keep their case
    };
    for (const auto& c : cases) {
        char out[64];
        EXPECT_EQ(HandoffShortenPath(c.path, c.dir, out, sizeof out), (int)strlen(c.expected));
        EXPECT_STREQ(out, c.expected);
    }
    char tiny[4];
    // The directory does not match, so all 9 characters would be needed; the result is -1 rather
    // than a cut path.
    EXPECT_EQ(HandoffShortenPath("/x/abcdef", "/y/", tiny, sizeof tiny), -1);
}

}  // namespace
