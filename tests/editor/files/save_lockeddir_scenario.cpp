// Saving a file that may be written in a directory that takes no new names,
// through the whole editor. The directory is really locked: the editor runs
// as a user who owns the file but may not write the directory (as the
// superuser, who may write anything, the child first becomes the user
// nobody; otherwise the directory loses its write bits). The old text's
// copy goes to the user's cache directory (XDG_CACHE_HOME points into the
// scenario's directory), else to TMPDIR.
//
// A plain save keeps the bytes, mode and links and leaves no copy; without
// a place for the copy, or with backups asked, nothing is written and the
// message says why. Every file call of the save fails in turn, and the
// process is killed at each: afterwards the file has the old or the new text
// whole, or the old text is whole in its copy (named by the message when the
// editor lived to say it).
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "tests/editor/files/savescript.h"
#include "tests/harness/scenario.h"

namespace {

using savescript::Modified;
using savescript::NewText;
using savescript::OldText;

constexpr mode_t FileMode = 0640;
// The unprivileged user the superuser becomes.
constexpr uid_t Nobody = 65534;
// The child's status when the directory could not be locked.
constexpr int CannotLock = 91;

// Where the old text's copy can go.
enum CopyPlace { InCache, InTemporaryDirectory, Nowhere };

struct LockedCase {
    const char* name;
    CopyPlace place;
    bool hardLink;  // b.txt is a second link to a.txt
    bool shorter;   // the edit shortens the text (Del five times)
    bool large;     // old text of several write chunks
    bool backups;   // "Backup on save" on
};

// The case the child locks itself in for (forked: the parent sets it).
const LockedCase* gCase = nullptr;

std::string OldTextOf(const LockedCase& c) { return savescript::OldTextOf(c.large); }
std::string NewTextOf(const LockedCase& c) { return savescript::NewTextOf(c.shorter, c.large); }
std::string LaterTextOf(const LockedCase& c) { return savescript::LaterTextOf(c.shorter, c.large); }

// In the child, in the scenario's directory: the links and the places for
// the copy made, then the directory locked (and the places the case does
// not offer), then the editor.
int StartLocked(int argc, char** argv) {
    const LockedCase& c = *gCase;
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr) return CannotLock;
    if (c.hardLink && link("a.txt", "b.txt") != 0) return CannotLock;
    if (chmod("a.txt", FileMode) != 0 || mkdir("cache", 0755) != 0 || mkdir("tmp", 0755) != 0) return CannotLock;
    setenv("XDG_CACHE_HOME", (std::string(here) + "/cache").c_str(), 1);
    setenv("TMPDIR", (std::string(here) + "/tmp").c_str(), 1);
    bool cache = c.place == InCache, temporary = c.place != Nowhere;
    if (geteuid() == 0) {
        if (chown("a.txt", Nobody, Nobody) != 0 || chmod(".", 0755) != 0) return CannotLock;
        if (cache && chown("cache", Nobody, Nobody) != 0) return CannotLock;
        if (temporary && chown("tmp", Nobody, Nobody) != 0) return CannotLock;
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) return CannotLock;
    } else {
        if (!cache) chmod("cache", 0555);
        if (!temporary) chmod("tmp", 0555);
        if (chmod(".", 0555) != 0) return CannotLock;
    }
    return KoMain(argc, argv);
}

Scenario LockedScenario(const LockedCase& c, bool goOn) {
    Scenario s;
    s.main = StartLocked;
    s.args = {"a.txt"};
    s.files = {{"a.txt", OldTextOf(c)}};
    if (c.backups) s.files.push_back({"ko.opt", "sbs=1\n"});
    savescript::AddSaveSteps(s.steps, "new ", c.shorter, goOn);
    return s;
}

// Runs the case locked, and unlocks what the child locked so that the
// directory can be removed.
ScenarioResult RunLocked(const LockedCase& c, const Scenario& s) {
    gCase = &c;
    ScenarioResult r = RunScenario(s);
    for (const char* d : {"", "/cache", "/tmp"}) chmod((r.dir + d).c_str(), 0755);
    return r;
}

bool CouldNotLock(const ScenarioResult& r) { return r.exited && r.exitStatus == CannotLock; }

// Every copy of the old text left in the places for it (full paths).
std::vector<std::string> Copies(const ScenarioResult& r) {
    std::vector<std::string> found;
    for (const char* place : {"/cache/ko", "/tmp"})
        for (const std::string& n : savescript::NamesIn(r.dir + place)) found.push_back(r.dir + place + "/" + n);
    return found;
}

// The names in the locked directory itself: nothing may be made there.
std::vector<std::string> Names(const ScenarioResult& r) {
    std::vector<std::string> found;
    for (const std::string& n : savescript::NamesIn(r.dir))
        if (n != "cache" && n != "tmp") found.push_back(n);
    return found;
}

std::vector<std::string> NamesAtStart(const LockedCase& c) {
    std::vector<std::string> names = {"a.txt"};
    if (c.hardLink) names.push_back("b.txt");
    if (c.backups) names.push_back("ko.opt");
    std::sort(names.begin(), names.end());
    return names;
}

// The copy holding the whole old text, "" when there is none.
std::string CopyWithOldText(const LockedCase& c, const ScenarioResult& r) {
    for (const std::string& p : Copies(r))
        if (r.File(p) == OldTextOf(c)) return p;
    return "";
}

// What must hold on disk whatever happened: the file has the old or the
// new text; the other link shares the text; the mode is kept and nothing
// new stands in the directory. `saved`: the new text must be there. Only
// where the rewrite and the writing back both failed (`halfway`: killed, or
// two faults) may the file hold neither, and then the old text is whole in
// a copy, named in the box when there is one.
void ExpectOldOrNew(const LockedCase& c, const ScenarioResult& r, const ScreenShot* box, const std::string& newText,
                    bool saved, const std::string& what, bool halfway = false) {
    std::string now = r.File("a.txt");
    if (saved) {
        EXPECT_EQ(now, newText) << what;
    } else if (!halfway) {
        EXPECT_TRUE(now == OldTextOf(c) || now == newText)
            << what << ": the file holds " << now.size() << " bytes of neither text";
    } else if (now != OldTextOf(c) && now != newText) {
        std::string copy = CopyWithOldText(c, r);
        EXPECT_NE(copy, "") << what << ": the file holds " << now.size()
                            << " bytes of neither text and the old text is lost";
        if (box != nullptr && copy != "") {
            EXPECT_TRUE(box->Contains("The old text is kept in " + copy)) << what << "\n" << box->Dump();
        }
    }
    if (c.hardLink) { EXPECT_EQ(r.File("b.txt"), now) << what << ": the other link"; }
    struct stat st;
    ASSERT_EQ(stat((r.dir + "/a.txt").c_str(), &st), 0) << what;
    EXPECT_EQ(st.st_mode & 07777, FileMode) << what;
    if (c.hardLink) { EXPECT_EQ(st.st_nlink, 2u) << what; }
    EXPECT_EQ(Names(r), NamesAtStart(c)) << what;
    for (const std::string& p : Copies(r)) {
        struct stat cs;
        if (stat(p.c_str(), &cs) == 0) { EXPECT_EQ(cs.st_mode & 07777, 0600u) << what << ": " << p; }
    }
}

// The messages a failed save may show.
bool ShowsASaveFailure(const ScreenShot& shot) {
    return shot.Contains("Error writing a.txt") || shot.Contains("Can't open a.txt");
}

const LockedCase SavedCases[] = {
    {"one link", InCache, false, false, false, false},
    {"hard link", InCache, true, false, false, false},
    {"shorter text", InCache, false, true, false, false},
    {"large", InCache, false, false, true, false},
    {"copy in the temporary directory", InTemporaryDirectory, false, false, false, false},
    {"hard link, copy in the temporary directory", InTemporaryDirectory, true, false, false, false},
};

TEST(SaveLockedDirectory, AWritableFileIsRewrittenInPlaceAndNoCopyIsLeft) {
    for (const LockedCase& c : SavedCases) {
        ScenarioResult r = RunLocked(c, LockedScenario(c, true));
        if (CouldNotLock(r)) GTEST_SKIP() << "the directory cannot be locked here";
        ASSERT_SCENARIO_OK(r) << c.name;
        ASSERT_EQ(r.snaps.size(), 3u) << c.name;
        for (int i : {1, 2}) {
            EXPECT_FALSE(Modified(r.snaps[i])) << c.name << "\n" << r.snaps[i].Dump();
            EXPECT_FALSE(r.snaps[i].Contains("Error") || r.snaps[i].Contains("Last operation caused error"))
                << c.name << "\n"
                << r.snaps[i].Dump();
        }
        ExpectOldOrNew(c, r, nullptr, LaterTextOf(c), true, c.name);
        EXPECT_EQ(Copies(r), std::vector<std::string>{}) << c.name;
        struct stat st;
        ASSERT_EQ(stat((r.dir + "/a.txt").c_str(), &st), 0);
        if (geteuid() == 0) { EXPECT_EQ(st.st_uid, Nobody) << c.name; }
        if (c.place == InCache) {
            ASSERT_EQ(stat((r.dir + "/cache/ko").c_str(), &st), 0) << c.name;
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name << ": the cache directory is the user's alone";
        }
    }
}

TEST(SaveLockedDirectory, APlaceThatRefusesTheCopyIsPassedOverWithoutAnError) {
    const LockedCase& c = SavedCases[0];
    Scenario s = LockedScenario(c, false);
    // The opens of the save: the check that the file may be written, the
    // temporary beside it (refused), then the copy in the cache.
    s.faults = {{DosFaultOpen, 3, EROFS, 0}};
    ScenarioResult r = RunLocked(c, s);
    if (CouldNotLock(r)) GTEST_SKIP() << "the directory cannot be locked here";
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_FALSE(Modified(r.snaps[1])) << r.snaps[1].Dump();
    EXPECT_FALSE(r.snaps[1].Contains("Last operation caused error")) << r.snaps[1].Dump();
    EXPECT_EQ(r.File("a.txt"), NewText);
    EXPECT_EQ(Copies(r), std::vector<std::string>{});
}

TEST(SaveLockedDirectory, WithNoPlaceForTheOldTextNothingIsWrittenAndTheDirectoryIsNamed) {
    const LockedCase c = {"no place for the copy", Nowhere, false, false, false, false};
    ScenarioResult r = RunLocked(c, LockedScenario(c, false));
    if (CouldNotLock(r)) GTEST_SKIP() << "the directory cannot be locked here";
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    const ScreenShot& box = r.snaps[1];
    EXPECT_TRUE(Modified(box)) << box.Dump();
    EXPECT_TRUE(box.Contains("Error writing a.txt")) << box.Dump();
    EXPECT_TRUE(box.Contains("Can't create a temporary file in " + r.dir + "/")) << box.Dump();
    EXPECT_TRUE(box.Contains("Permission denied")) << box.Dump();
    EXPECT_FALSE(box.Contains("Can't open")) << box.Dump();
    EXPECT_EQ(r.File("a.txt"), OldText);
    EXPECT_EQ(Copies(r), std::vector<std::string>{});
    EXPECT_EQ(Names(r), NamesAtStart(c));
}

TEST(SaveLockedDirectory, BackupsThatCannotBeMadeStopTheSave) {
    const LockedCase c = {"backups", InCache, false, false, false, true};
    ScenarioResult r = RunLocked(c, LockedScenario(c, false));
    if (CouldNotLock(r)) GTEST_SKIP() << "the directory cannot be locked here";
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 2u);
    EXPECT_TRUE(Modified(r.snaps[1])) << r.snaps[1].Dump();
    EXPECT_TRUE(r.snaps[1].Contains("Error making backup. File not saved")) << r.snaps[1].Dump();
    EXPECT_EQ(r.File("a.txt"), OldText);
    EXPECT_EQ(Copies(r), std::vector<std::string>{});
    EXPECT_EQ(Names(r), NamesAtStart(c));
}

// The sweeps: the cases the save goes through, with the copy in the cache.
const LockedCase* const SweptCases[] = {&SavedCases[0], &SavedCases[1], &SavedCases[2], &SavedCases[3]};

TEST(SaveLockedDirectory, EveryCallOfTheSaveFailsInTurnAndNothingIsLost) {
    for (const LockedCase* cp : SweptCases) {
        const LockedCase& c = *cp;
        ScenarioResult counted = RunLocked(c, LockedScenario(c, false));
        if (CouldNotLock(counted)) GTEST_SKIP() << "the directory cannot be locked here";
        ASSERT_SCENARIO_OK(counted) << c.name;
        ASSERT_EQ(counted.File("a.txt"), NewTextOf(c)) << c.name;
        int points = 0;
        for (int kind = 0; kind < DosFaultAnyFile; kind++) {
            long calls = CallsBetween(counted, kind, 0, 1);
            for (long n = 1; n <= calls; n++, points++) {
                std::string what = std::string(c.name) + ": " + FaultKindName(kind) + " " + std::to_string(n) + " of " +
                                   std::to_string(calls);
                Scenario s = LockedScenario(c, false);
                s.faults = {{kind, n, ENOSPC, 0}};
                ScenarioResult r = RunLocked(c, s);
                EXPECT_SCENARIO_OK(r) << what;
                if (r.snaps.size() < 2) continue;
                bool saved = !Modified(r.snaps[1]);
                if (!saved) { EXPECT_TRUE(ShowsASaveFailure(r.snaps[1])) << what << "\n" << r.snaps[1].Dump(); }
                ExpectOldOrNew(c, r, &r.snaps[1], NewTextOf(c), saved, what);
                // No copy stays but one the message names, or one whose
                // removal was the call that failed.
                if (kind != DosFaultDelete && !r.snaps[1].Contains("The old text is kept in")) {
                    EXPECT_EQ(Copies(r), std::vector<std::string>{}) << what;
                }
                // The fault, then the editor goes on and saves again.
                s = LockedScenario(c, true);
                s.faults = {{kind, n, ENOSPC, 0}};
                r = RunLocked(c, s);
                EXPECT_SCENARIO_OK(r) << what;
                if (r.snaps.size() < 3) continue;
                EXPECT_FALSE(Modified(r.snaps[2])) << what << "\n" << r.snaps[2].Dump();
                ExpectOldOrNew(c, r, nullptr, LaterTextOf(c), true, what + ", saved again");
            }
        }
        EXPECT_GT(points, 6) << c.name;
        RecordProperty(std::string("points ") + c.name, points);
    }
}

TEST(SaveLockedDirectory, AnIoErrorInTheSaveIsReportedAndTheEditorGoesOn) {
    const LockedCase& c = SavedCases[0];
    ScenarioResult counted = RunLocked(c, LockedScenario(c, false));
    if (CouldNotLock(counted)) GTEST_SKIP() << "the directory cannot be locked here";
    ASSERT_SCENARIO_OK(counted);
    long points = 0;
    for (int kind = 0; kind < DosFaultAnyFile; kind++) {
        long calls = CallsBetween(counted, kind, 0, 1);
        for (long n = 1; n <= calls; n++, points++) {
            std::string what = std::string(FaultKindName(kind)) + " " + std::to_string(n);
            Scenario s = LockedScenario(c, true);
            s.faults = {{kind, n, EIO, 0}};
            ScenarioResult r = RunLocked(c, s);
            ASSERT_SCENARIO_OK(r) << what;
            // A failure the save passes over: closing the probe, making the
            // cache directory, removing the copy.
            savescript::ExpectIoErrorSaid(r.snaps[1], ShowsASaveFailure(r.snaps[1]), what);
            ExpectOldOrNew(c, r, nullptr, LaterTextOf(c), true, what + ", saved again");
        }
    }
    EXPECT_GT(points, 6) << "the save made too few calls to fail";
}

TEST(SaveLockedDirectory, AKillAtAnyStepOfTheSaveLeavesTheOldOrTheNewTextOrTheCopy) {
    const LockedCase* const cases[] = {&SavedCases[0], &SavedCases[1], &SavedCases[2], &SavedCases[3], &SavedCases[4]};
    for (const LockedCase* cp : cases) {
        const LockedCase& c = *cp;
        ScenarioResult counted = RunLocked(c, LockedScenario(c, false));
        if (CouldNotLock(counted)) GTEST_SKIP() << "the directory cannot be locked here";
        ASSERT_SCENARIO_OK(counted) << c.name;
        long calls = CallsBetween(counted, DosFaultAnyFile, 0, 1);
        EXPECT_GT(calls, 6) << c.name;
        int copiesSeen = 0;
        // One past the last call: the kill comes after the save, at quitting.
        for (long n = 1; n <= calls + 1; n++) {
            std::string what =
                std::string(c.name) + ": killed at file call " + std::to_string(n) + " of " + std::to_string(calls);
            Scenario s = LockedScenario(c, false);
            s.faults = {{DosFaultAnyFile, n, DosFaultDie, 0}};
            ScenarioResult r = RunLocked(c, s);
            if (n <= calls) { ASSERT_EQ(r.signal, SIGKILL) << what << " " << r.where; }
            ExpectOldOrNew(c, r, nullptr, NewTextOf(c), false, what, true);
            std::string copy = CopyWithOldText(c, r);
            const char* place = c.place == InCache ? "/cache/ko/.a.txt." : "/tmp/.ko-a.txt.";
            if (copy != "") {
                EXPECT_EQ(copy.compare(0, r.dir.size() + strlen(place), r.dir + place), 0) << what << ": " << copy;
                copiesSeen++;
            }
        }
        // Killed between the copy and its removal, the copy is there to be found.
        EXPECT_GT(copiesSeen, 2) << c.name;
        RecordProperty(std::string("kill points ") + c.name, (int)calls);
    }
}

TEST(SaveLockedDirectory, WhenTheOldTextCannotGoBackItsCopyIsKeptAndNamed) {
    const LockedCase& c = SavedCases[3];  // large: the rewrite can fail halfway
    ScenarioResult counted = RunLocked(c, LockedScenario(c, false));
    if (CouldNotLock(counted)) GTEST_SKIP() << "the directory cannot be locked here";
    ASSERT_SCENARIO_OK(counted);
    long writes = CallsBetween(counted, DosFaultWrite, 0, 1);
    // Writing back opens the file once more than a whole save does.
    long restoreOpen = CallsBetween(counted, DosFaultOpen, 0, 1) + 1;
    int kept = 0;
    for (long n = 1; n <= writes; n++) {
        std::string what = "write " + std::to_string(n) + " of " + std::to_string(writes);
        Scenario s = LockedScenario(c, false);
        s.faults = {{DosFaultWrite, n, ENOSPC, 0}, {DosFaultOpen, restoreOpen, EIO, 0}};
        ScenarioResult r = RunLocked(c, s);
        EXPECT_SCENARIO_OK(r) << what;
        if (r.snaps.size() < 2) continue;
        bool saved = !Modified(r.snaps[1]);
        ExpectOldOrNew(c, r, &r.snaps[1], NewTextOf(c), saved, what, true);
        if (r.snaps[1].Contains("The old text is kept in")) {
            kept++;
            EXPECT_TRUE(r.snaps[1].Contains("Error writing a.txt") && r.snaps[1].Contains("The disk is full"))
                << what << "\n"
                << r.snaps[1].Dump();
            EXPECT_NE(CopyWithOldText(c, r), "") << what;
        } else if (!saved) {
            EXPECT_EQ(Copies(r), std::vector<std::string>{}) << what;
        }
    }
    EXPECT_GT(kept, 0) << "no write failed halfway through the rewrite";
}

// In the child: the cache directory made and named, the directory left as it is.
int StartWithCache(int argc, char** argv) {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || mkdir("cache", 0700) != 0) return CannotLock;
    setenv("XDG_CACHE_HOME", (std::string(here) + "/cache").c_str(), 1);
    return KoMain(argc, argv);
}

struct RefusalCase {
    int err;     // how making the temporary beside the file fails
    bool saved;  // in place through the copy, or not at all
    const char* reason;
};

TEST(SaveLockedDirectory, TheFailureOfTheTemporaryDecidesAndAWriteProtectIsNoErrorOfTheSave) {
    const RefusalCase cases[] = {
        {EROFS, true, nullptr},
        {EACCES, true, nullptr},
        {EPERM, true, nullptr},
        {ENOSPC, false, "The disk is full"},
        {EMFILE, false, "Too many open files"},
    };
    const LockedCase c = {"writable directory", InCache, false, false, false, false};
    for (const RefusalCase& rc : cases) {
        std::string what = std::string("errno ") + std::to_string(rc.err);
        Scenario s = LockedScenario(c, false);
        s.main = StartWithCache;
        // The first open checks that the file may be written; the second
        // makes the temporary beside it.
        s.faults = {{DosFaultOpen, 2, rc.err, 0}};
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << what;
        ASSERT_EQ(r.snaps.size(), 2u) << what;
        const ScreenShot& box = r.snaps[1];
        EXPECT_EQ(!Modified(box), rc.saved) << what << "\n" << box.Dump();
        EXPECT_EQ(r.File("a.txt"), rc.saved ? NewText : OldText) << what;
        EXPECT_FALSE(box.Contains("Last operation caused error")) << what << "\n" << box.Dump();
        if (rc.saved) {
            EXPECT_FALSE(box.Contains("Error")) << what << "\n" << box.Dump();
        } else {
            EXPECT_TRUE(box.Contains("Error writing a.txt") &&
                        box.Contains("Can't create a temporary file in " + r.dir + "/") && box.Contains(rc.reason))
                << what << "\n"
                << box.Dump();
        }
        EXPECT_EQ(Copies(r), std::vector<std::string>{}) << what;
    }
}

}  // namespace
