// Copy, Move, Delete, Rename, Attributes and Compare. Invariants: a file is
// never copied or moved onto itself (the same file by another name or a
// link included), so a source is never truncated; Delete removes a link
// itself, never what it leads to, and never a directory; marks of entries
// not processed stay. Reaches files only through the platform's DOS calls.
#include "dirtool/fileops.h"

#include <cstring>

#include "common/platform/platform.h"
#include "dirtool/format.h"
#include "dirtool/listing.h"
#include "dirtool/screen.h"

ToolSwitches Switches = {0, 1, 1, 0};

namespace {

uint8_t CopyBuffer[CopyBufferSize];
char CriticalSubject[DosPathMax] = "/";

constexpr int AnswerMax = 1024;  // a typed path; the prompt row scrolls

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

// A name typed by the user, made absolute against the current directory.
int Absolute(const char* answer, char* out) {
    if (answer[0] == '/') return FormatText(out, DosPathMax, "%s", answer) < DosPathMax ? 0 : -1;
    return FormatText(out, DosPathMax, "%s%s", Listing.current, answer) < DosPathMax ? 0 : -1;
}

bool IsDirectory(const char* path) {
    uint8_t attributes;
    return DosGetAttributes(path, &attributes) == 0 && (attributes & DosAttrDirectory);
}

// A target directory: ends with "/" or names a directory; "/" appended.
bool TargetDirectory(const char* path, char* out) {
    size_t n = strlen(path);
    if (n == 0 || n + 2 > (size_t)DosPathMax) return false;
    if (path[n - 1] != '/' && !IsDirectory(path)) return false;
    memcpy(out, path, n + 1);
    if (out[n - 1] != '/') {
        out[n] = '/';
        out[n + 1] = 0;
    }
    return true;
}

// Esc check: a waiting key is read; Esc stops the walk.
bool Stopped() { return EscPressed() != 0; }

int LastCopyError = DosErrNone;

// The next marked entry, unmarked, with its path into path; null when none
// is left. An entry whose path does not fit is unmarked and passed over.
DirEntry* TakeMarked(int* index, char* path) {
    while (DirEntry* e = ListingNextMarked(index)) {
        EntrySetMark(e, false);
        if (EntryPath(e, path) == 0) return e;
    }
    return nullptr;
}

// Reads the destination back and compares it with the source.
int VerifyCopy(const char* source, const char* destination) {
    int a = OpenRegularFile(source);
    int b = OpenRegularFile(destination);
    int result = a >= 0 && b >= 0 ? 0 : -1;
    uint8_t* left = CopyBuffer;
    uint8_t* right = CopyBuffer + CompareBlockSize;
    while (result == 0) {
        long n = DosRead(a, left, CompareBlockSize);
        long m = DosRead(b, right, CompareBlockSize);
        if (n < 0 || n != m || memcmp(left, right, (size_t)n) != 0) result = -1;
        if (n <= 0) break;
    }
    if (a >= 0) DosClose(a);
    if (b >= 0) DosClose(b);
    return result;
}

}  // namespace

int OpenRegularFile(const char* path, int* error) {
    DosFileStatus status;
    int handle = -1, result = DosErrNone;
    if (DosGetStatus(path, &status) != 0) result = DosLastError();
    else if (status.kind != DosKindFile) result = DosErrBadAccess;
    else if ((handle = DosOpen(path, "rb")) < 0) result = DosLastError();
    if (error) *error = result;
    return handle;
}

void SetCriticalSubject(const char* path) { FormatText(CriticalSubject, sizeof CriticalSubject, "%s", path); }

int ToolCriticalHandler(int code) {
    char text[ScreenWidth + 1];
    const char* format = code == DosCritWriteProtect ? "Write protect on %s"
                         : code == DosCritNotReady   ? "Drive %s not ready"
                                                     : "Error on disk %s";
    FormatText(text, sizeof text, format, CriticalSubject);
    Message(text);
    // Ignoring would let the call pretend to succeed: it fails instead.
    return DosCritFail;
}

int CopyOneFile(const char* source, const char* destination) {
    LastCopyError = DosErrNone;
    SetCriticalSubject(source);
    int in = OpenRegularFile(source, &LastCopyError);
    if (in < 0) {
        MessageF("Can't open %s", source);
        return -1;
    }
    SetCriticalSubject(destination);
    // Only a regular file (or a new name) is written: a pipe would block.
    DosFileStatus status;
    bool other = DosGetStatus(destination, &status) == 0 && status.kind != DosKindFile;
    int out = other ? -1 : DosOpen(destination, "wb");
    if (out < 0) {
        LastCopyError = other ? DosErrBadAccess : DosLastError();
        DosClose(in);
        MessageF("Can't create %s", destination);
        return -1;
    }
    int result = 0;
    for (;;) {
        PlatformPoll();  // a long copy still answers a hang-up at once
        long n = DosRead(in, CopyBuffer, CopyBufferSize);
        if (n == 0) break;
        if (n < 0 || DosWrite(out, CopyBuffer, n) != n) {
            LastCopyError = DosLastError();
            result = -1;
            break;
        }
    }
    if (DosClose(out) != 0 && result == 0) {
        LastCopyError = DosLastError();
        result = -1;
    }
    DosClose(in);
    uint16_t date, time;
    if (result == 0 && (DosGetFileTime(source, &date, &time) != 0 || DosSetFileTime(destination, date, time) != 0)) {
        LastCopyError = DosLastError();
        result = -1;
    }
    if (result == 0 && Switches.verify && VerifyCopy(source, destination) != 0) {
        LastCopyError = DosErrGeneral;
        MessageF("Verify failed on %s", destination);
        result = -1;
    }
    if (result != 0) MessageF("Can't copy to %s", destination);
    return result;
}

namespace {

// Moves one file: a rename within the file system, else a copy that keeps
// the date and time and then deletes the source. replace: the destination
// may be replaced (the user agreed or Protect is off).
int MoveOneFile(const char* source, const char* destination, bool replace) {
    LastCopyError = DosErrNone;
    SetCriticalSubject(destination);
    int renamed = replace && DosExists(destination) ? DosReplace(source, destination) : DosRename(source, destination);
    if (renamed == 0) return 0;
    int error = DosLastError();
    if (error != DosErrNotSameDevice) {
        LastCopyError = error;
        Message(error == DosErrFileNotFound || error == DosErrPathNotFound ? "No such directory" : "Unable to move");
        return -1;
    }
    if (CopyOneFile(source, destination) != 0) return -1;
    if (DosDelete(source) != 0) {
        LastCopyError = DosLastError();
        Message("Failed to delete original file");
        return -1;
    }
    return 0;
}

OpRedraw CopyOrMove(bool move) {
    bool noneMarked = Listing.marked == 0;
    if (ListingMarkBarIfNone() != 0) return OpRedrawNone;
    char subject[DosNameMax + 32];
    if (noneMarked) EntryFullName(ListingBarEntry(), subject);
    else FormatText(subject, sizeof subject, "%d marked files", Listing.marked);
    char question[DosNameMax + 64], answer[AnswerMax];
    FormatText(question, sizeof question, move ? "move %s to ? " : "copy %s to ? ", subject);
    if (Ask(question, answer, sizeof answer) == 0) {
        EntrySetMark(ListingBarEntry(), false);
        return OpRedrawList;
    }
    char target[DosPathMax], directory[DosPathMax];
    if (Absolute(answer, target) != 0) {
        Message("Name too long");
        return OpRedrawList;
    }
    bool toDirectory = TargetDirectory(target, directory);
    if (!toDirectory && Listing.marked != 1) {
        Message("Multiple files must go to a directory");
        return OpRedrawList;
    }
    bool all = false;
    int index = 0;
    while (DirEntry* e = ListingNextMarked(&index)) {
        char source[DosPathMax], destination[DosPathMax], name[DosNameMax];
        EntryFullName(e, name);
        if (EntryPath(e, source) != 0 ||
            (toDirectory && FormatText(destination, sizeof destination, "%s%s", directory, name) >= DosPathMax)) {
            MessageF("Can't copy to %s", name);
            break;
        }
        if (!toDirectory) FormatText(destination, sizeof destination, "%s", target);
        if (DosSameFile(source, destination)) {
            // A refused entry is unmarked as a failed copy is: a mark left
            // behind would make a later Delete take it instead of the bar's.
            EntrySetMark(e, false);
            MessageF(move ? "Can't move %s onto itself" : "Can't copy %s onto itself", name);
            break;
        }
        bool exists = DosExists(destination) && !IsDirectory(destination);
        if (Switches.protect && !all && exists) {
            char ask[DosNameMax + 40], reply[AnswerMax];
            FormatText(ask, sizeof ask, "OK to overwrite %s ? (Y/N/A) ", name);
            Ask(ask, reply, sizeof reply);
            char c = Upper(reply[0]);
            if (c == 'A') {
                all = true;
            } else if (c != 'Y') {
                continue;
            }
        }
        int result = move ? MoveOneFile(source, destination, exists) : CopyOneFile(source, destination);
        EntrySetMark(e, false);
        if (result != 0) {
            if (LastCopyError == DosErrAccessDenied) Message("Permission denied");
            break;
        }
        if (Stopped()) break;
    }
    // Entries left marked stay marked across the read.
    ListingReadMessage(ListingReread());
    return OpRedrawList;
}

}  // namespace

OpRedraw CopyFiles() { return CopyOrMove(false); }
OpRedraw MoveFiles() { return CopyOrMove(true); }

OpRedraw DeleteFiles() {
    bool noneMarked = Listing.marked == 0;
    if (ListingMarkBarIfNone() != 0) return OpRedrawNone;
    char question[DosNameMax + 40], answer[AnswerMax];
    if (noneMarked) {
        char name[DosNameMax];
        EntryFullName(ListingBarEntry(), name);
        FormatText(question, sizeof question, "OK to delete %s ? ", name);
    } else {
        FormatText(question, sizeof question, "OK to delete %d marked files ? ", Listing.marked);
    }
    if (Switches.confirm) {
        Ask(question, answer, sizeof answer);
        if (Upper(answer[0]) != 'Y') {
            ListingClearMarks();
            return OpRedrawList;
        }
    }
    int index = 0;
    char path[DosPathMax];
    while (TakeMarked(&index, path)) {
        SetCriticalSubject(path);
        // A directory is never deleted; a link goes, never what it leads to.
        DosFileStatus status;
        bool directory = DosGetLinkStatus(path, &status) == 0 && status.kind == DosKindDirectory;
        if (directory || DosDelete(path) != 0) {
            MessageF("Can't delete %s", path);
            continue;
        }
        if (Stopped()) break;
    }
    ListingReadMessage(ListingReread());
    if (Listing.top >= Listing.count && Listing.count > 0) {
        Listing.top = Listing.count - 1;
        Listing.bar = 0;
    }
    return OpRedrawList;
}

OpRedraw RenameFile() {
    DirEntry* e = ListingBarEntry();
    if (!e) return OpRedrawNone;
    char name[DosNameMax], question[DosPathMax + 40], answer[AnswerMax], target[DosPathMax];
    char source[DosPathMax];
    EntryFullName(e, name);
    FormatText(question, sizeof question, "Rename %s%s to ? ", Listing.current, name);
    if (Ask(question, answer, sizeof answer) == 0) return OpRedrawNone;
    if (Absolute(answer, target) != 0 || EntryPath(e, source) != 0) {
        Message("Can't rename!");
        return OpRedrawNone;
    }
    SetCriticalSubject(source);
    // An existing name is never replaced (DosRename refuses it).
    if (DosRename(source, target) != 0) {
        Message("Can't rename!");
        return OpRedrawNone;
    }
    ListingReadMessage(ListingReread());
    return OpRedrawList;
}

void ParseAttributeAnswer(const char* answer, uint8_t* setMask, uint8_t* clearMask) {
    *setMask = *clearMask = 0;
    bool set = true;
    for (int i = 0; i < 8 && answer[i]; i++) {
        char c = Upper(answer[i]);
        uint8_t bit = c == 'A'   ? DosAttrArchive
                      : c == 'H' ? DosAttrHidden
                      : c == 'R' ? DosAttrReadOnly
                      : c == 'S' ? DosAttrSystem
                                 : 0;
        if (c == '+') set = true;
        else if (c == '-') set = false;
        else if (bit == 0) break;
        else if (set) *setMask |= bit;
        else *clearMask |= bit;
    }
}

OpRedraw SetAttributes() {
    if (Listing.count == 0) return OpRedrawNone;
    char question[64], answer[AnswerMax];
    FormatText(question, sizeof question,
               "Enter  +- AHSR for %d selected files: ", Listing.marked > 0 ? Listing.marked : 1);
    Ask(question, answer, sizeof answer);
    uint8_t setMask, clearMask;
    ParseAttributeAnswer(answer, &setMask, &clearMask);
    if (setMask == 0 && clearMask == 0) return OpRedrawNone;
    // Only R maps onto this system (the owner's write bit); A is never set,
    // so clearing it changes nothing.
    uint8_t unsupported = (uint8_t)((setMask & (DosAttrHidden | DosAttrSystem | DosAttrArchive)) |
                                    (clearMask & (DosAttrHidden | DosAttrSystem)));
    setMask &= DosAttrReadOnly;
    clearMask &= DosAttrReadOnly;
    if (unsupported) Message("H, S and A can't be changed on this system");
    if (setMask == 0 && clearMask == 0) return OpRedrawList;
    ListingMarkBarIfNone();
    int index = 0;
    char path[DosPathMax];
    while (DirEntry* e = TakeMarked(&index, path)) {
        uint8_t attributes = (uint8_t)((e->attributes | setMask) & ~clearMask);
        SetCriticalSubject(path);
        if (DosSetAttributes(path, attributes) == 0) e->attributes = attributes;
        else MessageF("Can't change attributes of %s", path);
        if (Stopped()) break;
    }
    return OpRedrawList;
}

namespace {

// One line of Compare's results for the entry.
void CompareOne(const DirEntry* e, const char* otherDirectory) {
    char name[DosNameMax], mine[DosPathMax], other[DosPathMax];
    EntryFullName(e, name);
    if (EntryPath(e, mine) != 0 || FormatText(other, sizeof other, "%s%s", otherDirectory, name) >= DosPathMax) {
        Output(" does not exist.\n");
        return;
    }
    Output(other);
    SetCriticalSubject(other);
    int b = OpenRegularFile(other);
    if (b < 0) {
        Output(" does not exist.\n");
        return;
    }
    SetCriticalSubject(mine);
    int a = OpenRegularFile(mine);
    if (a < 0) {
        DosClose(b);
        OutputF(" Disaster! Can't open %s.\n", mine);
        return;
    }
    int64_t length = DosLength(a);
    if (length != DosLength(b)) {
        Output(" is different length\n");
    } else {
        uint8_t* left = CopyBuffer;
        uint8_t* right = CopyBuffer + CompareBlockSize;
        int64_t offset = 0;
        const char* result = " OK\n";
        while (offset < length) {
            long want = length - offset < CompareBlockSize ? (long)(length - offset) : CompareBlockSize;
            if (DosRead(a, left, want) != want || DosRead(b, right, want) != want) {
                result = " read error\n";
                break;
            }
            long i = 0;
            while (i < want && left[i] == right[i]) i++;
            if (i < want) {
                OutputF(" differs at character %ld\n", (long)(offset + i));
                result = nullptr;
                break;
            }
            offset += want;
        }
        if (result) Output(result);
    }
    DosClose(a);
    DosClose(b);
}

}  // namespace

OpRedraw CompareFiles() {
    if (ListingMarkBarIfNone() != 0) return OpRedrawNone;
    char question[64], answer[AnswerMax], target[DosPathMax], directory[DosPathMax];
    FormatText(question, sizeof question, "Compare %d files with directory:  ", Listing.marked);
    if (Ask(question, answer, sizeof answer) == 0) {
        ListingClearMarks();
        return OpRedrawList;
    }
    if (Absolute(answer, target) != 0 || !TargetDirectory(target, directory) || !IsDirectory(directory)) {
        Message("No such directory!");
        ListingClearMarks();
        return OpRedrawList;
    }
    int index = 0;
    while (DirEntry* e = ListingNextMarked(&index)) {
        EntrySetMark(e, false);
        CompareOne(e, directory);
        if (Stopped()) break;
    }
    Output("... Press a key ...");
    NextEvent();
    OutputClose();
    return OpRedrawAll;
}
