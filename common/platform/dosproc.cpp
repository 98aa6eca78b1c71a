// Child programs: looking a program up along PATH, starting it with
// posix_spawn (so a program that cannot be started is a failure, never an
// exit status), waiting for it, and the command interpreter and the
// environment. Invariants: a child that shares the terminal runs between
// PlatformSuspend and PlatformResume, and while it runs the terminal's
// interrupt and quit keys reach the child only (as system() does); every
// child starts with default signal handling and none of our descriptors
// (they are all close-on-exec).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"
#include "common/platform/platform.h"
#include "common/platform/platform_internal.h"

extern char** environ;

namespace {

constexpr const char* DefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";
constexpr const char* ShellPath = "/bin/sh";

int CopyName(const char* name, size_t length, char* buffer, int size) {
    if (length >= (size_t)size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(buffer, name, length);
    buffer[length] = 0;
    return 0;
}

bool IsExecutableFile(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

int RunChild(const char* path, char* const argv[]) {
    struct sigaction ignore, oldInt, oldQuit;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    PlatformSuspend();
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    pid_t pid = 0;
    int err = DosSpawn(path, argv, -1, &pid);
    int status = err == 0 ? DosWaitChild(pid) : -1;
    if (err == 0 && status < 0) err = errno;
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    PlatformResume();
    if (err != 0) return DosFailWith(DosErrorFromErrno(err, DosAccessRead), err);
    return status;
}

}  // namespace

int DosFindProgram(const char* name, char* buffer, int size) {
    if (name == nullptr || name[0] == 0) {
        errno = ENOENT;
        return -1;
    }
    if (strchr(name, '/') != nullptr) return CopyName(name, strlen(name), buffer, size);
    const char* path = getenv("PATH");
    if (path == nullptr) path = DefaultSearchPath;
    size_t nameLength = strlen(name);
    for (const char* p = path;;) {
        const char* end = strchr(p, ':');
        size_t dirLength = end != nullptr ? (size_t)(end - p) : strlen(p);
        char candidate[DosPathMax];
        // An empty entry is the current directory.
        const char* dir = dirLength == 0 ? "." : p;
        size_t d = dirLength == 0 ? 1 : dirLength;
        if (d + 1 + nameLength < sizeof candidate) {
            memcpy(candidate, dir, d);
            candidate[d] = '/';
            memcpy(candidate + d + 1, name, nameLength + 1);
            if (IsExecutableFile(candidate)) return CopyName(candidate, strlen(candidate), buffer, size);
        }
        if (end == nullptr) break;
        p = end + 1;
    }
    errno = ENOENT;
    return -1;
}

int DosSpawn(const char* path, char* const argv[], int stdinFd, pid_t* pid) {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attr) != 0) return ENOMEM;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return ENOMEM;
    }
    sigset_t all, none;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    sigemptyset(&none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    if (stdinFd >= 0) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_setflags(&attr, flags);
    int err = posix_spawn(pid, path, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return err;
}

int DosWaitChild(pid_t pid) {
    int st = 0;
    for (;;) {
        if (waitpid(pid, &st, 0) >= 0) break;
        if (errno != EINTR) return -1;
        // A hang-up or a request to end does not wait for the child: the
        // emergency save runs now (the poll ends the program after it).
        if (PlatformStopPending()) PlatformPoll();
    }
    if (WIFEXITED(st)) return WEXITSTATUS(st);
    if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
    return -1;
}

int DosRunProgram(const char* path, char* const argv[]) {
    const char* program = path != nullptr ? path : argv != nullptr ? argv[0] : nullptr;
    if (argv == nullptr || argv[0] == nullptr || program == nullptr) return DosFailWith(DosErrBadFunction, EINVAL);
    char full[DosPathMax];
    if (DosFindProgram(program, full, sizeof full) != 0)
        return DosFailWith(DosErrorFromErrno(errno, DosAccessRead), errno);
    return RunChild(full, argv);
}

int DosRunCommand(const char* commandLine) {
    if (commandLine == nullptr) return DosFailWith(DosErrBadFunction, EINVAL);
    char sh[] = "sh";
    char dashC[] = "-c";
    char* argv[] = {sh, dashC, const_cast<char*>(commandLine), nullptr};
    return RunChild(ShellPath, argv);
}

const char* DosCommandInterpreter() {
    const char* comspec = getenv("COMSPEC");
    if (comspec != nullptr && comspec[0] != 0) return comspec;
    const char* shell = getenv("SHELL");
    if (shell != nullptr && shell[0] != 0) return shell;
    return ShellPath;
}

long DosProcessId() { return (long)getpid(); }

long DosUserId() { return (long)getuid(); }

int DosHostName(char* buffer, int size) {
    if (buffer == nullptr || size < 2) return -1;
    if (gethostname(buffer, (size_t)size - 1) != 0) {
        buffer[0] = 0;
        return -1;
    }
    buffer[size - 1] = 0;
    return 0;
}

int64_t DosProcessStartTime(long pid) {
    if (pid <= 0) return -1;
    if (DosTakeFault(DosFaultRead)) return -1;
    char name[64];
    snprintf(name, sizeof name, "/proc/%ld/stat", pid);
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[1024];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return -1;
    text[n] = 0;
    // "pid (command) state ppid ...": the command may hold blanks and
    // parentheses, so the fields count from the last ')'. The start time
    // is field 22, the 20th after it.
    const char* p = strrchr(text, ')');
    if (p == nullptr) return -1;
    for (int field = 0; field < 20; field++) {
        p = strchr(p + 1, ' ');
        if (p == nullptr) return -1;
    }
    char* end = nullptr;
    long long start = strtoll(p + 1, &end, 10);
    return end != p + 1 && start >= 0 ? (int64_t)start : -1;
}

const char* DosGetEnv(const char* name) {
    if (name == nullptr || name[0] == 0) return nullptr;
    return getenv(name);
}
