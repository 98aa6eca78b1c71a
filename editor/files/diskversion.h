// What a buffer's file was on disk when it was read or last saved (device,
// inode, size, modification time to the nanosecond), and the checks that
// another program changed it since: before a save writes over it, and when
// the editor comes back from a child program. A read-only buffer is never
// checked. Asks and tells only through Hooks.file.
#pragma once
#include "common/platform/dos.h"
#include "editor/text/filebuffer.h"

// How the file under the buffer's name stands against what was recorded.
enum DiskChange : int { DiskSame, DiskChanged, DiskGone };

// Records status as the buffer's file on disk.
void DiskRemember(FileBuffer* file, const DosFileStatus& status);
// Records what is under the buffer's name now (its absence too).
void DiskRememberName(FileBuffer* file);
// Forgets: the buffer is not checked until something is recorded again.
void DiskForget(FileBuffer* file);
// Whether two statuses name the same version of a file.
bool DiskSameVersion(const DosFileStatus& a, const DosFileStatus& b);
DiskChange DiskCompare(const FileBuffer* file);

// Before a save writes the buffer: 0 to go on, -2 when the user declined
// to save over a file changed on disk. A file gone since it was read is
// said once, then saved as a new file.
int DiskConfirmSave(FileBuffer* file);
// After a child program: each buffer whose file changed asks whether to
// save over it (Y saves, N leaves it as it is); a file gone is said once.
void DiskCheckAfterChild();
