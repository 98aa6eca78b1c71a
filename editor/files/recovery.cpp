// Recovery copies: the state directory, writing and removing the copies,
// finding one when a file is opened, and the listing. See recovery.h.
// Reaches the disk only through the Dos* calls; a buffer's change is seen
// by its modified flag: a change this file has noted is marked 2, and
// every edit sets it to 1 again.
#include "editor/files/recovery.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/platform/utf8.h"
#include "editor/files/diskstate.h"
#include "editor/files/diskversion.h"
#include "editor/files/load.h"
#include "editor/files/recoveryformat.h"
#include "editor/files/reload.h"
#include "editor/files/save.h"
#include "editor/base/format.h"

namespace {

constexpr int MessageMax = DosPathMax * 2 + 200;
constexpr unsigned CopyPermissions = 0600;
constexpr uint8_t ChangeNoted = 2;  // FileBuffer::modified once a change is noted here
// Buffers of at least this many lines are written with the stop test.
constexpr int32_t StoppableLines = 20000;

// One buffer's copy, found by the buffer's name.
struct Track {
    bool used;
    bool pending;  // a change not in the copy yet
    bool kept;     // an older copy the user kept: nothing is written over it
    bool foreign;  // another running editor has the file changed: its lock and copy are left alone
    uint32_t changedAt, pendingSince;
    char name[FileNameMax];
    char copy[DosPathMax];  // the copy written or taken over, "" none
    char lock[DosPathMax];  // the lock written, "" none
};
Track Tracks[FileTableSize * 2];

enum DirectoryState { DirectoryUnchecked, DirectoryReady, DirectoryUnusable };
DirectoryState directoryState = DirectoryUnchecked;
char directory[DosPathMax];
bool failureSaid = false;
char failureNote[MessageMax];  // to be said after the next command, "" none
bool writing = false;

Track* TrackOf(const char* name, bool make) {
    Track* free = nullptr;
    for (Track& t : Tracks) {
        if (t.used && strcmp(t.name, name) == 0) return &t;
        if (!t.used && free == nullptr) free = &t;
    }
    if (!make || free == nullptr) return nullptr;
    memset(free, 0, sizeof *free);
    free->used = true;
    FormatIntoSized(free->name, (int)sizeof free->name, "%s", name);
    return free;
}

FileBuffer* BufferNamed(const char* name) {
    for (int i = 0; i < FileCount; i++)
        if (strcmp(FileTable[i].name, name) == 0) return &FileTable[i];
    return nullptr;
}

// Said once, after the next command: nothing is shown while the editor
// waits for a key.
void NoteFailure(const char* what, int err) {
    if (failureSaid || failureNote[0]) return;
    FormatIntoSized(failureNote, (int)sizeof failureNote,
                    "Recovery copies cannot be written in %s\n%s\nEditing and saving go on.", what, FailureReason(err));
}

bool Writable(const DosFileStatus& s) {
    return s.kind == DosKindDirectory && s.owner == DosUserId() && (s.permissions & 022) == 0;
}

// Makes each missing directory of path, the user's alone.
void MakeDirectories(const char* path) {
    char part[DosPathMax];
    FormatIntoSized(part, (int)sizeof part, "%s", path);
    for (char* p = part + 1; *p; p++) {
        if (*p != '/') continue;
        *p = 0;
        if (!DosExists(part)) DosMakePrivateDirectory(part);
        *p = '/';
    }
    if (!DosExists(part)) DosMakePrivateDirectory(part);
}

// The state directory, made when missing and checked: only a directory of
// this user that no one else may write holds copies. 0 or -1 (*err the
// reason). Checked once.
// Made only for a copy to be written (make): opening a file only looks.
int directoryErr = 0;
int ReadyDirectory(bool make) {
    if (directoryState != DirectoryUnchecked) return directoryState == DirectoryReady ? 0 : -1;
    if (RecoveryDirectoryName(directory, (int)sizeof directory) != 0) {
        directoryState = DirectoryUnusable;
        directoryErr = ENOENT;
        return -1;
    }
    DosFileStatus status;
    if (!make && DosGetLinkStatus(directory, &status) != 0) return -1;  // nothing there yet
    directoryState = DirectoryUnusable;
    uint8_t critical = LastCriticalError;
    if (make) MakeDirectories(directory);
    LastCriticalError = critical;
    if (DosGetLinkStatus(directory, &status) != 0) {
        directoryErr = DosLastErrno();
        return -1;
    }
    if (!Writable(status)) {
        directoryErr = EACCES;
        return -1;
    }
    directoryState = DirectoryReady;
    return 0;
}

// The absolute path of a buffer's name: links resolved where it exists,
// else its directory's, else the current directory in front.
int AbsolutePath(const char* name, char* out, int size) {
    if (DosResolvePath(name, out, size) == 0) return 0;
    const char* slash = strrchr(name, '/');
    char parent[DosPathMax];
    const char* base = name;
    if (slash != nullptr) {
        int n = (int)(slash - name);
        FormatIntoSized(parent, (int)sizeof parent, "%.*s", n == 0 ? 1 : n, name);
        base = slash + 1;
    } else {
        FormatIntoSized(parent, (int)sizeof parent, ".");
    }
    char resolved[DosPathMax];
    if (DosResolvePath(parent, resolved, (int)sizeof resolved) != 0) return -1;
    int n = FormatIntoSized(out, size, strcmp(resolved, "/") == 0 ? "%s%s" : "%s/%s", resolved, base);
    return n >= 0 && n < size && base[0] ? 0 : -1;
}

// The copy's full name for a buffer name (or its lock's, lock), and the
// original's path.
int CopyNameFor(const char* name, char* copy, int size, char* path, int pathSize, bool make, bool lock = false) {
    if (ReadyDirectory(make) != 0 || AbsolutePath(name, path, pathSize) != 0) return -1;
    char entry[RecoveryEntryMax + 1];
    if ((lock ? RecoveryLockNameFor(path, entry, (int)sizeof entry) : RecoveryNameFor(path, entry, (int)sizeof entry)) <
        0)
        return -1;
    int n = FormatIntoSized(copy, size, "%s/%s", directory, entry);
    return n >= 0 && n < size ? 0 : -1;
}

void FillProcess(RecoveryHeader* header) {
    header->pid = DosProcessId();
    DosHostName(header->host, (int)sizeof header->host);
    static int64_t start = -1;
    if (start < 0) start = DosProcessStartTime(header->pid);
    header->start = start;
}

// Whether the editor a header names still runs: on this host, a process
// of that id that started when it says (a later process with the same id
// is another); one on another host cannot be told and counts as running.
bool HolderRuns(const RecoveryHeader& h) {
    char host[RecoveryHostMax];
    if (DosHostName(host, (int)sizeof host) != 0 || strcmp(host, h.host) != 0) return true;
    if (h.pid == DosProcessId()) return false;
    int64_t start = DosProcessStartTime(h.pid);
    return start >= 0 && (h.start == 0 || start == h.start);
}

// Writes the lock that says this editor has the buffer changed: a header
// of no text, through a temporary and a rename. Nothing is said when it
// fails: the copy says so when it cannot be written.
void WriteLock(FileBuffer* file, Track* track) {
    static RecoveryHeader header;
    char lock[DosPathMax];
    if (CopyNameFor(file->name, lock, (int)sizeof lock, header.path, (int)sizeof header.path, true, true) != 0) return;
    header.time = (int64_t)time(nullptr);
    header.bytes = 0;
    FillProcess(&header);
    char head[RecoveryHeaderMax];
    int length = RecoveryFormatHeader(header, head, (int)sizeof head);
    if (length < 0) return;
    uint8_t critical = LastCriticalError;
    char temporary[DosPathMax];
    int h = DosCreateTemporary(lock, temporary, (int)sizeof temporary, CopyPermissions);
    if (h >= 0) {
        bool ok = DosWrite(h, head, length) == length;
        ok = DosClose(h) == 0 && ok;
        if (ok && DosReplace(temporary, lock) == 0) FormatIntoSized(track->lock, (int)sizeof track->lock, "%s", lock);
        else DosDelete(temporary);
    }
    LastCriticalError = critical;
}

bool (*stopTest)() = nullptr;
bool stopped = false;
bool StopWhenAsked() {
    if (stopTest != nullptr && stopTest()) stopped = true;
    return stopped;
}

// Writes the copy of file for track: 0, 1 given up for a waiting key, -1
// failed (noted).
int WriteCopy(FileBuffer* file, Track* track) {
    static RecoveryHeader header;
    char copy[DosPathMax];
    if (CopyNameFor(file->name, copy, (int)sizeof copy, header.path, (int)sizeof header.path, true) != 0) {
        if (directoryState != DirectoryReady)
            NoteFailure(directory[0] ? directory : "the state directory", directoryErr);
        return -1;
    }
    SaveSettings settings = CurrentSaveSettings();
    header.time = (int64_t)time(nullptr);
    header.bytes = BufferTextBytes(file, settings);
    FillProcess(&header);
    static char head[RecoveryHeaderMax];
    int headLength = RecoveryFormatHeader(header, head, (int)sizeof head);
    if (headLength < 0) return -1;
    char temporary[DosPathMax];
    uint8_t critical = LastCriticalError;
    int h = DosCreateTemporary(copy, temporary, (int)sizeof temporary, CopyPermissions);
    if (h < 0) {
        NoteFailure(directory, DosLastErrno());
        LastCriticalError = critical;
        return -1;
    }
    stopped = false;
    int err = 0;
    bool ok = DosWrite(h, head, headLength) == headLength || ((err = DosLastErrno()), false);
    if (ok && WriteBufferText(h, file, settings, file->lineCount >= StoppableLines ? StopWhenAsked : nullptr) != 0) {
        ok = false;
        err = ChunkErrno();
    }
    if (ok && DosFlush(h) != 0) {
        ok = false;
        err = DosLastErrno();
    }
    if (DosClose(h) != 0 && ok) {
        ok = false;
        err = DosLastErrno();
    }
    if (ok && DosReplace(temporary, copy) != 0) {
        ok = false;
        err = DosLastErrno();
    }
    if (!ok) {
        DosDelete(temporary);
        if (!stopped) NoteFailure(directory, err);
    } else {
        FormatIntoSized(track->copy, (int)sizeof track->copy, "%s", copy);
    }
    LastCriticalError = critical;
    return ok ? 0 : stopped ? 1 : -1;
}

// Removes the track's copy (unless kept) and lock; with forget the track
// goes too, else it stays for its open buffer, which keeps its kept and
// foreign marks.
void RemoveCopy(Track* track, bool forget = true) {
    uint8_t critical = LastCriticalError;
    if (track->copy[0] && !track->kept) DosDelete(track->copy);
    if (track->lock[0]) DosDelete(track->lock);
    LastCriticalError = critical;
    if (forget) {
        memset(track, 0, sizeof *track);
        return;
    }
    track->copy[0] = track->lock[0] = 0;
    track->pending = false;
}

// The local time of t as "YYYY-MM-DD HH:MM:SS".
void TimeText(int64_t t, char* out, int size) {
    time_t when = (time_t)t;
    struct tm local;
    if (localtime_r(&when, &local) == nullptr || strftime(out, (size_t)size, "%Y-%m-%d %H:%M:%S", &local) == 0)
        FormatIntoSized(out, size, "%lld", (long long)t);
}

// What a copy holds: header, text offset and handle (open, at the text);
// -1 when it is not a whole copy of this user (the handle is closed).
int OpenCopy(const char* copy, RecoveryHeader* header, size_t* textAt) {
    DosFileStatus link, opened;
    if (DosGetLinkStatus(copy, &link) != 0 || link.kind != DosKindFile || link.owner != DosUserId()) return -1;
    int h = DosOpen(copy, "rb");
    if (h < 0) return -1;
    static char head[RecoveryHeaderMax];
    long n = DosGetHandleStatus(h, &opened) == 0 && opened.inode == link.inode && opened.device == link.device
                 ? DosRead(h, head, sizeof head)
                 : -1;
    if (n < 0 || RecoveryParseHeader(head, (size_t)n, (int64_t)opened.size, header, textAt) != 0 ||
        DosSeek(h, (int64_t)*textAt, 0) != (int64_t)*textAt) {
        DosClose(h);
        return -1;
    }
    return h;
}

void Say(const char* format, const char* a, const char* b = "") {
    char text[MessageMax];
    FormatIntoSized(text, (int)sizeof text, format, a, b);
    Hooks.file.messageWait(text);
}

// Reads the copy's text (handle at its start) into file: 0 or -1.
int LoadCopy(int handle, FileBuffer* file) {
    static FileBuffer fresh;
    static LineReader reader;
    static char block[ReadBlockSize];
    ClearFileBuffer(&fresh);
    ReaderStart(&reader, &fresh, CurrentReadSettings());
    for (;;) {
        long n = DosRead(handle, block, sizeof block);
        if (n < 0) reader.stop = ReadStopReadError;
        if (n <= 0 || !ReaderFeed(&reader, block, (size_t)n)) break;
    }
    if (reader.stop != ReadStopNone) {
        ReaderAbandon(&reader);
        FreeFileText(&fresh);
        return -1;
    }
    if (ReaderFinish(&reader) != 0) {
        FreeFileText(&fresh);
        return -1;
    }
    TakeText(file, &fresh);
    return 0;
}

// Writes text to a terminal as characters only: valid UTF-8 from U+00A0
// up and printable ASCII go as they are, every other byte (controls, C1
// controls, broken sequences) as \\xNN, and '\\' as "\\\\".
void PutShown(const char* text, FILE* out) {
    const uint8_t* end = (const uint8_t*)text + strlen(text);
    for (const uint8_t* p = (const uint8_t*)text; p < end;) {
        uint32_t code = 0;
        int length = Utf8Decode(p, end - p, &code);
        if (length > 0 && !UnicodeControl(code) && code != '\\') {
            fwrite(p, 1, (size_t)length, out);
            p += length;
            continue;
        }
        if (*p == '\\') fputs("\\\\", out);
        else fprintf(out, "\\x%02X", *p);
        p++;
    }
}

}  // namespace

int RecoveryDirectoryName(char* out, int size) {
    const char* state = DosGetEnv("XDG_STATE_HOME");
    const char* home = DosGetEnv("HOME");
    int n;
    if (state != nullptr && state[0] == '/') n = FormatIntoSized(out, size, "%s/ko", state);
    else if (home != nullptr && home[0] == '/') n = FormatIntoSized(out, size, "%s/.local/state/ko", home);
    else return -1;
    return n >= 0 && n < size ? 0 : -1;
}

int RecoveryReadyDirectory(char* out, int size) {
    if (ReadyDirectory(true) != 0) return -1;
    int n = FormatIntoSized(out, size, "%s", directory);
    return n >= 0 && n < size ? 0 : -1;
}

void RecoveryAfterCommand(uint32_t now) {
    for (int i = 0; i < FileCount; i++) {
        FileBuffer& f = FileTable[i];
        if (f.modified != 1) continue;
        f.modified = ChangeNoted;
        Track* t = TrackOf(f.name, true);
        if (t == nullptr || t->foreign) continue;
        if (!t->pending) t->pendingSince = now;
        t->pending = true;
        t->changedAt = now;
        // Another editor opening the file is told at once, not only once
        // a copy is written.
        if (!t->lock[0]) WriteLock(&f, t);
    }
    // A copy and a lock stay only while their buffer is open and changed;
    // a copy the user kept stays, and so does the promise not to write
    // over it while its buffer is open.
    for (Track& t : Tracks) {
        if (!t.used) continue;
        FileBuffer* f = BufferNamed(t.name);
        if (f != nullptr && f->modified) continue;
        RemoveCopy(&t, f == nullptr);
    }
    if (failureNote[0]) {
        failureSaid = true;
        char text[MessageMax];
        FormatIntoSized(text, (int)sizeof text, "%s", failureNote);
        failureNote[0] = 0;
        Hooks.file.messageWait(text);
    }
}

void RecoveryIdle(uint32_t now, bool (*stop)()) {
    if (writing) return;
    writing = true;
    stopTest = stop;
    for (Track& t : Tracks) {
        if (!t.used || !t.pending || t.kept || t.foreign) continue;
        if (now - t.changedAt < RecoveryIdleTicks && now - t.pendingSince < RecoveryLongestTicks) continue;
        FileBuffer* f = BufferNamed(t.name);
        if (f == nullptr || !f->modified) continue;
        int r = WriteCopy(f, &t);
        if (r == 1) break;  // a key is waiting: the rest at the next pause
        t.pending = false;  // written, or failed (tried again after the next change)
    }
    stopTest = nullptr;
    writing = false;
}

void RecoveryRemoveAll() {
    for (Track& t : Tracks)
        if (t.used) RemoveCopy(&t);
}

int RecoveryOfferOnOpen(FileBuffer* file) {
    char copy[DosPathMax], path[DosPathMax], lock[DosPathMax];
    if (file == nullptr || CopyNameFor(file->name, copy, (int)sizeof copy, path, (int)sizeof path, false) != 0 ||
        CopyNameFor(file->name, lock, (int)sizeof lock, path, (int)sizeof path, false, true) != 0)
        return 0;
    static RecoveryHeader header;
    size_t textAt = 0;
    uint8_t critical = LastCriticalError;
    if (DosExists(lock)) {
        // A lock that is no whole lock of this user for this path is no
        // one's: it is written over once this editor changes the file.
        int h = OpenCopy(lock, &header, &textAt);
        if (h >= 0) DosClose(h);
        LastCriticalError = critical;
        if (h >= 0 && header.bytes == 0 && strcmp(header.path, path) == 0) {
            if (HolderRuns(header)) {
                char question[MessageMax];
                FormatIntoSized(question, (int)sizeof question,
                                "%s is being edited by another ko (process %d). Open it anyway?", file->name,
                                (int)header.pid);
                if (!Hooks.file.askYesNo(question)) return -2;
                Track* t = TrackOf(file->name, true);
                if (t != nullptr) t->foreign = true;
                return 0;
            }
            // Its editor is gone: what it left is a recovery copy like any.
            DosDelete(lock);
            LastCriticalError = critical;
        }
    }
    if (!DosExists(copy)) return 0;
    int h = OpenCopy(copy, &header, &textAt);
    if (h < 0 || strcmp(header.path, path) != 0) {
        if (h >= 0) DosClose(h);
        LastCriticalError = critical;
        Say("The recovery copy of %s\nis damaged or not one of yours: skipped\n%s", file->name, copy);
        return 0;
    }
    // A copy older than the file on disk is of a version since saved.
    DosFileStatus disk;
    if (DosGetStatus(file->name, &disk) == 0 && disk.mtime > header.time) {
        DosClose(h);
        return 0;
    }
    char when[64], question[MessageMax];
    TimeText(header.time, when, (int)sizeof when);
    FormatIntoSized(question, (int)sizeof question, "A recovery copy of %s from %s exists. Open it?", file->name, when);
    Track* t = TrackOf(file->name, true);
    if (Hooks.file.askYesNo(question)) {
        int r = LoadCopy(h, file);
        DosClose(h);
        LastCriticalError = critical;
        if (r != 0) {
            Say("%s could not be read: the file is shown as it is on disk", copy);
            if (t != nullptr) t->kept = true;
            return 0;
        }
        file->modified = 1;
        // The file on disk is older than the copy the user took.
        DiskRememberName(file);
        if (t != nullptr) FormatIntoSized(t->copy, (int)sizeof t->copy, "%s", copy);
        return 0;
    }
    DosClose(h);
    LastCriticalError = critical;
    FormatIntoSized(question, (int)sizeof question, "Delete the recovery copy of %s?", file->name);
    if (Hooks.file.askYesNo(question)) {
        DosDelete(copy);
        LastCriticalError = critical;
    } else if (t != nullptr) {
        t->kept = true;
    }
    return 0;
}

int RecoveryList(FILE* out, FILE* err) {
    char dir[DosPathMax];
    if (RecoveryDirectoryName(dir, (int)sizeof dir) != 0) {
        fprintf(err, "ko: no state directory (XDG_STATE_HOME or HOME)\n");
        return 1;
    }
    static DosFindData find;
    char pattern[DosPathMax];
    FormatIntoSized(pattern, (int)sizeof pattern, "%s/*", dir);
    int found = 0;
    if (DosFindFirst(pattern, 0, &find) == 0) {
        do {
            char copy[DosPathMax];
            if (RecoveryIsLockName(find.name)) continue;
            if (FormatIntoSized(copy, (int)sizeof copy, "%s/%s", dir, find.name) >= (int)sizeof copy) continue;
            static RecoveryHeader header;
            size_t textAt;
            int h = OpenCopy(copy, &header, &textAt);
            if (h >= 0) DosClose(h);
            char entry[RecoveryEntryMax + 1];
            if (h < 0 || RecoveryNameFor(header.path, entry, (int)sizeof entry) < 0 || strcmp(entry, find.name) != 0) {
                fputs("ko: skipped ", err);
                PutShown(copy, err);
                fputs(": not a recovery copy (damaged or foreign)\n", err);
                continue;
            }
            char when[64];
            TimeText(header.time, when, (int)sizeof when);
            fprintf(out, "%s  ", when);
            PutShown(header.path, out);
            fputc('\n', out);
            found++;
        } while (DosFindNext(&find) == 0);
    }
    if (found == 0) {
        fputs("No recovery copies in ", out);
        PutShown(dir, out);
        fputc('\n', out);
    }
    return 0;
}
