// The DOS character devices LPT1..LPT3 and COM1..COM4 and where they lead
// here: LPT1 to the print spooler (lp, started without a shell, its input a
// socket so that a spooler that dies cannot kill us with SIGPIPE) when one
// is on PATH, else /dev/lp0; LPT2, LPT3 to /dev/lp1, /dev/lp2; COM1..COM4
// to /dev/ttyS0../dev/ttyS3. A test may point any of them at a file.
// Invariants: a device node is never created or truncated (only a file a
// test put in a device's place is); a device that is not there is "not
// ready" through the critical-error hook.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

namespace {

constexpr int DeviceCount = 7;

const char* const deviceNames[DeviceCount] = {
    "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4",
};
const char* const deviceNodes[DeviceCount] = {
    "/dev/lp0", "/dev/lp1", "/dev/lp2", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3",
};
constexpr const char* SpoolerName = "lp";

// A file standing in for the device (tests); empty: the real one.
char redirects[DeviceCount][DosPathMax];

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// LPT1 through the spooler: its input is our end of a socket pair.
int OpenSpooler(const char* spooler, int* fd, pid_t* child) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return DosFail(errno, DosAccessDevice);
    char name[] = "lp";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    int err = DosSpawn(spooler, argv, pair[1], &pid);
    close(pair[1]);
    if (err != 0) {
        close(pair[0]);
        return DosFail(ENXIO, DosAccessDevice);
    }
    shutdown(pair[0], SHUT_RD);
    *fd = pair[0];
    *child = pid;
    return 0;
}

int OpenNode(const char* node, int openFlags, int* fd) {
    // No creation or truncation of a node; no waiting for a carrier.
    int flags = (openFlags & O_ACCMODE) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int d;
    do d = open(node, flags);
    while (d < 0 && errno == EINTR);
    if (d < 0) return DosFail(errno, DosAccessDevice);
    int fl = fcntl(d, F_GETFL);
    if (fl >= 0) fcntl(d, F_SETFL, fl & ~O_NONBLOCK);
    *fd = d;
    return 0;
}

}  // namespace

int DosDeviceIndex(const char* name) {
    if (name == nullptr) return -1;
    size_t n = strlen(name);
    if (n == 5 && name[4] == ':') n = 4;
    if (n != 4) return -1;
    for (int i = 0; i < DeviceCount; i++) {
        const char* d = deviceNames[i];
        if (Upper(name[0]) == d[0] && Upper(name[1]) == d[1] && Upper(name[2]) == d[2] && name[3] == d[3]) return i;
    }
    return -1;
}

int DosIsDeviceName(const char* name) { return DosDeviceIndex(name) >= 0 ? 1 : 0; }

int DosSetDevicePath(const char* device, const char* path) {
    int i = DosDeviceIndex(device);
    if (i < 0) return DosFailWith(DosErrFileNotFound, ENODEV);
    if (path == nullptr || path[0] == 0) {
        redirects[i][0] = 0;
        return 0;
    }
    size_t n = strlen(path);
    if (n >= sizeof redirects[i]) return DosFailWith(DosErrPathNotFound, ENAMETOOLONG);
    memcpy(redirects[i], path, n + 1);
    return 0;
}

int DosOpenDevice(int index, int openFlags, int* fd, pid_t* child) {
    *fd = -1;
    *child = 0;
    if (index < 0 || index >= DeviceCount) return DosFailWith(DosErrFileNotFound, ENODEV);
    if (redirects[index][0] != 0) {
        int d;
        do d = open(redirects[index], openFlags | O_CLOEXEC | O_NOCTTY, 0666);
        while (d < 0 && errno == EINTR);
        if (d < 0) return DosFail(errno, DosAccessDevice);
        *fd = d;
        return 0;
    }
    if (index == 0 && (openFlags & O_ACCMODE) == O_WRONLY) {
        char spooler[DosPathMax];
        if (DosFindProgram(SpoolerName, spooler, sizeof spooler) == 0) return OpenSpooler(spooler, fd, child);
    }
    return OpenNode(deviceNodes[index], openFlags, fd);
}
