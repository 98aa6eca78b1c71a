// Saving a buffer: the bytes of every end-of-line choice, "EOL at EOF" and
// "Write 250 as nul"; the safe save under injected faults (the file on disk
// unchanged, no temporary left, the modified flag kept, the reason said);
// permissions, symbolic links and hard links; backups.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/options/options.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/filefixture.h"

namespace {

// Enough text for several chunks of the writer: 4,000 lines of 40.
std::string Many(const char* c, const char* eol = "\n") {
    // Only the first character of c is used: each line is 40 copies of it plus eol, so with the
    // default eol the text is 4,000 × 41 = 164,000 bytes. It ends in a line end, which is why
    // callers add "new" when they want a last line without one.
    std::string line = std::string(40, c[0]) + eol, all;
    for (int i = 0; i < 4000; i++) all += line;
    return all;
}

using Saving = filetest::FileFixture;
using filetest::Names;
using filetest::Said;

// The expected bytes are a plain C string, so a case here cannot hold a NUL.
struct EolCase {
    int endOfLine;
    bool eolAtEof;
    const char* bytes;
};

// The buffer has three lines, the middle one empty, and no line end after "three". Each choice
// must therefore put two terminators in a row, and a third one only with "EOL at EOF" on. For LF
// CR that gives "one", LF CR, LF CR, "three", then LF CR or nothing.
TEST_F(Saving, WritesEveryEndOfLineChoiceWithAndWithoutATerminatorAtTheEnd) {
    const EolCase cases[] = {
        {EndOfLineCrLf, true, "one\r\n\r\nthree\r\n"}, {EndOfLineCrLf, false, "one\r\n\r\nthree"},
        {EndOfLineLf, true, "one\n\nthree\n"},         {EndOfLineLf, false, "one\n\nthree"},
        {EndOfLineCr, true, "one\r\rthree\r"},         {EndOfLineCr, false, "one\r\rthree"},
        {EndOfLineLfCr, true, "one\n\r\n\rthree\n\r"}, {EndOfLineLfCr, false, "one\n\r\n\rthree"},
    };
    for (const EolCase& c : cases) {
        Buffer("out.txt", "one\n\nthree");
        SetOptionSetting(SettingEndOfLine, c.endOfLine);
        SetOptionSwitch(SwitchEolAtEof, c.eolAtEof);
        ASSERT_EQ(SaveBuffer(f), 0);
        EXPECT_EQ(FileBytes("out.txt"), c.bytes) << c.endOfLine << " " << c.eolAtEof;
        EXPECT_EQ(f->modified, 0);
    }
    EXPECT_TRUE(Said.empty());
}

TEST_F(Saving, Byte250BecomesNulWhenAskedOrWhenTheFileHadNuls) {
    // The literal is split after \xFA because a hex escape takes in every hex digit that follows,
    // and the "c" is one. The length 7 is given because the text has a NUL inside, where a plain C
    // string would end.
    Buffer("nul.bin", std::string("a\0b\xFA"
                                  "c\n\xFA",
                                  7));  // both read as 250
    f->readOnly = 0;                    // the reader marks a file with both read-only
    SetOptionSwitch(SwitchWrite250AsNul, false);
    ASSERT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("nul.bin"), std::string("a\xFA"
                                                "b\xFA"
                                                "c\n\xFA"));
    // SaveBuffer returns 0 without writing when the buffer is read-only, so its result alone would
    // not show that the flag was set. The same buffer is saved twice here, and only the switch
    // differs: off, both kinds of byte go out as 250; on, both go out as NUL.
    f->readOnly = 0;
    SetOptionSwitch(SwitchWrite250AsNul, true);
    ASSERT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("nul.bin"), std::string("a\0b\0c\n\0", 7));
    // NULs alone: they go back as NUL whatever the switch says.
    for (bool asked : {false, true}) {
        Buffer("nuls.bin", std::string("x\0\0y\n\0", 6));
        SetOptionSwitch(SwitchWrite250AsNul, asked);
        ASSERT_EQ(SaveBuffer(f), 0);
        EXPECT_EQ(FileBytes("nuls.bin"), std::string("x\0\0y\n\0", 6)) << asked;
    }
}

// With the default settings a file opened and saved keeps its bytes,
// whatever they are.
TEST_F(Saving, EveryKindOfFileOpenedAndSavedKeepsItsBytes) {
    // Pseudo-random bytes from a fixed seed, so every run tests the same file; the unsigned
    // arithmetic wraps at 32 bits by definition. The top byte is taken because the low bits of
    // such a generator repeat after short periods. Dropping 250 leaves a little under 70,000
    // bytes.
    std::string binary;
    uint32_t seed = 11;
    for (int i = 0; i < 70000; i++) {
        seed = seed * 1664525u + 1013904223u;
        if ((seed >> 24) != 250) binary += static_cast<char>(seed >> 24);  // NULs, not both
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"LF", "#!/bin/sh\necho hi\n"},
        {"CR LF", "one\r\ntwo\r\n"},
        {"CR", "one\rtwo\r"},
        {"LF CR", "one\n\rtwo\n\r"},
        {"no line end after the last line", "one\ntwo"},
        {"CR LF, none at the end", "one\r\ntwo"},
        {"mixed line ends", "a\r\nb\nc\rd\n\re\r\n\nf"},
        {"empty lines and pairs", "\n\r\n\r\r\n\n\n"},
        {"trailing blanks", "line break  \nnext   \n   "},
        {"tabs", "all:\n\tcc -o x x.c\t# tab\n"},
        {"NUL bytes", std::string("a\0b\n\0\0\n", 7)},
        {"bytes that are no UTF-8", "caf\xE9 \x80\xFF\xC3(\n\xB0\xB1\xB2"},
        {"a long line", std::string(100000, 'L') + "\n" + std::string(70000, 'M')},
        {"binary", binary},
        {"empty", ""},
        {"one line end", "\n"},
    };
    for (const auto& c : cases) {
        WorkDirectory::Write("f.txt", c.bytes);
        FreeFileText(f);
        ClearFileBuffer(f);
        ASSERT_EQ(ReadFile("f.txt", f), 0) << c.what;
        // This has to stop the test: a read-only buffer is not written and SaveBuffer still
        // returns 0, so the file would keep its bytes without the writer having run at all.
        ASSERT_EQ(f->readOnly, 0) << c.what;
        f->modified = 1;
        ASSERT_EQ(SaveBuffer(f), 0) << c.what;
        // The strings are compared inside EXPECT_TRUE so that a mismatch prints the name of the
        // case and not the bytes, which run to 170,001 for the long lines.
        EXPECT_TRUE(FileBytes("f.txt") == c.bytes) << c.what;
    }
}

// A fixed "End of line" still forces its line end on every line; the end
// of the file follows the file unless "EOL at EOF" asks for a line end.
TEST_F(Saving, AChosenLineEndIsForcedOnEveryLine) {
    // The fourth case reads four different line ends (CR LF, CR, LF CR, CR LF) and must write four
    // LFs. The fifth shows where an added last line end comes from when none is fixed: the file's
    // own CR LF is used, not a default.
    const struct {
        int endOfLine;
        bool eolAtEof;
        const char* read;
        const char* written;
    } cases[] = {
        {EndOfLineCrLf, false, "a\nb\n", "a\r\nb\r\n"},  {EndOfLineCrLf, false, "a\nb", "a\r\nb"},
        {EndOfLineCrLf, true, "a\nb", "a\r\nb\r\n"},     {EndOfLineLf, false, "a\r\nb\rc\n\rd\r\n", "a\nb\nc\nd\n"},
        {EndOfLineAsRead, true, "a\r\nb", "a\r\nb\r\n"}, {EndOfLineAsRead, false, "a\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) {
        Buffer("out.txt", c.read);
        SetOptionSetting(SettingEndOfLine, c.endOfLine);
        SetOptionSwitch(SwitchEolAtEof, c.eolAtEof);
        ASSERT_EQ(SaveBuffer(f), 0);
        EXPECT_EQ(FileBytes("out.txt"), c.written) << c.endOfLine << " " << c.eolAtEof << " " << c.read;
    }
    // A new file: LF, and a line end after its last line.
    ResetOptions();
    FreeFileText(f);
    ASSERT_EQ(CreateBlankBuffer("new.txt", f), 0);
    ASSERT_EQ(InsertText("hi", 2, 0, 0), 0);
    ASSERT_EQ(SplitLine(0, 2), 0);
    ASSERT_EQ(InsertText("there", 5, 0, 1), 0);
    ASSERT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("new.txt"), "hi\nthere\n");
}

// A save that is passed over returns 0 and says nothing, just like one that worked. A caller that
// must know whether the text reached the disk has to look at the modified flag, which stays set.
TEST_F(Saving, AReadOnlyBufferIsNeverWritten) {
    WorkDirectory::Write("a.txt", "on disk");
    Buffer("a.txt", "in memory");
    f->readOnly = 1;
    EXPECT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("a.txt"), "on disk");
    EXPECT_EQ(f->modified, 1);
    EXPECT_TRUE(Said.empty());
    EXPECT_EQ(SaveAllModified(), 0);
    EXPECT_EQ(FileBytes("a.txt"), "on disk");
}

// A case uses one of two faults: the nth write fails with err, or the disk takes no more than
// diskLimit. With a limit err is left 0, and the message must still say that the disk is full.
struct Fault {
    const char* what;
    int nthWrite;  // 0: none
    int err;
    int64_t diskLimit;  // 0: none
    const char* reason;
};
const Fault Faults[] = {
    {"first write fails", 1, EIO, 0, "Input/output error"},
    {"the flush fails", 2, ENOSPC, 0, "The disk is full"},
    {"the disk is full", 0, 0, 10, "The disk is full"},
    {"the disk is full at once", 0, 0, 1, "The disk is full"},
};

TEST_F(Saving, AFailedWriteLeavesTheFileAsItWasAndSaysWhy) {
    // A save that works with backups on leaves an a.tb1. A failed one must not, so the expected
    // names are the same in both rounds.
    for (bool backups : {false, true}) {
        for (const Fault& fault : Faults) {
            WorkDirectory::Write("a.txt", "the old text\n");
            chmod("a.txt", 0640);
            Said.clear();
            SetOptionSwitch(SwitchBackupOnSave, backups);
            Buffer("a.txt", Many("x") + "new");
            DosInjectWriteFailure(fault.nthWrite, fault.err);
            DosInjectDiskLimit(fault.diskLimit);
            // This is an EXPECT so that a wrong result still reaches the two lines that turn the
            // faults off. An ASSERT would return from the test with them still set.
            EXPECT_EQ(SaveBuffer(f), -1) << fault.what;
            DosInjectWriteFailure(0, 0);
            DosInjectDiskLimit(0);
            EXPECT_TRUE(FileBytes("a.txt") == "the old text\n") << fault.what;
            EXPECT_EQ(Names(), std::set<std::string>{"a.txt"}) << fault.what << " backups " << backups;
            EXPECT_EQ(f->modified, 1) << fault.what;
            ASSERT_EQ(Said.size(), 1u) << fault.what;
            EXPECT_EQ(Said[0], std::string("Error writing a.txt\n") + fault.reason) << fault.what;
            struct stat st;
            ASSERT_EQ(stat("a.txt", &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
    }
}

// Whatever write fails, the file holds either all of the old text or all of
// the new, and nothing is left beside it.
TEST_F(Saving, EveryFailingWriteKeepsTheFileWholeAlsoWithHardLinks) {
    // With a second link the save must keep the inode, so the old text itself is overwritten and
    // has to be put back when a write fails. Without one, a.txt can be replaced as a whole. Both
    // ways go through the same sweep of failing writes.
    for (bool linked : {false, true}) {
        int saved = 0;
        // The bound must be above the number of writes in a whole save of this text, 164,003
        // bytes. Past the last write the fault does not strike and the save succeeds, which the
        // count after the loop checks. If the text grows or the writer's chunks shrink, the bound
        // may have to rise.
        for (int nth = 1; nth <= 16; nth++) {
            WorkDirectory::Write("a.txt", "the old text\n");
            // link() fails when the new name exists, so the link of the round before goes first.
            // When there is none, unlink fails harmlessly and its result is ignored.
            unlink("other");
            if (linked) { ASSERT_EQ(link("a.txt", "other"), 0); }
            Buffer("a.txt", Many("y") + "new");
            std::string fresh = Many("y") + "new";  // as read: LF, no line end at the end
            Said.clear();
            DosInjectWriteFailure(nth, EIO);
            int r = SaveBuffer(f);
            DosInjectWriteFailure(0, 0);
            std::string now = FileBytes("a.txt");
            if (r == 0) {
                saved++;
                EXPECT_TRUE(now == fresh) << nth;
                EXPECT_EQ(f->modified, 0);
            } else {
                EXPECT_TRUE(now == "the old text\n") << "linked " << linked << " write " << nth;
                EXPECT_EQ(f->modified, 1);
                EXPECT_EQ(Said.size(), 1u);
            }
            if (linked) { EXPECT_TRUE(FileBytes("other") == now) << nth; }
            std::set<std::string> expect{"a.txt"};
            if (linked) expect.insert("other");
            EXPECT_EQ(Names(), expect) << "linked " << linked << " write " << nth;
        }
        // The last runs get past every write of the save.
        EXPECT_GE(saved, 1) << linked;
    }
}

// A file newly made to take the old one's place would have a mode of its own, so the save must
// carry the bits over. 0604, where others may read and the group may not, is unlikely to come out
// of a default by chance.
TEST_F(Saving, KeepsPermissionBits) {
    for (unsigned mode : {0600u, 0640u, 0755u, 0604u}) {
        WorkDirectory::Write("p.sh", "old\n");
        chmod("p.sh", mode);
        Buffer("p.sh", "new");
        ASSERT_EQ(SaveBuffer(f), 0);
        struct stat st;
        ASSERT_EQ(stat("p.sh", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(FileBytes("p.sh"), "new");
    }
}

TEST_F(Saving, ThroughASymbolicLinkWritesItsFileAndKeepsTheLink) {
    ASSERT_EQ(mkdir("real", 0755), 0);
    WorkDirectory::Write("real/target.txt", "old\n");
    ASSERT_EQ(symlink("real/target.txt", "link.txt"), 0);
    SetOptionSwitch(SwitchBackupOnSave, true);
    Buffer("link.txt", "new");
    ASSERT_EQ(SaveBuffer(f), 0);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link had been replaced by one.
    ASSERT_EQ(lstat("link.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(FileBytes("real/target.txt"), "new");
    // The backup lies beside the file it keeps.
    EXPECT_EQ(FileBytes("real/target.tb1"), "old\n");
    // Names lists the current directory only, so this also shows that no backup was put beside the
    // link.
    EXPECT_EQ(Names(), (std::set<std::string>{"link.txt", "real"}));
}

// The directory "nowhere" does not exist, so the link's file cannot be made. The save must fail
// with that reason and not put a regular file where the link stands.
TEST_F(Saving, ALinkToNothingIsNotReplaced) {
    ASSERT_EQ(symlink("nowhere/x.txt", "dangling"), 0);
    Buffer("dangling", "new");
    EXPECT_EQ(SaveBuffer(f), -1);
    struct stat st;
    ASSERT_EQ(lstat("dangling", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(f->modified, 1);
    ASSERT_EQ(Said.size(), 1u);
    EXPECT_EQ(Said[0], "Can't open dangling\nNo such file or directory");
}

TEST_F(Saving, EveryHardLinkSeesTheNewText) {
    WorkDirectory::Write("a.txt", "old\n");
    ASSERT_EQ(link("a.txt", "b.txt"), 0);
    struct stat before;
    ASSERT_EQ(stat("a.txt", &before), 0);
    SetOptionSwitch(SwitchBackupOnSave, true);
    Buffer("a.txt", "new text");
    ASSERT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("a.txt"), "new text");
    EXPECT_EQ(FileBytes("b.txt"), "new text");
    // The backup of a linked file has to be a real copy. Renaming a.txt would take the inode away
    // from both names, and a further link would change along with the text.
    EXPECT_EQ(FileBytes("a.tb1"), "old\n");
    struct stat after;
    ASSERT_EQ(stat("b.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "a.tb1", "b.txt"}));
    // Shorter text cuts the file.
    Buffer("b.txt", "x");
    ASSERT_EQ(SaveBuffer(f), 0);
    // Read through the other name. If the file were not cut, the eight bytes of "new text" would
    // leave "xew text".
    EXPECT_EQ(FileBytes("a.txt"), "x");
}

// Each save moves the backups up by one and puts the text it replaces in tb1. After the third save
// tb1 to tb3 hold v2, v1 and v0; the fourth makes them v3, v2 and v1, and v0 drops out because
// only three generations are kept.
TEST_F(Saving, BackupsRotateOverSeveralSaves) {
    SetOptionSwitch(SwitchBackupOnSave, true);
    SetOptionSetting(SettingBackupGenerations, 3);
    WorkDirectory::Write("r.txt", "v0\n");
    for (int v = 1; v <= 4; v++) {
        Buffer("r.txt", "v" + std::to_string(v));
        ASSERT_EQ(SaveBuffer(f), 0);
    }
    EXPECT_EQ(FileBytes("r.txt"), "v4");
    EXPECT_EQ(FileBytes("r.tb1"), "v3");
    EXPECT_EQ(FileBytes("r.tb2"), "v2");
    EXPECT_EQ(FileBytes("r.tb3"), "v1");
    EXPECT_EQ(Names(), (std::set<std::string>{"r.txt", "r.tb1", "r.tb2", "r.tb3"}));
}

TEST_F(Saving, ABackupThatCannotBeMadeStopsTheSave) {
    SetOptionSwitch(SwitchBackupOnSave, true);
    WorkDirectory::Write("r.txt", "old\n");
    // A directory under the backup's name blocks it: no file can be renamed or written over it.
    ASSERT_EQ(mkdir("r.tb1", 0755), 0);
    Buffer("r.txt", "new");
    EXPECT_EQ(SaveBuffer(f), -1);
    EXPECT_EQ(FileBytes("r.txt"), "old\n");
    EXPECT_EQ(f->modified, 1);
    EXPECT_EQ(Said, std::vector<std::string>{"Error making backup. File not saved"});
    EXPECT_EQ(Names(), (std::set<std::string>{"r.txt", "r.tb1"}));
}

TEST_F(Saving, ANewFileIsMadeAndAFailedOneLeavesNothing) {
    Buffer("fresh.txt", "hello");
    ASSERT_EQ(SaveBuffer(f), 0);
    EXPECT_EQ(FileBytes("fresh.txt"), "hello");
    Buffer("second.txt", "hello");
    // The limit of 3 is below the five characters of "hello", so the write breaks off partway. The
    // name must not exist afterwards, not even with part of the text.
    DosInjectDiskLimit(3);
    EXPECT_EQ(SaveBuffer(f), -1);
    DosInjectDiskLimit(0);
    EXPECT_FALSE(DosExists("second.txt"));
    EXPECT_EQ(f->modified, 1);
    EXPECT_EQ(Said, std::vector<std::string>{"Error writing second.txt\nThe disk is full"});
}

TEST_F(Saving, AFileThatMayNotBeWrittenIsLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write anything";
    WorkDirectory::Write("ro.txt", "old\n");
    chmod("ro.txt", 0444);
    Buffer("ro.txt", "new");
    EXPECT_EQ(SaveBuffer(f), -1);
    EXPECT_EQ(FileBytes("ro.txt"), "old\n");
    EXPECT_EQ(Said, std::vector<std::string>{"Can't open ro.txt\nPermission denied"});
    // A directory that may not be written: no temporary can be made, so a
    // file that may be written is rewritten in place (its old text copied
    // to the cache meanwhile); one that may not is still left alone.
    ASSERT_EQ(mkdir("locked", 0755), 0);
    ASSERT_EQ(mkdir("cache", 0700), 0);
    WorkDirectory::Write("locked/a.txt", "old\n");
    WorkDirectory::Write("locked/ro.txt", "old\n");
    chmod("locked/ro.txt", 0444);
    chmod("locked", 0555);
    const char* was = getenv("XDG_CACHE_HOME");
    // The value is copied because setenv may overwrite or free the string that getenv returned.
    // After that, the old pointer is only compared with null, to choose between setting the
    // variable back and removing it.
    std::string cacheWas = was != nullptr ? was : "";
    setenv("XDG_CACHE_HOME", (work.dir + "/cache").c_str(), 1);
    Said.clear();
    Buffer("locked/a.txt", "new");
    // Both results are kept and checked later, once the environment and the directory's mode are
    // back as they were.
    int savedWritable = SaveBuffer(f);
    Buffer("locked/ro.txt", "new");
    int savedReadOnly = SaveBuffer(f);
    if (was != nullptr) setenv("XDG_CACHE_HOME", cacheWas.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    chmod("locked", 0755);
    EXPECT_EQ(savedWritable, 0);
    EXPECT_EQ(savedReadOnly, -1);
    EXPECT_EQ(FileBytes("locked/a.txt"), "new\r\n");
    EXPECT_EQ(FileBytes("locked/ro.txt"), "old\n");
    EXPECT_EQ(Said, std::vector<std::string>{"Can't open locked/ro.txt\nPermission denied"});
    // Names lists the current directory, hence the change into the cache. That it succeeds also
    // shows that the save made "ko" there, so the copy's place was really used and then cleared.
    ASSERT_EQ(chdir("cache/ko"), 0);
    EXPECT_EQ(Names(), std::set<std::string>{}) << "the old text's copy is left";
    ASSERT_EQ(chdir(work.dir.c_str()), 0);
}

TEST_F(Saving, SaveAllSavesEveryModifiedBufferAndReportsAFailure) {
    SetOptionSetting(SettingEndOfLine, EndOfLineLf);
    for (int i = 0; i < 3; i++) {
        // The current file and f move together, so that each round fills its own entry of the
        // table.
        SetCurrentFile(i);
        f = &FileTable[i];
        Buffer(("f" + std::to_string(i)).c_str(), "text " + std::to_string(i));
    }
    FileCount = 3;
    // An unmodified buffer is passed over: f1 does not exist on disk yet, and must not be made.
    FileTable[1].modified = 0;
    ASSERT_EQ(mkdir("f2", 0755), 0);  // cannot be saved over
    EXPECT_EQ(SaveAllModified(), -1);
    EXPECT_EQ(FileBytes("f0"), "text 0");  // read without a line end at the end
    EXPECT_FALSE(DosExists("f1"));
    EXPECT_EQ(FileTable[0].modified, 0);
    EXPECT_EQ(FileTable[2].modified, 1);
    EXPECT_EQ(Said, std::vector<std::string>{"Can't open f2\nIt is a directory"});
}

}  // namespace
