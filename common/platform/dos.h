// DOS services (INT 21h, the critical-error interrupt INT 24h and the
// command interpreter), on POSIX.
//
// Files: handles are small integers, -1 is failure. Open modes keep their
// DOS meaning: "rb" read, "wb" write (create or truncate), "ab" append,
// "rt" / "wt" text: writing turns LF into CR LF, reading turns CR LF into LF
// (a lone CR or LF stays). "r+b" opens for reading and writing ("w+",
// "a+" likewise). A mode with neither 't' nor 'b' is binary. Positions
// (seek, tell, length) count the bytes on disk, also in text mode.
// Writes are buffered in the layer: DosFlush and DosClose report a failure
// of what was still buffered. A directory cannot be opened.
// The device names "LPT1".."LPT3" and "COM1".."COM4" (any case, with or
// without a trailing colon) open their device: LPT1 the print spooler (lp,
// run without a shell) when there is one, else /dev/lp0; LPT2, LPT3
// /dev/lp1, /dev/lp2; COM1..COM4 /dev/ttyS0../dev/ttyS3 (a device node
// is never created or truncated). DosSetDevicePath points a device at a
// file instead (tests), opened like any file. A device that is not there,
// or a spooler that ends in failure (seen at DosClose), is not ready.
//
// Failures keep the nearest DOS error in DosLastError(). A call that fails
// for a read-only file system, a missing device or an I/O error first calls
// the critical-error handler with the nearest critical-error code
// (DosCritWriteProtect, DosCritNotReady, DosCritWriteFault, ...).
//
// Attributes: DosAttrReadOnly is a file its owner cannot write; DosAttrHidden
// a name starting with a dot; DosAttrSystem anything neither a regular file
// nor a directory; DosAttrDirectory a directory; DosAttrArchive is never set.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int DosPathMax = 4096;
constexpr int DosNameMax = 256;
constexpr int DosHandleMax = 32;  // files open at once

enum : uint8_t {
    DosAttrReadOnly = 0x01,
    DosAttrHidden = 0x02,
    DosAttrSystem = 0x04,
    DosAttrVolume = 0x08,
    DosAttrDirectory = 0x10,
    DosAttrArchive = 0x20,
};

// DOS error codes (DosLastError).
enum : int {
    DosErrNone = 0,
    DosErrBadFunction = 1,
    DosErrFileNotFound = 2,
    DosErrPathNotFound = 3,
    DosErrTooManyOpen = 4,
    DosErrAccessDenied = 5,
    DosErrBadHandle = 6,
    DosErrNoMemory = 8,
    DosErrBadAccess = 12,
    DosErrNotSameDevice = 17,
    DosErrNoMoreFiles = 18,
    DosErrWriteProtect = 19,
    DosErrNotReady = 21,
    DosErrWriteFault = 29,
    DosErrReadFault = 30,
    DosErrGeneral = 31,
    DosErrDiskFull = 39,
    DosErrFileExists = 80,
};
// Critical-error codes handed to the handler (the low byte of DI).
enum : int {
    DosCritWriteProtect = 0,
    DosCritUnknownUnit = 1,
    DosCritNotReady = 2,
    DosCritSeekError = 6,
    DosCritWriteFault = 0x0A,
    DosCritReadFault = 0x0B,
    DosCritGeneral = 0x0C,
};
// What the handler answers: ignore, retry (treated as fail), fail.
enum : int { DosCritIgnore = 0, DosCritRetry = 1, DosCritFail = 3 };
typedef int (*DosCriticalHandler)(int code);
void DosSetCriticalHandler(DosCriticalHandler handler);

int DosLastError();
// The errno behind the last failure, for messages that name the reason.
int DosLastErrno();

// Files.
int DosOpen(const char* name, const char* mode);
// Standard input as a binary handle of its own for reading (a pipe or a
// redirected file). Descriptor 0 becomes the terminal (/dev/tty, else
// /dev/null): child programs get the keyboard, and the writer sees the end
// once the handle is closed. -1 when standard input is a terminal: its
// bytes are then the keyboard's, not text to read.
int DosOpenStandardInput();
long DosRead(int handle, void* buffer, long count);  // bytes, 0 at end, -1
// Reads one line into buffer (at most size - 1 bytes and a NUL), keeping
// its LF; returns the length, 0 at end, -1 on failure.
long DosReadLine(int handle, char* buffer, long size);
// The count, or -1 (also when part of the bytes went out before the failure).
long DosWrite(int handle, const void* buffer, long count);
int64_t DosSeek(int handle, int64_t offset, int whence);  // 0 set, 1 cur, 2 end
int64_t DosTell(int handle);
int64_t DosLength(int handle);
int DosFlush(int handle);  // to the disk
int DosClose(int handle);
// Creates a new file that did not exist (never follows a link), with the
// permission bits given; a handle open for writing, or -1.
int DosCreateNew(const char* name, unsigned permissions);
// Creates a new file, exclusively, beside the file `beside` (same
// directory, a hidden name made from its name and a random part), with
// exactly the permission bits given; its name goes into buffer. A handle
// open for writing (binary), or -1. For writing a file's new text before
// it replaces the old one.
int DosCreateTemporary(const char* beside, char* buffer, int size, unsigned permissions);
// Whether entry (a name in the directory of `beside`, no '/') is one that
// DosCreateTemporary makes beside that file: 1 or 0.
int DosIsTemporaryOf(const char* beside, const char* entry);
// The permission bits a file created with `permissions` gets: what the
// process's file creation mask leaves of them.
unsigned DosNewFilePermissions(unsigned permissions);
// The permission bits and the owner of an open file (fchmod, fchown; an
// owner or group of -1 stays), and cutting or growing it to a length.
int DosSetHandlePermissions(int handle, unsigned permissions);
int DosSetHandleOwner(int handle, long owner, long group);
int DosSetLength(int handle, int64_t length);
// Gives the open file every extended attribute of the file from (ACLs and
// security labels are such attributes): 0, or -1 when one could not be
// read or set (a file system without them counts as none to copy).
int DosCopyExtendedAttributes(const char* from, int handle);

// For a crash handler (PlatformSetCrashHook): async-signal-safe file calls
// on raw descriptors, unbuffered, with no critical-error handler and no
// allocation; -1 on failure. A file is only ever made new (never through
// a link); closing flushes it to the disk first.
int DosCrashCreate(const char* name, unsigned permissions);
long DosCrashWrite(int fd, const void* bytes, long count);  // all of it, or -1
int DosCrashClose(int fd);
int DosCrashDelete(const char* name);

// Names.
int DosExists(const char* name);  // 1 or 0, any kind
int DosDelete(const char* name);  // 0 or -1; not a directory
// 0 or -1; fails with DosErrFileExists when `to` exists, as on DOS.
int DosRename(const char* from, const char* to);
// Puts `from` in the place of `to` in one step, replacing what was there
// (both in one file system): for saving through a temporary file.
int DosReplace(const char* from, const char* to);
int DosGetAttributes(const char* name, uint8_t* attributes);
// Sets the whole attribute byte: R sets or clears the owner's write bit.
// Asking for H, S or A where the name does not already have it (or to drop
// H or S) changes nothing and fails with DosErrBadFunction: that cannot be
// done on this system. D must match what the name is.
int DosSetAttributes(const char* name, uint8_t attributes);
// DOS packed date ((year-1980)<<9 | month<<5 | day) and time
// (hour<<11 | minute<<5 | second/2), local time.
int DosGetFileTime(const char* name, uint16_t* date, uint16_t* time);
int DosSetFileTime(const char* name, uint16_t date, uint16_t time);
int DosMakeDirectory(const char* name);
// A directory only its owner may enter, list or change (mode 0700).
int DosMakePrivateDirectory(const char* name);
int DosRemoveDirectory(const char* name);

// What a name is, beyond the DOS view: for saving in place of a file
// (keeping its permissions, owner and links) and for telling two names of
// one file apart from two files.
enum : uint8_t { DosKindFile = 0, DosKindDirectory = 1, DosKindLink = 2, DosKindOther = 3 };
struct DosFileStatus {
    uint8_t kind;
    uint8_t attributes;    // as DosGetAttributes
    unsigned permissions;  // the mode's low 12 bits
    long owner, group;
    uint64_t links;  // hard links
    uint64_t size;
    uint64_t device, inode;
    int64_t mtime;             // seconds since 1970
    int32_t mtimeNanoseconds;  // and the part of a second
};
// The file a name leads to (links followed) / the name itself (a link is
// DosKindLink) / an open handle. 0 or -1.
int DosGetStatus(const char* name, DosFileStatus* status);
int DosGetLinkStatus(const char* name, DosFileStatus* status);
int DosGetHandleStatus(int handle, DosFileStatus* status);
// The absolute name with every link resolved (the name must exist).
int DosResolvePath(const char* name, char* buffer, int size);
// 1 when both names lead to the same file (after links), 0 when not or
// when either does not exist.
int DosSameFile(const char* a, const char* b);

// Find first / next over one directory: the pattern's last component may
// hold * and ?; attributes as above; a file is found when it has none of
// Hidden, System, Directory beyond those asked in the mask (the DOS rule).
// Entries come in the directory's order, "." and ".." included (".." not
// in the root); a link shows what it leads to, a broken link is System.
// Nothing (more) found: -1 with DosErrNoMoreFiles; a directory that cannot
// be read: -1 with the reason. A search run to its end is closed already;
// DosFindClose ends one early (and is harmless twice).
struct DosFindData {
    char name[DosNameMax];
    uint8_t attributes;
    uint16_t time, date;
    uint64_t size;
    int64_t mtime;  // seconds since 1970, for callers that want more
    // the search itself:
    void* dir;
    char directory[DosPathMax];
    char pattern[DosNameMax];
    uint8_t mask;
};
int DosFindFirst(const char* pattern, uint8_t mask, DosFindData* data);  // 0 / -1
int DosFindNext(DosFindData* data);                                      // 0 / -1
void DosFindClose(DosFindData* data);
// The wildcard rule used by DosFindFirst: * any run, ? any one character,
// with case; a pattern ending in ".*" also matches the name without it
// ("*.*" matches every name, "notes.*" matches "notes").
int DosMatchPattern(const char* pattern, const char* name);

// Directories and space.
int DosGetCurrentDirectory(char* buffer, int size);  // absolute, no trailing '/' but "/"; 0 / -1
int DosChangeDirectory(const char* path);
int64_t DosFreeSpace(const char* path);  // bytes free to the user, -1

// Processes. The terminal is handed to the child (cooked mode, main screen)
// and taken back afterwards.
// Runs the program `path` (null: argv[0]; a name without '/' is looked up
// along PATH) with the arguments argv (null-terminated) and waits: its exit
// status, 128 + signal, or -1 when it could not be started (DosLastErrno
// says why). While it runs Ctrl+C and Ctrl+\ go to the child only.
int DosRunProgram(const char* path, char* const argv[]);
// Runs the command line through /bin/sh -c and waits: its status or -1.
int DosRunCommand(const char* commandLine);
// The command interpreter: COMSPEC, else SHELL, else /bin/sh.
const char* DosCommandInterpreter();
const char* DosGetEnv(const char* name);
// Who and where this process is, for the records that tell one editor
// from another: its id, its user's id, the host's name (0 / -1, cut to
// fit), and when a process started (clock ticks since boot, the same for
// the life of the process and different for a later one with the same
// id), or -1 when there is no such process. The last reads /proc and
// counts as a read.
long DosProcessId();
long DosUserId();
int DosHostName(char* buffer, int size);
int64_t DosProcessStartTime(long pid);

// Devices.
int DosIsDeviceName(const char* name);
int DosSetDevicePath(const char* device, const char* path);  // null: default

// Fault injection, for tests. Every call below counts under its kind, from
// the start of the process; DosInjectFault arms one fault per kind: the
// nth call of that kind from now (1 = the next) fails with the errno before
// it does anything, exactly as a real failure of that errno does
// (DosLastError, the critical-error handler for EIO, EROFS, ...), and the
// fault is spent. nth 0 disarms the kind; err 0 means EIO; err DosFaultDie
// kills the process at that call instead (SIGKILL: no clean-up, nothing
// buffered goes out), so a test can stop an operation between any two of
// its steps and look at the disk. DosFaultCount gives the calls so far, for
// a test that first counts what an operation does and then sweeps n over
// every call. Nothing in the programs arms a fault.
enum : int {
    DosFaultOpen,     // DosOpen, DosCreateNew, DosCreateTemporary
    DosFaultRead,     // DosRead, DosReadLine
    DosFaultWrite,    // DosWrite of at least one byte; DosFlush of a handle open for writing
    DosFaultClose,    // DosClose of a handle open for writing (the handle is gone afterwards)
    DosFaultRename,   // DosRename, DosReplace
    DosFaultDelete,   // DosDelete, DosRemoveDirectory
    DosFaultChange,   // DosSetAttributes, DosSetFileTime, DosSetHandlePermissions,
                      // DosSetHandleOwner, DosSetLength, DosMakeDirectory,
                      // DosMakePrivateDirectory, DosCopyExtendedAttributes
    DosFaultAlloc,    // HeapAlloc, HeapResize (a failure is a null result)
    DosFaultAnyFile,  // any call of the kinds open .. change, in the order made
    DosFaultKindCount
};
constexpr int DosFaultDie = -1;
void DosInjectFault(int kind, long nth, int err);
long DosFaultCount(int kind);
// Disarms every fault and the disk limit (the counts go on).
void DosClearFaults();
// The same as DosInjectFault(DosFaultWrite, nth, err).
void DosInjectWriteFailure(int nth, int err);
// A byte limit on all writes from now, beyond which a write is short and
// fails with ENOSPC ("the disk is full"). 0 turns it off.
void DosInjectDiskLimit(int64_t bytes);
