// Saving an unnamed buffer. See unnamed.h.
#include "editor/files/unnamed.h"

#include "editor/core/editor.h"
#include "editor/files/save.h"
#include "editor/files/write.h"
#include "editor/system/format.h"

// Gives the buffer its name before saving, since SaveBuffer writes to the buffer's own name; -1
// leaves it unsaved.
int SaveUnnamedBuffer(FileBuffer* file) {
    FileNameBuffer[0] = 0;
    if (Hooks.file.fileNamePrompt("New name for this file ? ") <= 0) return -1;
    char name[FileNameBufferSize];
    // A local copy keeps the name independent of the shared prompt buffer.
    FormatIntoSized(name, (int)sizeof name, "%s", FileNameBuffer);
    uint8_t answer = AskAboutExistingFile(name);
    if (answer == 'C') return -1;
    if (answer == 'A') {
        Hooks.file.messageWait("Use the WRITE option to append to a file");
        return -1;
    }
    if (SetFileName(file, name) != 0 || name[0] == 0) return -1;
    if (SaveBuffer(file) == 0) return 0;
    // A failed save takes the name back, so the buffer is unnamed again.
    SetFileName(file, "");
    return -1;
}
