// The ZIP local-header walk on archives made here: by the zip program, and
// by a small writer that can set the data-descriptor bit, zip64 sizes,
// hostile lengths and truncations.
#include "dirtool/zipwalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one walk left behind: the text it put out, joined, and how it ended.
struct Walk {
    std::string text;
    ZipResult result;
};

// Output callback for ZipWalk. The context is the std::string to append to, so the pieces add up
// in call order.
void Collect(void* context, const char* text) { *(std::string*)context += text; }

// Walks an archive held in memory. The reader is made from the address of memory, which points at
// the caller's bytes, so both must live until ZipWalk returns. The null last argument means no
// stop function.
Walk WalkBytes(const std::vector<uint8_t>& bytes) {
    ZipMemory memory{bytes.data(), (int64_t)bytes.size(), 0};
    ZipReader reader = ZipMemoryReader(&memory);
    Walk w;
    w.result = ZipWalk(&reader, Collect, &w.text, nullptr);
    return w;
}

// One member for Archive to write. Its size is the number of data bytes really written;
// packedField and sizeField can make the header claim something else.
struct Member {
    std::string name;
    uint32_t size = 0;  // stored = uncompressed
    uint16_t flags = 0;
    uint16_t date = 0, time = 0;
    // 0xFFFFFFFE stands for "use size", which leaves 0 and 0xFFFFFFFF free as values a test can
    // put in the header.
    uint32_t packedField = 0xFFFFFFFE;  // default: the real size
    uint32_t sizeField = 0xFFFFFFFE;
    uint16_t extra = 0;
};

// ZIP numbers are little-endian, so the low byte goes first: 0x04034B50 comes out as 50 4B 03 04.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Local headers and data, then a central-directory signature as real
// archives have.
std::vector<uint8_t> Archive(const std::vector<Member>& members) {
    std::vector<uint8_t> b;
    for (const Member& m : members) {
        Put32(b, 0x04034B50);
        Put16(b, 20);
        Put16(b, m.flags);
        Put16(b, 0);
        Put16(b, m.time);
        Put16(b, m.date);
        // The CRC stays 0 whatever the data is, so these tests rely on the walk not checking it.
        Put32(b, 0);
        Put32(b, m.packedField == 0xFFFFFFFE ? m.size : m.packedField);
        Put32(b, m.sizeField == 0xFFFFFFFE ? m.size : m.sizeField);
        Put16(b, (uint16_t)m.name.size());
        Put16(b, m.extra);
        b.insert(b.end(), m.name.begin(), m.name.end());
        b.insert(b.end(), m.extra, 'e');
        b.insert(b.end(), m.size, 'd');
    }
    // A signature other than a local header's ends the walk normally. With the 40 zeros, 44 bytes
    // follow the last member, enough for a full 30-byte header read; a shorter tail could look
    // like a cut header.
    Put32(b, 0x02014B50);
    b.insert(b.end(), 40, 0);
    return b;
}

uint16_t DosDate(int year, int month, int day) { return (uint16_t)(((year - 1980) << 9) | (month << 5) | day); }
// Hour from bit 11, minutes from bit 5, the seconds left at 0: 14:05 is 14 * 2048 + 5 * 32 =
// 28832.
uint16_t DosTime(int hour, int minute) { return (uint16_t)((hour << 11) | (minute << 5)); }

// The second line appears only if the walk skips exactly 1,234,567 data bytes after the first
// name. The empty line at the end marks a normal end.
TEST(ZipWalk, MemberLinesFromTheWriter) {
    Member a{"REPORT.TXT", 1234567, 0, DosDate(1995, 6, 3), DosTime(14, 5)};
    Member b{"dir/second.c", 12, 0, DosDate(2003, 12, 31), DosTime(9, 59)};
    Walk w = WalkBytes(Archive({a, b}));
    EXPECT_EQ(w.result, ZipEnd);
    EXPECT_EQ(w.text,
              "1,234,567   6-03-95  14:05   REPORT.TXT\n"
              "       12  12-31-03   9:59   dir/second.c\n"
              "\n");
}

TEST(ZipWalk, EndingsOfAnArchive) {
    Member plain{"a.txt", 5, 0, DosDate(1990, 1, 2), DosTime(3, 4)};
    Member streamed = plain;
    // Bit 3 says the sizes follow the data in a descriptor, so the header gives no distance to the
    // next member.
    streamed.flags = 0x0008;
    Member zip64 = plain;
    zip64.sizeField = 0xFFFFFFFF;
    Member zip64Packed = plain;
    zip64Packed.packedField = 0xFFFFFFFF;
    std::vector<uint8_t> good = Archive({plain, plain});
    // The first member takes 30 header bytes, 5 of name and 5 of data. Ten more bytes end inside
    // the second header.
    std::vector<uint8_t> cutInHeader(good.begin(), good.begin() + 30 + 5 + 5 + 10);
    // The second header is whole here, but 2 of its 5 name bytes are left.
    std::vector<uint8_t> cutInName(good.begin(), good.begin() + 30 + 5 + 5 + 30 + 2);
    Member hugeSkip = plain;
    // Just below the zip64 marker 0xFFFFFFFF, so it counts as a real length: the member's line is
    // printed first and the skip then fails.
    hugeSkip.packedField = 0xFFFFFF00;  // claims data far past the end
    hugeSkip.size = 0;
    const std::string line = "        5   1-02-90   3:04   a.txt\n";
    // A member refused for its descriptor bit or a zip64 size gets no line of its own; lines of
    // earlier members stay. Bytes without any header signature end normally with an empty line,
    // while an empty file is a read error.
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ZipResult result;
        std::string text;
    } cases[] = {
        {"empty file", {}, ZipReadError, "...READ ERROR\n"},
        {"not an archive", std::vector<uint8_t>(40, 'x'), ZipEnd, "\n"},
        {"streamed first member", Archive({streamed}), ZipDescriptor, "...gpbf abort\n"},
        {"streamed second member", Archive({plain, streamed}), ZipDescriptor, line + "...gpbf abort\n"},
        {"zip64 size", Archive({plain, zip64}), ZipTooLarge, line + "...zip64 abort\n"},
        {"zip64 packed size", Archive({zip64Packed}), ZipTooLarge, "...zip64 abort\n"},
        {"cut in a header", cutInHeader, ZipReadError, line + "...READ ERROR\n"},
        {"cut in a name", cutInName, ZipReadError, line + "...READ ERROR\n"},
        {"skip past the end", Archive({hugeSkip}), ZipReadError, "        0   1-02-90   3:04   a.txt\n...READ ERROR\n"},
    };
    for (const auto& c : cases) {
        Walk w = WalkBytes(c.bytes);
        EXPECT_EQ(w.result, c.result) << c.what;
        EXPECT_EQ(w.text, c.text) << c.what;
    }
}

// The skip must use the full 300-byte name length, not the ZipNameMax bytes shown, or the header
// of "next" would be missed.
TEST(ZipWalk, LongNamesAreCutAndTheirRestSkipped) {
    Member longName{std::string(300, 'n'), 3, 0, DosDate(2000, 1, 1), DosTime(0, 0)};
    Member next{"next", 1, 0, DosDate(2000, 1, 1), DosTime(0, 0)};
    Walk w = WalkBytes(Archive({longName, next}));
    EXPECT_EQ(w.result, ZipEnd);
    std::string first = "        3   1-01-00   0:00   " + std::string(ZipNameMax, 'n') + "\n";
    EXPECT_EQ(w.text, first + "        1   1-01-00   0:00   next\n\n");
}

TEST(ZipWalk, StopIsAskedBetweenMembers) {
    Member m{"m", 1, 0, DosDate(2000, 1, 1), DosTime(0, 0)};
    std::vector<uint8_t> bytes = Archive({m, m, m});
    ZipMemory memory{bytes.data(), (int64_t)bytes.size(), 0};
    ZipReader reader = ZipMemoryReader(&memory);
    std::string text;
    // Answers yes at each call, yet one line comes out, so the first question follows the first
    // member. A stopped walk adds no empty line.
    auto stopAfterOne = [](void*) { return 1; };
    EXPECT_EQ(ZipWalk(&reader, Collect, &text, stopAfterOne), ZipStopped);
    EXPECT_EQ(text, "        1   1-01-00   0:00   m\n");
}

// Archives from the zip program itself.
class ZipProgram : public ::testing::Test {
protected:
    // A fresh directory for each test, removed in TearDown, which also runs after a failed
    // assertion.
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/zipwalk_XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // Writes a file and sets its time as local time. zip stores local time as well, so the
    // expected lines hold in any time zone.
    void Write(const std::string& name, const std::string& text, int year, int month, int day, int hour, int minute) {
        std::ofstream(dir + "/" + name) << text;
        struct tm t {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        // Lets mktime work out whether daylight saving applies on that date; a fixed value could
        // shift the hour.
        t.tm_isdst = -1;
        struct utimbuf times {
            mktime(&t), mktime(&t)
        };
        utime((dir + "/" + name).c_str(), &times);
    }
    std::vector<uint8_t> Read(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string t = s.str();
        return std::vector<uint8_t>(t.begin(), t.end());
    }
    // The cd happens in the shell that system starts, so the test's own working directory stays as
    // it was.
    int Run(const std::string& command) { return std::system(("cd '" + dir + "' && " + command).c_str()); }
};

// The 1000 equal bytes compress well, so the packed size used for skipping differs from the 1,000
// shown.
TEST_F(ZipProgram, StoredAndDeflatedMembersInStoredOrder) {
    Write("one.txt", std::string(1000, 'a'), 1995, 6, 3, 14, 5);
    Write("two.bin", "xyz", 2021, 11, 30, 8, 1);
    ASSERT_EQ(Run("zip -q -X arch.zip one.txt two.bin"), 0);
    Walk w = WalkBytes(Read("arch.zip"));
    EXPECT_EQ(w.result, ZipEnd);
    EXPECT_EQ(w.text,
              "    1,000   6-03-95  14:05   one.txt\n"
              "        3  11-30-21   8:01   two.bin\n"
              "\n");
}

// zip cannot seek back in a pipe to fill in the sizes, so it sets the descriptor bit instead.
TEST_F(ZipProgram, ArchiveWrittenToAPipeStopsAtTheDescriptorBit) {
    Write("hi.txt", "hi\n", 2020, 1, 1, 0, 0);
    ASSERT_EQ(Run("zip -q - hi.txt | cat > streamed.zip"), 0);
    Walk w = WalkBytes(Read("streamed.zip"));
    EXPECT_EQ(w.result, ZipDescriptor);
    EXPECT_EQ(w.text, "...gpbf abort\n");
}

// zip cannot know the length of its standard input when it writes the header, so even 5 bytes get
// the zip64 marker.
TEST_F(ZipProgram, MemberFromStandardInputHasSizesTooLargeForTheHeader) {
    ASSERT_EQ(Run("printf 'hello' | zip -q fromstdin.zip -"), 0);
    Walk w = WalkBytes(Read("fromstdin.zip"));
    EXPECT_EQ(w.result, ZipTooLarge);
    EXPECT_EQ(w.text, "...zip64 abort\n");
}

}  // namespace
