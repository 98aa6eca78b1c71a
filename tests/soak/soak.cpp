// The soak driver: the step stream, the fenced child of each session and
// the parent that watches it. See soak.h. The child reports through one
// shared page (where it is, how many checks ran, how the session ended and
// why it failed) and its stderr through a pipe; the parent never trusts
// the child to report a crash or a hang itself.
#include "tests/soak/soak.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "common/platform/keynames.h"
#include "common/platform/mouse.h"
#include "tests/harness/removetree.h"
#include "tests/harness/scenario.h"

// Generates one seeded stream of input steps, feeds it to a program in a chain of forked children
// and turns the way each child ended into one result. RunSoak builds the whole stream before the
// first fork, so a child inherits it and the parent can still label its steps. In the child, the
// headless backend's callbacks store the step, the end code and any message in the shared page,
// while the parent polls that page and drains stderr. The page must be cleared and the step
// offsets set before each fork, because AbsoluteStep works from them.
uint64_t SoakRandom::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A bound of 1 or less gives 0 without drawing a number, so the modulo never sees zero and the
// state does not advance.
int SoakRandom::Below(int n) { return n <= 1 ? 0 : (int)(Next() % (uint64_t)n); }
// Both ends can come up: Between(3, 5) adds Below(3), which is 0 to 2, to 3. When high is below
// low the result is low.
int SoakRandom::Between(int low, int high) { return low + Below(high - low + 1); }
// Below(100) gives 0 to 99, so 0 percent is never true, 100 is always true, and 30 is true for 0
// to 29.
bool SoakRandom::Chance(int percent) { return Below(100) < percent; }

bool SoakSteps::Key(const char* name) {
    HeadlessStep s;
    s.kind = HeadlessKey;
    s.label = name;
    if (KeyStrokeFromName(name, &s.key) != 0) return false;
    steps.push_back(s);
    return true;
}

void SoakSteps::Char(char c) {
    HeadlessStep s;
    s.kind = HeadlessKey;
    char one[2] = {c, 0};
    // A character that has no key name still becomes a stroke, made of its byte alone.
    if (KeyStrokeFromName(one, &s.key) != 0) s.key = KeyStroke{(uint8_t)c, 0, 0, 0};
    s.label = std::string("'") + one + "'";
    steps.push_back(s);
}

void SoakSteps::Paste(const char* text) {
    for (const char* p = text; *p; p++) {
        HeadlessStep s;
        s.kind = HeadlessKey;
        bool end = *p == '\n';
        // A newline is sent as the Enter stroke. The final 1 marks the stroke as pasted, where
        // Char's fallback has 0.
        s.key = end ? KeyStroke{0x0D, 0x1C, 0, 1} : KeyStroke{(uint8_t)*p, 0, 0, 1};
        s.label = std::string("paste '") + text + "'";
        steps.push_back(s);
    }
}

void SoakSteps::Mouse(int row, int column, uint8_t held, uint8_t modifiers, int wheel) {
    char label[64];
    snprintf(label, sizeof label, "mouse buttons %d mods %d wheel %d", held, modifiers, wheel);
    steps.push_back(MouseStep(row, column, held, modifiers, wheel, label));
    // The held buttons are remembered so that a later Click can press and release its own button
    // without dropping the others.
    buttons = held;
}

void SoakSteps::Click(int row, int column, int button, uint8_t modifiers) {
    // With buttons at 2 and button 0 clicked, the press sends 3 and Mouse stores it; the release
    // then works from that 3 and sends 2.
    Mouse(row, column, (uint8_t)(buttons | (1 << button)), modifiers);
    Mouse(row, column, (uint8_t)(buttons & ~(1 << button)), modifiers);
}

// The leading :: reaches the free function; the plain name would mean this member.
void SoakSteps::Idle(int milliseconds) { steps.push_back(::Idle(milliseconds)); }

void SoakSteps::Resize(int rows, int columns) { steps.push_back(::Resize(rows, columns)); }

std::string SoakFormat(const char* format, ...) {
    // Longer results are cut to 2047 characters, so callers join long parts such as screen rows
    // with + instead of passing them through the format.
    char text[2048];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return text;
}

std::string SoakScreenDump() {
    HeadlessFrame f = HeadlessCurrentFrame();
    std::string s;
    for (int r = 0; r < f.rows; r++) {
        std::string line;
        for (int c = 0; c < f.columns; c++) {
            // A cell takes two bytes with the character first: on 80 columns, row 1 column 2 is
            // cell 82, at byte 164.
            unsigned char ch = f.cells[((size_t)r * f.columns + c) * 2];
            line += ch < 0x20 || ch >= 0x7F ? '.' : (char)ch;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        s += SoakFormat("%2d|", r) + line + "\n";
    }
    return s + SoakFormat("cursor %d,%d%s\n", f.cursorRow, f.cursorColumn, f.cursorVisible ? "" : " (hidden)");
}

uint64_t SoakSeed(uint64_t fallback) {
    const char* s = getenv("KO_SOAK_SEED");
    // Base 0 accepts decimal, 0x hex and leading-zero octal. A seed of 0 is honoured; only an
    // unset or empty variable gives the fallback.
    return s && *s ? strtoull(s, nullptr, 0) : fallback;
}

long SoakStepCount(long fallback) {
    const char* s = getenv("KO_SOAK_STEPS");
    long n = s && *s ? strtol(s, nullptr, 0) : 0;
    // Zero, a negative number or text that is no number falls back too, as a run needs at least
    // one step to succeed.
    return n > 0 ? n : fallback;
}

namespace {

enum SessionEnd : int {
    // Zero matches the cleared page, so a child that dies before reporting anything still reads as
    // running.
    EndRunning = 0,
    EndFailed = 1,
    EndExited = 2,
    EndRanOut = 3,
    EndUnfenced = 4,
};

constexpr int MessageMax = 24000;
constexpr int StallSeconds = 60;  // no step handed over for this long: a hang

// The page the child writes and the parent reads.
struct SharedPage {
    // The fields are volatile because another process changes them while the parent's loop keeps
    // reading them.
    volatile long step;  // the next step, counted over the whole run
    volatile long checks;
    volatile int end;  // SessionEnd
    char message[MessageMax];
};

// Child side.
SharedPage* gPage = nullptr;
const SoakProgram* gProgram = nullptr;
long gFirstStep = 0;                                 // the run's step of the session's first stream step
long gPrefix = 0;                                    // session start steps before it
std::string gScratch;                                // the scratch directory, ending in "/"
const std::vector<HeadlessStep>* gStream = nullptr;  // the run's steps

long AbsoluteStep() {
    long n = HeadlessNextStep();
    // With gFirstStep 200 and gPrefix 3, backend steps 0 to 3 all map to 200 and step 5 maps to
    // 202. Start steps thus never count as progress through the stream.
    return n < gPrefix ? gFirstStep : gFirstStep + (n - gPrefix);
}

void PutMessage(const std::string& text) {
    // One byte is held back for the closing zero; longer text is cut.
    size_t n = text.size() < MessageMax - 1 ? text.size() : MessageMax - 1;
    memcpy(gPage->message, text.data(), n);
    gPage->message[n] = 0;
}

[[noreturn]] void FailChild(const std::string& what) {
    PutMessage(what + "\n" + SoakScreenDump());
    gPage->end = EndFailed;
    // _exit skips the exit handlers, so AtExit cannot run the end check again or replace the
    // failure.
    _exit(70);
}

// KO_SOAK_DUMP=FIRST: each screen checked from that step on goes to stderr.
long gDumpFrom = -1;

void OnPump() {
    // Stored before the check runs, so a crash inside the check is reported at the right step. The
    // parent also takes a change here as the sign of life.
    gPage->step = AbsoluteStep();
    if (!gProgram->check) return;
    // The count only moves when the check called SoakCountCheck, so pumps where nothing was due
    // print no screen.
    long before = gPage->checks;
    std::string failure = gProgram->check();
    if (!failure.empty()) FailChild(failure);
    if (gDumpFrom >= 0 && gPage->step >= gDumpFrom && gPage->checks != before)
        fprintf(stderr, "checked before step %ld:\n%s", gPage->step, SoakScreenDump().c_str());
}

void CheckEnd() {
    if (!gProgram->checkEnd) return;
    std::string failure = gProgram->checkEnd();
    if (!failure.empty()) FailChild("at the end of the session: " + failure);
}

// The program ended by itself (PlatformExit or a return from main).
void AtExit() {
    // exit runs this handler after OnRanOut as well; the end code set there stops a second end
    // check.
    if (gPage->end != EndRunning) return;
    gPage->step = AbsoluteStep();
    CheckEnd();
    gPage->end = EndExited;
}

// The stream is used up: the session ends through exit, so that the leak
// check runs as after a normal end.
void OnRanOut(const std::string&, const HeadlessFrame&) {
    gPage->step = AbsoluteStep();
    CheckEnd();
    // Must be set before exit, or AtExit would take this for the program ending itself.
    gPage->end = EndRanOut;
    exit(0);
}

// Every mount but the scratch directory becomes read-only in a mount
// namespace of the child's own; 0, or -1 when that cannot be had.
int FenceFiles(const std::string& dir) {
    if (unshare(CLONE_NEWNS) != 0) {
        // The ids are read before unshare, because inside a new user namespace they show as
        // unmapped until the maps are written.
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return -1;
        // The kernel lets an unprivileged process write gid_map only after setgroups has been
        // denied.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Made private first, so that the mount changes below do not spread to the system outside.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return -1;
    // Binding the directory onto itself makes it a mount of its own, which can stay writable when
    // the one holding it turns read-only.
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return -1;
    std::ifstream mounts("/proc/self/mounts");
    std::vector<std::string> points;
    std::string device, point, rest;
    while (mounts >> device >> point && std::getline(mounts, rest)) points.push_back(point);
    bool root = false;
    for (const std::string& p : points) {
        if (p == dir) continue;
        // With MS_BIND the remount changes this mount's flags only, not the file system other
        // processes see.
        int r = mount(nullptr, p.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        if (p == "/") root = r == 0;
    }
    return root ? 0 : -1;
}

// Child programs cannot start: clone3 is refused as unknown (so the C
// library falls back to clone), and clone with CLONE_VFORK, which
// posix_spawn uses, and vfork fail. A plain fork (the leak checker's
// symbolizer) still works.
int FenceChildren() {
#if defined(__x86_64__)
    constexpr uint32_t arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t arch = AUDIT_ARCH_AARCH64;
#else
    return -1;
#endif
#if defined(__x86_64__) || defined(__aarch64__)
    // The two numbers ending a jump are the instructions to skip on a match and on a mismatch. The
    // architecture is tested first because call numbers differ between machines. For clone3, 0 and
    // 1 mean that a match runs the ENOSYS return and anything else steps over it. Calls other than
    // clone are allowed before the flags are loaded, since only clone has its flags in the first
    // argument.
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
#ifdef __NR_vfork
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_vfork, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The flags' low word (both machines are little-endian).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_VFORK, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {(unsigned short)(sizeof filter / sizeof filter[0]), filter};
    // Without this the kernel refuses a filter from an unprivileged process.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 ? 0 : -1;
#endif
}

[[noreturn]] void RunChild(const SoakProgram& program, const std::string& dir, std::vector<HeadlessStep> steps,
                           int errorFd) {
    dup2(errorFd, 2);
    close(errorFd);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, 0);
        dup2(devnull, 1);
        close(devnull);
    }
    // Nothing open for writing may stay on a mount that becomes read-only.
    for (int fd = 3; fd < 1024; fd++) close(fd);
    // chdir comes after the bind mount, so the working directory lies on the writable mount and
    // not on the read-only one beneath it.
    if (FenceFiles(dir) != 0 || chdir(dir.c_str()) != 0 || FenceChildren() != 0) {
        PutMessage(SoakFormat("cannot fence the child in: %s", strerror(errno)));
        gPage->end = EndUnfenced;
        _exit(72);
    }
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/.config").c_str(), 1);
    unsetenv("COMSPEC");
    unsetenv("KO_SOAK_SEED");
    gProgram = &program;
    const char* dump = getenv("KO_SOAK_DUMP");
    gDumpFrom = dump && *dump ? strtol(dump, nullptr, 0) : -1;
    HeadlessConfig config;
    config.steps = std::move(steps);
    config.rows = program.rows;
    config.columns = program.columns;
    config.mouse = true;
    config.onPump = OnPump;
    config.onRanOut = OnRanOut;
    HeadlessInstall(config);
    // Handlers run in reverse order, so AtExit runs after those the program registers later and
    // before those registered earlier.
    atexit(AtExit);
    std::vector<std::string> args;
    args.push_back(program.name);
    for (auto& a : program.args) args.push_back(a);
    std::vector<char*> argv;
    // The pointers lead into args, which must be complete by now: another push_back could move the
    // strings.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Leaving through exit makes a plain return from main run AtExit too, and keeps the child out
    // of the parent's code.
    exit(program.main((int)args.size(), argv.data()));
}

void MakeParents(const std::string& path) {
    // For /tmp/x/a/b this makes /tmp, /tmp/x and /tmp/x/a but not b. Directories that exist just
    // make mkdir fail, which is ignored.
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// Only a run's own scratch directory is ever removed.
void RemoveScratch(const std::string& dir) {
    if (dir.size() < 12 || dir.compare(0, 12, "/tmp/ko-soak") != 0) return;
    RemoveTree(dir);
}

std::string Recent(const std::vector<HeadlessStep>& stream, long step) {
    std::string s;
    // Step 100 lists 70 to 100, step 100 being the one due next.
    long from = step - 30 < 0 ? 0 : step - 30;
    for (long i = from; i <= step && i < (long)stream.size(); i++)
        s += SoakFormat("  step %ld: %s\n", i, stream[(size_t)i].label.c_str());
    return s;
}

}  // namespace

long SoakCurrentStep() { return AbsoluteStep(); }

const std::string& SoakScratchDirectory() { return gScratch; }

std::string SoakStepLabel(long step) {
    if (!gStream || step < 0 || step >= (long)gStream->size()) return "";
    return (*gStream)[(size_t)step].label;
}

SoakResult RunSoak(const SoakProgram& program, uint64_t seed, long count) {
    SoakResult result;
    char tmpl[] = "/tmp/ko-soak-XXXXXX";
    if (!mkdtemp(tmpl)) {
        result.failure = "cannot make a scratch directory";
        return result;
    }
    std::string dir = tmpl;
    gScratch = dir + "/";
    for (auto& d : program.directories) mkdir((dir + "/" + d).c_str(), 0755);
    for (auto& f : program.files) {
        std::string path = dir + "/" + f.first;
        MakeParents(path);
        std::ofstream(path, std::ios::binary) << f.second;
    }
    SoakSteps all;
    SoakRandom random{seed};
    while ((long)all.steps.size() < count) program.generate(random, all);
    // generate may overshoot by part of an action, so the stream is cut to the exact count. It
    // must add steps sooner or later, or the loop above does not end.
    all.steps.resize((size_t)count);
    gStream = &all.steps;
    SoakSteps start;
    if (program.sessionStart) program.sessionStart(start);

    // A shared anonymous mapping stays the same memory across fork, so the child's writes reach
    // the parent.
    void* page = mmap(nullptr, sizeof(SharedPage), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        RemoveScratch(dir);
        result.failure = "cannot map the shared page";
        return result;
    }
    gPage = (SharedPage*)page;
    std::string rerun = SoakFormat("seed %llu (rerun: KO_SOAK_SEED=%llu KO_SOAK_STEPS=%ld)", (unsigned long long)seed,
                                   (unsigned long long)seed, count);
    long first = 0;
    while (first < count) {
        // Clears the last session's end code, message and check count, which is added to the total
        // after each session.
        memset(page, 0, sizeof(SharedPage));
        gPage->step = first;
        gFirstStep = first;
        gPrefix = (long)start.steps.size();
        std::vector<HeadlessStep> steps = start.steps;
        steps.insert(steps.end(), all.steps.begin() + first, all.steps.end());
        int errPipe[2];
        if (pipe(errPipe) != 0) {
            result.failure = "cannot make a pipe";
            break;
        }
        // Text still buffered would be copied into the child and flushed a second time there.
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        if (pid == 0) {
            close(errPipe[0]);
            RunChild(program, dir, std::move(steps), errPipe[1]);
        }
        if (pid < 0) {
            // No child to watch: a wait or a kill of pid -1 would reach others.
            result.failure = SoakFormat("cannot start a session: %s", strerror(errno));
            close(errPipe[0]);
            close(errPipe[1]);
            break;
        }
        // While the parent held this end open, the read loop after the child's death would never
        // see the end of the pipe.
        close(errPipe[1]);
        std::string errors;
        long lastStep = -1;
        time_t lastMove = time(nullptr);
        int status = 0;
        bool hung = false;
        for (;;) {
            struct pollfd p = {errPipe[0], POLLIN, 0};
            // Reading while the child runs keeps it from blocking on a full pipe, which would look
            // like a hang. The 100 ms limit lets the step be watched when stderr is quiet.
            if (poll(&p, 1, 100) > 0) {
                char buf[4096];
                ssize_t n = read(errPipe[0], buf, sizeof buf);
                if (n > 0) errors.append(buf, (size_t)n);
            }
            pid_t w = waitpid(pid, &status, WNOHANG);
            if (w == pid) break;
            if (gPage->step != lastStep) {
                lastStep = gPage->step;
                lastMove = time(nullptr);
            } else if (time(nullptr) - lastMove > StallSeconds) {
                kill(pid, SIGKILL);
                // Waits without WNOHANG, so the killed child is reaped and its page no longer
                // changes.
                waitpid(pid, &status, 0);
                hung = true;
                break;
            }
        }
        for (;;) {
            char buf[4096];
            ssize_t n = read(errPipe[0], buf, sizeof buf);
            if (n <= 0) break;
            errors.append(buf, (size_t)n);
        }
        close(errPipe[0]);
        result.sessions++;
        result.checks += gPage->checks;
        long step = gPage->step;
        std::string where = SoakFormat("%s: %s, step %ld", program.name, rerun.c_str(), step);
        std::string context =
            "\nthe steps up to it:\n" + Recent(all.steps, step) + (errors.empty() ? "" : "stderr:\n" + errors);
        int end = gPage->end;
        if (end == EndUnfenced) {
            result.skipped = true;
            result.failure = gPage->message;
            break;
        }
        if (hung) {
            result.failure = where + SoakFormat(": no input taken for %d s (a hang)", StallSeconds) + context;
            break;
        }
        // Tested before the page's end code, so a crash during exit counts even when the child had
        // already reported a normal end.
        if (WIFSIGNALED(status)) {
            result.failure = where + ": the program died of signal " + strsignal(WTERMSIG(status)) + context;
            break;
        }
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (end == EndFailed) {
            result.failure = where + ": " + gPage->message + context;
            break;
        }
        if (end == EndRanOut) {
            // OnRanOut left with 0, so another status arose during exit, for example from the leak
            // check. The program's own list of statuses does not apply here.
            if (code != 0) {
                result.failure = where + SoakFormat(": the stream ended, then the exit status was %d", code) + context;
                break;
            }
            result.ok = true;
            result.steps = count;
            break;
        }
        if (end != EndExited) {
            result.failure = where + SoakFormat(": the program ended without a report (status %d)", code) + context;
            break;
        }
        bool allowed = false;
        for (int s : program.exitStatuses) allowed |= s == code;
        if (!allowed) {
            result.failure = where + SoakFormat(": the program exited with status %d", code) + context;
            break;
        }
        // The program ended itself: the next session goes on after the step
        // that ended it (at least one step further, so the run always ends).
        first = step > first ? step : first + 1;
        // From first 100, an end at step 140 continues at 140, while an end still at 100 continues
        // at 101. Nothing left to hand over means success.
        if (first >= count) {
            result.ok = true;
            result.steps = count;
        }
    }
    munmap(page, sizeof(SharedPage));
    gPage = nullptr;
    gStream = nullptr;
    // A failed run keeps its files for inspection.
    if (result.ok || result.skipped) RemoveScratch(dir);
    else result.failure += "\nscratch directory kept: " + dir;
    return result;
}

// Needs the mapped page, so it may be called only while RunSoak is at work.
void SoakCountCheck() { gPage->checks = gPage->checks + 1; }

void ExpectSoakClean(const char* name, const SoakProgram& program, uint64_t seed, long steps) {
    SoakResult r = RunSoak(program, SoakSeed(seed), SoakStepCount(steps));
    // GTEST_SKIP returns from this function, so the expectations below are not reached.
    if (r.skipped) GTEST_SKIP() << r.failure;
    EXPECT_TRUE(r.ok) << r.failure;
    // A run in which no check counted itself fails, even if every session ended well.
    EXPECT_GT(r.checks, 0);
    printf("%s soak: %ld steps, %d sessions, %ld checks\n", name, r.steps, r.sessions, r.checks);
}
