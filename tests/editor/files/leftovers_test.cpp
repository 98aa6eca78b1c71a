// The temporaries of saves cut short: the next save of the file clears
// the user's own stale ones, offers those that may hold the only old text
// (beside a file with several links), and leaves alone what is not such a
// temporary, is being written now, is a link or another user's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "editor/files/leftovers.h"
#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/filefixture.h"

namespace {

using namespace filetest;

std::vector<std::string> Asked;
bool Answer = true;
bool RecordAsk(const char* text) {
    Asked.push_back(text);
    return Answer;
}

void Age(const char* name, int64_t seconds) {
    timespec t[2] = {{0, UTIME_OMIT}, {time(nullptr) - seconds, 0}};
    utimensat(AT_FDCWD, name, t, AT_SYMLINK_NOFOLLOW);
}

struct LeftoverCase {
    const char* what;
    const char* entry;  // made beside a.txt
    const char* bytes;  // its content ("" with link: a link to victim.txt)
    bool link;
    int64_t age;      // seconds
    bool hardLinked;  // a.txt has a second link
    bool answer;      // to the offer
    bool asked;
    bool removed;
};

const LeftoverCase Cases[] = {
    {"a stale temporary beside a replaced file", ".a.txt.Ab3dE9", "half new", false, 3600, false, true, false, true},
    {"one that holds what the file holds", ".a.txt.zzzzzz", "old\n", false, 3600, true, true, false, true},
    {"one that may hold the old text, deleted", ".a.txt.Qw12Er", "older\n", false, 3600, true, true, true, true},
    {"one that may hold the old text, kept", ".a.txt.Qw12Er", "older\n", false, 3600, true, false, true, false},
    {"one being written now", ".a.txt.Ab3dE9", "new", false, 0, false, true, false, false},
    {"a link", ".a.txt.LiNk00", "", true, 3600, false, true, false, false},
    {"a name with five random letters", ".a.txt.Ab3dE", "x", false, 3600, false, true, false, false},
    {"another file's temporary", ".b.txt.Ab3dE9", "x", false, 3600, false, true, false, false},
    {"a name with a mark in its random part", ".a.txt.sav-01", "x", false, 3600, false, true, false, false},
};

class Leftovers : public FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        Hooks.file.askYesNo = RecordAsk;
        Asked.clear();
    }
};

TEST_F(Leftovers, TheNextSaveClearsTheUsersOwnStaleOnesAndOffersThoseThatMayHoldTheOldText) {
    for (const LeftoverCase& c : Cases) {
        SCOPED_TRACE(c.what);
        WorkDirectory::Write("a.txt", "old\n");
        WorkDirectory::Write("victim.txt", "victim\n");
        if (c.hardLinked) { ASSERT_EQ(link("a.txt", "other-name.txt"), 0); }
        if (c.link) {
            ASSERT_EQ(symlink("victim.txt", c.entry), 0);
        } else {
            WorkDirectory::Write(c.entry, c.bytes);
        }
        Age(c.entry, c.age);
        ASSERT_EQ(ReadFile("a.txt", f), 0);
        f->modified = 1;
        Asked.clear();
        Answer = c.answer;
        EXPECT_EQ(SaveBuffer(f), 0);
        EXPECT_EQ(FileBytes("a.txt"), "old\n");
        EXPECT_EQ(Asked.size(), c.asked ? 1u : 0u);
        struct stat st;
        EXPECT_EQ(lstat(c.entry, &st) != 0, c.removed);
        EXPECT_EQ(FileBytes("victim.txt"), "victim\n");
        // The save made nothing else that stays.
        std::set<std::string> expected = {"a.txt", "victim.txt"};
        if (c.hardLinked) expected.insert("other-name.txt");
        if (!c.removed) expected.insert(c.entry);
        EXPECT_EQ(Names(), expected);
        for (const std::string& n : Names()) unlink(n.c_str());
    }
}

TEST_F(Leftovers, AnotherUsersTemporaryIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    WorkDirectory::Write("a.txt", "old\n");
    WorkDirectory::Write(".a.txt.Ab3dE9", "theirs");
    ASSERT_EQ(chown(".a.txt.Ab3dE9", 65534, 65534), 0);
    Age(".a.txt.Ab3dE9", 3600);
    ASSERT_EQ(ReadFile("a.txt", f), 0);
    f->modified = 1;
    EXPECT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes(".a.txt.Ab3dE9"), "theirs");
}

}  // namespace
