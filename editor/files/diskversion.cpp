// The record of a buffer's file on disk and the changed-on-disk checks.
// See diskstate.h. Reaches the disk only through the Dos* status calls.
#include "editor/files/diskversion.h"

#include "editor/files/diskstate.h"
#include "editor/files/save.h"
#include "editor/base/format.h"

namespace {

constexpr int MessageMax = FileNameMax + 160;

void Ask(const char* format, const FileBuffer* file, char* text) {
    FormatIntoSized(text, MessageMax, format, file->name);
}

bool AskSaveOver(const FileBuffer* file) {
    char text[MessageMax];
    Ask("%s was changed on disk since it was read. Save over it?", file, text);
    return Hooks.file.askYesNo(text);
}

// Said once: from then on the name counts as free, as for a new file.
void SayGone(FileBuffer* file) {
    char text[MessageMax];
    Ask("%s is no longer on disk (deleted or renamed since it was read).\nSaving it writes a new file.", file, text);
    file->diskState = DiskAbsent;
    Hooks.file.messageWait(text);
}

}  // namespace

void DiskRemember(FileBuffer* file, const DosFileStatus& status) {
    file->disk = status;
    file->diskState = DiskPresent;
}

void DiskRememberName(FileBuffer* file) {
    DosFileStatus status;
    if (DosGetStatus(file->name, &status) == 0) {
        DiskRemember(file, status);
    } else {
        file->disk = DosFileStatus{};
        file->diskState = DiskAbsent;
    }
}

void DiskForget(FileBuffer* file) {
    file->disk = DosFileStatus{};
    file->diskState = DiskUnknown;
}

bool DiskSameVersion(const DosFileStatus& a, const DosFileStatus& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime == b.mtime &&
           a.mtimeNanoseconds == b.mtimeNanoseconds;
}

DiskChange DiskCompare(const FileBuffer* file) {
    if (file->diskState == DiskUnknown) return DiskSame;
    DosFileStatus now;
    bool there = DosGetStatus(file->name, &now) == 0;
    // What is no file (a directory now) is for the save to refuse.
    if (there && now.kind != DosKindFile) return DiskSame;
    if (file->diskState == DiskAbsent) return there ? DiskChanged : DiskSame;
    if (!there) return DiskGone;
    return DiskSameVersion(file->disk, now) ? DiskSame : DiskChanged;
}

int DiskConfirmSave(FileBuffer* file) {
    if (file->readOnly) return 0;
    switch (DiskCompare(file)) {
        case DiskSame: return 0;
        case DiskGone: SayGone(file); return 0;
        case DiskChanged: return AskSaveOver(file) ? 0 : -2;
    }
    return 0;
}

void DiskCheckAfterChild() {
    for (int i = 0; i < FileCount; i++) {
        FileBuffer* file = &FileTable[i];
        if (file->readOnly) continue;
        DiskChange change = DiskCompare(file);
        if (change == DiskGone) {
            SayGone(file);
        } else if (change == DiskChanged && AskSaveOver(file)) {
            // Asked already: the save itself does not ask again; should it
            // fail, the record stays as it was, so the next save asks.
            DosFileStatus disk = file->disk;
            uint8_t state = file->diskState;
            DiskForget(file);
            if (SaveBuffer(file) != 0) {
                file->disk = disk;
                file->diskState = state;
            }
        }
    }
}
