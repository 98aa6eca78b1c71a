// Recovery copies through the whole editor: when they are written (after a
// pause, and during long runs of changes, never on a key), what they hold,
// when they go, the question when a file with a copy is opened, recovery
// files that are crafted or damaged, a state directory that refuses them,
// and a kill at every file call of the copy's writing.
//
// The file edited and the state directory live in a place of the test's
// own (absolute names), so that the test knows the path a copy names. A
// run whose input runs out ends as a kill would: the copies stay.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "editor/core/editor.h"
#include "editor/files/recoveryformat.h"
#include "tests/editor/files/filebytes.h"
#include "tests/harness/removetree.h"
#include "tests/harness/scenario.h"

namespace {

const char* const Mine = "mine\n";

struct Place {
    std::string dir, file, state, copies;  // copies: the state directory's ko/
    Place() {
        char pattern[] = "/tmp/ko-recovery-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        char real[PATH_MAX];
        dir = realpath(pattern, real) ? real : pattern;
        file = dir + "/a.txt";
        state = dir + "/state";
        copies = state + "/ko";
        std::ofstream(file, std::ios::binary) << Mine;
    }
    ~Place() {
        if (!dir.empty()) RemoveTree(dir);
    }
    std::string CopyName() const {
        char name[RecoveryEntryMax + 1];
        return RecoveryNameFor(file.c_str(), name, (int)sizeof name) < 0 ? "" : copies + "/" + name;
    }
    std::string LockName() const {
        char name[RecoveryEntryMax + 1];
        return RecoveryLockNameFor(file.c_str(), name, (int)sizeof name) < 0 ? "" : copies + "/" + name;
    }
};

Scenario On(const Place& p, std::vector<HeadlessStep> steps) {
    Scenario s;
    s.main = KoMain;
    s.args = {p.file};
    s.env = {{"XDG_STATE_HOME", p.state}};
    s.steps = std::move(steps);
    return s;
}

std::vector<HeadlessStep> Quitting(std::vector<HeadlessStep> steps) {
    steps.push_back(Key("Alt+Q"));
    steps.push_back(Text("y"));
    return steps;
}

// Entries of a directory: visible ones, and hidden ones (temporaries).
std::vector<std::string> Entries(const std::string& dir, bool hidden) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            if ((n[0] == '.') == hidden) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a whole copy for path, or "<none>" / "<damaged>".
std::string CopyText(const std::string& copy, const std::string& path) {
    struct stat st;
    if (lstat(copy.c_str(), &st) != 0) return "<none>";
    std::string bytes = FileBytes(copy);
    static RecoveryHeader h;
    size_t at = 0;
    if (RecoveryParseHeader(bytes.data(), bytes.size(), (int64_t)bytes.size(), &h, &at) != 0 || h.path != path)
        return "<damaged>";
    return bytes.substr(at);
}

// The copies (not the locks) among them.
size_t CopyCount(const std::string& dir) {
    size_t n = 0;
    for (const std::string& e : Entries(dir, false))
        if (e.size() > 4 && e.compare(e.size() - 4, 4, ".kor") == 0) n++;
    return n;
}

bool RanOutCleanly(const ScenarioResult& r) { return r.ranOut && !r.timedOut && r.signal == 0; }

// A copy as ko writes it, for the files a test places (a lock is one of
// no text), as the editor pid on host, started at start, would.
std::string CopyBytes(const std::string& path, const std::string& text, int64_t time, long pid = 999999999,
                      const char* host = "elsewhere", int64_t start = 0) {
    RecoveryHeader h = {};
    snprintf(h.path, sizeof h.path, "%s", path.c_str());
    h.time = time;
    h.pid = pid;
    h.start = start;
    snprintf(h.host, sizeof h.host, "%s", host);
    h.bytes = (int64_t)text.size();
    char head[RecoveryHeaderMax];
    int n = RecoveryFormatHeader(h, head, (int)sizeof head);
    return n < 0 ? "" : std::string(head, (size_t)n) + text;
}

void PutFile(const std::string& name, const std::string& bytes, mode_t mode = 0600) {
    std::ofstream(name, std::ios::binary) << bytes;
    chmod(name.c_str(), mode);
}

TEST(RecoveryCopy, IsWrittenAfterAPauseAndHoldsTheTextAsASaveWritesIt) {
    Place p;
    ASSERT_FALSE(p.dir.empty());
    std::ofstream(p.file, std::ios::binary) << "one\r\ntwo\r\nno end";
    ScenarioResult r = RunScenario(On(p, {Text("x"), Key("Ctrl+End"), Text("!"), Idle(3000)}));
    ASSERT_TRUE(RanOutCleanly(r)) << r.where;
    EXPECT_EQ(CopyText(p.CopyName(), p.file), "xone\r\ntwo\r\nno end!");
    struct stat st;
    ASSERT_EQ(stat(p.CopyName().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(p.copies.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Entries(p.copies, true), std::vector<std::string>{}) << "no temporary is left";
    EXPECT_EQ(FileBytes(p.file), "one\r\ntwo\r\nno end") << "the file itself is not written";
}

// The calls that open a file between two snaps: a copy written there opens
// its temporary.
long OpensBetween(const ScenarioResult& r, int from, int to) { return CallsBetween(r, DosFaultOpen, from, to); }

TEST(RecoveryCopy, WaitsForAPauseOrForALongRunOfChanges) {
    Place p;
    // A pause shorter than the delay writes nothing; one as long writes it.
    std::vector<HeadlessStep> pause = {Text("x"), Snap(), Idle(1500), Snap(), Idle(1000), Snap()};
    ScenarioResult r = RunScenario(On(p, Quitting(pause)));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(OpensBetween(r, 0, 1), 0);
    EXPECT_EQ(OpensBetween(r, 1, 2), 1);
    // Changes every second for 14 seconds: none waits two seconds, yet a
    // copy is made within the first ten or so, and not on each key.
    std::vector<HeadlessStep> typing = {Text("x"), Snap()};
    for (int i = 0; i < 14; i++) {
        typing.push_back(Idle(1000));
        typing.push_back(Text("y"));
        if (i == 7) typing.push_back(Snap());
    }
    typing.push_back(Snap());
    r = RunScenario(On(p, Quitting(typing)));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(OpensBetween(r, 0, 1), 0) << "nothing in the first eight seconds";
    long later = OpensBetween(r, 1, 2);
    EXPECT_GE(later, 1);
    EXPECT_LE(later, 2);
}

struct GoneCase {
    const char* what;
    std::vector<HeadlessStep> then;  // after a copy was written
    bool ends;                       // the run ends by itself (else its input runs out)
};

TEST(RecoveryCopy, GoesWhenTheBufferIsSavedReloadedOrClosedAndAtANormalExit) {
    const GoneCase cases[] = {
        {"saved", {Key("Shift+Alt+S"), Idle(3000)}, false},
        {"reloaded", {Key("Shift+Alt+R"), Text("y"), Idle(3000)}, false},
        {"closed without saving", {Key("Alt+C"), Text("n"), Idle(3000)}, false},
        {"quit", {Key("Alt+Q"), Text("y")}, true},
        {"exit", {Key("Alt+X"), Text("y")}, true},
    };
    for (const GoneCase& c : cases) {
        Place p;
        std::vector<HeadlessStep> steps = {Text("x"), Idle(3000), Snap()};
        steps.insert(steps.end(), c.then.begin(), c.then.end());
        ScenarioResult r = RunScenario(On(p, steps));
        if (c.ends) {
            EXPECT_SCENARIO_OK(r) << c.what;
        } else {
            EXPECT_TRUE(RanOutCleanly(r)) << c.what << ": " << r.where;
        }
        EXPECT_EQ(Entries(p.copies, false), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(Entries(p.copies, true), std::vector<std::string>{}) << c.what;
    }
}

const char* const OpenQuestionStart = " exists. Open it?";

struct OpenCase {
    const char* what;
    std::vector<const char*> answers;  // to the question and the one after it
    const char* shown;                 // the first line afterwards
    bool changed;                      // Chg in the status line
    const char* copyText;              // what the copy holds afterwards
};

TEST(RecoveryOpen, AsksAndTakesTheCopyDeletesItOrKeepsIt) {
    const OpenCase cases[] = {
        {"taken", {"y"}, "recovered", true, "recovered\ntext\n"},
        {"deleted", {"n", "y"}, "mine", false, "<none>"},
        {"kept", {"n", "n"}, "mine", false, "recovered\ntext\n"},
    };
    for (const OpenCase& c : cases) {
        Place p;
        mkdir(p.state.c_str(), 0700);
        mkdir(p.copies.c_str(), 0700);
        const std::string copy = CopyBytes(p.file, "recovered\ntext\n", (int64_t)time(nullptr) + 60);
        PutFile(p.CopyName(), copy);
        std::vector<HeadlessStep> steps = {Snap()};
        for (const char* a : c.answers) {
            steps.push_back(Text(a));
            steps.push_back(Snap());
        }
        ScenarioResult r = RunScenario(On(p, steps));
        ASSERT_TRUE(RanOutCleanly(r)) << c.what << ": " << r.where;
        EXPECT_TRUE(r.snaps[0].Contains(OpenQuestionStart)) << r.snaps[0].Dump();
        EXPECT_TRUE(r.snaps[0].Contains("Open it?")) << r.snaps[0].Dump();
        if (c.answers.size() > 1) {
            EXPECT_TRUE(r.snaps[1].Contains("Delete the recovery copy of")) << r.snaps[1].Dump();
        }
        const ScreenShot& last = r.snaps.back();
        EXPECT_EQ(last.Text(1, 0, (int)strlen(c.shown) + 1), std::string(c.shown) + " ") << c.what << last.Dump();
        EXPECT_EQ(last.Text(24, 0, 80).find("Chg") != std::string::npos, c.changed) << c.what << last.Dump();
        EXPECT_EQ(CopyText(p.CopyName(), p.file), c.copyText) << c.what;
        EXPECT_EQ(FileBytes(p.file), Mine) << c.what;
    }
}

// A copy kept stays as it was while the file is edited; a copy taken is
// the buffer's own copy from then on and goes when it is saved, which
// writes the recovered bytes.
TEST(RecoveryOpen, AKeptCopyIsNotWrittenOverAndATakenOneGoesOnSaving) {
    Place p;
    mkdir(p.state.c_str(), 0700);
    mkdir(p.copies.c_str(), 0700);
    const std::string copy = CopyBytes(p.file, "recovered\n", (int64_t)time(nullptr) + 60);
    PutFile(p.CopyName(), copy);
    ScenarioResult r = RunScenario(On(p, {Text("n"), Text("n"), Text("x"), Idle(3000)}));
    ASSERT_TRUE(RanOutCleanly(r)) << r.where;
    EXPECT_EQ(FileBytes(p.CopyName()), copy);

    r = RunScenario(On(p, Quitting({Text("y"), Key("End"), Text("!"), Key("Shift+Alt+S"), Snap()})));
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.snaps[0].Contains("changed on disk")) << r.snaps[0].Dump();
    EXPECT_EQ(FileBytes(p.file), "recovered!\n");
    EXPECT_EQ(Entries(p.copies, false), std::vector<std::string>{});
}

TEST(RecoveryOpen, ACopyOlderThanTheFileIsNotOffered) {
    Place p;
    mkdir(p.state.c_str(), 0700);
    mkdir(p.copies.c_str(), 0700);
    PutFile(p.CopyName(), CopyBytes(p.file, "old\n", (int64_t)time(nullptr) - 3600));
    ScenarioResult r = RunScenario(On(p, Quitting({Snap()})));
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.snaps[0].Contains(OpenQuestionStart)) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Text(1, 0, 5), "mine ");
}

// Recovery files are outside input. Whatever stands under the copy's name,
// the file opens as it is, the entry is skipped with a message, the text
// in it is never shown, and nothing is ever written but the file the user
// opened and the editor's own copy (which takes the entry's place).
struct CraftedCase {
    const char* what;
    int kind;  // what is placed under the copy's name
};
enum { CutShort, ForeignPath, LinkToACopy, LinkToAVictim, OtherUsers, Garbage };

TEST(RecoveryOpen, CraftedOrDamagedCopiesAreSkippedAndNeverWrittenThrough) {
    const CraftedCase cases[] = {
        {"a copy cut short", CutShort},          {"a copy of another path", ForeignPath},
        {"a link to a valid copy", LinkToACopy}, {"a link to a file elsewhere", LinkToAVictim},
        {"another user's copy", OtherUsers},     {"bytes that are no copy", Garbage},
    };
    for (const CraftedCase& c : cases) {
        if (c.kind == OtherUsers && geteuid() != 0) continue;  // only root can give a file away
        Place p;
        mkdir(p.state.c_str(), 0700);
        mkdir(p.copies.c_str(), 0700);
        const int64_t later = (int64_t)time(nullptr) + 60;
        const std::string valid = CopyBytes(p.file, "CRAFTED\n", later);
        const std::string victim = p.dir + "/victim.txt", elsewhere = p.dir + "/elsewhere.kor";
        PutFile(victim, "victim\n");
        switch (c.kind) {
            case CutShort: PutFile(p.CopyName(), valid.substr(0, valid.size() - 2)); break;
            case ForeignPath: PutFile(p.CopyName(), CopyBytes(victim, "CRAFTED\n", later)); break;
            case LinkToACopy:
                PutFile(elsewhere, valid);
                ASSERT_EQ(symlink(elsewhere.c_str(), p.CopyName().c_str()), 0);
                break;
            case LinkToAVictim: ASSERT_EQ(symlink(victim.c_str(), p.CopyName().c_str()), 0); break;
            case OtherUsers:
                PutFile(p.CopyName(), valid);
                ASSERT_EQ(chown(p.CopyName().c_str(), 65534, 65534), 0);
                break;
            case Garbage: PutFile(p.CopyName(), std::string("\x1b[31m\0\xff", 7)); break;
        }
        ScenarioResult r = RunScenario(On(p, {Snap(), Key("Esc"), Snap(), Text("x"), Idle(3000)}));
        ASSERT_TRUE(RanOutCleanly(r)) << c.what << ": " << r.where;
        EXPECT_TRUE(r.snaps[0].Contains("is damaged or not one of yours: skipped")) << c.what << r.snaps[0].Dump();
        EXPECT_FALSE(r.snaps[1].Contains("CRAFTED")) << c.what << r.snaps[1].Dump();
        EXPECT_EQ(r.snaps[1].Text(1, 0, 5), "mine ") << c.what << r.snaps[1].Dump();
        EXPECT_EQ(FileBytes(victim), "victim\n") << c.what;
        EXPECT_EQ(FileBytes(p.file), Mine) << c.what;
        if (c.kind == LinkToACopy) { EXPECT_EQ(FileBytes(elsewhere), valid) << c.what; }
        // The editor's own copy stands there now, a file of its own.
        struct stat st;
        ASSERT_EQ(lstat(p.CopyName().c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_uid, geteuid()) << c.what;
        EXPECT_EQ(CopyText(p.CopyName(), p.file), "xmine\n") << c.what;
    }
}

struct RefusedCase {
    const char* what;
    int kind;  // a fault kind armed at snap 0, or -1
    int err;
    bool stateIsAFile;
};

// A state directory that cannot take the copies: said once, after the
// next command; editing goes on, no copy is tried again until the next
// change, saving works.
TEST(RecoveryRefused, SaidOnceAndEditingAndSavingGoOn) {
    const RefusedCase cases[] = {
        {"a read-only file system", DosFaultOpen, EROFS, false},
        {"a full disk", DosFaultWrite, ENOSPC, false},
        {"a full disk at the flush", DosFaultClose, ENOSPC, false},
        {"no directory can be made", -1, 0, true},
    };
    for (const RefusedCase& c : cases) {
        Place p;
        if (c.stateIsAFile) PutFile(p.state, "not a directory\n");
        Scenario s = On(p, Quitting({Text("x"), Snap(), Idle(3000), Key("End"), Snap(), Key("Esc"), Text("y"),
                                     Idle(3000), Key("End"), Snap(), Key("Shift+Alt+S"), Snap()}));
        if (c.kind >= 0) s.faults = {{c.kind, 1, c.err, 0}};
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_TRUE(r.snaps[1].Contains("Recovery copies cannot be written")) << c.what << r.snaps[1].Dump();
        EXPECT_FALSE(r.snaps[2].Contains("Recovery copies cannot be written")) << c.what << r.snaps[2].Dump();
        EXPECT_FALSE(r.snaps[2].Contains("error")) << c.what << r.snaps[2].Dump();
        EXPECT_EQ(FileBytes(p.file), "xminey\n") << c.what;
        EXPECT_EQ(Entries(p.copies, true), std::vector<std::string>{}) << c.what;
    }
}

// A kill at every file call of a copy's writing (a first copy, and a copy
// over an earlier one): no copy is ever cut short, it holds the old text or
// the new, and the file itself is never touched.
TEST(RecoveryKilled, AtEveryCallOfTheCopysWritingNoCopyIsCutShort) {
    for (bool earlier : {false, true}) {
        std::vector<HeadlessStep> steps;
        if (earlier) steps = {Text("x"), Idle(3000)};
        steps.push_back(Text("y"));
        steps.push_back(Snap());
        steps.push_back(Idle(3000));
        steps.push_back(Snap());
        Place counting;
        ScenarioResult clean = RunScenario(On(counting, Quitting(steps)));
        ASSERT_SCENARIO_OK(clean);
        int points = 0;
        for (int kind = 0; kind < DosFaultAnyFile; kind++) {
            long calls = CallsBetween(clean, kind, 0, 1);
            for (long n = 1; n <= calls; n++, points++) {
                std::string what = std::string(earlier ? "over a copy: " : "first copy: ") + FaultKindName(kind) + " " +
                                   std::to_string(n) + " of " + std::to_string(calls);
                Place p;
                Scenario s = On(p, steps);
                s.faults = {{kind, n, DosFaultDie, 0}};
                ScenarioResult r = RunScenario(s);
                EXPECT_EQ(r.signal, SIGKILL) << what << " " << r.where;
                std::string text = CopyText(p.CopyName(), p.file);
                if (earlier) {
                    EXPECT_TRUE(text == "xmine\n" || text == "yxmine\n") << what << ": " << text;
                } else {
                    EXPECT_TRUE(text == "<none>" || text == "ymine\n") << what << ": " << text;
                }
                EXPECT_EQ(CopyCount(p.copies), text == "<none>" ? 0u : 1u) << what;
                EXPECT_EQ(FileBytes(p.file), Mine) << what;
            }
        }
        EXPECT_GE(points, 5);
    }
}

// Another editor of the file, as a lock beside the copy names it: a
// process that runs (a sleeping child stands in for it), one that has
// ended, one whose id another process took since, one on another host.
struct Holder {
    pid_t pid = -1;
    Holder(bool running) {
        pid = fork();
        if (pid == 0) {
            if (running) execl("/bin/sleep", "sleep", "60", (char*)nullptr);
            _exit(0);
        }
        if (!running) waitpid(pid, nullptr, 0);
    }
    ~Holder() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct LockCase {
    const char* what;
    bool running;     // the lock's process runs
    int startOffset;  // added to its real start time
    bool otherHost;
    bool asks;  // "is being edited by another ko"
};

const LockCase LockCases[] = {
    {"a ko that runs here", true, 0, false, true},
    {"a ko that has ended", false, 0, false, false},
    {"another process has the id now", true, 1, false, false},
    {"a ko on another host", false, 0, true, true},
};

// The lock and the copy of that other editor, placed.
void PlaceOther(const Place& p, const LockCase& c, const Holder& holder, std::string* lock, std::string* copy) {
    char host[RecoveryHostMax] = "";
    DosHostName(host, (int)sizeof host);
    int64_t start = DosProcessStartTime(holder.pid);
    if (start < 0) start = 1;
    const int64_t later = (int64_t)time(nullptr) + 60;
    const char* on = c.otherHost ? "other.example" : host;
    mkdir(p.state.c_str(), 0700);
    mkdir(p.copies.c_str(), 0700);
    *lock = CopyBytes(p.file, "", later, (long)holder.pid, on, start + c.startOffset);
    *copy = CopyBytes(p.file, "theirs\n", later, (long)holder.pid, on, start + c.startOffset);
    PutFile(p.LockName(), *lock);
    PutFile(p.CopyName(), *copy);
}

TEST(RecoveryLock, AnotherRunningKoIsAskedAboutAndItsLockAndCopyAreLeftAlone) {
    for (const LockCase& c : LockCases) {
        for (const char* answer : {"n", "y"}) {
            SCOPED_TRACE(std::string(c.what) + ", answered " + answer);
            Place p;
            Holder holder(c.running);
            std::string lock, copy;
            PlaceOther(p, c, holder, &lock, &copy);
            ScenarioResult r = RunScenario(On(p, {Snap(), Text(answer), Snap(), Text("x"), Idle(3000)}));
            const std::string question = "is being edited by another ko (process " + std::to_string(holder.pid) + ")";
            EXPECT_EQ(r.snaps.size() > 0 && r.snaps[0].Contains(question), c.asks) << r.snaps[0].Dump();
            EXPECT_EQ(FileBytes(p.file), Mine);
            if (c.asks) {
                // No: the only file is not opened and the editor ends; yes:
                // it opens as it is on disk, and the other's files stay.
                if (answer[0] == 'n') {
                    EXPECT_SCENARIO_OK(r);
                } else {
                    EXPECT_TRUE(RanOutCleanly(r)) << r.where;
                    EXPECT_EQ(r.snaps[1].Text(1, 0, 5), "mine ") << r.snaps[1].Dump();
                }
                EXPECT_EQ(FileBytes(p.LockName()), lock);
                EXPECT_EQ(FileBytes(p.CopyName()), copy);
            } else {
                // Its editor is gone: its copy is offered as any other.
                EXPECT_TRUE(RanOutCleanly(r)) << r.where;
                EXPECT_TRUE(r.snaps[0].Contains(OpenQuestionStart)) << r.snaps[0].Dump();
                if (answer[0] == 'n') {
                    // Its stale lock went; the buffer was not changed.
                    EXPECT_EQ(Entries(p.copies, false),
                              std::vector<std::string>{p.CopyName().substr(p.copies.size() + 1)});
                    continue;
                }
                EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "theirs ") << r.snaps[1].Dump();
                EXPECT_EQ(CopyText(p.CopyName(), p.file), "xtheirs\n");
                // The lock is this editor's now.
                std::string bytes = FileBytes(p.LockName());
                static RecoveryHeader h;
                size_t at = 0;
                ASSERT_EQ(RecoveryParseHeader(bytes.data(), bytes.size(), (int64_t)bytes.size(), &h, &at), 0);
                EXPECT_NE(h.pid, (long)holder.pid);
            }
        }
    }
}

}  // namespace
