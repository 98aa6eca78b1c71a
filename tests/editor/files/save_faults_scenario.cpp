// Saving under injected faults, through the whole editor: every open, read,
// write, close, rename, delete, change and allocation a save makes fails
// once in turn (a file with one link, with backups over three generations,
// with a second hard link, behind a symbolic link, a new file), and the
// process is killed at each of its file calls in turn. After a fault the
// save says so or did its work, the file on disk is byte for byte the old
// or the new text (or the old text is backup 1), and the editor still
// saves and quits. After a kill the same holds for what is on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "tests/editor/files/savescript.h"
#include "tests/harness/scenario.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

using savescript::LaterText;
using savescript::Modified;
using savescript::NewText;
using savescript::OldText;

struct SaveCase {
    const char* name;
    Files files;
    const char* edit;          // the name ko is started on
    const char* target;        // the file the text goes to (links resolved)
    int (*main)(int, char**);  // KoMain, or a start that makes links first
    bool backups;
    const char* otherLink;  // a hard link that must keep sharing the text
    bool created;           // the file did not exist: there is no old text
    bool shorter;           // the edit shortens the text instead (Del five times)
    bool large;             // old text of several write chunks after the first line
};

std::string OldTextOf(const SaveCase& c) { return savescript::OldTextOf(c.large); }
std::string NewTextOf(const SaveCase& c) { return savescript::NewTextOf(c.shorter, c.large); }
std::string LaterTextOf(const SaveCase& c) { return savescript::LaterTextOf(c.shorter, c.large); }

int StartWithHardLink(int argc, char** argv) {
    if (link("a.txt", "b.txt") != 0) return 90;
    return KoMain(argc, argv);
}

int StartWithSymlink(int argc, char** argv) {
    if (symlink("a.txt", "link.txt") != 0) return 90;
    return KoMain(argc, argv);
}

const SaveCase Cases[] = {
    {"one link", {{"a.txt", OldText}}, "a.txt", "a.txt", KoMain, false, nullptr, false, false, false},
    {"backups",
     {{"a.txt", OldText},
      {"a.tb1", "backup 1\n"},
      {"a.tb2", "backup 2\n"},
      {"a.tb3", "backup 3\n"},
      {"ko.opt", "sbs=1\ntbg=3\n"}},
     "a.txt",
     "a.txt",
     KoMain,
     true,
     nullptr,
     false,
     false,
     false},
    {"hard link", {{"a.txt", OldText}}, "a.txt", "a.txt", StartWithHardLink, false, "b.txt", false, false, false},
    {"hard link with backups",
     {{"a.txt", OldText}, {"ko.opt", "sbs=1\ntbg=2\n"}},
     "a.txt",
     "a.txt",
     StartWithHardLink,
     true,
     "b.txt",
     false,
     false,
     false},
    {"symbolic link", {{"a.txt", OldText}}, "link.txt", "a.txt", StartWithSymlink, false, nullptr, false, false, false},
    {"new file", {}, "a.txt", "a.txt", KoMain, false, nullptr, true, false, false},
    {"hard link, shorter text",
     {{"a.txt", OldText}},
     "a.txt",
     "a.txt",
     StartWithHardLink,
     false,
     "b.txt",
     false,
     true,
     false},
    {"hard link with backups, shorter text",
     {{"a.txt", OldText}, {"ko.opt", "sbs=1\n"}},
     "a.txt",
     "a.txt",
     StartWithHardLink,
     true,
     "b.txt",
     false,
     true,
     false},
    {"large, one link", {{"a.txt", ""}}, "a.txt", "a.txt", KoMain, false, nullptr, false, false, true},
    {"large, hard link", {{"a.txt", ""}}, "a.txt", "a.txt", StartWithHardLink, false, "b.txt", false, false, true},
};

// Snap 0 is the moment before the save, snap 1 the one after it.
Scenario SaveScenario(const SaveCase& c, bool goOn) {
    Scenario s;
    s.main = c.main;
    s.args = {c.edit};
    s.files = c.files;
    if (c.large) s.files = {{"a.txt", OldTextOf(c)}};
    if (c.created) s.steps.push_back(Text("y"));  // create it
    savescript::AddSaveSteps(s.steps, c.created ? "new old text" : "new ", c.shorter, goOn);
    return s;
}

// The hidden temporaries a save makes beside the file.
std::vector<std::string> Temporaries(const ScenarioResult& r) {
    std::vector<std::string> found;
    for (const std::string& n : savescript::NamesIn(r.dir))
        if (n.size() > 7 && n.compare(0, 7, ".a.txt.") == 0) found.push_back(n);
    return found;
}

bool SameInode(const ScenarioResult& r, const char* a, const char* b) {
    struct stat sa, sb;
    return stat((r.dir + "/" + a).c_str(), &sa) == 0 && stat((r.dir + "/" + b).c_str(), &sb) == 0 &&
           sa.st_ino == sb.st_ino;
}

// Whether the old text is kept whole as backup 1 (with or without backups:
// a file rewritten in place keeps its old text there until it is done).
bool OldTextKeptBeside(const SaveCase& c, const ScenarioResult& r) { return r.File("a.tb1") == OldTextOf(c); }

// What must hold on disk whatever happened: the file has the old or the
// new text, or (with backups) it is gone and backup 1 has the old text;
// a new file is absent or complete. `saved`: the new text must be there.
// A file with several hard links is rewritten in place, which no order of
// steps makes one step: killed in the middle of that, the file may hold
// neither text, but then the old text is whole as backup 1.
void ExpectOldOrNew(const SaveCase& c, const ScenarioResult& r, const std::string& newText, bool saved,
                    const std::string& what, bool killed = false) {
    std::string now = r.File(c.target);
    bool present = r.HasFile(c.target);
    if (saved) {
        EXPECT_EQ(now, newText) << what;
    } else if (c.created) {
        EXPECT_TRUE(!present || now == newText) << what << ": a part of a new file: " << now;
    } else if (present && killed && c.otherLink != nullptr && now != OldTextOf(c) && now != newText) {
        EXPECT_TRUE(OldTextKeptBeside(c, r))
            << what << ": the file holds " << now.size() << " bytes of neither text and the old text is lost";
    } else if (present) {
        EXPECT_TRUE(now == OldTextOf(c) || now == newText)
            << what << ": the file holds " << now.size() << " bytes of neither text";
    } else {
        EXPECT_TRUE(c.backups && r.File("a.tb1") == OldTextOf(c)) << what << ": neither old nor new text is left";
    }
    if (c.otherLink != nullptr && present) { EXPECT_EQ(r.File(c.otherLink), now) << what << ": the other link"; }
    if (c.edit != std::string(c.target)) {
        struct stat st;
        EXPECT_TRUE(lstat((r.dir + "/" + c.edit).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            << what << ": the link is still a link";
    }
}

// The messages a failed save may show.
bool ShowsASaveFailure(const ScreenShot& shot) {
    return shot.Contains("Error writing a.txt") || shot.Contains("Error writing link.txt") ||
           shot.Contains("Can't open a.txt") || shot.Contains("Can't open link.txt") ||
           shot.Contains("Error making backup. File not saved");
}

TEST(SaveFaults, EveryCallOfASaveFailsInTurnAndNothingIsLost) {
    for (const SaveCase& c : Cases) {
        ScenarioResult counted = RunScenario(SaveScenario(c, false));
        ASSERT_SCENARIO_OK(counted) << c.name;
        ASSERT_EQ(counted.File(c.target), NewTextOf(c)) << c.name;
        int points = 0;
        for (int kind = 0; kind < DosFaultAnyFile; kind++) {
            long calls = CallsBetween(counted, kind, 0, 1);
            for (long n = 1; n <= calls; n++) {
                std::string what = std::string(c.name) + ": " + FaultKindName(kind) + " " + std::to_string(n) + " of " +
                                   std::to_string(calls);
                points++;
                // The fault, then quit: what the disk holds after it.
                Scenario s = SaveScenario(c, false);
                s.faults = {{kind, n, ENOSPC, 0}};
                ScenarioResult r = RunScenario(s);
                EXPECT_SCENARIO_OK(r) << what;
                if (r.snaps.size() < 2) continue;
                bool saved = !Modified(r.snaps[1]);
                if (!saved) { EXPECT_TRUE(ShowsASaveFailure(r.snaps[1])) << what << "\n" << r.snaps[1].Dump(); }
                ExpectOldOrNew(c, r, NewTextOf(c), saved, what);
                if (kind != DosFaultDelete) {
                    EXPECT_EQ(Temporaries(r), std::vector<std::string>{}) << what;
                    if (!c.backups) { EXPECT_FALSE(r.HasFile("a.tb1")) << what << ": the old text's copy is left"; }
                }
                // The fault, then the editor goes on and saves again.
                s = SaveScenario(c, true);
                s.faults = {{kind, n, ENOSPC, 0}};
                r = RunScenario(s);
                EXPECT_SCENARIO_OK(r) << what;
                if (r.snaps.size() < 3) continue;
                EXPECT_FALSE(Modified(r.snaps[2])) << what << "\n" << r.snaps[2].Dump();
                ExpectOldOrNew(c, r, LaterTextOf(c), true, what + ", saved again");
                if (c.otherLink != nullptr) {
                    EXPECT_TRUE(SameInode(r, c.target, c.otherLink)) << what << ": the links are kept";
                }
            }
        }
        EXPECT_GT(points, 3) << c.name;
        RecordProperty(std::string("points ") + c.name, points);
    }
}

TEST(SaveFaults, AnIoErrorInASaveIsReportedAndTheEditorGoesOn) {
    const SaveCase& c = Cases[0];
    ScenarioResult counted = RunScenario(SaveScenario(c, false));
    ASSERT_SCENARIO_OK(counted);
    long points = 0;
    for (int kind = 0; kind < DosFaultAnyFile; kind++) {
        long calls = CallsBetween(counted, kind, 0, 1);
        for (long n = 1; n <= calls; n++, points++) {
            std::string what = std::string(FaultKindName(kind)) + " " + std::to_string(n);
            Scenario s = SaveScenario(c, true);
            s.faults = {{kind, n, EIO, 0}};
            ScenarioResult r = RunScenario(s);
            ASSERT_SCENARIO_OK(r) << what;
            // The save's own message names the reason; a failure it passes
            // over (closing the probe) is the critical error's box alone.
            savescript::ExpectIoErrorSaid(r.snaps[1], ShowsASaveFailure(r.snaps[1]), what);
            EXPECT_EQ(r.File("a.txt"), LaterText) << what;
        }
    }
    EXPECT_GT(points, 3) << "the save made too few calls to fail";
}

TEST(SaveFaults, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewText) {
    for (const SaveCase& c : Cases) {
        ScenarioResult counted = RunScenario(SaveScenario(c, false));
        ASSERT_SCENARIO_OK(counted) << c.name;
        long calls = CallsBetween(counted, DosFaultAnyFile, 0, 1);
        EXPECT_GT(calls, 2) << c.name;
        // One past the last call: the kill comes after the save, at quitting.
        for (long n = 1; n <= calls + 1; n++) {
            std::string what =
                std::string(c.name) + ": killed at file call " + std::to_string(n) + " of " + std::to_string(calls);
            Scenario s = SaveScenario(c, false);
            s.faults = {{DosFaultAnyFile, n, DosFaultDie, 0}};
            ScenarioResult r = RunScenario(s);
            if (n <= calls) { ASSERT_EQ(r.signal, SIGKILL) << what << " " << r.where; }
            ExpectOldOrNew(c, r, NewTextOf(c), false, what, true);
        }
        RecordProperty(std::string("kill points ") + c.name, (int)calls);
    }
}

}  // namespace
