// DOS names and directories on POSIX: exists, delete, rename, attributes
// (R: the owner cannot write; H: a name starting with a dot; S: neither a
// regular file nor a directory; A never), packed dates in local time, find
// first / next over opendir in the directory's order with the DOS mask
// rule, current directory, free space, and the status calls that saving
// and copying need beyond DOS. Invariants: a name is stat'ed through its
// links and falls back to the link itself only when that leads nowhere;
// delete never removes a directory and never follows a link.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

namespace {

// A packed date has seven bits for the year, counted from 1980, so 1980 to 2107 is all it can
// hold. PackTime clamps to this range, and DosSetFileTime adds the first year back.
constexpr int DosFirstYear = 1980;
constexpr int DosLastYear = 1980 + 127;

// The last part of a name, trailing slashes aside, into out (DosNameMax).
void LastComponent(const char* name, char* out) {
    // "a/b//" gives "b": end drops to 3, start to 2. For "/" the end stops at 1 and so does start,
    // so out is the empty string, which DosAttributesOf does not count as hidden. A part longer
    // than DosNameMax - 1 bytes is cut.
    size_t end = strlen(name);
    while (end > 1 && name[end - 1] == '/') end--;
    size_t start = end;
    while (start > 0 && name[start - 1] != '/') start--;
    size_t n = end - start;
    if (n >= (size_t)DosNameMax) n = DosNameMax - 1;
    memcpy(out, name + start, n);
    out[n] = 0;
}

// stat through links; a link that leads nowhere is taken as itself.
int StatName(const char* name, struct stat* st) {
    if (stat(name, st) == 0) return 0;
    // The lstat below overwrites errno, so the reason stat failed is kept and put back; callers
    // report errno right after a -1.
    int err = errno;
    // Reached by a broken link or a loop of links. The caller then sees the link's own mode, which
    // DosAttributesOf turns into System.
    if (lstat(name, st) == 0 && S_ISLNK(st->st_mode)) return 0;
    errno = err;
    return -1;
}

bool BadName(const char* name) { return name == nullptr || name[0] == 0; }

int FailName() { return DosFailWith(DosErrFileNotFound, ENOENT); }

// A missing source is "file not found", a missing directory on either
// side "path not found".
int FailRename(int err, const char* from, const char* to) {
    struct stat st;
    // When the source is there, ENOENT can only be about the other side, so the error is reported
    // against `to`. lstat makes a broken link count as a present source, since rename moves the
    // link itself.
    if (err == ENOENT && lstat(from, &st) == 0) return DosFailName(err, DosAccessWrite, to);
    return DosFailName(err, DosAccessWrite, from);
}

// Packs in local time. 15 March 2024, 14:30:45 becomes date 44<<9 | 3<<5 | 15 = 22639 and time
// 14<<11 | 30<<5 | 22 = 29654; the odd second is lost. Times outside the range become the first or
// last moment the format holds, rather than wrapping into a wrong year.
void PackTime(int64_t seconds, uint16_t* date, uint16_t* time) {
    time_t t = (time_t)seconds;
    struct tm tm;
    // A time localtime_r cannot convert counts as year 0 and so ends up as 1 January 1980.
    int year = localtime_r(&t, &tm) != nullptr ? tm.tm_year + 1900 : 0;
    if (year < DosFirstYear) {
        *date = 1 << 5 | 1;  // 1 January 1980, the first day DOS knows
        *time = 0;
        return;
    }
    if (year > DosLastYear) {
        *date = (uint16_t)(127 << 9 | 12 << 5 | 31);
        *time = (uint16_t)(23 << 11 | 59 << 5 | 29);
        return;
    }
    // tm_sec may be 60 on a leap second, which would give 30; DosSetFileTime refuses that value as
    // 60 seconds.
    int halfSeconds = tm.tm_sec / 2 > 29 ? 29 : tm.tm_sec / 2;
    *date = (uint16_t)((year - DosFirstYear) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    *time = (uint16_t)(tm.tm_hour << 11 | tm.tm_min << 5 | halfSeconds);
}

// * and ? over pattern[0..patternEnd) against the whole name.
bool Glob(const char* p, const char* pEnd, const char* n) {
    // Matches without recursion by remembering only the latest star: star is the pattern just
    // after it, resume the place in the name where its run currently ends. Going back to an
    // earlier star is never needed, because letting it take more could only leave less of the name
    // for the rest.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n != 0) {
        // A * in the pattern is always the wildcard, also over a '*' in the name.
        if (p < pEnd && *p == '*') {
            star = ++p;
            resume = n;
        } else if (p < pEnd && (*p == '?' || *p == *n)) {
            p++;
            n++;
        } else if (star != nullptr) {
            // A mismatch makes the last star swallow one more character and tries again from
            // there. "*ab" against "aab": 'a' matches, 'b' fails on the second 'a', resume moves
            // to 1, and "ab" then matches to the end.
            p = star;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pEnd && *p == '*') p++;
    // The name is used up, so what is left of the pattern may only be stars, which match nothing
    // at all.
    return p == pEnd;
}

bool HasWildcard(const char* s) { return strchr(s, '*') != nullptr || strchr(s, '?') != nullptr; }

// Only Hidden, System and Directory can exclude an entry; a read-only file is found with mask 0. A
// hidden directory (0x12) under mask 0x10 leaves 0x02 and is refused: every special bit it has
// must be asked for.
bool Wanted(uint8_t attributes, uint8_t mask) {
    uint8_t special = DosAttrHidden | DosAttrSystem | DosAttrDirectory;
    return (attributes & special & ~mask) == 0;
}

void FillFound(DosFindData* data, const char* name, const struct stat* st) {
    size_t n = strlen(name);
    if (n >= sizeof data->name) n = sizeof data->name - 1;
    memcpy(data->name, name, n);
    data->name[n] = 0;
    data->attributes = DosAttributesOf(st, name);
    // Only a regular file reports a size; directories and devices show 0.
    data->size = S_ISREG(st->st_mode) ? (uint64_t)st->st_size : 0;
    data->mtime = (int64_t)st->st_mtime;
    PackTime(data->mtime, &data->date, &data->time);
}

// Whether ".." in this directory is the directory itself (the root).
bool DotDotIsSelf(DIR* dir) {
    // Device and inode together identify a directory. If either stat fails the answer is false, so
    // ".." stays in the listing.
    struct stat self, parent;
    return fstat(dirfd(dir), &self) == 0 && fstatat(dirfd(dir), "..", &parent, 0) == 0 &&
           self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

// DosGetStatus and DosGetLinkStatus: through links or of the name itself.
int StatusOf(const char* name, bool follow, DosFileStatus* status) {
    // Unlike StatName there is no fallback: with follow set, a broken link is a failure, and a
    // caller wanting the link itself asks for follow = false.
    if (BadName(name)) return FailName();
    struct stat st;
    if ((follow ? stat(name, &st) : lstat(name, &st)) != 0) return DosFail(errno, DosAccessRead);
    char base[DosNameMax];
    LastComponent(name, base);
    DosFillStatus(&st, base, status);
    return 0;
}

// mkdir with the permission bits given (the umask still applies).
int MakeDirectory(const char* name, mode_t permissions) {
    if (BadName(name)) return DosFailWith(DosErrPathNotFound, ENOENT);
    // The fault is taken before mkdir, so an injected failure leaves the disk as it was. The other
    // changing calls here keep the same order.
    if (int err = DosTakeFault(DosFaultChange)) return DosFailName(err, DosAccessWrite, name);
    if (mkdir(name, permissions) != 0) return DosFailName(errno, DosAccessWrite, name);
    return 0;
}

}  // namespace

// baseName must be the last component alone: given "./notes" whole, the leading dot would make the
// file Hidden. ReadOnly looks at the owner's write bit in the mode, not at whether this process
// could write.
uint8_t DosAttributesOf(const struct stat* st, const char* baseName) {
    uint8_t a = 0;
    if (S_ISDIR(st->st_mode)) a |= DosAttrDirectory;
    else if (!S_ISREG(st->st_mode)) a |= DosAttrSystem;
    if (!(st->st_mode & S_IWUSR)) a |= DosAttrReadOnly;
    bool dots = strcmp(baseName, ".") == 0 || strcmp(baseName, "..") == 0;
    if (baseName[0] == '.' && !dots) a |= DosAttrHidden;
    return a;
}

void DosFillStatus(const struct stat* st, const char* baseName, DosFileStatus* status) {
    memset(status, 0, sizeof *status);
    status->kind = S_ISREG(st->st_mode)   ? DosKindFile
                   : S_ISDIR(st->st_mode) ? DosKindDirectory
                   : S_ISLNK(st->st_mode) ? DosKindLink
                                          : DosKindOther;
    status->attributes = DosAttributesOf(st, baseName);
    // The twelve bits include set-user-ID, set-group-ID and sticky besides the nine rwx bits.
    status->permissions = st->st_mode & 07777;
    status->owner = (long)st->st_uid;
    status->group = (long)st->st_gid;
    status->links = (uint64_t)st->st_nlink;
    status->size = (uint64_t)st->st_size;
    status->device = (uint64_t)st->st_dev;
    status->inode = (uint64_t)st->st_ino;
    status->mtime = (int64_t)st->st_mtime;
    status->mtimeNanoseconds = (int32_t)st->st_mtim.tv_nsec;
}

int DosExists(const char* name) {
    struct stat st;
    // lstat makes a broken link exist. A name that cannot be examined, for instance for lack of
    // search permission, also gives 0, and DosLastError is left alone.
    return !BadName(name) && lstat(name, &st) == 0 ? 1 : 0;
}

int DosDelete(const char* name) {
    if (BadName(name)) return FailName();
    // Only the bare device name is refused, before the disk is looked at; "./LPT1" is not a device
    // name to DosDeviceIndex and is treated as a file.
    if (DosDeviceIndex(name) >= 0) return DosFailWith(DosErrAccessDenied, EPERM);
    if (int err = DosTakeFault(DosFaultDelete)) return DosFailName(err, DosAccessWrite, name);
    struct stat st;
    // lstat looks at the link itself, so a link to a directory passes the check below and is
    // unlinked, while its target stays.
    if (lstat(name, &st) != 0) return DosFailName(errno, DosAccessWrite, name);
    if (S_ISDIR(st.st_mode)) return DosFailWith(DosErrAccessDenied, EISDIR);
    if (unlink(name) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosRename(const char* from, const char* to) {
    if (BadName(from) || BadName(to)) return FailName();
    if (int err = DosTakeFault(DosFaultRename)) return DosFailName(err, DosAccessWrite, from);
    // The kernel checks for `to` and renames in one step, so nothing can appear there in between.
    // An existing target comes back as EEXIST through FailRename.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // EINVAL is how a file system refuses the flag, ENOSYS how a kernel without the call answers.
    // EINVAL has other causes too, such as moving a directory into itself; the plain rename below
    // then reports those.
    if (errno != EINVAL && errno != ENOSYS) return FailRename(errno, from, to);
    // A file system without the no-replace form: look first.
    struct stat st;
    if (lstat(to, &st) == 0) return DosFailWith(DosErrFileExists, EEXIST);
    if (rename(from, to) != 0) return FailRename(errno, from, to);
    return 0;
}

int DosReplace(const char* from, const char* to) {
    if (BadName(from) || BadName(to)) return FailName();
    if (int err = DosTakeFault(DosFaultRename)) return DosFailName(err, DosAccessWrite, from);
    // Plain rename swaps the name atomically: anyone opening `to` gets either the old file or the
    // new one. Across file systems it fails and `to` stays.
    if (rename(from, to) != 0) return FailRename(errno, from, to);
    return 0;
}

int DosGetAttributes(const char* name, uint8_t* attributes) {
    if (BadName(name)) return FailName();
    struct stat st;
    if (StatName(name, &st) != 0) return DosFail(errno, DosAccessRead);
    char base[DosNameMax];
    LastComponent(name, base);
    *attributes = DosAttributesOf(&st, base);
    return 0;
}

int DosSetAttributes(const char* name, uint8_t attributes) {
    if (BadName(name)) return FailName();
    if (int err = DosTakeFault(DosFaultChange)) return DosFailName(err, DosAccessWrite, name);
    struct stat st;
    if (StatName(name, &st) != 0) return DosFail(errno, DosAccessRead);
    char base[DosNameMax];
    LastComponent(name, base);
    uint8_t now = DosAttributesOf(&st, base);
    // The bits that differ between what is asked and what the name has now. All refusals come
    // before chmod, so a mixed request changes nothing: asking 0x00 of a hidden read-only file
    // (0x03) fails on Hidden and leaves it read-only.
    uint8_t changed = (uint8_t)(attributes ^ now);
    if (changed & (DosAttrDirectory | DosAttrVolume)) return DosFailWith(DosErrAccessDenied, EINVAL);
    if (changed & (DosAttrHidden | DosAttrSystem | DosAttrArchive)) return DosFailWith(DosErrBadFunction, ENOTSUP);
    if (!(changed & DosAttrReadOnly)) return 0;
    mode_t mode = st.st_mode & 07777;
    // Only the owner's write bit moves: 0664 becomes 0464 and back. Group and other bits keep
    // their values.
    mode = (attributes & DosAttrReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    if (chmod(name, mode) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosGetFileTime(const char* name, uint16_t* date, uint16_t* time) {
    if (BadName(name)) return FailName();
    struct stat st;
    if (StatName(name, &st) != 0) return DosFail(errno, DosAccessRead);
    PackTime((int64_t)st.st_mtime, date, time);
    return 0;
}

int DosSetFileTime(const char* name, uint16_t date, uint16_t time) {
    if (BadName(name)) return FailName();
    if (int err = DosTakeFault(DosFaultChange)) return DosFailName(err, DosAccessWrite, name);
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    // The reverse of PackTime: date 22639 gives tm_year 124, tm_mon 2, tm_mday 15, and time 29654
    // gives 14:30:44.
    tm.tm_year = (date >> 9) + DosFirstYear - 1900;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // The bit fields can hold values no clock shows, such as month 0 or 15, hour 31 or minute 63.
    // mktime would quietly roll these into another date, so they are refused first.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
        return DosFailWith(DosErrBadAccess, EINVAL);
    time_t t = mktime(&tm);
    if (t == (time_t)-1) return DosFailWith(DosErrBadAccess, EINVAL);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time untouched; tv_sec is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, name, times, 0) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosMakeDirectory(const char* name) { return MakeDirectory(name, 0777); }

int DosMakePrivateDirectory(const char* name) { return MakeDirectory(name, 0700); }

int DosRemoveDirectory(const char* name) {
    if (BadName(name)) return DosFailWith(DosErrPathNotFound, ENOENT);
    if (int err = DosTakeFault(DosFaultDelete)) return DosFailName(err, DosAccessWrite, name);
    // rmdir takes only an empty directory, so contents are never lost here.
    if (rmdir(name) != 0) return DosFail(errno, DosAccessWrite);
    return 0;
}

int DosMatchPattern(const char* pattern, const char* name) {
    if (pattern == nullptr || name == nullptr) return 0;
    // The end is passed as a pointer so that the second try can drop ".*" without copying:
    // "notes.*" less two characters is "notes".
    const char* end = pattern + strlen(pattern);
    if (Glob(pattern, end, name)) return 1;
    // DOS: "name.*" also finds "name", so "*.*" finds every name.
    if (end - pattern >= 2 && end[-2] == '.' && end[-1] == '*' && Glob(pattern, end - 2, name)) return 1;
    return 0;
}

int DosFindFirst(const char* pattern, uint8_t mask, DosFindData* data) {
    // Set before any check can fail, so that DosFindNext and DosFindClose work on data after every
    // failure.
    data->dir = nullptr;
    data->name[0] = 0;
    data->mask = mask;
    if (BadName(pattern)) return DosFailWith(DosErrFileNotFound, ENOENT);
    size_t length = strlen(pattern);
    if (length >= sizeof data->directory) return DosFailWith(DosErrPathNotFound, ENAMETOOLONG);
    const char* slash = strrchr(pattern, '/');
    const char* last = slash != nullptr ? slash + 1 : pattern;
    if (last[0] == 0) return DosFailWith(DosErrFileNotFound, ENOENT);
    if (strlen(last) >= sizeof data->pattern) return DosFailWith(DosErrPathNotFound, ENAMETOOLONG);
    if (slash == nullptr) {
        memcpy(data->directory, ".", 2);
    } else {
        // A slash at the very start is itself the directory: "/x*" keeps "/", while "/tmp/x*"
        // keeps "/tmp".
        size_t d = slash == pattern ? 1 : (size_t)(slash - pattern);
        memcpy(data->directory, pattern, d);
        data->directory[d] = 0;
    }
    memcpy(data->pattern, last, strlen(last) + 1);

    // data->dir stays null on this path, so the next DosFindNext reports no more files and there
    // is nothing to close.
    if (!HasWildcard(last)) {
        // One name: look at it directly.
        struct stat st;
        if (StatName(pattern, &st) != 0) {
            int err = errno;
            struct stat dir;
            // Tells a missing file in a good directory (no more files) from a missing directory
            // (path not found).
            if (err == ENOENT && stat(data->directory, &dir) == 0 && S_ISDIR(dir.st_mode))
                return DosFailWith(DosErrNoMoreFiles, ENOENT);
            return DosFailWith(
                err == ENOENT || err == ENOTDIR ? DosErrPathNotFound : DosErrorFromErrno(err, DosAccessRead), err);
        }
        if (!Wanted(DosAttributesOf(&st, last), mask)) return DosFailWith(DosErrNoMoreFiles, ENOENT);
        FillFound(data, last, &st);
        return 0;
    }
    DIR* dir = opendir(data->directory);
    if (dir == nullptr) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return DosFailWith(DosErrPathNotFound, err);
        return DosFail(err, DosAccessRead);
    }
    data->dir = dir;
    // The search starts with the same loop that continues it, so the first match obeys the same
    // pattern and mask rules. If nothing matches, DosFindNext has already closed the directory.
    return DosFindNext(data);
}

int DosFindNext(DosFindData* data) {
    DIR* dir = static_cast<DIR*>(data->dir);
    if (dir == nullptr) return DosFailWith(DosErrNoMoreFiles, ENOENT);
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        struct dirent* entry = readdir(dir);
        if (entry == nullptr) {
            // Saved before DosFindClose, since closedir may change errno.
            int err = errno;
            DosFindClose(data);
            if (err != 0) return DosFail(err, DosAccessRead);
            return DosFailWith(DosErrNoMoreFiles, ENOENT);
        }
        const char* name = entry->d_name;
        if (!DosMatchPattern(data->pattern, name)) continue;
        if (strcmp(name, "..") == 0 && DotDotIsSelf(dir)) continue;
        struct stat st;
        // Names are looked up relative to the open directory, so a change of current directory
        // during the search does no harm. The second try finds a broken link as itself.
        if (fstatat(dirfd(dir), name, &st, 0) != 0 && fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone since it was listed
        if (!Wanted(DosAttributesOf(&st, name), data->mask)) continue;
        FillFound(data, name, &st);
        return 0;
    }
}

void DosFindClose(DosFindData* data) {
    if (data->dir != nullptr) closedir(static_cast<DIR*>(data->dir));
    // Clearing the pointer makes a second close harmless and a later DosFindNext end the search.
    data->dir = nullptr;
}

int DosGetCurrentDirectory(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return DosFailWith(DosErrBadAccess, EINVAL);
    if (getcwd(buffer, (size_t)size) == nullptr) {
        // The caller gets an empty string rather than undefined contents, for instance when the
        // path does not fit.
        buffer[0] = 0;
        return DosFail(errno, DosAccessRead);
    }
    return 0;
}

int DosChangeDirectory(const char* path) {
    if (BadName(path)) return DosFailWith(DosErrPathNotFound, ENOENT);
    if (chdir(path) != 0) {
        int err = errno;
        return DosFailWith(err == ENOENT ? DosErrPathNotFound : DosErrorFromErrno(err, DosAccessRead), err);
    }
    return 0;
}

int64_t DosFreeSpace(const char* path) {
    struct statvfs vfs;
    if (statvfs(BadName(path) ? "." : path, &vfs) != 0) return DosFail(errno, DosAccessRead);
    // The block counts are in units of f_frsize; f_bsize stands in where that is 0.
    uint64_t unit = vfs.f_frsize != 0 ? (uint64_t)vfs.f_frsize : (uint64_t)vfs.f_bsize;
    // f_bavail leaves out blocks reserved for the superuser, so it is what an ordinary user can
    // fill.
    uint64_t blocks = (uint64_t)vfs.f_bavail;
    // Dividing first tests for overflow without causing it. 1000 blocks of 4096 give 4096000; a
    // product past INT64_MAX is reported as INT64_MAX, so it cannot turn negative and look like a
    // failure.
    if (unit != 0 && blocks > (uint64_t)INT64_MAX / unit) return INT64_MAX;
    return (int64_t)(blocks * unit);
}

int DosGetStatus(const char* name, DosFileStatus* status) { return StatusOf(name, true, status); }

int DosGetLinkStatus(const char* name, DosFileStatus* status) { return StatusOf(name, false, status); }

int DosResolvePath(const char* name, char* buffer, int size) {
    if (BadName(name) || buffer == nullptr) return FailName();
    // realpath needs room for PATH_MAX bytes, which the caller's buffer may not have. The result
    // is copied only when it fits with its NUL, so on failure buffer is unchanged.
    char resolved[PATH_MAX];
    if (realpath(name, resolved) == nullptr) return DosFail(errno, DosAccessRead);
    size_t n = strlen(resolved);
    if (n >= (size_t)size) return DosFailWith(DosErrPathNotFound, ENAMETOOLONG);
    memcpy(buffer, resolved, n + 1);
    return 0;
}

int DosSameFile(const char* a, const char* b) {
    struct stat sa, sb;
    if (BadName(a) || BadName(b) || stat(a, &sa) != 0 || stat(b, &sb) != 0) return 0;
    // Inode numbers are unique only within one file system, so the device must agree as well. Two
    // hard links to one file therefore count as the same.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? 1 : 0;
}
