// ko on very large files: a file of 2 GB and a byte (past every 32-bit
// offset) loaded whole within a budget that holds it, and loaded in part
// within a small one ("Out of memory l.a.", the part kept read-only so a
// save cannot cut the file); a line of 100 MB without a terminator loaded
// whole and saved back. After each the editor moves, takes typing and
// leaves normally, and the child's peak memory stays within the stated
// limit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "editor/core/editor.h"
#include "tests/bounds/bounds.h"

namespace {

const std::string kLine = "The quick brown fox jumps over the lazy dog.\r\n";  // 46 bytes
const uint64_t kBigSize = (2ull << 30) + 1;

Scenario Ko(std::vector<std::string> args, std::vector<HeadlessStep> steps, uint64_t budget) {
    PeakTarget() = KoMain;
    Scenario s;
    s.main = PeakMain;
    s.args = std::move(args);
    s.steps = std::move(steps);
    s.heapBudget = budget;
    s.timeLimitSeconds = 90;
    return s;
}

// The line number the status line shows, -1 when none.
long StatusLine(const ScreenShot& shot) {
    std::string row = shot.Row(24);
    size_t at = row.find("L:");
    return at == std::string::npos ? -1 : atol(row.c_str() + at + 2);
}

bool StatusHas(const ScreenShot& shot, const std::string& text) { return shot.Row(24).find(text) != std::string::npos; }

// The read-only flag of the status line (its first flag, 15 cells from the end).
bool ShowsReadOnly(const ScreenShot& shot) { return shot.Text(24, 65, 2) == "O "; }

// One 2 GB file for the suite, lines of kLine to its last byte.
class KoBigFile : public testing::Test {
protected:
    static BoundsDir* dir;
    static std::string path;
    static std::string skip;

    static void SetUpTestSuite() {
        dir = new BoundsDir("ko-bounds-");
        if (!DiskHasRoom(dir->path, kBigSize + (256u << 20))) {
            skip = "the disk holding /tmp has no room for a 2 GB file";
            return;
        }
        path = dir->path + "/big.txt";
        double t0 = BoundsNow();
        if (MakeBigFile(path, kBigSize, kLine, kBigSize) != 0) skip = "the 2 GB file could not be written";
        printf("2 GB file written in %.1f s\n", BoundsNow() - t0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (!skip.empty()) GTEST_SKIP() << skip;
    }
    // The file is as it was: its size and its first line.
    static void ExpectUntouched() {
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(uint64_t(st.st_size), kBigSize);
        std::ifstream in(path, std::ios::binary);
        std::string first(kLine.size(), '\0');
        in.read(first.data(), long(first.size()));
        EXPECT_EQ(first, kLine);
    }
};
BoundsDir* KoBigFile::dir = nullptr;
std::string KoBigFile::path;
std::string KoBigFile::skip;

TEST_F(KoBigFile, ASmallBudgetKeepsWhatFitsReadOnlyWithItsMessage) {
    const uint64_t budget = 64u << 20;
    double t0 = BoundsNow();
    ScenarioResult r =
        RunScenario(Ko({path},
                       {Snap(), Key("Enter"), Snap(), Key("Ctrl+End"), Snap(), Text("abc"), Key("Shift+Alt+S"),
                        Key("Ctrl+Home"), Key("Down"), Snap(), Key("Alt+Q"), Text("y")},
                       budget));
    double seconds = BoundsNow() - t0;
    long peak = PeakMb(r);
    printf("2 GB file, 64 MB budget: %.2f s, peak %ld MB\n", seconds, peak);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 4u);
    EXPECT_TRUE(r.snaps[0].Contains("Out of memory l.a.")) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 44), kLine.substr(0, 44)) << r.snaps[1].Dump();
    EXPECT_TRUE(ShowsReadOnly(r.snaps[1])) << "what fits is read-only\n" << r.snaps[1].Dump();
    // Most of the budget holds text, and no more than it.
    long lines = StatusLine(r.snaps[2]);
    EXPECT_GE(lines * long(kLine.size()), long(budget / 2)) << r.snaps[2].Dump();
    EXPECT_LE(uint64_t(lines) * kLine.size(), budget) << r.snaps[2].Dump();
    EXPECT_TRUE(r.snaps[3].Contains("The quick brown fox jumps over the lazy dog.")) << r.snaps[3].Dump();
    EXPECT_EQ(StatusLine(r.snaps[3]), 2) << r.snaps[3].Dump();
    // Peak: the budget, the program and its buffers.
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, PeakLimit(64 + 32));
    ExpectUntouched();
    RemoveTree(r.dir);
}

TEST_F(KoBigFile, ABudgetThatHoldsItLoadsEveryLine) {
    // The whole file in memory: about 1.1 times its size.
    if (AvailableMemoryMb() >= 0 && AvailableMemoryMb() < 4096)
        GTEST_SKIP() << "less than 4 GB of memory available for loading a 2 GB file";
    const uint64_t budget = 3ull << 30;
    double t0 = BoundsNow();
    ScenarioResult r = RunScenario(Ko(
        {path},
        {Snap(), Key("Ctrl+End"), Snap(), Text("abc"), Key("Ctrl+Home"), Key("Down"), Snap(), Key("Alt+Q"), Text("y")},
        budget));
    double seconds = BoundsNow() - t0;
    long peak = PeakMb(r);
    printf("2 GB file, 3 GB budget: %.2f s, peak %ld MB\n", seconds, peak);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_FALSE(ShowsReadOnly(r.snaps[0])) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Text(1, 0, 44), kLine.substr(0, 44)) << r.snaps[0].Dump();
    // 46684427 whole lines and the 7 bytes of the last, unterminated.
    EXPECT_EQ(StatusLine(r.snaps[1]), long(kBigSize / kLine.size()) + 1) << r.snaps[1].Dump();
    EXPECT_TRUE(StatusHas(r.snaps[1], "C:8 ")) << r.snaps[1].Dump();
    EXPECT_TRUE(r.snaps[1].Contains(kLine.substr(0, kBigSize % kLine.size()) + "   ")) << r.snaps[1].Dump();
    EXPECT_TRUE(StatusHas(r.snaps[2], "Chg")) << r.snaps[2].Dump();
    EXPECT_EQ(StatusLine(r.snaps[2]), 2) << r.snaps[2].Dump();
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, PeakLimit(long(kBigSize >> 20) * 5 / 4));
    ExpectUntouched();
    RemoveTree(r.dir);
}

// A 100 MB line with no terminator, opened from the editor and named on
// the command line before another file: it loads whole, takes typing at
// both ends and is saved back byte for byte with the typing, within about
// the memory of its own size.
TEST(KoBounds, AHundredMegabyteLineOpensWholeAndSavesBack) {
    BoundsDir dir("ko-bounds-");
    ASSERT_FALSE(dir.path.empty());
    if (!DiskHasRoom(dir.path, 256u << 20)) GTEST_SKIP() << "the disk holding /tmp has no room for 2 x 100 MB";
    const uint64_t size = 100u << 20;
    const std::string line = dir.path + "/line.txt", small = dir.path + "/small.txt";
    ASSERT_EQ(MakeBigFile(line, size, "x", size), 0);
    std::ofstream(small) << "small\n";

    double t0 = BoundsNow();
    ScenarioResult opened = RunScenario(Ko({small},
                                           {Key("Alt+L"), Text(line.c_str()), Key("Enter"), Snap(), Text("typed "),
                                            Key("End"), Text("!"), Snap(), Key("Shift+Alt+S"), Key("Alt+Q"), Text("y")},
                                           0));
    printf("100 MB line, opened: %.2f s, peak %ld MB\n", BoundsNow() - t0, PeakMb(opened));
    ASSERT_SCENARIO_OK(opened);
    EXPECT_EQ(opened.exitStatus, 0);
    ASSERT_EQ(opened.snaps.size(), 2u);
    EXPECT_TRUE(StatusHas(opened.snaps[0], "line.txt   L:1 ")) << opened.snaps[0].Dump();
    EXPECT_EQ(opened.snaps[0].Text(1, 0, 10), "xxxxxxxxxx") << opened.snaps[0].Dump();
    EXPECT_TRUE(StatusHas(opened.snaps[1], "C:" + std::to_string(size + 8) + " ")) << opened.snaps[1].Dump();
    EXPECT_TRUE(StatusHas(opened.snaps[1], "Chg")) << opened.snaps[1].Dump();
    struct stat st;
    ASSERT_EQ(stat(line.c_str(), &st), 0);
    EXPECT_EQ(uint64_t(st.st_size), size + 7);
    std::ifstream in(line, std::ios::binary);
    std::string head(6, '\0'), tail(2, '\0');
    in.read(&head[0], 6);
    in.seekg(-2, std::ios::end);
    in.read(&tail[0], 2);
    EXPECT_EQ(head, "typed ");
    EXPECT_EQ(tail, "x!");  // no line end added after it
    EXPECT_GT(PeakMb(opened), 0);
    EXPECT_LE(PeakMb(opened), PeakLimit(long(size >> 20) * 5 / 4 + 32));
    RemoveTree(opened.dir);

    std::ofstream(small) << "small\n";
    ScenarioResult named = RunScenario(
        Ko({line, small}, {Snap(), Key("Alt+="), Snap(), Key("End"), Text("!"), Snap(), Key("Alt+Q"), Text("y")}, 0));
    ASSERT_SCENARIO_OK(named);
    EXPECT_EQ(named.exitStatus, 0);
    ASSERT_EQ(named.snaps.size(), 3u);
    EXPECT_TRUE(StatusHas(named.snaps[0], "1/2 ")) << named.snaps[0].Dump();
    EXPECT_EQ(named.snaps[0].Text(1, 0, 6), "typed ") << named.snaps[0].Dump();
    EXPECT_TRUE(StatusHas(named.snaps[1], "small.txt   L:1")) << named.snaps[1].Dump();
    EXPECT_EQ(named.snaps[2].Text(1, 0, 7), "small! ");
    EXPECT_LE(PeakMb(named), PeakLimit(long(size >> 20) * 5 / 4 + 32));
    RemoveTree(named.dir);
}

}  // namespace
