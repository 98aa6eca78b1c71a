// ko and MOSK side by side with the editors and the file manager users
// pick instead (nano, vim, micro, mcedit; mc), in one run on one machine.
// Every program runs in an 80x25 pseudo-terminal read through a terminal
// emulator, so a figure is the time until the screen shows the result.
// Prints minimum and median per figure and ko's ratio to the best peer.
// Never fails on a time: a hung or missing program is reported and the run
// goes on. KO_BENCH_TINY=1 asks for a tiny data set, one repetition and
// only the peers already installed.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "benchdata.h"
#include "ptysession.h"

namespace {

constexpr int PathMax = 4096;
constexpr int RootMax = 1024;  // the scratch root, so that paths under it fit
// Capacity of Samples::v. Setup cuts KO_BENCH_REPS down to this, and Add drops a value that would
// not fit.
constexpr int RepMax = 16;
// A list of steps ends at the first entry with null keys, or at this size when the array is full.
constexpr int StepMax = 6;
constexpr int NoteMax = 40;
constexpr int TypeLine = 60;  // characters typed before an Enter
// Size of the latency array in TypingFigure, so P.typeChars must stay at or below it.
constexpr int TypeMax = 4000;
constexpr int PrefixLength = 24;  // of the first line, to see it shown
constexpr int QuietMs = 300;
constexpr int EnterQuietMs = 30;
constexpr double AnswerWait =
    1;  // for output after keys whose effect has no text      // after the untimed Enter while typing
// In seconds, like AnswerWait: they are added to Now(), while the figures multiply differences of
// Now() by 1000 to get milliseconds.
constexpr double OpenDeadline = 60, KeyDeadline = 5, BulkDeadline = 180, QuietDeadline = 20;
constexpr int MinNames = 10;  // names on screen that make a listing

// What the run does: full size or tiny.
struct Plan {
    bool tiny;
    int reps;
    int64_t bigLines, midLines, smallLines;
    int files;
    int typeChars, pageDowns, dirPageDowns;
    char root[RootMax], big[PathMax], mid[PathMax], small[PathMax], dir[PathMax];
    char ko[PathMax], mosk[PathMax];
};
// Filled by Setup before anything else runs, and only read afterwards.
Plan P;

// One key sequence and what the screen must show (or stop showing) after
// it; no text means "until the output goes quiet". In a list of steps the
// last is the one timed. "{N}" in a text stands for the expected count.
struct Step {
    const char* keys;
    const char* text;
    // True turns the wait round: it ends when the text has gone. The save step of ko uses it,
    // waiting for "Chg " to disappear.
    bool absent;
};

// The values index Editors and the columns of Results. Ko has to stay at 0, because PrintRow takes
// column 0 as our own program and the columns after it as peers.
enum Program { Ko, Nano, Vim, Micro, Mcedit, EditorCount };
enum DirProgram { Mosk, Mc, DirCount };

struct Editor {
    const char* name;
    // Null for our own program: EnsurePeers then leaves the entry alone and its path comes from
    // Setup.
    const char* binary;
    // The apt package, which can differ from the binary: mcedit comes with mc.
    const char* package;
    Step typePrep[StepMax];  // to an empty first line, ready to type
    Step replace[StepMax];   // Replace All of the word
    Step save[StepMax];      // one change, then save
    char path[PathMax];      // resolved at start; empty when missing
};

// In the order of Program. Where a command is typed on a prompt, its Enter is a step of its own,
// so that only the work after the Enter is timed and not the typing. Texts must match what the
// program prints, as a step that is not recognised costs the whole figure.
Editor Editors[EditorCount] = {
    {"ko",
     nullptr,
     nullptr,
     {{"\r", nullptr, false}, {"{Up}", nullptr, false}},
     {{"\x1bs", "Enter search string", false},
      {"Zebra\r", "Search Settings", false},
      {"r", "Enter replace string", false},
      {"Camel\r", "Replace Options", false},
      {"a", "{N} replacements", false}},
     {{"x", "Chg ", false}, {"\x1bS", "Chg ", true}},
     ""},
    {"nano",
     "nano",
     "nano",
     {{"\r", nullptr, false}, {"{Up}", nullptr, false}},
     {{"\x1c", "Search (to replace)", false},
      {"Zebra\r", "Replace with", false},
      {"Camel\r", "Replace this instance?", false},
      {"a", "Replaced {N} occurrences", false}},
     {{"x", "Modified", false}, {"\x13", "Wrote", false}},
     ""},
    {"vim",
     "vim",
     "vim",
     {{"O", "-- INSERT --", false}},
     {{":%s/Zebra/Camel/g", ":%s/Zebra/Camel/g", false}, {"\r", "{N} substitutions on {N} lines", false}},
     {{"x", nullptr, false}, {":w", ":w", false}, {"\r", "written", false}},
     ""},
    {"micro",
     "micro",
     "micro",
     {{"\r", nullptr, false}, {"{Up}", nullptr, false}},
     {{"\x05", nullptr, false},
      {"replaceall Zebra Camel", "replaceall Zebra Camel", false},
      {"\r", "Replaced {N} occurrences", false}},
     {{"x", ".txt +", false}, {"\x13", "Saved", false}},
     ""},
    {"mcedit",
     "mcedit",
     "mc",
     {{"\r", nullptr, false}, {"{Up}", nullptr, false}},
     {{"{F4}", "Enter search string", false},
      {"Zebra\tCamel", nullptr, false},
      {"\r", "Confirm replace", false},
      {"\t", nullptr, false},
      {"\r", "{N} replacements made", false}},
     {{"x", "[-M--]", false}, {"{F2}", "Confirm save file", false}, {"\r", "[----]", false}},
     ""},
};

struct DirTool {
    const char* name;
    const char* binary;
    const char* package;
    // Both ranges are half open: a name has to end before listTo, and rowTo is the first row not
    // read.
    int listFrom, listTo;  // columns of the active list
    int rowFrom, rowTo;    // and its rows
    Step sort[StepMax];    // to the listing sorted by size
    char path[PathMax];
};

// In the order of DirProgram. The last sort step is sent by DirFigures itself, which checks the
// order of the listing instead of waiting for a text; the steps before it go through RunSteps.
DirTool DirTools[DirCount] = {
    {"MOSK", nullptr, nullptr, 0, 49, 1, 23, {{"{F9}", nullptr, false}}, ""},
    {"mc",
     "mc",
     "mc",
     0,
     40,
     2,
     20,
     {{"{F9}", nullptr, false},
      {"\r", "Sort order...", false},
      {"s", "Case sensitive", false},
      {"s", nullptr, false},
      {"\r", nullptr, false}},
     ""},
};

// Figures and their goals.
enum GoalKind { GoalNone, GoalPeers, GoalFileSize };
// The order matters: main and PrintTables walk the ranges Open1M to SaveTime, DirOpen to DirSort
// and RefCat to RefSed. A new figure must go inside the range of its table, and Figures needs a
// row at the same place.
enum Figure {
    Open1M,
    Mem1M,
    Open100,
    Mem100,
    TypeMean,
    TypeP95,
    TypeBytes,
    PageTime,
    PageBytes,
    ReplaceTime,
    SaveTime,
    DirOpen,
    DirPage,
    DirSort,
    RefCat,
    RefSed,
    FigureCount
};
struct FigureInfo {
    const char* title;
    const char* unit;
    GoalKind goal;
    // A multiple of the best peer's median for GoalPeers, and of the big file's size on disk for
    // GoalFileSize. A factor of 0.5 asks for half the peer's time.
    double factor;
};
const FigureInfo Figures[FigureCount] = {
    {"open the big file", "ms", GoalPeers, 0.5},
    {"peak memory, big file shown", "MiB", GoalFileSize, 1.1},
    {"open the 100-line file", "ms", GoalPeers, 1.0},
    {"peak memory, 100-line file", "MiB", GoalPeers, 1.0},
    {"typing: key to echo, mean", "ms", GoalPeers, 1.0},
    {"typing: key to echo, p95", "ms", GoalPeers, 1.0},
    {"typing: bytes written/key", "B", GoalPeers, 1.0},
    {"PgDn (big file): key to page", "ms", GoalPeers, 1.0},
    {"PgDn (big file): bytes/page", "B", GoalPeers, 1.0},
    {"Replace All of the word", "ms", GoalPeers, 0.5},
    {"save big file after a change", "ms", GoalPeers, 1.0},
    {"dir: spawn to first listing", "ms", GoalPeers, 1.0},
    {"dir: PgDn", "ms", GoalPeers, 1.0},
    {"dir: sort by size", "ms", GoalPeers, 1.0},
    {"cat file > /dev/null", "ms", GoalNone, 0},
    {"sed -i on the file", "ms", GoalNone, 0},
};

struct Samples {
    double v[RepMax];
    int n;
    char note[NoteMax];  // why there is no figure
};
constexpr int ColumnCount = EditorCount;
// Static storage starts zeroed, so a figure nobody touched has n at 0 and an empty note, which
// Cell prints as "-". The directory programs and the reference commands use the first columns of
// the same rows.
Samples Results[FigureCount][ColumnCount];

void Add(Figure f, int column, double value) {
    Samples& s = Results[f][column];
    if (s.n < RepMax) s.v[s.n++] = value;
}

// A later note replaces an earlier one. Cell shows it only when there are no samples, so a failure
// in the third repetition leaves the two values already added in the table.
void Note(Figure f, int column, const char* text) { snprintf(Results[f][column].note, NoteMax, "%s", text); }

// The timed figures of a failed repetition all get the same note.
void NoteAll(const Figure* figures, int count, int column, const char* text) {
    for (int i = 0; i < count; i++) Note(figures[i], column, text);
}

// Works on a sorted copy, so the samples keep their order. Needs at least one sample, as n of 0
// would index before the array. The samples 3, 1, 10, 2 sort to 1, 2, 3, 10 and give (2 + 3) / 2 =
// 2.5.
double Median(const Samples& s) {
    double sorted[RepMax];
    memcpy(sorted, s.v, sizeof(double) * (size_t)s.n);
    std::sort(sorted, sorted + s.n);
    return s.n % 2 ? sorted[s.n / 2] : (sorted[s.n / 2 - 1] + sorted[s.n / 2]) / 2;
}

// Needs at least one sample too, since it dereferences the result of min_element.
double Minimum(const Samples& s) { return *std::min_element(s.v, s.v + s.n); }

// With KO_BENCH_DEBUG set, the screen of every failed wait goes to stderr.
void Dump(const PtySession& s, const char* program, const char* why) {
    const char* debug = getenv("KO_BENCH_DEBUG");
    if (debug == nullptr || debug[0] == 0) return;
    fprintf(stderr, "-- %s: %s; cursor %d,%d\n", program, why, s.cursorRow, s.cursorCol);
    for (int r = 0; r < ScreenRows; r++) fprintf(stderr, "%s\n", s.rows[r]);
}

// ---- programs and their environment

bool FindInPath(const char* name, char* out) {
    // A fixed list, not the PATH variable, so the shell's settings do not decide which binary is
    // measured. The first executable hit wins.
    static const char* dirs[] = {"/usr/local/bin", "/usr/bin", "/bin"};
    for (const char* d : dirs) {
        if (snprintf(out, PathMax, "%s/%s", d, name) < PathMax && access(out, X_OK) == 0) return true;
    }
    // An empty path is the mark for "not installed" that main tests before running a program.
    out[0] = 0;
    return false;
}

// Returns 0 only when the command exited by itself with status 0; a signal, a failed exec (127) or
// a failed fork all give -1. Quiet hides standard output, while error messages still reach the
// user.
int RunCommand(const char* const argv[], bool quiet) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (quiet) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
        }
        // Set in the child only. It keeps package scripts from stopping the run with a question.
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);
        execvp(argv[0], (char* const*)argv);
        // Reached only if exec failed. The child must leave here, or it would go on running the
        // benchmark as a second copy of the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

// Peers missing are installed as root; otherwise the command is printed and
// those peers are left out. The tiny run never installs.
void EnsurePeers() {
    // Each package is added with a space before it, ready to be printed after a command. The
    // strstr test keeps mc from being listed twice when both mcedit and mc are missing. FindInPath
    // also fills in the paths of the peers that are there.
    char packages[256] = "";
    for (Editor& e : Editors)
        if (e.binary && !FindInPath(e.binary, e.path) && !strstr(packages, e.package))
            snprintf(packages + strlen(packages), sizeof packages - strlen(packages), " %s", e.package);
    for (DirTool& d : DirTools)
        if (d.binary && !FindInPath(d.binary, d.path) && !strstr(packages, d.package))
            snprintf(packages + strlen(packages), sizeof packages - strlen(packages), " %s", d.package);
    if (packages[0] == 0) return;
    if (P.tiny) {
        printf("peers not installed (left out of this short run):%s\n", packages);
        return;
    }
    if (geteuid() != 0) {
        printf("peers missing, left out. To include them run:  sudo apt-get install -y%s\n", packages);
        return;
    }
    printf("installing peers:%s\n", packages);
    const char* argv[16] = {"apt-get", "install", "-y", "-qq"};
    int n = 4;
    char copy[256];
    snprintf(copy, sizeof copy, "%s", packages);
    // strtok cuts the copy in place and argv points into it, so the copy has to live until the
    // last RunCommand. Stopping at 15 leaves the sixteenth slot for the closing null.
    for (char* p = strtok(copy, " "); p && n < 15; p = strtok(nullptr, " ")) argv[n++] = p;
    argv[n] = nullptr;
    // A first failure may only mean stale package lists, so they are refreshed and the install is
    // tried once more.
    if (RunCommand(argv, true) != 0) {
        const char* update[] = {"apt-get", "update", "-qq", nullptr};
        RunCommand(update, true);
        if (RunCommand(argv, true) != 0) printf("apt-get install failed; those peers are left out\n");
    }
    // The first search emptied the paths of the missing peers, so look again. This also picks up
    // whatever got installed when apt-get failed part of the way.
    for (Editor& e : Editors)
        if (e.binary) FindInPath(e.binary, e.path);
    for (DirTool& d : DirTools)
        if (d.binary) FindInPath(d.binary, d.path);
}

// A fresh, empty home (and config dir) for every start: nothing of one run
// reaches the next, no user settings reach any.
void FreshHome(const char* name, char* home) {
    // The path is the same for each start of a program, which is why the old tree has to go first.
    // The caller's buffer must hold PathMax bytes.
    if (snprintf(home, PathMax, "%s/home/%s", P.root, name) >= PathMax) home[PathMax - 1] = 0;
    RemoveTree(home);
    MakeDirs(home);
}

// Lock and swap files a killed editor leaves beside the file it had open.
void RemoveLeftovers(const char* file) {
    char dir[PathMax], path[PathMax];
    snprintf(dir, sizeof dir, "%s", file);
    char* slash = strrchr(dir, '/');
    if (slash == nullptr) return;
    *slash = 0;
    // dir is a copy of file, so the slash has the same offset in both. For "/x/big.txt" the offset
    // is 2 and base starts at 3, "big.txt"; the patterns then give ".big.txt.swp" and so on.
    const char* base = file + (slash - dir) + 1;
    static const char* patterns[] = {".%s.swp", ".%s.swo", ".%s.swn", ".#%s"};
    for (const char* pattern : patterns) {
        char name[PathMax];
        // A name that was cut off is skipped, as unlink would otherwise be given a different path
        // from the one meant.
        if (snprintf(name, sizeof name, pattern, base) >= (int)sizeof name) continue;
        if (snprintf(path, sizeof path, "%s/%s", dir, name) >= (int)sizeof path) continue;
        unlink(path);
    }
}

void FileDir(const char* file, char* dir) {
    snprintf(dir, PathMax, "%s", file);
    char* slash = strrchr(dir, '/');
    if (slash != nullptr) *slash = 0;
}

// Cleans up before starting: a swap file left from the last repetition would make vim stop with a
// question instead of showing the file. The home buffer belongs to the caller; the request points
// to it.
int StartEditor(PtySession& s, int id, const char* file, char* home) {
    const Editor& e = Editors[id];
    FreshHome(e.name, home);
    RemoveLeftovers(file);
    // The request only points at these two, so they must stay unchanged until StartSession has
    // been called. Being static, they are overwritten by the next start.
    static char config[PathMax], cwd[PathMax];
    snprintf(config, sizeof config, "%s/config", home);
    FileDir(file, cwd);
    SpawnRequest request = {{e.path}, cwd, home};
    int n = 1;
    // A fresh home hides the user's nanorc but not the system-wide one; this option skips both.
    if (id == Nano) request.argv[n++] = "--ignorercfile";
    if (id == Vim) {
        // No vimrc and no viminfo. -u NONE alone would leave vim in Vi-compatible mode, where "--
        // INSERT --" is not shown by default and the typing preparation would wait in vain, hence
        // -N.
        static const char* flags[] = {"-u", "NONE", "-i", "NONE", "-N"};
        for (const char* f : flags) request.argv[n++] = f;
    }
    // The config directory lies inside the home that was just emptied, so it has to be made again
    // each time.
    if (id == Micro) {
        MakeDirs(config);
        request.argv[n++] = "-config-dir";
        request.argv[n++] = config;
    }
    request.argv[n++] = file;
    request.argv[n] = nullptr;
    return StartSession(s, request);
}

void FinishEditor(PtySession& s, const char* file) {
    // The session ends first: an editor still running could write its lock or swap file again
    // after the clean-up.
    EndSession(s);
    RemoveLeftovers(file);
}

// ---- what the screen must show

void Expand(const char* text, int64_t count, char* out, int size) {
    int used = 0;
    // The 24 bytes kept free hold the longest 64-bit number, 20 characters with its sign, and the
    // closing null. A longer text is cut. With a count of 1000, "{N} replacements" becomes "1000
    // replacements".
    for (const char* p = text; *p && used < size - 24; p++) {
        if (strncmp(p, "{N}", 3) == 0) {
            used += snprintf(out + used, (size_t)(size - used), "%lld", (long long)count);
            // Two here and one from the loop step over the three characters of "{N}".
            p += 2;
        } else {
            out[used++] = *p;
        }
    }
    out[used] = 0;
}

// Runs steps; the last is timed from its keys to its screen. Returns the
// time in ms, or -1 with *why set.
double RunSteps(PtySession& s, const Step* steps, int64_t count, double deadline, const char** why) {
    // An empty list returns -1 and leaves *why as the caller set it, so callers give it a value
    // first.
    double taken = -1;
    for (int i = 0; i < StepMax && steps[i].keys; i++) {
        const Step& st = steps[i];
        bool last = i + 1 == StepMax || steps[i + 1].keys == nullptr;
        // Taken before the keys are written, so the time to hand them over counts.
        double sent = Now();
        if (SendKeys(s, st.keys) != 0) {
            *why = "write failed";
            return -1;
        }
        double at = 0;
        int r;
        if (st.text == nullptr) {
            // The answer to the keys first (a program may say nothing), then quiet.
            double seen = 0;
            // The result is ignored on purpose: a program that prints nothing within AnswerWait is
            // not an error here.
            WaitUntil(
                s, sent + AnswerWait, [&](PtySession& x) { return x.lastOutput > sent; }, &seen);
            r = WaitQuiet(s, QuietMs, Now() + QuietDeadline);
            // The time ends at the last output, not when the silence was noticed. Keys sent at
            // 10.000 s, last output at 10.040 and quiet known at 10.340 make 40 ms. Without any
            // output it is 0.
            at = std::max(s.lastOutput, sent);
        } else {
            char text[160];
            Expand(st.text, count, text, sizeof text);
            bool absent = st.absent;
            // Comparing with absent serves both kinds of step. Only the last step uses the
            // caller's deadline, a point in time fixed before the first step ran, so slow earlier
            // steps use some of it up. Earlier steps get OpenDeadline each.
            r = WaitUntil(
                s, last ? deadline : Now() + OpenDeadline, [&](PtySession& x) { return ScreenHas(x, text) != absent; },
                &at);
        }
        if (r != 0) {
            *why = s.ended ? "program ended" : last ? "timeout" : "step not seen";
            return -1;
        }
        if (last) taken = (at - sent) * 1000;
    }
    return taken;
}

// Line numbers of the rows that show a tagged line, in row order.
int TaggedRows(const PtySession& s, int64_t* tags) {
    int n = 0;
    for (int r = 0; r < ScreenRows; r++) {
        const char* row = s.rows[r];
        // Looks for the first bar far enough into the row to have a tag before it, which lets an
        // editor show a margin on the left. LineTagLength must be at least 8, or the seven
        // characters read before the bar would start outside the row.
        const char* bar = strchr(row, '|');
        while (bar != nullptr && bar - row < LineTagLength - 1) bar = strchr(bar + 1, '|');
        if (bar == nullptr) continue;
        bool digits = true;
        for (const char* p = bar - 7; p < bar; p++) digits = digits && *p >= '0' && *p <= '9';
        // strtoll stops at the bar: "0000042|" gives 42. Rows whose seven characters are not all
        // digits, such as status lines, are left out.
        if (digits) tags[n++] = strtoll(bar - 7, nullptr, 10);
    }
    return n;
}

// A full page: at least rows tagged lines, one after another, the first
// past the last page's first.
bool FullPage(const PtySession& s, int rows, int64_t previousFirst, int64_t* first) {
    int64_t tags[ScreenRows];
    int n = TaggedRows(s, tags);
    // rows must be at least 1, since the count test is what guards tags[0]. With 3 rows and a
    // previous first of 1, the tags 4, 5, 6 pass, while 4, 5, 3 is a half-drawn page and fails.
    if (n < rows || tags[0] <= previousFirst) return false;
    for (int i = 1; i < n; i++)
        if (tags[i] != tags[i - 1] + 1) return false;
    *first = tags[0];
    return true;
}

// File numbers of the names "fNNNNNN" in the list columns, in row order.
int ListedNames(const PtySession& s, const DirTool& d, int* names) {
    int n = 0;
    // At most one name per row is taken, so the array needs room for rowTo - rowFrom numbers;
    // callers pass ScreenRows. "f000123" gives 123.
    for (int r = d.rowFrom; r < d.rowTo; r++) {
        const char* row = s.rows[r];
        for (int c = d.listFrom; c + 7 <= d.listTo; c++) {
            if (row[c] != 'f') continue;
            bool digits = true;
            for (int k = 1; k <= 6; k++) digits = digits && row[c + k] >= '0' && row[c + k] <= '9';
            // A seventh digit means a longer number, not one of the names looked for.
            if (!digits || (row[c + 7] >= '0' && row[c + 7] <= '9')) continue;
            names[n++] = atoi(row + c + 1);
            break;
        }
    }
    return n;
}

// ---- the figures

// Spawn to the first line on screen; then quiet, for the peak memory.
void OpenFigure(int id, const char* file, Figure timeFigure, Figure memFigure) {
    char home[PathMax], prefix[PrefixLength + 1];
    FirstLinePrefix(prefix, PrefixLength);
    const Figure both[] = {timeFigure, memFigure};
    for (int rep = 0; rep < P.reps; rep++) {
        PtySession s;
        // The clock starts before StartEditor, so preparing the home and clearing leftovers count
        // in the figure for each editor.
        double start = Now();
        if (StartEditor(s, id, file, home) != 0) {
            NoteAll(both, 2, id, "cannot start");
            return;
        }
        double at = 0;
        if (WaitUntil(
                s, start + OpenDeadline, [&](PtySession& x) { return ScreenHas(x, prefix); }, &at) != 0) {
            Dump(s, Editors[id].name, "open");
            NoteAll(both, 2, id, s.ended ? "program ended" : "timeout");
            FinishEditor(s, file);
            return;
        }
        Add(timeFigure, id, (at - start) * 1000);
        // The first line can be on screen while the program is still reading the rest, so the peak
        // is taken after the output has settled. Running into QuietDeadline is no failure here.
        WaitQuiet(s, QuietMs, Now() + QuietDeadline);
        // Has to be read while the program is still there, that is before FinishEditor. A negative
        // answer adds no sample.
        long kb = PeakKb(s.pid);
        if (kb >= 0) Add(memFigure, id, kb / 1024.0);
        FinishEditor(s, file);
    }
}

// Opens the file and waits until it is shown and quiet.
int OpenShown(PtySession& s, int id, const char* file, char* home) {
    char prefix[PrefixLength + 1];
    FirstLinePrefix(prefix, PrefixLength);
    // On failure the session may still be running. Callers therefore call FinishEditor on both
    // outcomes.
    if (StartEditor(s, id, file, home) != 0) return -1;
    double at;
    if (WaitUntil(
            s, Now() + OpenDeadline, [&](PtySession& x) { return ScreenHas(x, prefix); }, &at) != 0)
        return -1;
    return WaitQuiet(s, QuietMs, Now() + QuietDeadline);
}

void TypingFigure(int id) {
    const Figure all[] = {TypeMean, TypeP95, TypeBytes};
    static double latency[TypeMax];
    for (int rep = 0; rep < P.reps; rep++) {
        PtySession s;
        char home[PathMax];
        // Stays as the reason when OpenShown fails; RunSteps replaces it with its own.
        const char* why = "cannot open";
        if (OpenShown(s, id, P.mid, home) != 0 || RunSteps(s, Editors[id].typePrep, 0, Now() + KeyDeadline, &why) < 0 ||
            WaitQuiet(s, QuietMs, Now() + QuietDeadline) != 0) {
            Dump(s, Editors[id].name, why);
            NoteAll(all, 3, id, why);
            FinishEditor(s, P.mid);
            return;
        }
        // Bytes per key count what a character key brings until the next key
        // is sent; the Enter that starts each new line is not counted.
        int row = s.cursorRow, home0 = s.cursorCol, col = home0;
        uint64_t charBytes = 0, charStart = s.bytesIn;
        bool failed = false;
        for (int k = 0; k < P.typeChars && !failed; k++) {
            double at = 0;
            // Adds up the bytes since the last character key, including output that came after its
            // echo. At k = 60 this happens before the Enter is sent, and charStart is set again
            // after it, so the Enter's own output falls in between.
            if (k > 0) charBytes += s.bytesIn - charStart;
            // True at 60, 120 and so on: 1000 characters take 16 Enters, 100 take one. The lines
            // stay short enough not to wrap or scroll sideways, which would break the expected
            // cursor position.
            if (k > 0 && k % TypeLine == 0) {
                SendKeys(s, "\r");
                row++;
                col = home0;
                failed = WaitUntil(
                             s, Now() + KeyDeadline,
                             [&](PtySession& x) { return x.cursorRow == row && x.cursorCol == col; }, &at) != 0;
                if (failed) break;
                // A short wait for the rest of the Enter's output, which would otherwise be
                // counted for the next character.
                WaitQuiet(s, EnterQuietMs, Now() + QuietDeadline);
            }
            // Steps through the alphabet by 7, with a shift of one after 26 keys: a, h, o, ... and
            // b at k = 26. Neighbouring keys differ, so an echo cannot be taken for the one before
            // it.
            char key[2] = {(char)('a' + (k * 7 + k / 26) % 26), 0};
            double sent = Now();
            charStart = s.bytesIn;
            SendKeys(s, key);
            // The echo counts when the letter stands in its cell and the cursor has moved one
            // column on. Either alone could be seen while the screen is half updated.
            failed = WaitUntil(
                         s, Now() + KeyDeadline,
                         [&](PtySession& x) {
                             return x.rows[row][col] == key[0] && x.cursorRow == row && x.cursorCol == col + 1;
                         },
                         &at) != 0;
            latency[k] = (at - sent) * 1000;
            col++;
        }
        if (failed) {
            Dump(s, Editors[id].name, "echo");
            NoteAll(all, 3, id, "echo not seen");
            FinishEditor(s, P.mid);
            return;
        }
        WaitQuiet(s, QuietMs, Now() + QuietDeadline);
        // The loop adds a key's bytes when the next key comes, so the last key is added here, once
        // its output has settled.
        charBytes += s.bytesIn - charStart;
        double sum = 0;
        for (int k = 0; k < P.typeChars; k++) sum += latency[k];
        std::sort(latency, latency + P.typeChars);
        Add(TypeMean, id, sum / P.typeChars);
        // The rank is rounded up, then turned into an index: 1000 keys give (95000 + 99) / 100 =
        // 950 and index 949; 100 keys give index 94. Needs the array sorted.
        Add(TypeP95, id, latency[(P.typeChars * 95 + 99) / 100 - 1]);
        Add(TypeBytes, id, (double)charBytes / P.typeChars);
        FinishEditor(s, P.mid);
    }
}

void PageFigure(int id) {
    const Figure all[] = {PageTime, PageBytes};
    for (int rep = 0; rep < P.reps; rep++) {
        PtySession s;
        char home[PathMax];
        if (OpenShown(s, id, P.big, home) != 0) {
            NoteAll(all, 2, id, s.ended ? "program ended" : "cannot open");
            FinishEditor(s, P.big);
            return;
        }
        int64_t tags[ScreenRows];
        // The first screen sets how many rows make a full page in this editor, as the number of
        // bars and status lines differs between programs.
        int rows = TaggedRows(s, tags);
        int64_t first = rows > 0 ? tags[0] : 0;
        uint64_t bytesBefore = s.bytesIn;
        double sum = 0;
        // No tagged row at all means there is nothing to compare pages with; this skips the loop
        // and reports the failure.
        bool failed = rows == 0;
        for (int k = 0; k < P.pageDowns && !failed; k++) {
            double sent = Now(), at = 0;
            SendKeys(s, "{PgDn}");
            // A copy, because FullPage writes first through the reference while comparing with the
            // old value.
            int64_t previous = first;
            // The next PgDn is sent only after this page is complete, so pages are timed one by
            // one and an editor cannot skip drawing some.
            failed = WaitUntil(
                         s, sent + KeyDeadline, [&](PtySession& x) { return FullPage(x, rows, previous, &first); },
                         &at) != 0;
            sum += (at - sent) * 1000;
        }
        if (failed) {
            Dump(s, Editors[id].name, "page");
            NoteAll(all, 2, id, "page not seen");
            FinishEditor(s, P.big);
            return;
        }
        // Lets the last page's late output arrive before the bytes are divided by the number of
        // pages.
        WaitQuiet(s, QuietMs, Now() + QuietDeadline);
        Add(PageTime, id, sum / P.pageDowns);
        Add(PageBytes, id, (double)(s.bytesIn - bytesBefore) / P.pageDowns);
        FinishEditor(s, P.big);
    }
}

// Steps on the big file (a copy when it is changed on disk).
void BulkFigure(int id, Figure f, const Step* steps, bool copy) {
    char work[PathMax];
    snprintf(work, sizeof work, "%s/work/save.txt", P.root);
    const char* file = copy ? work : P.big;
    for (int rep = 0; rep < P.reps; rep++) {
        // A new copy for each repetition, so that each save starts from the same content and P.big
        // itself stays as it was made.
        if (copy && CopyFile(P.big, work) != 0) {
            Note(f, id, "cannot copy");
            return;
        }
        PtySession s;
        char home[PathMax];
        const char* why = "cannot open";
        double ms = -1;
        struct stat before = {}, after = {};
        // Taken before the editor opens the file. A save shows as a new modification time when the
        // file is written in place, or as a new inode when another file is renamed over it; either
        // is accepted. The change is one character, so a file below nine tenths of its size was
        // cut short.
        stat(file, &before);
        if (OpenShown(s, id, file, home) == 0)
            ms = RunSteps(s, steps, WordLines(P.bigLines), Now() + BulkDeadline, &why);
        if (ms < 0) Dump(s, Editors[id].name, why);
        // A save is seen on disk too: the file was written again, not cut short.
        if (copy && ms >= 0 &&
            (stat(file, &after) != 0 || after.st_size < before.st_size * 9 / 10 ||
             (after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
              after.st_ino == before.st_ino))) {
            ms = -1;
            why = "not saved";
        }
        FinishEditor(s, file);
        if (ms < 0) {
            Note(f, id, why);
            return;  // a timeout would only repeat
        }
        Add(f, id, ms);
    }
}

void DirFigures(int id) {
    const DirTool& d = DirTools[id];
    const Figure all[] = {DirOpen, DirPage, DirSort};
    char home[PathMax];
    // names is scratch space that each look at the screen overwrites; before keeps the page that
    // the next one is compared with.
    static int names[ScreenRows], before[ScreenRows];
    for (int rep = 0; rep < P.reps; rep++) {
        // Spawn to first listing, then PgDn through it.
        FreshHome(d.name, home);
        // The first null ends the arguments, so MOSK gets none. -u starts mc without its subshell,
        // whose start-up would otherwise be measured as well.
        SpawnRequest request = {{d.path, id == Mc ? "-u" : nullptr, nullptr}, P.dir, home};
        PtySession s;
        double start = Now(), at = 0;
        if (StartSession(s, request) != 0 ||
            WaitUntil(
                s, start + OpenDeadline, [&](PtySession& x) { return ListedNames(x, d, names) >= MinNames; }, &at) !=
                0) {
            NoteAll(all, 3, id, s.ended ? "program ended" : "no listing");
            EndSession(s);
            return;
        }
        Add(DirOpen, id, (at - start) * 1000);
        WaitQuiet(s, QuietMs, Now() + QuietDeadline);
        // Sets the page size and the first page to compare with, once the listing has settled.
        int rows = ListedNames(s, d, before);
        // A run of names one after another, none of the last page's first.
        auto nextPage = [&](PtySession& x) {
            int n = ListedNames(x, d, names);
            if (n < rows || names[0] <= before[0]) return false;
            for (int i = 1; i < n; i++)
                if (names[i] != names[i - 1] + 1) return false;
            return true;
        };
        bool failed = false;
        double sum = 0;
        // With 50 page downs the key is sent 51 times. The round at -1 must pass the same check
        // but is not added to the sum.
        for (int k = -1; k < P.dirPageDowns && !failed; k++) {  // the first only reaches the bottom
            double sent = Now();
            SendKeys(s, "{PgDn}");
            failed = WaitUntil(s, sent + KeyDeadline, nextPage, &at) != 0;
            if (k >= 0) sum += (at - sent) * 1000;
            // The page now shown becomes the one that the next must be past.
            ListedNames(s, d, before);
        }
        if (failed) Dump(s, d.name, "page");
        EndSession(s);
        if (failed) {
            // Only this figure is given up. The sort below runs in a session of its own, so it can
            // still succeed.
            Note(DirPage, id, "page not seen");
        } else {
            Add(DirPage, id, sum / P.dirPageDowns);
        }
        // Sort by size from a fresh start at the top of the list.
        FreshHome(d.name, home);
        if (StartSession(s, request) != 0 ||
            WaitUntil(
                s, Now() + OpenDeadline, [&](PtySession& x) { return ListedNames(x, d, names) >= MinNames; }, &at) !=
                0 ||
            WaitQuiet(s, QuietMs, Now() + QuietDeadline) != 0) {
            Note(DirSort, id, "no listing");
            EndSession(s);
            return;
        }
        // The sorted listing must show at least as many names as this one, so a partly drawn list
        // is not accepted.
        int count = ListedNames(s, d, names);
        int last = 0;
        while (last + 1 < StepMax && d.sort[last + 1].keys) last++;
        const char* why = "step not seen";
        // All steps but the last. The zeroed entries after them end the list for RunSteps, whose
        // time is not used here, only its success. For MOSK last is 0 and there is nothing to
        // prepare.
        Step prep[StepMax] = {};
        for (int i = 0; i < last; i++) prep[i] = d.sort[i];
        if (last > 0 && prep[0].keys && RunSteps(s, prep, 0, Now() + KeyDeadline, &why) < 0) {
            Dump(s, d.name, why);
            Note(DirSort, id, why);
            EndSession(s);
            return;
        }
        auto sorted = [&](PtySession& x) {
            int n = ListedNames(x, d, names);
            if (n < count) return false;
            int64_t s0 = FileSizeOf(names[0], P.files);
            // Either direction is accepted, told by the first name. With 100 files the sizes must
            // run 0, 1, 2, ... or 99, 98, 97, ...; a first size of 40 means the list is not sorted
            // by size yet.
            int step = s0 == 0 ? 1 : s0 == P.files - 1 ? -1 : 0;
            if (step == 0) return false;
            for (int i = 1; i < n; i++)
                if (FileSizeOf(names[i], P.files) != s0 + step * i) return false;
            return true;
        };
        double sent = Now();
        SendKeys(s, d.sort[last].keys);
        if (WaitUntil(s, sent + BulkDeadline, sorted, &at) != 0) {
            Dump(s, d.name, "sort");
            Note(DirSort, id, s.ended ? "program ended" : "sorted list not seen");
            EndSession(s);
            return;
        }
        Add(DirSort, id, (at - sent) * 1000);
        EndSession(s);
    }
}

// Time from before the fork until the command has ended, in ms, so starting the process is
// included. Returns -1 when it could not start or did not exit with 0. execv does not search, so
// argv[0] must be a full path.
double TimeCommand(const char* const argv[]) {
    double start = Now();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[0], (char* const*)argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return (Now() - start) * 1000;
}

void ReferenceFigures() {
    char work[PathMax];
    snprintf(work, sizeof work, "%s/work/sed.txt", P.root);
    for (int rep = 0; rep < P.reps; rep++) {
        const char* cat[] = {"/bin/cat", P.big, nullptr};
        double ms = TimeCommand(cat);
        if (ms >= 0) Add(RefCat, 0, ms);
        // sed -i changes its file, so each repetition needs a new copy; on the old one there would
        // be no word left to replace. The copying is not timed.
        if (CopyFile(P.big, work) != 0) continue;
        const char* sed[] = {"/bin/sed", "-i", "s/Zebra/Camel/g", work, nullptr};
        ms = TimeCommand(sed);
        if (ms >= 0) Add(RefSed, 0, ms);
    }
    unlink(work);
}

// ---- the table

// Three significant digits at most, one decimal at least for large values.
void Number(double v, char* out, int size) {
    // The format is chosen before rounding: 0.1234 prints as 0.123, 5.678 as 5.68 and 123.46 as
    // 123.5, but 9.999 as 10.00.
    snprintf(out, (size_t)size, v < 1 ? "%.3f" : v < 10 ? "%.2f" : "%.1f", v);
}

void Cell(const Samples& s, char* out, int size) {
    char median[24], minimum[24];
    // Samples win over the note. With neither, as for a reference command that failed, the cell is
    // a dash.
    if (s.n == 0) {
        snprintf(out, (size_t)size, "%s", s.note[0] ? s.note : "-");
        return;
    }
    Number(Median(s), median, sizeof median);
    Number(Minimum(s), minimum, sizeof minimum);
    if (s.n == 1) snprintf(out, (size_t)size, "%s", median);
    else snprintf(out, (size_t)size, "%s (%s)", median, minimum);
}

// best is the lowest median among the peers, or negative when no peer has a figure. own must be
// the figure of column 0.
void Verdict(Figure f, const Samples& own, double best, char* out, int size) {
    const FigureInfo& info = Figures[f];
    if (own.n == 0) {
        snprintf(out, (size_t)size, "no figure");
        return;
    }
    double mine = Median(own);
    // Measured against the file, so it needs no peer. A big file of 100 MiB allows 110 MiB at the
    // factor 1.1.
    if (info.goal == GoalFileSize) {
        struct stat st;
        double mb = stat(P.big, &st) == 0 ? st.st_size / 1048576.0 : 0;
        snprintf(out, (size_t)size, "%s (<= %.1f MiB)", mine <= info.factor * mb ? "met" : "NOT met", info.factor * mb);
        return;
    }
    if (best < 0) {
        snprintf(out, (size_t)size, "no peer");
        return;
    }
    bool met = mine <= info.factor * best;
    // Replace All must beat sed -i as well, if that was measured. With a best peer at 800 ms and
    // sed at 300, a median of 350 is under the limit of 400 but still not met.
    if (f == ReplaceTime && Results[RefSed][0].n > 0) met = met && mine < Median(Results[RefSed][0]);
    snprintf(out, (size_t)size, "%s (<= %.1fx best%s)", met ? "met" : "NOT met", info.factor,
             f == ReplaceTime ? ", < sed -i" : "");
}

void PrintRow(Figure f, const char* const* names, int columns) {
    char cell[64], verdict[64], ratio[32] = "-";
    printf("%-31s %-3s", Figures[f].title, Figures[f].unit);
    double best = -1;
    int bestColumn = -1;
    for (int c = 0; c < columns; c++) {
        Cell(Results[f][c], cell, sizeof cell);
        printf(" | %-18s", cell);
        // Column 0 is our own program and is left out of the search for the best. On equal medians
        // the earlier peer keeps the place.
        if (c > 0 && Results[f][c].n > 0 && (best < 0 || Median(Results[f][c]) < best)) {
            best = Median(Results[f][c]);
            bestColumn = c;
        }
    }
    // Reference rows end after their cells: they have no goal, and column 0 there is not one of
    // our programs.
    if (Figures[f].goal == GoalNone) {
        printf("\n");
        return;
    }
    // A best of 0 would divide by zero, so the ratio then stays a dash.
    if (best > 0 && Results[f][0].n > 0) snprintf(ratio, sizeof ratio, "%.2f", Median(Results[f][0]) / best);
    Verdict(f, Results[f][0], best, verdict, sizeof verdict);
    printf(" | %-7s | %-6s | %s\n", bestColumn >= 0 ? names[bestColumn] : "-", ratio, verdict);
}

void PrintTables() {
    const char* editorNames[EditorCount];
    for (int i = 0; i < EditorCount; i++) editorNames[i] = Editors[i].name;
    printf("\nmedian (minimum) of %d repetition%s; 80x25 pseudo-terminal, TERM=xterm-256color\n", P.reps,
           P.reps == 1 ? "" : "s");
    struct stat st;
    printf(
        "big file %lld lines, %lld bytes, the word on %lld lines; typing %d characters into the %lld-line "
        "file; %d PgDn; %d files in the directory, %d PgDn\n",
        (long long)P.bigLines, stat(P.big, &st) == 0 ? (long long)st.st_size : -1LL, (long long)WordLines(P.bigLines),
        P.typeChars, (long long)P.midLines, P.pageDowns, P.files, P.dirPageDowns);
    printf("%-31s %-3s", "editor figure", "");
    for (const char* n : editorNames) printf(" | %-18s", n);
    printf(" | %-7s | %-6s | %s\n", "best", "ko/best", "goal");
    for (int f = Open1M; f <= SaveTime; f++) PrintRow((Figure)f, editorNames, EditorCount);
    const char* dirNames[DirCount] = {DirTools[Mosk].name, DirTools[Mc].name};
    printf("\n%-31s %-3s | %-18s | %-18s | %-7s | %-6s | %s\n", "directory figure", "", dirNames[0], dirNames[1],
           "best", "MOSK/mc", "goal");
    for (int f = DirOpen; f <= DirSort; f++) PrintRow((Figure)f, dirNames, DirCount);
    printf("\n%-31s %-3s | %s\n", "physical reference", "", "time");
    // One column only: ReferenceFigures stores its times in column 0, and the names are not used
    // for a figure without a goal.
    for (int f = RefCat; f <= RefSed; f++) PrintRow((Figure)f, editorNames, 1);
}

// ---- set-up

void SiblingBinary(const char* name, const char* env, char* out) {
    // A path given in the environment is taken as it is. Otherwise the program is looked for
    // beside this one: from /b/bench/peerbench the result is /b/bench/../bin/ko. Whether it can be
    // run is checked in Setup.
    const char* given = getenv(env);
    if (given != nullptr && given[0]) {
        snprintf(out, PathMax, "%s", given);
        return;
    }
    char self[PathMax];
    // readlink does not end its result with a null, hence the byte kept free and the line after
    // it, which also turns an error into an empty string.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    char* slash = strrchr(self, '/');
    if (slash != nullptr) *slash = 0;
    if (snprintf(out, PathMax, "%s/../bin/%s", self, name) >= PathMax) out[0] = 0;
}

int Setup() {
    const char* tiny = getenv("KO_BENCH_TINY");
    // Unset, empty and "0" all mean the full run.
    P.tiny = tiny != nullptr && tiny[0] && strcmp(tiny, "0") != 0;
    P.reps = P.tiny ? 1 : 5;
    const char* reps = getenv("KO_BENCH_REPS");
    // Applies to the tiny run too. Zero, negative numbers and text that is not a number keep the
    // default; 50 becomes 16.
    if (reps != nullptr && atoi(reps) > 0) P.reps = std::min(atoi(reps), RepMax);
    P.bigLines = P.tiny ? 1000 : 1000000;
    P.midLines = P.tiny ? 200 : 10000;
    P.smallLines = 100;
    P.files = P.tiny ? 100 : 100000;
    P.typeChars = P.tiny ? 100 : 1000;
    // The file must be long enough for a whole further page after each key. Ten pages of at most
    // 25 rows stay well inside 1000 lines.
    P.pageDowns = P.tiny ? 10 : 500;
    // One more, untimed, is sent by DirFigures. At most 22 names fit on screen, so three keys
    // reach no further than 88 of the 100 files.
    P.dirPageDowns = P.tiny ? 2 : 50;
    const char* root = getenv("KO_BENCH_DIR");
    if (root != nullptr && root[0]) {
        // Refused rather than cut: a shortened path would name another directory, and FreshHome
        // deletes trees below the root.
        if (strlen(root) >= RootMax) {
            fprintf(stderr, "KO_BENCH_DIR is too long\n");
            return -1;
        }
        snprintf(P.root, RootMax, "%s", root);
    } else {
        snprintf(P.root, RootMax, "/tmp/ko-peerbench-%d", (int)getuid());
    }
    char data[RootMax + 16];
    // The two sizes have directories of their own, so a tiny run does not replace the data of a
    // full one.
    snprintf(data, sizeof data, "%s/%s", P.root, P.tiny ? "tiny" : "full");
    snprintf(P.big, PathMax, "%s/big.txt", data);
    snprintf(P.mid, PathMax, "%s/mid.txt", data);
    snprintf(P.small, PathMax, "%s/small.txt", data);
    snprintf(P.dir, PathMax, "%s/files", data);
    char work[PathMax];
    snprintf(work, sizeof work, "%s/work", P.root);
    if (MakeDirs(data) != 0 || MakeDirs(work) != 0) {
        fprintf(stderr, "cannot make %s\n", data);
        return -1;
    }
    SiblingBinary("ko", "KO_BIN", Editors[Ko].path);
    SiblingBinary("MOSK", "MOSK_BIN", DirTools[Mosk].path);
    // Our own programs get the same mark as missing peers, so main leaves them out with a note
    // instead of failing.
    if (access(Editors[Ko].path, X_OK) != 0) Editors[Ko].path[0] = 0;
    if (access(DirTools[Mosk].path, X_OK) != 0) DirTools[Mosk].path[0] = 0;
    printf("data in %s (%lld, %lld and %lld lines; %d files)\n", data, (long long)P.bigLines, (long long)P.midLines,
           (long long)P.smallLines, P.files);
    fflush(stdout);
    TextFileShape files[] = {{P.big, P.bigLines}, {P.mid, P.midLines}, {P.small, P.smallLines}};
    for (const TextFileShape& f : files)
        if (MakeTextFile(f) != 0) return -1;
    return MakeFileDirectory(P.dir, P.files);
}

// KO_BENCH_ONLY=ko,vim,... runs only the programs named.
bool Selected(const char* name) {
    const char* only = getenv("KO_BENCH_ONLY");
    if (only == nullptr || only[0] == 0) return true;
    size_t n = strlen(name);
    // Goes on past hits inside longer names. In "mcedit,mc" the first "mc" is followed by an e and
    // is passed over; the second stands between the comma and the end and counts. Case matters.
    for (const char* p = only; (p = strstr(p, name)) != nullptr; p += n)
        if ((p == only || p[-1] == ',') && (p[n] == 0 || p[n] == ',')) return true;
    return false;
}

}  // namespace

int main() {
    // Progress lines appear as they are printed, even when the output goes to a pipe or a file.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // Must come first: it sets P, which EnsurePeers reads to see whether installing is allowed,
    // and a failure here is the only one that ends the run.
    if (Setup() != 0) return 1;
    EnsurePeers();
    for (int id = 0; id < EditorCount; id++) {
        if (Editors[id].path[0] == 0 || !Selected(Editors[id].name)) {
            for (int f = Open1M; f <= SaveTime; f++)
                Note((Figure)f, id, Editors[id].path[0] ? "not run" : "not installed");
            continue;
        }
        printf("%s ...\n", Editors[id].name);
        OpenFigure(id, P.big, Open1M, Mem1M);
        OpenFigure(id, P.small, Open100, Mem100);
        TypingFigure(id);
        PageFigure(id);
        // Works on the big file itself. The steps change it only in the editor's memory and do not
        // save, so the later figures find it unchanged; the save below uses a copy.
        BulkFigure(id, ReplaceTime, Editors[id].replace, false);
        BulkFigure(id, SaveTime, Editors[id].save, true);
    }
    for (int id = 0; id < DirCount; id++) {
        if (DirTools[id].path[0] == 0 || !Selected(DirTools[id].name)) {
            for (int f = DirOpen; f <= DirSort; f++)
                Note((Figure)f, id, DirTools[id].path[0] ? "not run" : "not installed");
            continue;
        }
        printf("%s ...\n", DirTools[id].name);
        DirFigures(id);
    }
    // Before the tables, because the verdict on Replace All reads the time of sed.
    ReferenceFigures();
    PrintTables();
    return 0;
}
