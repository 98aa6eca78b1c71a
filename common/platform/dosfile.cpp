// DOS file handles on POSIX descriptors: open modes, text-mode CR LF
// translation both ways, buffered reads and writes, lines, seek and length,
// flush to disk, exclusive creation.
// Invariants: a handle's buffer holds either unread input (the descriptor
// stands past it) or unwritten output (to go out before anything else
// happens on the handle), never both. A CR is translated only once the
// byte after it is known, so a CR LF split across two reads still becomes
// one LF. Every failure goes through DosFail; nothing prints or aborts.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

namespace {

// Handle numbers are slot indexes shifted by this base, so slot 0 is handle 5. TakeSlot adds it
// and HandleOf subtracts it.
constexpr int HandleBase = 5;  // DOS keeps 0..4 for its own devices
constexpr int HandleBufferSize = 8192;
// DosCreateTemporary and DosIsTemporaryOf must cut the name at the same length, or a long name's
// temporaries would no longer be recognised.
constexpr int TemporaryStemMax = 200;  // of the name a temporary file is named after

// FlagText turns on CR LF translation, FlagSocket makes WriteOut use send, and FlagRegular marks
// descriptors that can be moved back, read until full and synced.
enum : uint8_t {
    FlagRead = 1,
    FlagWrite = 2,
    FlagText = 4,
    FlagSocket = 8,
    FlagRegular = 16,
};
enum : uint8_t { BufferIdle = 0, BufferReading = 1, BufferWriting = 2 };

// One slot of the fixed table. When writing, the pending output is buffer[0..len) and pos stays 0.
// When idle, both are 0 and the descriptor's own position is the handle's position.
struct DosHandle {
    bool inUse;
    int fd;
    uint8_t flags;
    uint8_t bufferMode;
    pid_t child;   // the print spooler behind an LPT1 handle
    int pos, len;  // reading: unread bytes are buffer[pos..len)
    char buffer[HandleBufferSize];
};

DosHandle handles[DosHandleMax];

// Range and use are both checked, and a bad handle is recorded here as EBADF, so callers simply
// return -1 on null.
DosHandle* HandleOf(int handle) {
    int i = handle - HandleBase;
    if (i < 0 || i >= DosHandleMax || !handles[i].inUse) {
        DosFailWith(DosErrBadHandle, EBADF);
        return nullptr;
    }
    return &handles[i];
}

// A free slot with the descriptor in it, as a handle; -1 (closing fd) when
// the table is full.
int TakeSlot(int fd, uint8_t flags, pid_t child) {
    for (int i = 0; i < DosHandleMax; i++) {
        DosHandle& h = handles[i];
        if (h.inUse) continue;
        h.inUse = true;
        h.fd = fd;
        h.flags = flags;
        h.bufferMode = BufferIdle;
        h.child = child;
        h.pos = h.len = 0;
        return i + HandleBase;
    }
    // The descriptor is closed before the wait, because the spooler sees the end of its input only
    // then.
    close(fd);
    if (child > 0) DosWaitChild(child);
    return DosFailWith(DosErrTooManyOpen, EMFILE);
}

struct OpenMode {
    int flags;  // open(2)
    bool text;
};

// Accepts r, w or a followed by any mix of +, t and b. Binary is the default and b changes
// nothing, so "w+t" gives O_CREAT | O_TRUNC | O_RDWR with text set. On -1 the contents of m must
// not be used.
int ParseMode(const char* mode, OpenMode* m) {
    if (mode == nullptr) return -1;
    int access;
    switch (mode[0]) {
        case 'r':
            access = 0;
            m->flags = 0;
            break;
        case 'w':
            access = 1;
            m->flags = O_CREAT | O_TRUNC;
            break;
        case 'a':
            access = 1;
            m->flags = O_CREAT | O_APPEND;
            break;
        default: return -1;
    }
    bool plus = false;
    m->text = false;
    for (const char* p = mode + 1; *p != 0; p++) {
        if (*p == '+') plus = true;
        else if (*p == 't') m->text = true;
        else if (*p != 'b') return -1;
    }
    m->flags |= plus ? O_RDWR : access == 0 ? O_RDONLY : O_WRONLY;
    return 0;
}

// Loops because a single write may take only part of the bytes. Returns 0 once all are out, not a
// count. Bytes sent before a failure stay sent.
long WriteOut(DosHandle* h, const char* p, long n) {
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a spooler that has gone into EPIPE, which DosFail reports
        // as not ready; without it SIGPIPE could end the process.
        ssize_t w = (h->flags & FlagSocket) ? send(h->fd, p, (size_t)n, MSG_NOSIGNAL) : write(h->fd, p, (size_t)n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return DosFail(errno, DosAccessWrite);
        }
        // A write that takes nothing counts as a full disk; carrying on would loop forever.
        if (w == 0) return DosFail(ENOSPC, DosAccessWrite);
        p += w;
        n -= w;
    }
    return 0;
}

// Sends what is buffered for writing; the buffer is empty afterwards, also
// when that failed.
int FlushBuffer(DosHandle* h) {
    if (h->bufferMode != BufferWriting) return 0;
    int len = h->len;
    // The state is reset before the write, so after a failure a later flush or close does not send
    // the same bytes twice. The bytes themselves stay in place for WriteOut, with their number in
    // len.
    h->bufferMode = BufferIdle;
    h->pos = h->len = 0;
    return WriteOut(h, h->buffer, len) < 0 ? -1 : 0;
}

// Forgets buffered input, moving the descriptor back to the first unread
// byte so that a write or a seek starts where the reader stands.
int DropInput(DosHandle* h) {
    if (h->bufferMode != BufferReading) return 0;
    int unread = h->len - h->pos;
    h->bufferMode = BufferIdle;
    h->pos = h->len = 0;
    // With 100 bytes read and 40 consumed, the descriptor moves back 60. A pipe or terminal cannot
    // be moved back, so its unread bytes are dropped.
    if (unread > 0 && (h->flags & FlagRegular) && lseek(h->fd, -unread, SEEK_CUR) < 0)
        return DosFail(errno, DosAccessRead);
    return 0;
}

// Reads more input behind the unread bytes: the bytes added, 0 at the end
// of the file, -1.
long Fill(DosHandle* h) {
    // Pending output must go out first, since the same buffer is about to hold input.
    if (h->bufferMode != BufferReading) {
        if (FlushBuffer(h) < 0) return -1;
        h->bufferMode = BufferReading;
        h->pos = h->len = 0;
    }
    // Unread bytes slide to the front to make room. Transfer calls this with at most one unread
    // byte, a CR, so the read below always has space and a result of 0 really means the end of the
    // file.
    if (h->pos > 0) {
        memmove(h->buffer, h->buffer + h->pos, (size_t)(h->len - h->pos));
        h->len -= h->pos;
        h->pos = 0;
    }
    for (;;) {
        ssize_t r = read(h->fd, h->buffer + h->len, (size_t)(HandleBufferSize - h->len));
        if (r < 0) {
            if (errno == EINTR) continue;
            return DosFail(errno, DosAccessRead);
        }
        h->len += (int)r;
        return r;
    }
}

// Moves up to count bytes of input to out, turning CR LF into LF in text
// mode; with `line`, stops after an LF. The count moved, or -1.
long Transfer(DosHandle* h, char* out, long count, bool line) {
    bool text = (h->flags & FlagText) != 0;
    long n = 0;
    while (n < count) {
        if (h->bufferMode != BufferReading || h->pos == h->len) {
            long r = Fill(h);
            if (r < 0) return -1;
            if (r == 0) break;
        }
        const char* src = h->buffer + h->pos;
        if (text && *src == '\r') {
            // The byte after the CR decides; it may still be unread.
            if (h->pos + 1 == h->len && Fill(h) < 0) return -1;
            // Fill may have moved the CR to the front of the buffer, so the pointer is taken
            // again.
            src = h->buffer + h->pos;
            if (h->pos + 1 < h->len && src[1] == '\n') {
                h->pos += 2;
                out[n++] = '\n';
                if (line) break;
            } else {
                // A CR followed by something else, or by the end of the file, is passed through
                // unchanged.
                h->pos++;
                out[n++] = '\r';
            }
            continue;
        }
        long take = h->len - h->pos;
        if (take > count - n) take = count - n;
        if (line) {
            const void* lf = memchr(src, '\n', (size_t)take);
            // The run includes the LF, so the line ends with it.
            if (lf != nullptr) take = static_cast<const char*>(lf) - src + 1;
        }
        // The run stops short of the next CR, which the next round handles. The first byte is not
        // a CR here, so at least one byte is copied and out[n - 1] below is valid.
        if (text) {
            const void* cr = memchr(src, '\r', (size_t)take);
            if (cr != nullptr) take = static_cast<const char*>(cr) - src;
        }
        memcpy(out + n, src, (size_t)take);
        h->pos += (int)take;
        n += take;
        if (line && out[n - 1] == '\n') break;
    }
    return n;
}

// Buffers count bytes for writing (LF as CR LF in text mode).
int Put(DosHandle* h, const char* p, long count) {
    bool text = (h->flags & FlagText) != 0;
    // Large binary blocks skip the buffer. What is already buffered goes out first to keep the
    // order.
    if (!text && count >= HandleBufferSize) {
        if (FlushBuffer(h) < 0) return -1;
        return WriteOut(h, p, count) < 0 ? -1 : 0;
    }
    while (count > 0) {
        if (h->bufferMode != BufferWriting) {
            h->bufferMode = BufferWriting;
            h->pos = h->len = 0;
        }
        // Two free bytes are required so a CR LF pair always fits whole. At len 8191 the buffer is
        // flushed although one byte is left.
        if (HandleBufferSize - h->len < 2 && FlushBuffer(h) < 0) return -1;
        // A flush leaves the handle idle, so the loop starts again and puts it back into writing
        // mode.
        if (h->bufferMode != BufferWriting) continue;
        long room = HandleBufferSize - h->len;
        if (text && *p == '\n') {
            h->buffer[h->len++] = '\r';
            h->buffer[h->len++] = '\n';
            p++;
            count--;
            continue;
        }
        long take = count < room ? count : room;
        if (text) {
            const void* lf = memchr(p, '\n', (size_t)take);
            if (lf != nullptr) take = static_cast<const char*>(lf) - p;
        }
        memcpy(h->buffer + h->len, p, (size_t)take);
        h->len += (int)take;
        p += take;
        count -= take;
    }
    return 0;
}

// How many of the caller's bytes go out within `allowed` bytes on disk.
long PrefixWithin(const DosHandle* h, const char* p, long count, int64_t allowed) {
    if (!(h->flags & FlagText)) return allowed < count ? (long)allowed : count;
    long n = 0;
    int64_t size = 0;
    while (n < count) {
        int64_t next = size + (p[n] == '\n' ? 2 : 1);
        if (next > allowed) break;
        size = next;
        n++;
    }
    return n;
}

// Opens an ordinary path and puts it in the table. O_CLOEXEC keeps the descriptor out of programs
// started later, and O_NOCTTY keeps a terminal from becoming the controlling one.
int OpenFile(const char* name, int flags, unsigned permissions, bool text) {
    int fd;
    do fd = open(name, flags | O_CLOEXEC | O_NOCTTY, permissions);
    while (fd < 0 && errno == EINTR);
    int access = (flags & (O_WRONLY | O_RDWR)) ? DosAccessWrite : DosAccessRead;
    // DosFailName also looks at the parent directory, so a missing directory is told apart from a
    // missing file.
    if (fd < 0) return DosFailName(errno, access, name);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        // errno is saved because close may overwrite it.
        int err = errno;
        close(fd);
        return DosFail(err, access);
    }
    // POSIX lets a directory be opened for reading, so it has to be refused here.
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        return DosFailWith(DosErrAccessDenied, EISDIR);
    }
    uint8_t f = text ? FlagText : 0;
    if ((flags & O_ACCMODE) != O_WRONLY) f |= FlagRead;
    if ((flags & O_ACCMODE) != O_RDONLY) f |= FlagWrite;
    if (S_ISREG(st.st_mode)) f |= FlagRegular;
    return TakeSlot(fd, f, 0);
}

}  // namespace

// The order decides which error wins: a bad mode, then an empty name, then an injected fault, and
// only then the open. Device names go to DosOpenDevice and do not reach the file system as paths.
int DosOpen(const char* name, const char* mode) {
    OpenMode m;
    if (ParseMode(mode, &m) != 0) return DosFailWith(DosErrBadAccess, EINVAL);
    if (name == nullptr || name[0] == 0) return DosFailWith(DosErrFileNotFound, ENOENT);
    if (int err = DosTakeFault(DosFaultOpen))
        return DosFailName(err, (m.flags & O_ACCMODE) != O_RDONLY ? DosAccessWrite : DosAccessRead, name);
    int device = DosDeviceIndex(name);
    if (device < 0) return OpenFile(name, m.flags, 0666, m.text);
    int fd;
    pid_t child;
    if (DosOpenDevice(device, m.flags, &fd, &child) != 0) return -1;
    uint8_t f = m.text ? FlagText : 0;
    if ((m.flags & O_ACCMODE) != O_WRONLY) f |= FlagRead;
    if ((m.flags & O_ACCMODE) != O_RDONLY) f |= FlagWrite;
    // A child means the descriptor leads to the spooler, so writes must go through send.
    if (child > 0) f |= FlagSocket;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f |= FlagRegular;
    return TakeSlot(fd, f, child);
}

// Moves redirected input to a handle of its own and points descriptor 0 at the terminal, so the
// data and the keyboard can be read separately. A terminal on descriptor 0 is refused, as there is
// no redirected input to take.
int DosOpenStandardInput() {
    if (isatty(0)) return DosFailWith(DosErrAccessDenied, ENOTTY);
    int fd = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return DosFail(errno, DosAccessRead);
    int keys = open("/dev/tty", O_RDWR | O_NOCTTY);
    // Without a terminal, descriptor 0 reads as empty instead of competing with the handle for the
    // same input.
    if (keys < 0) keys = open("/dev/null", O_RDONLY);
    if (keys > 0) {
        dup2(keys, 0);
        close(keys);
    }
    uint8_t f = FlagRead;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f |= FlagRegular;
    return TakeSlot(fd, f, 0);
}

// The DosCrash functions work on bare descriptors, without the handle table or its buffers. They
// report failure only as -1 and do not touch the last DOS error or call the critical handler.
// O_EXCL makes an existing name fail rather than be overwritten.
int DosCrashCreate(const char* name, unsigned permissions) {
    if (name == nullptr || name[0] == 0 || DosTakeFault(DosFaultOpen)) return -1;
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions & 07777);
    if (fd >= 0) fchmod(fd, permissions & 07777);  // the umask may have narrowed it
    return fd;
}

// All or nothing in its answer: the full count or -1, though part of the data may already be in
// the file.
long DosCrashWrite(int fd, const void* bytes, long count) {
    if (count > 0 && DosTakeFault(DosFaultWrite)) return -1;
    const char* at = (const char*)bytes;
    long left = count;
    while (left > 0) {
        ssize_t n = write(fd, at, (size_t)left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        at += n;
        left -= n;
    }
    return count;
}

int DosCrashClose(int fd) {
    if (DosTakeFault(DosFaultClose)) {
        close(fd);
        return -1;
    }
    // The sync result is kept until after the close, so the descriptor is released even when
    // syncing failed.
    int r = fsync(fd);
    return close(fd) == 0 && r == 0 ? 0 : -1;
}

int DosCrashDelete(const char* name) {
    if (DosTakeFault(DosFaultDelete)) return -1;
    return unlink(name) == 0 ? 0 : -1;
}

// A device name counts as an existing file. The umask still narrows the permissions here, unlike
// in DosCreateTemporary.
int DosCreateNew(const char* name, unsigned permissions) {
    if (name == nullptr || name[0] == 0) return DosFailWith(DosErrFileNotFound, ENOENT);
    if (DosDeviceIndex(name) >= 0) return DosFailWith(DosErrFileExists, EEXIST);
    if (int err = DosTakeFault(DosFaultOpen)) return DosFailName(err, DosAccessWrite, name);
    return OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, permissions & 07777, false);
}

// Creates the file in the directory of beside and returns a write-only binary handle. The caller's
// buffer receives the name only on success.
int DosCreateTemporary(const char* beside, char* buffer, int size, unsigned permissions) {
    if (beside == nullptr || beside[0] == 0 || buffer == nullptr) return DosFailWith(DosErrFileNotFound, ENOENT);
    const char* slash = strrchr(beside, '/');
    int dirLength = slash != nullptr ? (int)(slash - beside) + 1 : 0;
    const char* base = beside + dirLength;
    int baseLength = (int)strlen(base);
    if (baseLength > TemporaryStemMax) baseLength = TemporaryStemMax;
    // "<dir>/.<name>.XXXXXX" and the NUL
    int need = dirLength + 1 + baseLength + 8;
    // For "/a/b.txt" need is 3 + 1 + 5 + 8 = 17: the 16 characters of "/a/.b.txt.XXXXXX" and the
    // NUL.
    if (need > size || need > DosPathMax) return DosFailWith(DosErrPathNotFound, ENAMETOOLONG);
    if (int err = DosTakeFault(DosFaultOpen)) return DosFailName(err, DosAccessWrite, beside);
    char name[DosPathMax];
    memcpy(name, beside, (size_t)dirLength);
    name[dirLength] = '.';
    memcpy(name + dirLength + 1, base, (size_t)baseLength);
    memcpy(name + dirLength + 1 + baseLength, ".XXXXXX", 8);
    int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) return DosFail(errno, DosAccessWrite);
    // mkostemp creates the file for its owner only; fchmod then sets the exact bits, which the
    // umask does not narrow.
    if (fchmod(fd, permissions & 07777) != 0) {
        int err = errno;
        close(fd);
        unlink(name);
        return DosFail(err, DosAccessWrite);
    }
    int handle = TakeSlot(fd, FlagWrite | FlagRegular, 0);
    if (handle < 0) {
        // TakeSlot has already closed the descriptor, so only the name is left to remove.
        unlink(name);
        return -1;
    }
    memcpy(buffer, name, strlen(name) + 1);
    return handle;
}

// Expects entry as a bare name without a directory. For "/a/b.txt", ".b.txt.Ab12Zz" matches: 1 + 5
// + 7 = 13 characters, with six letters or digits at the end.
int DosIsTemporaryOf(const char* beside, const char* entry) {
    if (beside == nullptr || entry == nullptr || entry[0] != '.') return 0;
    const char* slash = strrchr(beside, '/');
    const char* base = slash != nullptr ? slash + 1 : beside;
    size_t baseLength = strlen(base);
    if (baseLength > (size_t)TemporaryStemMax) baseLength = TemporaryStemMax;
    if (baseLength == 0 || strlen(entry) != 1 + baseLength + 7 || memcmp(entry + 1, base, baseLength) != 0 ||
        entry[1 + baseLength] != '.')
        return 0;
    for (const char* p = entry + 2 + baseLength; *p; p++)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))) return 0;
    return 1;
}

unsigned DosNewFilePermissions(unsigned permissions) {
    // The mask can be read only by setting it, so the second call puts it back. With mask 022,
    // 0666 becomes 0644.
    mode_t mask = umask(0);
    umask(mask);
    return permissions & 07777 & ~(unsigned)mask;
}

// Text handles read through the buffer. Binary ones first use up what DosReadLine left there, then
// read straight into the caller's memory. A regular file gives fewer than count bytes only at its
// end.
long DosRead(int handle, void* buffer, long count) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (!(h->flags & FlagRead)) return DosFailWith(DosErrAccessDenied, EBADF);
    if (count < 0 || (buffer == nullptr && count > 0)) return DosFailWith(DosErrBadAccess, EINVAL);
    if (int err = DosTakeFault(DosFaultRead)) return DosFail(err, DosAccessRead);
    char* out = static_cast<char*>(buffer);
    if (h->flags & FlagText) return Transfer(h, out, count, false);
    long n = 0;
    if (h->bufferMode == BufferReading) {
        long take = h->len - h->pos;
        if (take > count) take = count;
        memcpy(out, h->buffer + h->pos, (size_t)take);
        h->pos += (int)take;
        n = take;
        if (n == count) return n;
    } else if (FlushBuffer(h) < 0) {
        return -1;
    }
    while (n < count) {
        ssize_t r = read(h->fd, out + n, (size_t)(count - n));
        if (r < 0) {
            if (errno == EINTR) continue;
            return DosFail(errno, DosAccessRead);
        }
        if (r == 0) break;
        n += r;
        if (!(h->flags & FlagRegular)) break;  // a device gives what it has
    }
    return n;
}

// The result counts the LF when there is one; 0 means the end of the file. A line longer than size
// - 1 comes back in pieces, the earlier ones without an LF. Size must be at least 2 to hold one
// byte and the NUL.
long DosReadLine(int handle, char* buffer, long size) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (!(h->flags & FlagRead)) return DosFailWith(DosErrAccessDenied, EBADF);
    if (buffer == nullptr || size < 2) return DosFailWith(DosErrBadAccess, EINVAL);
    if (int err = DosTakeFault(DosFaultRead)) return DosFail(err, DosAccessRead);
    long n = Transfer(h, buffer, size - 1, true);
    if (n < 0) return -1;
    buffer[n] = 0;
    return n;
}

// On a full disk the part that fits is still put into the buffer, yet the call returns -1, so a
// failed write may have lengthened the file.
long DosWrite(int handle, const void* buffer, long count) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (!(h->flags & FlagWrite)) return DosFailWith(DosErrAccessDenied, EBADF);
    if (count < 0 || (buffer == nullptr && count > 0)) return DosFailWith(DosErrBadAccess, EINVAL);
    if (count == 0) return 0;
    if (int err = DosTakeFault(DosFaultWrite)) return DosFail(err, DosAccessWrite);
    if (DropInput(h) < 0) return -1;
    const char* p = static_cast<const char*>(buffer);
    // The disk limit is counted in bytes on disk, so each LF of a text handle adds one for its CR.
    int64_t raw = count;
    if (h->flags & FlagText)
        for (long i = 0; i < count; i++) raw += p[i] == '\n';
    int64_t allowed = DosTakeDiskAllowance(raw);
    long fits = allowed < raw ? PrefixWithin(h, p, count, allowed) : count;
    if (fits > 0 && Put(h, p, fits) < 0) return -1;
    if (fits < count) return DosFail(ENOSPC, DosAccessWrite);
    return count;
}

// Offsets count bytes on disk, so in text mode a CR LF counts as two. Pending output goes out
// first, so that it lands at the old position and SEEK_END includes it.
int64_t DosSeek(int handle, int64_t offset, int whence) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    int how = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
    if (how < 0) return DosFailWith(DosErrBadFunction, EINVAL);
    if (FlushBuffer(h) < 0) return -1;
    if (h->bufferMode == BufferReading) {
        // The descriptor stands past the unread bytes. At 100 with 30 unread the reader is at 70,
        // so a move of +5 becomes -25 and lands on 75.
        if (how == SEEK_CUR) offset -= h->len - h->pos;
        h->bufferMode = BufferIdle;
        h->pos = h->len = 0;
    }
    off_t at = lseek(h->fd, (off_t)offset, how);
    if (at < 0) return DosFail(errno, DosAccessRead);
    return at;
}

// Asking for the position has the side effects of a seek: output is flushed and buffered input is
// dropped, to be read again later.
int64_t DosTell(int handle) { return DosSeek(handle, 0, 1); }

int64_t DosLength(int handle) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    // Without the flush the size would miss bytes still in the buffer.
    if (FlushBuffer(h) < 0) return -1;
    struct stat st;
    if (fstat(h->fd, &st) != 0) return DosFail(errno, DosAccessRead);
    return S_ISREG(st.st_mode) ? (int64_t)st.st_size : 0;
}

int DosFlush(int handle) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (!(h->flags & FlagWrite)) return 0;
    if (int err = DosTakeFault(DosFaultWrite)) return DosFail(err, DosAccessWrite);
    if (FlushBuffer(h) < 0) return -1;
    // Only regular files are synced, as pipes, sockets and terminals do not support it.
    if ((h->flags & FlagRegular) && fsync(h->fd) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

// Past the handle check, the slot and descriptor are given up whatever fails, so a failed close
// must not be repeated. The result reports the first failure.
int DosClose(int handle) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if ((h->flags & FlagWrite) != 0) {
        if (int err = DosTakeFault(DosFaultClose)) {
            // As a close whose last bytes never reached the disk.
            h->bufferMode = BufferIdle;
            h->pos = h->len = 0;
            close(h->fd);
            if (h->child > 0) DosWaitChild(h->child);
            h->inUse = false;
            return DosFail(err, DosAccessWrite);
        }
    }
    int result = FlushBuffer(h);
    // An interrupted close is not retried: on Linux the descriptor is already released and its
    // number may be in use again.
    if (close(h->fd) != 0 && errno != EINTR && result == 0) result = DosFail(errno, DosAccessWrite);
    if (h->child > 0) {
        // The spooler has all of it once its input is closed; a spooler
        // that failed is a printer that is not ready.
        int status = DosWaitChild(h->child);
        if (status != 0 && result == 0) result = DosFail(ENXIO, DosAccessDevice);
    }
    h->inUse = false;
    return result;
}

int DosSetHandlePermissions(int handle, unsigned permissions) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (int err = DosTakeFault(DosFaultChange)) return DosFail(err, DosAccessWrite);
    if (fchmod(h->fd, permissions & 07777) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosSetHandleOwner(int handle, long owner, long group) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (int err = DosTakeFault(DosFaultChange)) return DosFail(err, DosAccessWrite);
    // An id of -1 tells fchown to leave that owner or group as it is.
    if (fchown(h->fd, owner < 0 ? (uid_t)-1 : (uid_t)owner, group < 0 ? (gid_t)-1 : (gid_t)group) != 0)
        return DosFail(errno, DosAccessWrite);
    return 0;
}

// Attributes are added to or replaced on the handle's file; others already there stay. A source
// file system without attributes counts as success with nothing to copy. The l-calls read a
// symbolic link itself, not its target.
int DosCopyExtendedAttributes(const char* from, int handle) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr || from == nullptr) return -1;
    if (int err = DosTakeFault(DosFaultChange)) return DosFail(err, DosAccessWrite);
    static char names[1 << 16];
    static char value[1 << 16];
    ssize_t n = llistxattr(from, names, sizeof names);
    if (n < 0) return errno == ENOTSUP ? 0 : DosFail(errno, DosAccessWrite);
    // The list is a run of NUL-terminated names, so each step skips one name and its NUL.
    for (const char* name = names; name < names + n; name += strlen(name) + 1) {
        ssize_t length = lgetxattr(from, name, value, sizeof value);
        if (length < 0) return DosFail(errno, DosAccessWrite);
        if (fsetxattr(h->fd, name, value, (size_t)length, 0) != 0) return DosFail(errno, DosAccessWrite);
    }
    return 0;
}

int DosSetLength(int handle, int64_t length) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    if (!(h->flags & FlagWrite)) return DosFailWith(DosErrAccessDenied, EBADF);
    if (length < 0) return DosFailWith(DosErrBadAccess, EINVAL);
    if (int err = DosTakeFault(DosFaultChange)) return DosFail(err, DosAccessWrite);
    // Output still buffered would otherwise be written after the cut and could make the file
    // longer again.
    if (FlushBuffer(h) < 0 || DropInput(h) < 0) return -1;
    int r;
    do r = ftruncate(h->fd, (off_t)length);
    while (r != 0 && errno == EINTR);
    if (r != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosGetHandleStatus(int handle, DosFileStatus* status) {
    DosHandle* h = HandleOf(handle);
    if (h == nullptr) return -1;
    // Flushed first so that the reported size includes what was written through this handle.
    if (FlushBuffer(h) < 0) return -1;
    struct stat st;
    if (fstat(h->fd, &st) != 0) return DosFail(errno, DosAccessRead);
    DosFillStatus(&st, "", status);
    return 0;
}
