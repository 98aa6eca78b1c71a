// Backup names on Linux names, the clamp of the generations setting, and
// the rotation on disk.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/dos.h"
#include "editor/files/backup.h"
#include "editor/options/options.h"
#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/workdir.h"

namespace {

// One row of the table: BackupName on name with generation k must give exactly backup, and must
// return its length.
struct NameCase {
    const char* name;
    int k;
    const char* backup;
};

TEST(BackupName, FollowsTheExtensionsFirstCharacter) {
    const NameCase cases[] = {
        {"letter.txt", 1, "letter.tb1"},
        {"letter.txt", 9, "letter.tb9"},
        {"letter.tex", 2, "letter.tb2"},  // shares the names of .txt
        {"README", 1, "README.b1"},
        {".bashrc", 3, ".bashrc.b3"},  // a leading dot is no extension
        {".config.yml", 1, ".config.yb1"},
        {"archive.tar.gz", 1, "archive.tar.gb1"},  // the last dot counts
        {"name.", 1, "name.b1"},                   // an empty extension
        {"dir.v2/README", 1, "dir.v2/README.b1"},  // dots of the directory do not count
        {"/home/u/notes.md", 4, "/home/u/notes.mb4"},
        {"a/.hidden", 1, "a/.hidden.b1"},
    };
    for (const NameCase& c : cases) {
        char out[DosPathMax];
        int n = BackupName(c.name, c.k, out, sizeof out);
        EXPECT_STREQ(out, c.backup) << c.name;
        // The return value counts the characters without the terminating NUL, so "letter.tb1"
        // gives 10.
        EXPECT_EQ(n, (int)std::string(c.backup).size()) << c.name;
    }
}

TEST(BackupName, RefusesWhatDoesNotFit) {
    // Twelve bytes would hold even "letter.tb10" with its NUL, so the refusal of generation 10
    // below comes from the range 1 to 9 and not from the size.
    char out[12];
    EXPECT_EQ(BackupName("letter.txt", 0, out, sizeof out), -1);
    EXPECT_EQ(BackupName("letter.txt", 10, out, sizeof out), -1);
    EXPECT_EQ(BackupName("letter.txt", 1, out, 10), -1);  // needs 11 bytes
    // The smallest buffer that works: 10 characters and the NUL make 11 bytes, and the result is
    // 10.
    EXPECT_EQ(BackupName("letter.txt", 1, out, 11), 10);
    EXPECT_EQ(BackupName("longer-name.txt", 1, out, sizeof out), -1);
}

TEST(BackupGenerations, ClampsTheSettingAndKeepsTheClampedValue) {
    // Each pair is the value set and the value expected back; both ends are tried, with 0 and -5
    // raised to 1 and 12 lowered to 9.
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}, {9, 9}, {12, 9}};
    for (const auto& c : cases) {
        SettingValues[SettingBackupGenerations] = c[0];
        EXPECT_EQ(BackupGenerations(), c[1]) << c[0];
        // The call also writes the clamped value back, so later readers of the setting see 9 and
        // not 12.
        EXPECT_EQ(SettingValues[SettingBackupGenerations], c[1]) << c[0];
    }
}

// Runs each test inside its own working directory, so the relative names below resolve there.
// SettingValues is global and is not reset here, which is why each test sets the number of
// generations first.
class Rotation : public ::testing::Test {
protected:
    WorkDirectory work;
    void SetUp() override { work.Enter(); }
    void TearDown() override { work.Leave(); }
};

TEST_F(Rotation, EachGenerationMovesOneStepOlder) {
    SettingValues[SettingBackupGenerations] = 3;
    WorkDirectory::Write("a.txt", "now");
    WorkDirectory::Write("a.tb1", "one");
    WorkDirectory::Write("a.tb2", "two");
    WorkDirectory::Write("a.tb3", "three");
    ASSERT_EQ(MakeBackups("a.txt"), 0);
    // The file itself is moved to the first generation, not copied, so its name is free
    // afterwards.
    EXPECT_FALSE(DosExists("a.txt"));
    EXPECT_EQ(FileBytes("a.tb1"), "now");
    EXPECT_EQ(FileBytes("a.tb2"), "one");
    EXPECT_EQ(FileBytes("a.tb3"), "two");  // the oldest is gone
    EXPECT_FALSE(DosExists("a.tb4"));
}

TEST_F(Rotation, MissingGenerationsAreSkippedAndAGivenSourceBecomesTheFirst) {
    SettingValues[SettingBackupGenerations] = 2;
    WorkDirectory::Write("README", "text");
    WorkDirectory::Write("copy", "old text");
    // With a second argument that file is moved into the first generation in place of README,
    // which keeps its text. There was no README.b1 to push on, so no README.b2 appears.
    ASSERT_EQ(MakeBackups("README", "copy"), 0);
    EXPECT_EQ(FileBytes("README"), "text");
    EXPECT_EQ(FileBytes("README.b1"), "old text");
    EXPECT_FALSE(DosExists("README.b2"));
    EXPECT_FALSE(DosExists("copy"));
}

TEST_F(Rotation, ABackupThatCannotBeReplacedFails) {
    SettingValues[SettingBackupGenerations] = 1;
    WorkDirectory::Write("a.txt", "now");
    ASSERT_EQ(DosMakeDirectory("a.tb1"), 0);  // cannot be deleted as a file
    // One generation leaves a.tb1 as the single target, and the directory holds that name.
    EXPECT_EQ(MakeBackups("a.txt"), -1);
    // A failed rotation must leave the file under its own name, or the user's text would be gone
    // from where it was.
    EXPECT_EQ(FileBytes("a.txt"), "now");
}

}  // namespace
