// What the editor does when it must end at once: the terminal hung up or
// can no longer be read or written, or SIGTERM or SIGINT asked it to end.
// Every modified buffer, read-only ones too, is written to a new file beside
// its own: "NAME.save", else the first free name of "NAME.save.1" ..
// "NAME.save.99"; where none can be made there (a full disk, a directory
// gone), the same names of its base name in the state directory, the home
// directory and the temporary directory are tried, made private. When no
// place takes it that buffer is given up and the others still go out; once
// the terminal is back, standard error says where each went. A name is only ever created new (never over the file
// itself, never through a link or anything else someone placed there). The
// new file is readable only as the original is: its permission bits are the
// original's within 0666, or 0600 for a buffer with no file on disk. The
// text is written as a save writes it (end-of-line and NUL settings, no
// backups), flushed to the disk and closed; a file that could not be written
// whole is removed rather than left cut short.
//
// The platform calls the hook once, in normal program context, with the stop
// signals blocked; afterwards it restores the terminal and ends the process
// (128 + the signal, 1 for a lost terminal). Nothing here asks or shows
// anything: nobody may be there to answer.
#include <cerrno>
#include <cstring>

#include "editor/core/editor.h"

#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/core/crashsave.h"
#include "editor/core/emergencyreport.h"
#include "editor/files/recovery.h"
#include "editor/files/save.h"
#include "editor/text/filebuffer.h"

namespace {

constexpr int EmergencyNumberMax = 99;  // "NAME.save.99" is the last try
constexpr unsigned EmergencyPermissionMask = 0666;
constexpr unsigned NoFilePermissions = 0600;  // a buffer never saved

// The permission bits the emergency file of name gets.
unsigned EmergencyPermissions(const char* name) {
    DosFileStatus status;
    if (DosGetStatus(name, &status) != 0) return NoFilePermissions;
    return status.permissions & 0777 & EmergencyPermissionMask;
}

// Creates the first free emergency name "<prefix>.save", "<prefix>.save.1"
// .. into name; a handle, or -1 when every name is taken or the directory
// refuses a new file.
int CreateEmergencyFile(const char* prefix, unsigned permissions, char* name, int size) {
    for (int i = 0; i <= EmergencyNumberMax; i++) {
        int n = i == 0 ? FormatIntoSized(name, size, "%s.save", prefix)
                       : FormatIntoSized(name, size, "%s.save.%d", prefix, i);
        if (n < 0 || n >= size) return -1;
        int h = DosCreateNew(name, permissions);
        if (h >= 0) {
            // The umask may have narrowed the bits; they are the original's.
            DosSetHandlePermissions(h, permissions);
            return h;
        }
        if (DosLastErrno() != EEXIST) return -1;
    }
    return -1;
}

// Where a copy goes when none can be made beside its file (a full disk,
// a directory gone): the state directory, the home directory, the
// temporary directory, in that order; there it is the user's alone.
enum : int { BesideTheFile, InStateDirectory, InHome, InTemporaryDirectory, PlaceCount };

// The prefix of the copy's names in place: 0, or -1 when there is none.
int PlacePrefix(int place, const char* fileName, char* out, int size) {
    if (place == BesideTheFile) return FormatIntoSized(out, size, "%s", fileName) < size ? 0 : -1;
    const char* slash = strrchr(fileName, '/');
    const char* base = slash != nullptr ? slash + 1 : fileName;
    const char* home = DosGetEnv("HOME");
    int n = -1;
    if (place == InStateDirectory) {
        char state[DosPathMax];
        if (RecoveryReadyDirectory(state, (int)sizeof state) != 0) return -1;
        n = FormatIntoSized(out, size, "%s/%s", state, base);
    } else if (place == InHome) {
        if (home == nullptr || home[0] != '/') return -1;
        n = FormatIntoSized(out, size, "%s/%s", home, base);
    } else {
        const char* tmp = DosGetEnv("TMPDIR");
        n = FormatIntoSized(out, size, "%s/%s", tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp", base);
    }
    return n >= 0 && n < size ? 0 : -1;
}

// Writes one buffer to its emergency file, in the first place that takes
// it whole: 0, or -1 (nothing left behind). Noted for the report.
int SaveOneBuffer(const FileBuffer& file, const SaveSettings& settings) {
    char name[DosPathMax], prefix[DosPathMax];
    const char* base = EmergencyBaseName(file.name);
    for (int place = 0; place < PlaceCount; place++) {
        if (PlacePrefix(place, base, prefix, (int)sizeof prefix) != 0) continue;
        unsigned permissions = place == BesideTheFile ? EmergencyPermissions(base) : NoFilePermissions;
        int h = CreateEmergencyFile(prefix, permissions, name, (int)sizeof name);
        if (h < 0) continue;
        int written = WriteBufferText(h, &file, settings);
        int flushed = DosFlush(h);
        int closed = DosClose(h);
        if (written == 0 && flushed == 0 && closed == 0) {
            EmergencyNote(base, name);
            return 0;
        }
        DosDelete(name);
    }
    EmergencyNote(base, nullptr);
    return -1;
}

}  // namespace

const char* EmergencyBaseName(const char* name) { return name[0] != 0 ? name : "ko-input"; }

void EmergencySave(int) {
    SaveSettings settings = CurrentSaveSettings();
    settings.backupOnSave = false;
    for (int i = 0; i < FileCount; i++) {
        const FileBuffer& file = FileTable[i];
        if (file.modified) SaveOneBuffer(file, settings);
    }
}

void InstallEmergencySave() {
    PlatformSetEmergencyHook(EmergencySave);
    PlatformSetCrashHook(CrashSave);
    PlatformSetEmergencyReport(EmergencyReportNow);
}
