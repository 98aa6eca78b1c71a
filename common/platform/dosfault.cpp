// Fault injection for tests: a count of the layer's calls of each kind, one
// armed fault per kind (fail the nth call from now with an errno, or kill
// the process there) and the disk limit on writes.
// Invariant: counts only grow; an armed fault fires once and is disarmed
// before the failing call goes on, so a failure path that calls the layer
// again is never hit twice. Nothing here prints; the only way out of the
// process is the kill a test asked for.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

namespace {

struct ArmedFault {
    long at;  // the call count that fails (0: none armed)
    int err;  // its errno, or DosFaultDie
};

long counts[DosFaultKindCount];
ArmedFault armed[DosFaultKindCount];
// Bytes still allowed before the disk is full (-1 = no limit).
int64_t diskAllowance = -1;

bool ValidKind(int kind) { return kind >= 0 && kind < DosFaultKindCount; }

// Counts one call of the kind; the armed fault's errno when it is this one.
int Take(int kind) {
    long n = ++counts[kind];
    ArmedFault& a = armed[kind];
    if (a.at == 0 || n != a.at) return 0;
    a.at = 0;
    if (a.err == DosFaultDie) {
        // As a crash or a power cut: no handler, no clean-up, no buffers.
        kill(getpid(), SIGKILL);
        _exit(128 + SIGKILL);
    }
    return a.err;
}

}  // namespace

void DosInjectFault(int kind, long nth, int err) {
    if (!ValidKind(kind)) return;
    armed[kind].at = nth > 0 ? counts[kind] + nth : 0;
    armed[kind].err = err != 0 ? err : EIO;
}

long DosFaultCount(int kind) { return ValidKind(kind) ? counts[kind] : 0; }

void DosClearFaults() {
    for (ArmedFault& a : armed) a.at = 0;
    diskAllowance = -1;
}

void DosInjectWriteFailure(int nth, int err) { DosInjectFault(DosFaultWrite, nth, err); }

void DosInjectDiskLimit(int64_t bytes) { diskAllowance = bytes > 0 ? bytes : -1; }

int DosTakeFault(int kind) {
    if (!ValidKind(kind) || kind == DosFaultAnyFile) return 0;
    int err = Take(kind);
    int any = kind != DosFaultAlloc ? Take(DosFaultAnyFile) : 0;
    return err != 0 ? err : any;
}

int64_t DosTakeDiskAllowance(int64_t bytes) {
    if (diskAllowance < 0) return bytes;
    int64_t allowed = bytes < diskAllowance ? bytes : diskAllowance;
    diskAllowance -= allowed;
    return allowed;
}
