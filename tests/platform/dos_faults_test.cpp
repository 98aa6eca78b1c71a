// Fault injection of the DOS layer and the heap: every kind fails its nth
// call with the errno through the usual failure path, the counts tell how
// many calls an operation made, a fault is spent once it fired, and the
// die action ends the process at exactly that call.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "common/platform/heap.h"

namespace {

// Arms faults in the DOS layer and the heap, makes calls, and checks the results, the error codes
// and what is left on disk. Each test gets its own temporary directory and a critical-error
// handler that logs its codes in a shared vector. Put and CallOfKind go through the same counted
// calls that faults hit, so a file must be prepared before a fault is armed, or the preparation
// would use it up. Armed faults and limits live in the layer and not in the fixture, so teardown
// clears them.
std::vector<int> criticalCodes;
int RecordCritical(int code) {
    criticalCodes.push_back(code);
    // Answering Fail makes the call give up and return its error to the test, with no retry.
    return DosCritFail;
}

struct DosFaults : ::testing::Test {
    std::string dir;

    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/ko-faults-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        criticalCodes.clear();
        DosSetCriticalHandler(RecordCritical);
    }
    void TearDown() override {
        DosSetCriticalHandler(nullptr);
        DosClearFaults();
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string P(const char* name) const { return dir + "/" + name; }
    // Costs one open, one write and one close, which the counting tests rely on. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Put(const char* name, const char* text) {
        int h = DosOpen(P(name).c_str(), "wb");
        ASSERT_GE(h, 0);
        ASSERT_EQ(DosWrite(h, text, (long)strlen(text)), (long)strlen(text));
        ASSERT_EQ(DosClose(h), 0);
    }
};

// One call of the kind on the file "a" (which must exist); -1 when it failed.
int CallOfKind(DosFaults& t, int kind) {
    char buffer[16];
    switch (kind) {
        case DosFaultOpen: {
            int h = DosOpen(t.P("a").c_str(), "rb");
            if (h >= 0) DosClose(h);
            return h < 0 ? -1 : 0;
        }
        case DosFaultRead: {
            // The open is not the call under test: a fault armed for reads lets it through, and
            // only the read's result is returned.
            int h = DosOpen(t.P("a").c_str(), "rb");
            long n = DosRead(h, buffer, sizeof buffer);
            DosClose(h);
            return n < 0 ? -1 : 0;
        }
        case DosFaultWrite: {
            // Append mode keeps the file's text and creates the file if it is gone.
            int h = DosOpen(t.P("a").c_str(), "ab");
            long n = DosWrite(h, "x", 1);
            DosClose(h);
            return n < 0 ? -1 : 0;
        }
        case DosFaultClose: return DosClose(DosOpen(t.P("a").c_str(), "ab"));
        case DosFaultRename: return DosRename(t.P("a").c_str(), t.P("b").c_str());
        case DosFaultDelete: return DosDelete(t.P("a").c_str());
        case DosFaultChange: return DosSetAttributes(t.P("a").c_str(), DosAttrReadOnly);
        case DosFaultAlloc: {
            void* p = HeapAlloc(10);
            HeapFree(p);
            return p == nullptr ? -1 : 0;
        }
    }
    return 0;
}

TEST_F(DosFaults, EveryKindFailsItsNextCallWithTheErrnoAndTheNearestDosError) {
    // The loop relies on the single kinds being numbered from 0 up to DosFaultAnyFile.
    for (int kind = 0; kind < DosFaultAnyFile; kind++) {
        SCOPED_TRACE(kind);
        Put("a", "alpha");
        long before = DosFaultCount(kind);
        DosInjectFault(kind, 1, EACCES);
        EXPECT_EQ(CallOfKind(*this, kind), -1);
        EXPECT_GE(DosFaultCount(kind), before + 1);
        // A heap failure shows as a null pointer; the DOS error state is checked for file calls
        // alone.
        if (kind != DosFaultAlloc) {
            EXPECT_EQ(DosLastErrno(), EACCES);
            EXPECT_EQ(DosLastError(), DosErrAccessDenied);
        }
        // Spent: the next call goes through.
        Put("a", "alpha");
        EXPECT_EQ(CallOfKind(*this, kind), 0);
        // Undoes what two of the kinds leave behind: the attribute call makes "a" read-only, which
        // could block the next Put, and the rename leaves a "b" that could be in the way later.
        chmod(P("a").c_str(), 0644);
        DosDelete(P("b").c_str());
    }
}

TEST_F(DosFaults, AnInjectedIoErrorGoesThroughTheCriticalErrorHandler) {
    struct Case {
        int kind, err, code;
    } cases[] = {
        {DosFaultRead, EIO, DosCritReadFault},
        {DosFaultWrite, EIO, DosCritWriteFault},
        {DosFaultRename, EROFS, DosCritWriteProtect},
        {DosFaultOpen, EIO, DosCritReadFault},
    };
    for (const Case& c : cases) {
        Put("a", "alpha");
        DosDelete(P("b").c_str());
        // Cleared after the preparation, so the log holds the injected call's code alone. The same
        // EIO becomes a read or a write fault depending on the kind of call.
        criticalCodes.clear();
        DosInjectFault(c.kind, 1, c.err);
        EXPECT_EQ(CallOfKind(*this, c.kind), -1);
        EXPECT_EQ(criticalCodes, std::vector<int>{c.code}) << c.kind;
    }
}

TEST_F(DosFaults, TheNthCallFailsAndTheCountsSayHowManyAnOperationMade) {
    Put("a", "");
    // Counts keep running across operations, so only differences mean anything.
    long opens = DosFaultCount(DosFaultOpen), writes = DosFaultCount(DosFaultWrite);
    int h = DosOpen(P("a").c_str(), "wb");
    for (int i = 0; i < 5; i++) DosWrite(h, "x", 1);
    DosClose(h);
    EXPECT_EQ(DosFaultCount(DosFaultOpen) - opens, 1);
    EXPECT_EQ(DosFaultCount(DosFaultWrite) - writes, 5);

    h = DosOpen(P("a").c_str(), "wb");
    DosInjectFault(DosFaultWrite, 3, ENOSPC);
    std::vector<long> results;
    for (int i = 0; i < 5; i++) results.push_back(DosWrite(h, "x", 1));
    // The third write fails and the fourth succeeds again, as the fault is spent.
    EXPECT_EQ(results, (std::vector<long>{1, 1, -1, 1, 1}));
    // The two good writes after the failure have not cleared the last error.
    EXPECT_EQ(DosLastError(), DosErrDiskFull);
    DosClose(h);
}

TEST_F(DosFaults, AnyFileCountsEveryKindInOrder) {
    long any = DosFaultCount(DosFaultAnyFile);
    Put("a", "alpha");  // open, write, close
    EXPECT_EQ(DosFaultCount(DosFaultAnyFile) - any, 3);
    // The open is call 1 and passes, the write is call 2 and fails, and the close finds the fault
    // spent.
    DosInjectFault(DosFaultAnyFile, 2, EIO);
    int h = DosOpen(P("a").c_str(), "ab");
    EXPECT_GE(h, 0);
    EXPECT_EQ(DosWrite(h, "x", 1), -1);
    EXPECT_EQ(DosClose(h), 0);
    void* p = HeapAlloc(4);  // not a file call
    EXPECT_NE(p, nullptr);
    HeapFree(p);
}

TEST_F(DosFaults, AFailedCloseReleasesTheHandleAndLosesWhatWasBuffered) {
    int h = DosOpen(P("a").c_str(), "wb");
    ASSERT_EQ(DosWrite(h, "buffered", 8), 8);
    DosInjectFault(DosFaultClose, 1, EIO);
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosLastError(), DosErrWriteFault);
    // The failed close has already given up the handle, so a second one gets a bad handle error
    // and not another write fault.
    EXPECT_EQ(DosClose(h), -1);
    EXPECT_EQ(DosLastError(), DosErrBadHandle);
    DosFileStatus st;
    ASSERT_EQ(DosGetStatus(P("a").c_str(), &st), 0);
    // The open created the file, but the 8 bytes the write accepted were still in the buffer and
    // never reached it.
    EXPECT_EQ(st.size, 0u);
}

TEST_F(DosFaults, ZeroDisarmsAndClearDisarmsEverything) {
    DosInjectFault(DosFaultOpen, 1, EIO);
    // A count of 0 replaces the armed one; otherwise the open inside Put would fail first.
    DosInjectFault(DosFaultOpen, 0, EIO);
    Put("a", "alpha");
    EXPECT_EQ(CallOfKind(*this, DosFaultOpen), 0);
    DosInjectFault(DosFaultDelete, 1, EIO);
    DosInjectDiskLimit(1);
    DosClearFaults();
    // This deletes "a"; the append in the next call creates it again.
    EXPECT_EQ(CallOfKind(*this, DosFaultDelete), 0);
    EXPECT_EQ(CallOfKind(*this, DosFaultWrite), 0);
}

TEST_F(DosFaults, DieKillsTheProcessAtThatCallBeforeItDoesAnything) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // Only the child may die, hence the fork. "first" is flushed, while "second" stays buffered
    // until the close, so finding all 5 + 6 = 11 bytes shows that the close ran in full and the
    // kill came at the rename inside DosReplace.
    if (pid == 0) {
        int h = DosOpen(P("a").c_str(), "wb");
        DosWrite(h, "first", 5);
        DosFlush(h);
        DosWrite(h, "second", 6);
        DosInjectFault(DosFaultRename, 1, DosFaultDie);
        DosClose(h);
        DosReplace(P("a").c_str(), P("b").c_str());
        // Reached only if the fault does not fire; the parent then sees a normal exit and fails.
        // _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    int h = DosOpen(P("a").c_str(), "rb");
    ASSERT_GE(h, 0) << "the rename must not have happened";
    char buffer[32] = {};
    EXPECT_EQ(DosRead(h, buffer, sizeof buffer - 1), 11);
    EXPECT_STREQ(buffer, "firstsecond");
    DosClose(h);
}

TEST_F(DosFaults, TheOldWriteFailureAndDiskLimitStillWork) {
    int h = DosOpen(P("a").c_str(), "wb");
    DosInjectWriteFailure(2, EROFS);
    EXPECT_EQ(DosWrite(h, "a", 1), 1);
    // The flush counts as the second write, so it takes the failure that the first write was
    // spared.
    EXPECT_EQ(DosFlush(h), -1);
    EXPECT_EQ(DosLastError(), DosErrWriteProtect);
    DosInjectDiskLimit(3);
    // Four bytes do not fit a limit of 3, and the whole write fails instead of returning a short
    // count.
    EXPECT_EQ(DosWrite(h, "abcd", 4), -1);
    EXPECT_EQ(DosLastError(), DosErrDiskFull);
    DosClose(h);
}

}  // namespace
