// Backup names and their rotation. See backup.h.
#include "editor/files/backup.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/options/options.h"

// The dot is searched for only after the last slash, so a dot in a directory name is not taken for
// an extension: "a.b/README" gives 10, its full length.
int ExtensionOffset(const char* name) {
    int length = (int)strlen(name);
    const char* slash = strrchr(name, '/');
    int base = slash ? (int)(slash - name) + 1 : 0;
    const char* dot = strrchr(name + base, '.');
    // A leading dot only hides the name; it does not start an extension.
    if (dot == nullptr || dot == name + base) return length;
    return (int)(dot - name);
}

int BackupName(const char* name, int k, char* buffer, int size) {
    if (k < BackupGenerationsMin || k > BackupGenerationsMax || size < 1) return -1;
    int ext = ExtensionOffset(name);
    // The shortened extension: the dot and the first character after it.
    char shortExt[3] = ".";
    // A name ending in a bare dot keeps just the dot, so "notes." becomes "notes.b1".
    if (name[ext] == '.' && name[ext + 1] != 0) shortExt[1] = name[ext + 1];
    if (ext >= size) return -1;
    memcpy(buffer, name, (size_t)ext);
    buffer[ext] = 0;
    int n = FormatIntoSized(buffer + ext, size - ext, "%sb%d", shortExt, k);
    // The terminator needs a byte too: "letter.tb1" has 6 + 4 characters, so a size of 10 fails
    // and 11 is enough. The buffer is emptied so that no cut-off name remains.
    if (ext + n >= size) {
        buffer[0] = 0;
        return -1;
    }
    return ext + n;
}

int BackupGenerations() {
    int32_t stored = SettingValues[SettingBackupGenerations];
    int32_t g = stored < BackupGenerationsMin   ? BackupGenerationsMin
                : stored > BackupGenerationsMax ? BackupGenerationsMax
                                                : stored;
    SetOptionSetting(SettingBackupGenerations, g);
    return g;
}

int MakeBackups(const char* name, const char* firstSource) {
    int generations = BackupGenerations();
    char target[DosPathMax], source[DosPathMax];
    // Oldest first, so each backup has moved on before its name is reused: with 3 generations, 2
    // becomes 3, 1 becomes 2, then the source becomes 1. Counting upward would overwrite backups
    // not yet moved.
    for (int k = generations; k >= 1; k--) {
        if (BackupName(name, k, target, sizeof target) < 0) return -1;
        if (k == 1) {
            if (FormatIntoSized(source, sizeof source, "%s", firstSource ? firstSource : name) >= (int)sizeof source)
                return -1;
        } else if (BackupName(name, k - 1, source, sizeof source) < 0) {
            return -1;
        }
        if (DosExists(target) && DosDelete(target) != 0) return -1;
        // A missing source is skipped, not an error, since early saves have fewer backups than
        // generations.
        if (DosExists(source) && DosRename(source, target) != 0) return -1;
    }
    return 0;
}
