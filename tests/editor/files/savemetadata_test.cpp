// A save keeps what the file carries beyond its bytes: its extended
// attributes (where ACLs and security labels live) go with the new text;
// when they cannot be given to a new file, the file is rewritten in place,
// which keeps them and its inode, its old text guarded meanwhile.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/filefixture.h"

namespace {

using namespace filetest;

std::string Attribute(const char* name, const char* key) {
    char value[256];
    ssize_t n = lgetxattr(name, key, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, (size_t)n);
}

struct MetadataCase {
    const char* what;
    bool failCopy;  // the attributes cannot be given to a new file
    bool sameInode;
};

class SaveMetadata : public FileFixture {};

TEST_F(SaveMetadata, ExtendedAttributesAreKeptOrTheFileIsRewrittenInPlace) {
    const MetadataCase cases[] = {
        {"copied to the new file", false, false},
        {"not copyable: rewritten in place", true, true},
    };
    for (const MetadataCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDirectory::Write("a.txt", "old text\n");
        if (setxattr("a.txt", "user.origin", "mail", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
        struct stat before;
        ASSERT_EQ(stat("a.txt", &before), 0);
        ASSERT_EQ(ReadFile("a.txt", f), 0);
        InsertText("new ", 4, 0, 0);
        f->modified = 1;
        if (c.failCopy) DosInjectFault(DosFaultChange, 1, EOPNOTSUPP);
        EXPECT_EQ(SaveBuffer(f), 0);
        DosClearFaults();
        EXPECT_EQ(FileBytes("a.txt"), "new old text\n");
        EXPECT_EQ(Attribute("a.txt", "user.origin"), "mail");
        struct stat after;
        ASSERT_EQ(stat("a.txt", &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode);
        EXPECT_EQ(Names(), std::set<std::string>{"a.txt"});
        unlink("a.txt");
    }
}

}  // namespace
