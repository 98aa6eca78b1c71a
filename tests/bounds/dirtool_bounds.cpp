// MOSK on very large inputs: a directory of 1,000,000 entries listed
// whole, named or as the start directory (and, within a small budget, as
// much of it as fits, with "Not enough memory for the whole directory"),
// then moved through, sorted and read again;
// a ZIP of 100,000 members listed to its last member, pause by pause; a
// 2 GB file and a 100 MB line without a terminator listed and paged
// through in the viewer. After each the tool goes on and leaves with Esc,
// and the child's peak memory stays within the stated limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "dirtool/mosk.h"
#include "tests/bounds/bounds.h"
#include "tests/harness/zipmake.h"

namespace {

Scenario Mosk(const std::string& directory, std::vector<HeadlessStep> steps, uint64_t budget = 0) {
    PeakTarget() = MoskMain;
    Scenario s;
    s.main = PeakMain;
    s.program = "MOSK";
    s.args = {directory};
    s.steps = std::move(steps);
    s.heapBudget = budget;
    s.timeLimitSeconds = 90;
    return s;
}

// The status row's name (row 23), blanks dropped.
std::string StatusName(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The count of files the summary row (24) gives, -1 when none.
long FilesCount(const ScreenShot& shot) {
    std::string row = shot.Row(24);
    return row.find(" files;") == std::string::npos ? -1 : atol(row.c_str());
}

// The names of the listing's rows, in order (".." and the name column).
std::vector<std::string> Names(const ScreenShot& shot) {
    std::vector<std::string> names;
    for (int r = 1; r <= 22; r++) {
        std::string t = shot.Text(r, 2, 12);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (t.empty()) break;
        names.push_back(t);
    }
    return names;
}

TEST(MoskBounds, AMillionEntriesAreListedWholeOrAsFarAsTheBudgetGoes) {
    constexpr long kEntries = 1000000;
    BoundsDir dir("mosk-bounds-", ManyEntriesBase(kEntries));
    ASSERT_FALSE(dir.path.empty());
    if (!DiskHasRoom(dir.path, uint64_t(kEntries) * 300, kEntries + 1000))
        GTEST_SKIP() << "no room for a million directory entries in " << dir.path;
    double t0 = BoundsNow();
    ASSERT_EQ(MakeManyEntries(dir.path, kEntries), 0);
    printf("%ld entries made in %s in %.1f s\n", kEntries, dir.path.c_str(), BoundsNow() - t0);

    // The whole directory: the last entry, a page back, the first, a sort
    // by size and one by date (all are equal: the names decide), read
    // again twice, all marked and cleared.
    t0 = BoundsNow();
    ScenarioResult r =
        RunScenario(Mosk(dir.path, {Snap(), Key("End"), Snap(), Key("PgUp"), Key("Up"), Snap(), Key("F9"), Key("Home"),
                                    Key("Down"), Snap(), Key("F10"), Key("End"), Snap(), Key("Alt+F9"), Key("Alt+F9"),
                                    Key("F6"), Snap(), Key("F5"), Key("Esc")}));
    printf("%ld entries listed: %.2f s, peak %ld MB\n", kEntries, BoundsNow() - t0, PeakMb(r));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 6u);
    EXPECT_EQ(FilesCount(r.snaps[0]), kEntries) << r.snaps[0].Dump();
    EXPECT_EQ(Names(r.snaps[0])[1], "f0000000 txt") << r.snaps[0].Dump();
    EXPECT_EQ(StatusName(r.snaps[1]), "f0999999.txt") << r.snaps[1].Dump();
    EXPECT_EQ(StatusName(r.snaps[2]), "f0999977.txt") << r.snaps[2].Dump();
    EXPECT_EQ(StatusName(r.snaps[3]), "f0000000.txt") << r.snaps[3].Dump();
    EXPECT_EQ(StatusName(r.snaps[4]), "f0999999.txt") << r.snaps[4].Dump();
    // Read again twice (no memory kept from the reads before), all marked.
    EXPECT_EQ(FilesCount(r.snaps[5]), kEntries) << r.snaps[5].Dump();
    EXPECT_EQ(r.snaps[5].Char(1, 1), ' ') << "\"..\" is not marked\n" << r.snaps[5].Dump();
    EXPECT_NE(r.snaps[5].Char(2, 1), ' ') << r.snaps[5].Dump();
    EXPECT_NE(r.snaps[5].Char(22, 1), ' ') << r.snaps[5].Dump();
    EXPECT_GT(PeakMb(r), 0);
    EXPECT_LE(PeakMb(r), PeakLimit(128));
    RemoveTree(r.dir);

    // 16 MB: what fits, in order, with the message; the tool goes on.
    t0 = BoundsNow();
    ScenarioResult part = RunScenario(
        Mosk(dir.path, {Snap(), Key("Home"), Snap(), Key("End"), Snap(), Key("Home"), Key("Down"), Snap(), Key("Esc")},
             16u << 20));
    printf("%ld entries, 16 MB budget: %.2f s, peak %ld MB\n", kEntries, BoundsNow() - t0, PeakMb(part));
    ASSERT_SCENARIO_OK(part);
    EXPECT_EQ(part.exitStatus, 0);
    ASSERT_EQ(part.snaps.size(), 4u);
    EXPECT_TRUE(part.snaps[0].Contains("Not enough memory for the whole directory")) << part.snaps[0].Dump();
    long listed = FilesCount(part.snaps[1]);
    EXPECT_GT(listed, 100000) << part.snaps[1].Dump();
    EXPECT_LT(listed, kEntries) << part.snaps[1].Dump();
    std::vector<std::string> names = Names(part.snaps[1]);
    ASSERT_GE(names.size(), 3u) << part.snaps[1].Dump();
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end())) << part.snaps[1].Dump();
    EXPECT_EQ(StatusName(part.snaps[3]).substr(0, 1), "f") << part.snaps[3].Dump();
    EXPECT_NE(StatusName(part.snaps[2]), StatusName(part.snaps[3])) << "End and Home+Down differ";
    EXPECT_GT(PeakMb(part), 0);
    EXPECT_LE(PeakMb(part), PeakLimit(16 + 32));
    RemoveTree(part.dir);

    // Started in the directory with no argument: listed the same way
    // (no end for a large start directory).
    Scenario here = Mosk("", {Snap(), Key("End"), Snap(), Key("Esc")});
    here.args.clear();
    here.env = {{"MOSK_BOUNDS_START", dir.path}};
    PeakTarget() = [](int argc, char** argv) {
        if (chdir(getenv("MOSK_BOUNDS_START")) != 0) return 98;
        return MoskMain(argc, argv);
    };
    t0 = BoundsNow();
    ScenarioResult start = RunScenario(here);
    printf("%ld entries, started there: %.2f s, peak %ld MB\n", kEntries, BoundsNow() - t0, PeakMb(start));
    ASSERT_SCENARIO_OK(start);
    EXPECT_EQ(start.exitStatus, 0);
    ASSERT_EQ(start.snaps.size(), 2u);
    EXPECT_EQ(FilesCount(start.snaps[0]), kEntries) << start.snaps[0].Dump();
    EXPECT_EQ(StatusName(start.snaps[1]), "f0999999.txt") << start.snaps[1].Dump();
    EXPECT_LE(PeakMb(start), PeakLimit(128));
    RemoveTree(start.dir);
}

TEST(MoskBounds, AZipOfAHundredThousandMembersIsListedToItsEnd) {
    constexpr int kMembers = 100000;
    BoundsDir dir("mosk-bounds-");
    ASSERT_FALSE(dir.path.empty());
    if (!DiskHasRoom(dir.path, 32u << 20)) GTEST_SKIP() << "no room for a 10 MB archive in /tmp";
    {
        ZipBuilder zip;
        char name[32];
        for (int i = 0; i < kMembers; i++) {
            snprintf(name, sizeof name, "m%06d.txt", i);
            ZipAdd(zip, name, i == kMembers - 1 ? "last" : "");
        }
        std::ofstream(dir.path + "/big.zip", std::ios::binary) << ZipFinish(zip);
    }
    // Lines: the archive's name, one a member, the empty closing line; a
    // pause after each 22, then "Press a key". Between members the tool
    // reads a waiting key (Esc would stop): a short quiet spell before
    // each answer keeps it for the pause.
    const int lines = 1 + kMembers + 1, pauses = lines / 22;
    std::vector<HeadlessStep> steps = {Key("Down"), Key("Alt+F10")};
    for (int i = 0; i < pauses; i++) {
        steps.push_back(Idle(1));
        steps.push_back(Key("Up"));
    }
    steps.push_back(Idle(1));
    steps.push_back(Snap());
    steps.push_back(Key("Up"));
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    double t0 = BoundsNow();
    ScenarioResult r = RunScenario(Mosk(dir.path, steps));
    printf("%d members listed: %.2f s, peak %ld MB\n", kMembers, BoundsNow() - t0, PeakMb(r));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_TRUE(r.snaps[0].Contains("Press a key")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("        4   6-03-95  14:04   m099999.txt")) << r.snaps[0].Dump();
    EXPECT_TRUE(r.snaps[0].Contains("m099990.txt")) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[1].Contains("Press a key")) << r.snaps[1].Dump();
    EXPECT_EQ(StatusName(r.snaps[1]), "big.zip") << r.snaps[1].Dump();
    EXPECT_GT(PeakMb(r), 0);
    EXPECT_LE(PeakMb(r), PeakLimit(24));
    RemoveTree(r.dir);
}

TEST(MoskBounds, ATwoGigabyteFileAndAHundredMegabyteLineInTheViewer) {
    BoundsDir dir("mosk-bounds-");
    ASSERT_FALSE(dir.path.empty());
    if (!DiskHasRoom(dir.path, 128u << 20)) GTEST_SKIP() << "no room for a 100 MB file in /tmp";
    // Entries: .., big.bin (2 GB and a byte, sparse: NULs), line.txt.
    ASSERT_EQ(MakeBigFile(dir.path + "/big.bin", (2ull << 30) + 1, "", 0), 0);
    ASSERT_EQ(MakeBigFile(dir.path + "/line.txt", 100u << 20, "0123456789", 100u << 20), 0);
    std::vector<HeadlessStep> steps = {Snap(), Key("Down"), Key("Enter"), Snap()};
    for (const char* k : {"PgDn", "PgDn", "PgDn", "Down", "PgUp", "PgUp", "PgUp", "Up"}) steps.push_back(Key(k));
    for (HeadlessStep s : {Snap(), Key("Esc"), Key("Down"), Key("Enter"), Snap()}) steps.push_back(s);
    for (const char* k : {"PgDn", "PgDn", "Down", "Down", "Up", "Up", "PgUp", "PgUp"}) steps.push_back(Key(k));
    for (HeadlessStep s : {Snap(), Key("Esc"), Snap(), Key("Esc")}) steps.push_back(s);
    double t0 = BoundsNow();
    ScenarioResult r = RunScenario(Mosk(dir.path, steps));
    printf("2 GB file and 100 MB line viewed: %.2f s, peak %ld MB\n", BoundsNow() - t0, PeakMb(r));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(r.snaps.size(), 6u);
    // The sizes in the listing in the width of their column, the sum in
    // full.
    EXPECT_NE(r.snaps[0].Row(2).find(" 2,048M  "), std::string::npos) << r.snaps[0].Dump();
    EXPECT_NE(r.snaps[0].Row(3).find(" 102,400K  "), std::string::npos) << r.snaps[0].Dump();
    EXPECT_NE(r.snaps[0].Row(24).find(" 2,252,341,249 bytes;"), std::string::npos) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Row(2).find("12/"), r.snaps[0].Row(3).find("12/")) << r.snaps[0].Dump();
    // NULs as middle dots, 80 to a row; back where it started.
    EXPECT_EQ(r.snaps[1].Row(0), std::string(80, '\xFA')) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[2].Row(0), r.snaps[1].Row(0));
    EXPECT_EQ(r.snaps[2].Row(23), r.snaps[1].Row(23));
    std::string digits;
    while (digits.size() < 80) digits += "0123456789";
    EXPECT_EQ(r.snaps[3].Row(0), digits) << r.snaps[3].Dump();
    EXPECT_EQ(r.snaps[3].Row(23), digits);
    EXPECT_EQ(r.snaps[4].Row(0), digits) << r.snaps[4].Dump();
    EXPECT_EQ(StatusName(r.snaps[5]), "line.txt") << r.snaps[5].Dump();
    EXPECT_GT(PeakMb(r), 0);
    EXPECT_LE(PeakMb(r), PeakLimit(16));
    RemoveTree(r.dir);
}

}  // namespace
