// Saving over a file that another program changed since it was read: the
// question before the save and its two answers, a file deleted or renamed
// away (said once, saved as a new file), a read-only buffer, and what the
// record of the file on disk follows (a new name, the editor's own saves).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/files/diskversion.h"
#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/filefixture.h"

namespace {

using namespace filetest;

const char* const Mine = "mine\n";
const char* const Theirs = "theirs\n";  // what the other program leaves
const std::string Question = "a.txt was changed on disk since it was read. Save over it?";
const std::string GoneNotice =
    "a.txt is no longer on disk (deleted or renamed since it was read).\nSaving it writes a new file.";

std::vector<std::string> Asked;
bool Answer = true;
bool RecordAsk(const char* text) {
    Asked.push_back(text);
    return Answer;
}

timespec MtimeOf(const char* name) {
    struct stat st {};
    stat(name, &st);
    return st.st_mtim;
}
void SetMtime(const char* name, timespec t) {
    timespec times[2] = {{0, UTIME_OMIT}, t};
    utimensat(AT_FDCWD, name, times, 0);
}

// What the other program does to a.txt while the buffer is open. Each
// leaves the file as another version; the clock is set by hand where the
// change could fall in the same tick as the read.
enum Change { Nothing, SameSizeInPlace, OnlyTheNanoseconds, ReplacedByRename, Appended, Deleted, RenamedAway };

void MakeChange(Change change) {
    timespec read = MtimeOf("a.txt");
    switch (change) {
        case Nothing: break;
        case SameSizeInPlace: {
            int fd = open("a.txt", O_WRONLY);
            ASSERT_EQ(write(fd, "MINE", 4), 4);
            close(fd);
            read.tv_sec += 1;  // the size is the same: only the time tells
            SetMtime("a.txt", read);
            break;
        }
        case OnlyTheNanoseconds:
            read.tv_nsec = read.tv_nsec == 999999999 ? read.tv_nsec - 1 : read.tv_nsec + 1;
            SetMtime("a.txt", read);
            break;
        case ReplacedByRename:
            WorkDirectory::Write("a.new", Mine);  // the same bytes, another inode
            SetMtime("a.new", read);
            ASSERT_EQ(rename("a.new", "a.txt"), 0);
            break;
        case Appended: {
            int fd = open("a.txt", O_WRONLY | O_APPEND);
            ASSERT_EQ(write(fd, "more\n", 5), 5);
            close(fd);
            SetMtime("a.txt", read);
            break;
        }
        case Deleted: ASSERT_EQ(unlink("a.txt"), 0); break;
        case RenamedAway: ASSERT_EQ(rename("a.txt", "moved.txt"), 0); break;
    }
}

class ChangedOnDisk : public FileFixture {
protected:
    void SetUp() override {
        FileFixture::SetUp();
        Hooks.file.askYesNo = RecordAsk;
        Asked.clear();
        Answer = true;
    }
    // a.txt read into the buffer, which is then marked changed.
    void Open() {
        WorkDirectory::Write("a.txt", Mine);
        ASSERT_EQ(ReadFile("a.txt", f), 0);
        f->modified = 1;
    }
};

struct ChangeCase {
    const char* what;
    Change change;
    bool asks;      // the question comes
    bool saysGone;  // the notice that the file is gone comes
};

const ChangeCase ChangeCases[] = {
    {"untouched", Nothing, false, false},
    {"rewritten in place at the same size", SameSizeInPlace, true, false},
    {"only the nanoseconds of its time differ", OnlyTheNanoseconds, true, false},
    {"replaced by a rename with the same bytes", ReplacedByRename, true, false},
    {"appended to", Appended, true, false},
    {"deleted", Deleted, false, true},
    {"renamed away", RenamedAway, false, true},
};

TEST_F(ChangedOnDisk, TheSaveAsksOnlyWhenTheFileChangedAndEachAnswerDoesWhatItSays) {
    for (const ChangeCase& c : ChangeCases) {
        for (bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (yes ? ", answered yes" : ", answered no"));
            Open();
            MakeChange(c.change);
            std::string before = FileBytes("a.txt");
            Asked.clear();
            Said.clear();
            Answer = yes;
            int r = SaveBuffer(f);
            EXPECT_EQ(Asked, c.asks ? std::vector<std::string>{Question} : std::vector<std::string>{});
            EXPECT_EQ(Said, c.saysGone ? std::vector<std::string>{GoneNotice} : std::vector<std::string>{});
            bool saved = !c.asks || yes;
            EXPECT_EQ(r, saved ? 0 : -2);
            EXPECT_EQ(f->modified, saved ? 0 : 1);
            EXPECT_EQ(FileBytes("a.txt"), saved ? std::string(Mine) : before);
            if (c.change == RenamedAway) { EXPECT_EQ(FileBytes("moved.txt"), Mine); }
            // After a save the file is this editor's version: the next save
            // asks nothing and says nothing; after a No, it asks again.
            Asked.clear();
            Said.clear();
            f->modified = 1;
            EXPECT_EQ(SaveBuffer(f), saved ? 0 : -2);
            EXPECT_EQ(Asked.size(), saved ? 0u : 1u);
            EXPECT_EQ(Said, std::vector<std::string>{});
            unlink("a.txt");
            unlink("moved.txt");
        }
    }
}

TEST_F(ChangedOnDisk, AReadOnlyBufferNeverAsksAndWritesNothing) {
    Open();
    MakeChange(Appended);
    f->readOnly = 1;
    EXPECT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(Asked, std::vector<std::string>{});
    EXPECT_EQ(FileBytes("a.txt"), "mine\nmore\n");
}

// The record belongs to the name: a buffer given another name (Save As)
// is not compared with the file it was read from, and one read again is
// compared with what it read then.
TEST_F(ChangedOnDisk, TheRecordFollowsTheNameAndTheLastRead) {
    Open();
    MakeChange(Appended);
    WorkDirectory::Write("b.txt", Theirs);
    SetFileName(f, "b.txt");
    EXPECT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(Asked, std::vector<std::string>{});
    EXPECT_EQ(FileBytes("b.txt"), Mine);
    EXPECT_EQ(FileBytes("a.txt"), "mine\nmore\n");

    ASSERT_EQ(ReadFile("a.txt", f), 0);
    f->modified = 1;
    EXPECT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(Asked, std::vector<std::string>{});
}

// A file that did not exist when the buffer was made, and that another
// program has made since, is not written over unasked.
TEST_F(ChangedOnDisk, ANewBufferAsksWhenAFileAppearedUnderItsName) {
    Hooks.load.askYesNo = Yes;
    ASSERT_EQ(LoadOrCreate("a.txt", f), 0);
    f->modified = 1;
    WorkDirectory::Write("a.txt", Theirs);
    Answer = false;
    EXPECT_EQ(SaveBuffer(f), -2);
    EXPECT_EQ(Asked, std::vector<std::string>{Question});
    EXPECT_EQ(FileBytes("a.txt"), Theirs);
}

}  // namespace
