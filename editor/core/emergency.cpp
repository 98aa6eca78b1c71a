// What the editor does when the terminal hangs up or it is told to end
// (SIGHUP, SIGTERM, SIGINT): every modified buffer is written to a new
// file beside its own, "<name>.ko-saved" (or ".ko-saved1" .. "9" when that
// name is taken), never over the file itself nor over anything else. The
// platform calls this once, in normal program context, and then restores
// the terminal. Nothing is asked: nobody may be there to answer.
#include "editor/core/editor.h"

#include "common/platform/platform.h"
#include "editor/files/save.h"
#include "editor/system/format.h"
#include "editor/text/filebuffer.h"

namespace {

constexpr int EmergencyTries = 10;

// Creates the first free emergency name for file; a handle or -1.
int CreateEmergencyFile(const FileBuffer& file, char* name, int size) {
    for (int i = 0; i < EmergencyTries; i++) {
        int n = i == 0 ? FormatIntoSized(name, size, "%s.ko-saved", file.name)
                       : FormatIntoSized(name, size, "%s.ko-saved%d", file.name, i);
        if (n >= size) return -1;
        int h = DosCreateNew(name, 0600);
        if (h >= 0) return h;
    }
    return -1;
}

}  // namespace

void EmergencySave(int) {
    SaveSettings settings = CurrentSaveSettings();
    settings.backupOnSave = false;
    char name[DosPathMax];
    for (int i = 0; i < FileCount; i++) {
        const FileBuffer& file = FileTable[i];
        if (!file.modified || file.lineCount < 1) continue;
        int h = CreateEmergencyFile(file, name, (int)sizeof name);
        if (h < 0) continue;
        WriteBufferText(h, &file, settings);
        DosFlush(h);
        DosClose(h);
    }
}

void InstallEmergencySave() { PlatformSetEmergencyHook(EmergencySave); }
