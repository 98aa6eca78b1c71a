// Saving a buffer through a temporary file, with backups; the chunked
// writer and the end-of-line sequences. See save.h. Reaches the disk only
// through common/platform/dos.h; shows nothing but through Hooks.file.
#include "editor/files/save.h"

#include <cerrno>
#include <cstring>

#include "editor/base/format.h"
#include "editor/files/backup.h"
#include "editor/files/diskstate.h"
#include "editor/files/diskversion.h"
#include "editor/files/filecommands.h"
#include "editor/files/leftovers.h"
#include "editor/options/options.h"
#include "editor/text/linestore.h"

namespace {

constexpr int ChunkSize = 1 << 16;
constexpr int MessageMax = DosPathMax + 200;
// Permission bits of a file made new (the process umask still applies).
constexpr unsigned NewFilePermissions = 0666;
// The old text's copy kept away from its file: the user's alone.
constexpr unsigned PrivateFilePermissions = 0600;

struct Chunk {
    int handle;
    int32_t used;
    bool failed;
    int err;
    char bytes[ChunkSize];
};
Chunk chunk;

void WriteChunk() {
    if (chunk.used > 0 && !chunk.failed && DosWrite(chunk.handle, chunk.bytes, chunk.used) != chunk.used) {
        chunk.failed = true;
        chunk.err = DosLastErrno();
    }
    chunk.used = 0;
}

struct ReasonEntry {
    int err;
    const char* text;
};
const ReasonEntry ReasonTable[] = {
    {ENOSPC, "The disk is full"},
    {EDQUOT, "The disk quota is used up"},
    {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},
    {EROFS, "The file system is read-only"},
    {EIO, "Input/output error"},
    {ENOENT, "No such file or directory"},
    {ENOTDIR, "A part of the path is not a directory"},
    {EISDIR, "It is a directory"},
    {ENAMETOOLONG, "The name is too long"},
    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},
    {EFBIG, "The file is too large"},
    {EXDEV, "Not on the same file system"},
    {EEXIST, "The file exists"},
    {ELOOP, "Too many levels of links"},
    {EBUSY, "The file is busy"},
};

// The new text, and what a failure needs cleaned up.
struct SaveJob {
    const char* name;  // as the user knows it, for the messages
    TextWriter writer;
    const void* context;  // the writer's own, passed back to it
    bool backups;
    char target[DosPathMax];     // the real file (links resolved)
    char temporary[DosPathMax];  // the new text, "" when none
    char oldCopy[DosPathMax];    // the old text (in place), "" when none
    DosFileStatus status;        // of the target, when it exists
    bool lostMetadata;           // a temporary could not be given the target's owner or attributes
};

// What SaveBuffer writes, for its writer.
struct BufferText {
    const FileBuffer* file;
    SaveSettings settings;
};

int WriteBufferTextOf(int handle, const void* context) {
    const BufferText* text = (const BufferText*)context;
    return WriteBufferText(handle, text->file, text->settings);
}

void RemoveTemporaries(SaveJob& job) {
    if (job.temporary[0]) DosDelete(job.temporary);
    if (job.oldCopy[0]) DosDelete(job.oldCopy);
    job.temporary[0] = job.oldCopy[0] = 0;
}

// Flushes and closes handle; 0, or -1 with the errno in *err (the handle is
// closed either way).
int FinishHandle(int handle, int* err) {
    int r = 0;
    if (DosFlush(handle) != 0) {
        *err = DosLastErrno();
        r = -1;
    }
    if (DosClose(handle) != 0 && r == 0) {
        *err = DosLastErrno();
        r = -1;
    }
    return r;
}

// Closes handle after a step that gave r: the step's failure comes first,
// else the close's. 0 or -1 (errno in *err).
int FinishAfter(int handle, int r, int* err) {
    int e = 0;
    if (FinishHandle(handle, &e) != 0 && r == 0) {
        *err = e;
        return -1;
    }
    return r;
}

// Removes what the save had made, shows the failure; always -1.
int GiveUp(SaveJob& job, const char* format, int err) {
    RemoveTemporaries(job);
    FileMessageWithReason(format, job.name, err);
    return -1;
}

// A temporary beside the target with the target's permission bits, owner
// and group; handle or -1 (errno in *err).
int CreateBeside(SaveJob& job, char* name, int* err) {
    int h = DosCreateTemporary(job.target, name, DosPathMax, job.status.permissions);
    if (h < 0) {
        *err = DosLastErrno();
        name[0] = 0;
        return -1;
    }
    DosFileStatus mine;
    if (DosGetHandleStatus(h, &mine) == 0 && (mine.owner != job.status.owner || mine.group != job.status.group)) {
        // Only the owner's superuser may give a file away; the group may be
        // kept whenever the user belongs to it. Neither failing is an error.
        if (DosSetHandleOwner(h, job.status.owner, job.status.group) != 0) {
            DosSetHandleOwner(h, -1, job.status.group);
            job.lostMetadata = true;
        }
        // A change of owner clears the set-id bits: put them back.
        DosSetHandlePermissions(h, job.status.permissions);
    }
    if (DosCopyExtendedAttributes(job.target, h) != 0) job.lostMetadata = true;
    return h;
}

// Copies the whole file from into the open handle; 0 or -1 (errno in *err).
int CopyFileInto(const char* from, int to, int* err) {
    int in = DosOpen(from, "rb");
    if (in < 0) {
        *err = DosLastErrno();
        return -1;
    }
    ChunkStart(to);
    static char block[ChunkSize];
    long n;
    while ((n = DosRead(in, block, sizeof block)) > 0) ChunkPut(block, (int32_t)n);
    int readErr = n < 0 ? DosLastErrno() : 0;
    DosClose(in);
    if (ChunkEnd() != 0) {
        *err = ChunkErrno();
        return -1;
    }
    if (readErr) {
        *err = readErr;
        return -1;
    }
    return 0;
}

// Writes the new text through handle, a fresh temporary, and closes it;
// 0 or -1 (errno in *err).
int WriteNewText(SaveJob& job, int handle, int* err) {
    int r = job.writer(handle, job.context);
    if (r != 0) *err = ChunkErrno();
    return FinishAfter(handle, r, err);
}

// Writes the new text into a fresh temporary beside the target.
int WriteTemporary(SaveJob& job, int* err) {
    int h = CreateBeside(job, job.temporary, err);
    return h < 0 ? -1 : WriteNewText(job, h, err);
}

// The directory a temporary beside the target goes in, as the messages
// show it: ending in one '/', the current one for a bare name.
void TemporaryDirectoryOf(const SaveJob& job, char* out, int size) {
    const char* slash = strrchr(job.target, '/');
    if (slash != nullptr) {
        FormatIntoSized(out, size, "%s", job.target);
        out[slash - job.target + 1 < size ? slash - job.target + 1 : size - 1] = 0;
    } else if (DosGetCurrentDirectory(out, size - 1) == 0) {
        if (strcmp(out, "/") != 0) strcat(out, "/");
    } else {
        FormatIntoSized(out, size, "./");
    }
}

// No temporary could be made beside the target: nothing was written. The
// message names the file, the directory that refused and the reason.
int SayNoTemporary(SaveJob& job, int err) {
    char directory[DosPathMax];
    TemporaryDirectoryOf(job, directory, (int)sizeof directory);
    RemoveTemporaries(job);
    char text[MessageMax];
    FormatIntoSized(text, (int)sizeof text, "Error writing %s\nCan't create a temporary file in %s\n%s", job.name,
                    directory, FailureReason(err));
    Hooks.file.messageWait(text);
    return -1;
}

// Failures of making a name that say the directory takes no new names, though
// the file in it may still be written in place.
bool DirectoryRefuses(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// WriteTemporary, and on failure the cleaning up and the message; but when
// the directory refused the temporary, nothing is said and *refused gets
// the errno, for the caller to save in place instead. 0 or -1.
int WriteTemporaryOrSay(SaveJob& job, int* refused) {
    int err = 0;
    *refused = 0;
    uint8_t critical = LastCriticalError;
    if (WriteTemporary(job, &err) == 0) return 0;
    if (job.temporary[0] != 0) return GiveUp(job, "Error writing %s", err);
    if (!DirectoryRefuses(err)) return SayNoTemporary(job, err);
    // Handled here: a write-protected directory is no error of the command
    // while the file itself can still be written.
    LastCriticalError = critical;
    *refused = err;
    return -1;
}

// Rewrites the target in place: written over with the bytes of the file
// from (null: the job's new text), cut to length, flushed. 0 or -1 (errno
// in *err).
int RewriteInPlace(SaveJob& job, const char* from, int* err) {
    int h = DosOpen(job.target, "r+b");
    if (h < 0) {
        *err = DosLastErrno();
        return -1;
    }
    int r;
    if (from != nullptr) {
        r = CopyFileInto(from, h, err);
    } else if ((r = job.writer(h, job.context)) != 0) {
        *err = ChunkErrno();
    }
    if (r == 0) {
        int64_t length = DosTell(h);
        if (length < 0 || DosSetLength(h, length) != 0) {
            *err = DosLastErrno();
            r = -1;
        }
    }
    return FinishAfter(h, r, err);
}

// A file that does not exist yet: its text is written complete beside it
// first and then given the name, which must still be free (the rename never
// replaces), so no part of a file ever stands under the name.
int SaveNewFile(SaveJob& job) {
    const char* name = job.name;
    if (job.backups && MakeBackups(job.target) != 0) {
        Hooks.file.messageWait("Error making backup. File not saved");
        return -1;
    }
    int h = DosCreateTemporary(job.target, job.temporary, DosPathMax, DosNewFilePermissions(NewFilePermissions));
    if (h < 0) {
        job.temporary[0] = 0;
        FileMessageWithReason("Can't open %s", name, DosLastErrno());
        return -1;
    }
    int err = 0;
    if (WriteNewText(job, h, &err) != 0) return GiveUp(job, "Error writing %s", err);
    if (DosRename(job.temporary, job.target) != 0) return GiveUp(job, "Can't open %s", DosLastErrno());
    job.temporary[0] = 0;
    return 0;
}

// Backups before a rewrite in place: the rotation takes the old text's
// copy as backup 1, which then is what a failed rewrite restores from (its
// name into restoreFrom). 0, or -1 (said; the copy and the temporary gone).
int BackUpFromCopy(SaveJob& job, char* restoreFrom) {
    if (MakeBackups(job.target, job.oldCopy) != 0 || BackupName(job.target, 1, restoreFrom, DosPathMax) < 0) {
        RemoveTemporaries(job);
        Hooks.file.messageWait("Error making backup. File not saved");
        return -1;
    }
    job.oldCopy[0] = 0;
    return 0;
}

// The rewrite in place, with the old text safe in restoreFrom: the target
// gets the new text (from the file newFrom, or null: from the writer). Should
// that fail, the old text is written back; should even that fail, its copy
// stays and the message says where. The temporaries go once the new text
// is on disk.
int RewriteOrRestore(SaveJob& job, const char* newFrom, const char* restoreFrom) {
    int err = 0;
    if (RewriteInPlace(job, newFrom, &err) == 0) {
        RemoveTemporaries(job);
        return 0;
    }
    int ignored = 0;
    if (RewriteInPlace(job, restoreFrom, &ignored) == 0) return GiveUp(job, "Error writing %s", err);
    // The file is damaged and the old text could not go back: keep its copy
    // and say where it is.
    job.oldCopy[0] = 0;
    char text[MessageMax];
    FormatIntoSized(text, (int)sizeof text, "Error writing %s\n%s\nThe old text is kept in %s", job.name,
                    FailureReason(err), restoreFrom);
    RemoveTemporaries(job);
    Hooks.file.messageWait(text);
    return -1;
}

// Where the old text's copy may go when no name can be made beside its
// file, in the order tried: the user's cache directory ($XDG_CACHE_HOME/ko/,
// else ~/.cache/ko/, made private when missing), else the temporary directory
// ($TMPDIR, else /tmp). The copy is named after the file, so that it can
// be found: ".<name>.XXXXXX" in the cache, ".ko-<name>.XXXXXX" in the
// temporary directory.
enum : int { CopyInCache, CopyInTemporaryDirectory, CopyPlaceCount };

// The name to make the copy beside (DosCreateTemporary) in that place;
// 0, or -1 when there is no such place.
int CopyPlaceName(int place, const char* base, char* out, int size) {
    char directory[DosPathMax];
    int n;
    if (place == CopyInCache) {
        const char* xdg = DosGetEnv("XDG_CACHE_HOME");
        const char* home = DosGetEnv("HOME");
        if (xdg != nullptr && xdg[0] == '/') n = FormatIntoSized(directory, (int)sizeof directory, "%s", xdg);
        else if (home != nullptr && home[0] != 0)
            n = FormatIntoSized(directory, (int)sizeof directory, "%s/.cache", home);
        else return -1;
        if (n >= (int)sizeof directory - 3) return -1;
        if (!DosExists(directory)) DosMakePrivateDirectory(directory);
        strcat(directory, "/ko");
        if (!DosExists(directory)) DosMakePrivateDirectory(directory);
        n = FormatIntoSized(out, size, "%s/%s", directory, base);
    } else {
        const char* tmp = DosGetEnv("TMPDIR");
        if (tmp == nullptr || tmp[0] != '/') tmp = "/tmp";
        n = FormatIntoSized(out, size, "%s/ko-%s", tmp, base);
    }
    return n < size ? 0 : -1;
}

// The old text copied whole into a new private file in the first place
// that takes it, and flushed; its name in job.oldCopy. 0, or -1 when no
// place would (nothing is left of the attempts). A place that failed
// before one took the copy is no error of the command.
int CopyOldTextElsewhere(SaveJob& job) {
    const char* slash = strrchr(job.target, '/');
    const char* base = slash != nullptr ? slash + 1 : job.target;
    uint8_t critical = LastCriticalError;
    for (int place = 0; place < CopyPlaceCount; place++) {
        char beside[DosPathMax];
        if (CopyPlaceName(place, base, beside, (int)sizeof beside) != 0) continue;
        int h = DosCreateTemporary(beside, job.oldCopy, DosPathMax, PrivateFilePermissions);
        if (h < 0) {
            job.oldCopy[0] = 0;
            continue;
        }
        int err = 0;
        int r = CopyFileInto(job.target, h, &err);
        if (FinishAfter(h, r, &err) == 0) {
            LastCriticalError = critical;
            return 0;
        }
        DosDelete(job.oldCopy);
        job.oldCopy[0] = 0;
    }
    return -1;
}

// The directory refused the temporary (errno refused), but the file may be
// written: the old text is copied away from the directory first, and the
// file rewritten in place with the new text straight from the writer. Its
// permissions, owner and links stay as they are. Backups still need new
// names beside the file; where they cannot be made the save stops there.
int SaveWithCopyElsewhere(SaveJob& job, int refused) {
    if (CopyOldTextElsewhere(job) != 0) return SayNoTemporary(job, refused);
    char restoreFrom[DosPathMax];
    FormatIntoSized(restoreFrom, (int)sizeof restoreFrom, "%s", job.oldCopy);
    if (job.backups && BackUpFromCopy(job, restoreFrom) != 0) return -1;
    return RewriteOrRestore(job, nullptr, restoreFrom);
}

int SaveInPlace(SaveJob& job);

// One link to the file: the temporary takes its place by rename. Should
// the temporary not get the file's owner or extended attributes (ACLs,
// security labels), the file is rewritten in place instead, which keeps
// them, with the guard of its old text beside it.
int SaveByReplacing(SaveJob& job) {
    int err = 0, refused = 0;
    uint8_t critical = LastCriticalError;
    if (WriteTemporaryOrSay(job, &refused) != 0) return refused ? SaveWithCopyElsewhere(job, refused) : -1;
    if (job.lostMetadata) {
        RemoveTemporaries(job);
        LastCriticalError = critical;
        return SaveInPlace(job);
    }
    bool backedUp = false;
    if (job.backups) {
        if (MakeBackups(job.target) != 0) {
            // Backup 1 is the file itself, renamed last: if that step was
            // not reached the file is still in place.
            RemoveTemporaries(job);
            Hooks.file.messageWait("Error making backup. File not saved");
            return -1;
        }
        backedUp = true;
    }
    if (DosReplace(job.temporary, job.target) != 0) {
        err = DosLastErrno();
        if (backedUp) {
            char first[DosPathMax];
            if (BackupName(job.target, 1, first, sizeof first) > 0) DosRename(first, job.target);
        }
        return GiveUp(job, "Error writing %s", err);
    }
    job.temporary[0] = 0;
    return 0;
}

// Several hard links: the new text and a copy of the old are made complete
// beside the file first; then the file is rewritten in place. Should that
// fail, the old text is written back from its copy. Without backups the
// copy waits under the name backup 1 would have, when that name is free,
// and goes once the file is rewritten: a save cut short in the middle of
// the rewrite leaves the old text where the user looks for it.
int SaveInPlace(SaveJob& job) {
    int err = 0, refused = 0;
    if (WriteTemporaryOrSay(job, &refused) != 0) return refused ? SaveWithCopyElsewhere(job, refused) : -1;
    int h = CreateBeside(job, job.oldCopy, &err);
    if (h < 0) return GiveUp(job, "Error writing %s", err);
    int r = CopyFileInto(job.target, h, &err);
    if (FinishAfter(h, r, &err) != 0) return GiveUp(job, "Error writing %s", err);
    // The old copy is what backup 1 holds.
    char restoreFrom[DosPathMax];
    FormatIntoSized(restoreFrom, (int)sizeof restoreFrom, "%s", job.oldCopy);
    if (job.backups) {
        if (BackUpFromCopy(job, restoreFrom) != 0) return -1;
    } else {
        char first[DosPathMax];
        if (BackupName(job.target, 1, first, sizeof first) > 0 && !DosExists(first) &&
            DosRename(job.oldCopy, first) == 0) {
            FormatIntoSized(job.oldCopy, DosPathMax, "%s", first);
            FormatIntoSized(restoreFrom, (int)sizeof restoreFrom, "%s", first);
        }
    }
    return RewriteOrRestore(job, job.temporary, restoreFrom);
}

}  // namespace

LineEnd ForcedLineEnd(int choice) {
    switch (choice) {
        case EndOfLineCrLf: return LineEndCrLf;
        case EndOfLineLf: return LineEndLf;
        case EndOfLineCr: return LineEndCr;
        case EndOfLineLfCr: return LineEndLfCr;
        default: return LineEndOfFile;
    }
}

LineEnd LineEndToWrite(const FileBuffer* file, int32_t line, int choice) {
    LineEnd end = ForcedLineEnd(choice);
    if (end == LineEndOfFile) end = LineEndOf(file, line);
    return end != LineEndOfFile ? end : file->lineEnd;
}

bool FinalLineEndToWrite(const FileBuffer* file, bool eolAtEof) { return eolAtEof || file->finalLineEnd; }

bool NulsToWrite(const FileBuffer* file, bool write250AsNul) { return write250AsNul || file->nulsRead; }

void DescribeSaving(const FileBuffer* file, const SaveSettings& settings, bool nuls, char* text, int size) {
    LineEnd forced = ForcedLineEnd(settings.endOfLine);
    const char* ends = forced != LineEndOfFile ? LineEndName(forced)
                       : file->mixedLineEnds   ? "mixed"
                                               : LineEndName(file->lineEnd);
    const char* last = FinalLineEndToWrite(file, settings.eolAtEof)
                           ? LineEndName(LineEndToWrite(file, file->lineCount - 1, settings.endOfLine))
                           : "none";
    FormatIntoSized(text, size, "%s, %s at end%s", ends, last,
                    nuls && NulsToWrite(file, settings.write250AsNul) ? ", 250 as NUL" : "");
}

SaveSettings CurrentSaveSettings() {
    return {OptionSetting(SettingEndOfLine), OptionSwitch(SwitchEolAtEof), OptionSwitch(SwitchWrite250AsNul),
            OptionSwitch(SwitchBackupOnSave)};
}

void ChunkStart(int handle) {
    chunk.handle = handle;
    chunk.used = 0;
    chunk.failed = false;
    chunk.err = 0;
}

void ChunkPut(const char* bytes, int32_t count) {
    while (count > 0 && !chunk.failed) {
        int32_t room = ChunkSize - chunk.used;
        int32_t n = count < room ? count : room;
        memcpy(chunk.bytes + chunk.used, bytes, (size_t)n);
        chunk.used += n;
        bytes += n;
        count -= n;
        if (chunk.used == ChunkSize) WriteChunk();
    }
}

int ChunkEnd() {
    WriteChunk();
    return chunk.failed ? -1 : 0;
}

int ChunkErrno() { return chunk.err; }

int WriteBufferText(int handle, const FileBuffer* file, const SaveSettings& settings, bool (*stop)()) {
    bool nuls = NulsToWrite(file, settings.write250AsNul);
    bool final = FinalLineEndToWrite(file, settings.eolAtEof);
    ChunkStart(handle);
    for (int32_t i = 0; i < file->lineCount; i++) {
        if (stop != nullptr && i % StopCheckLines == StopCheckLines - 1 && stop()) return -1;
        const char* text = LineTextOf(file, i);
        int32_t length = LineLengthOf(file, i);
        if (!nuls) {
            ChunkPut(text, length);
        } else {
            for (int32_t from = 0; from < length;) {
                const void* hit = memchr(text + from, 250, (size_t)(length - from));
                int32_t to = hit ? (int32_t)((const char*)hit - text) : length;
                ChunkPut(text + from, to - from);
                if (to < length) ChunkPut("", 1);  // the NUL byte
                from = to + 1;
            }
        }
        if (i + 1 < file->lineCount || final) {
            int eolLength;
            const char* eol = LineEndBytes(LineEndToWrite(file, i, settings.endOfLine), &eolLength);
            ChunkPut(eol, eolLength);
        }
    }
    return ChunkEnd();
}

int64_t BufferTextBytes(const FileBuffer* file, const SaveSettings& settings) {
    bool final = FinalLineEndToWrite(file, settings.eolAtEof);
    int64_t bytes = 0;
    for (int32_t i = 0; i < file->lineCount; i++) {
        bytes += LineLengthOf(file, i);
        if (i + 1 < file->lineCount || final) {
            int eolLength;
            LineEndBytes(LineEndToWrite(file, i, settings.endOfLine), &eolLength);
            bytes += eolLength;
        }
    }
    return bytes;
}

int WriteTextAsCrlf(int handle, const char* text, int length) {
    ChunkStart(handle);
    for (int at = 0; at < length;) {
        const char* lf = (const char*)memchr(text + at, '\n', (size_t)(length - at));
        int end = lf != nullptr ? (int)(lf - text) : length;
        ChunkPut(text + at, end - at);
        ChunkPut("\r\n", 2);
        at = end + 1;
    }
    return ChunkEnd();
}

const char* FailureReason(int err) {
    for (const ReasonEntry& r : ReasonTable)
        if (r.err == err) return r.text;
    return "The file could not be written";
}

void FileMessageWithReason(const char* format, const char* name, int err) {
    char first[MessageMax];
    FormatIntoSized(first, (int)sizeof first, format, name);
    char text[MessageMax];
    FormatIntoSized(text, (int)sizeof text, "%s\n%s", first, FailureReason(err));
    Hooks.file.messageWait(text);
}

void FileMessage(const char* format, const char* name) {
    char text[MessageMax];
    FormatIntoSized(text, (int)sizeof text, format, name);
    Hooks.file.messageWait(text);
}

int ReplaceFileText(const char* name, TextWriter writer, const void* context, bool backups) {
    SaveJob job = {};
    job.name = name;
    job.writer = writer;
    job.context = context;
    job.backups = backups;
    if (name[0] == 0 || DosIsDeviceName(name)) {
        FileMessage("Can't open %s", name);
        return -1;
    }
    DosFileStatus link;
    if (DosGetLinkStatus(name, &link) != 0) {
        FormatIntoSized(job.target, (int)sizeof job.target, "%s", name);
        ClearLeftoverTemporaries(job.target, name, 0);
        return SaveNewFile(job);
    }
    if (link.kind == DosKindLink) {
        // Write what the link leads to; the link itself stays.
        if (DosResolvePath(name, job.target, (int)sizeof job.target) != 0 ||
            DosGetStatus(job.target, &job.status) != 0) {
            FileMessageWithReason("Can't open %s", name, ENOENT);
            return -1;
        }
    } else {
        FormatIntoSized(job.target, (int)sizeof job.target, "%s", name);
        job.status = link;
    }
    if (job.status.kind != DosKindFile) {
        FileMessageWithReason("Can't open %s", name, job.status.kind == DosKindDirectory ? EISDIR : EACCES);
        return -1;
    }
    // A file its owner may not write is not written, as its open would
    // have failed.
    int probe = DosOpen(job.target, "ab");
    if (probe < 0) {
        FileMessageWithReason("Can't open %s", name, DosLastErrno());
        return -1;
    }
    DosClose(probe);
    ClearLeftoverTemporaries(job.target, name, job.status.links);
    return job.status.links > 1 ? SaveInPlace(job) : SaveByReplacing(job);
}

int SaveBuffer(FileBuffer* file) {
    if (file == nullptr || file->readOnly) return 0;
    // No name yet (text read from standard input): asked for, as for a new file.
    if (file->name[0] == 0) return SaveUnderNewName(file);
    if (DiskConfirmSave(file) != 0) return -2;
    BufferText text = {file, CurrentSaveSettings()};
    int r = ReplaceFileText(file->name, WriteBufferTextOf, &text, text.settings.backupOnSave);
    if (r == 0) file->modified = 0;
    // Whatever the save did to the file (a failed one may have written the
    // old text back) was this editor's doing, asked about just before.
    DiskRememberName(file);
    return r;
}

int SaveFileAt(int index) {
    if (index < 0 || index >= FileCount) return -1;
    return SaveBuffer(&FileTable[index]);
}

int SaveAllModified() {
    int result = 0;
    for (int i = 0; i < FileCount; i++) {
        FileBuffer& f = FileTable[i];
        if (!f.modified || f.readOnly) continue;
        if (SaveBuffer(&f) != 0) result = -1;
    }
    return result;
}
