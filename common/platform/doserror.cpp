// DOS error state: the last failure (DOS code and errno), the nearest DOS
// code for an errno and the critical-error hook.
// Invariant: every failing DOS call of the layer ends in DosFail or
// DosFailWith, so DosLastError always names the latest failure. Nothing here
// prints or aborts; the handler's answer never turns a failure into success.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

namespace {

int lastError = DosErrNone;
int lastErrno = 0;
DosCriticalHandler criticalHandler = nullptr;

struct ErrnoMapping {
    int err;
    int dosError;
};

// errno to DOS error, for failures that are not critical errors.
const ErrnoMapping errnoTable[] = {
    {ENOENT, DosErrFileNotFound},    {ENOTDIR, DosErrPathNotFound}, {ENAMETOOLONG, DosErrPathNotFound},
    {ELOOP, DosErrPathNotFound},     {EMFILE, DosErrTooManyOpen},   {ENFILE, DosErrTooManyOpen},
    {EACCES, DosErrAccessDenied},    {EPERM, DosErrAccessDenied},   {EISDIR, DosErrAccessDenied},
    {ENOTEMPTY, DosErrAccessDenied}, {EBUSY, DosErrAccessDenied},   {ETXTBSY, DosErrAccessDenied},
    {EBADF, DosErrBadHandle},        {ENOMEM, DosErrNoMemory},      {EXDEV, DosErrNotSameDevice},
    {ENOSPC, DosErrDiskFull},        {EDQUOT, DosErrDiskFull},      {EFBIG, DosErrDiskFull},
    {EEXIST, DosErrFileExists},      {ENOSYS, DosErrBadFunction},   {ENOTSUP, DosErrBadFunction},
    {EROFS, DosErrWriteProtect},     {ENXIO, DosErrNotReady},       {ENODEV, DosErrNotReady},
    {EPIPE, DosErrNotReady},         {ECONNRESET, DosErrNotReady},
};

// The critical-error code for an errno, or -1 when DOS would not have
// raised a critical error for it.
int CriticalCode(int err, int access) {
    switch (err) {
        case EROFS: return DosCritWriteProtect;
        case ENXIO:
        case ENODEV:
        case EPIPE:
        case ECONNRESET: return DosCritNotReady;
        case EIO: return access == DosAccessRead ? DosCritReadFault : DosCritWriteFault;
        case ENOENT:
        case ENOTDIR: return access == DosAccessDevice ? DosCritNotReady : -1;
        default: return -1;
    }
}

}  // namespace

int DosErrorFromErrno(int err, int access) {
    int code = CriticalCode(err, access);
    if (code == DosCritNotReady) return DosErrNotReady;
    if (code == DosCritReadFault) return DosErrReadFault;
    if (code == DosCritWriteFault) return DosErrWriteFault;
    for (const ErrnoMapping& m : errnoTable)
        if (m.err == err) return m.dosError;
    return DosErrGeneral;
}

int DosFail(int err, int access) {
    if (err == 0) err = EIO;
    lastErrno = err;
    lastError = DosErrorFromErrno(err, access);
    int code = CriticalCode(err, access);
    if (code >= 0 && criticalHandler != nullptr) {
        // Whatever the handler answers, the call fails: ignore and retry
        // would both report a write that never reached the disk as done.
        (void)criticalHandler(code);
    }
    errno = err;
    return -1;
}

int DosFailName(int err, int access, const char* name) {
    DosFail(err, access);
    const char* slash = name != nullptr ? strrchr(name, '/') : nullptr;
    if (err != ENOENT || slash == nullptr || slash == name) return -1;
    char parent[DosPathMax];
    size_t n = (size_t)(slash - name);
    if (n >= sizeof parent) return -1;
    memcpy(parent, name, n);
    parent[n] = 0;
    struct stat st;
    if (stat(parent, &st) != 0 || !S_ISDIR(st.st_mode)) lastError = DosErrPathNotFound;
    errno = err;
    return -1;
}

int DosFailWith(int dosError, int err) {
    lastErrno = err;
    lastError = dosError;
    errno = err;
    return -1;
}

void DosSetCriticalHandler(DosCriticalHandler handler) { criticalHandler = handler; }

int DosLastError() { return lastError; }
int DosLastErrno() { return lastErrno; }
