// The file-name prompt every file command uses, and the Quit and Exit
// questions. The prompt edits FileNameBuffer, which keeps its text between
// prompts.
#include <cstring>

#include "editor/base/format.h"
#include "editor/core/editor.h"
#include "editor/files/directory.h"
#include "editor/keys/keycodes.h"
#include "editor/text/filebuffer.h"
#include "editor/widgets/boxes.h"

char FileNameBuffer[FileNameBufferSize] = "";

namespace {
constexpr int PromptTextMax = 200;
}

int FileNamePrompt(const char* question) {
    char prompt[PromptTextMax];
    FormatIntoSized(prompt, (int)sizeof prompt, "%s (Alt-D for directory)", question);
    for (;;) {
        // The prompt takes at most FileNameInputMax characters.
        FileNameBuffer[FileNameInputMax] = 0;
        uint16_t k = InputLine(FileNameInputMax, prompt, FileNameBuffer);
        if (k == KeyEsc) return 0;
        if (k == KeyEnter) return (int)strlen(FileNameBuffer);
        // Alt-D: the directory tool fills the buffer, and the prompt shows again.
        if (k == KeyAltD) PromptDirectoryBranch(FileNameBuffer, FileNameBufferSize);
    }
}

void QuitCommand() {
    if (AskYesNo("Quit without saving?")) ExitEditor();
}

void ExitCommand() {
    if (!AskYesNo("Save all files, and exit?")) return;
    for (int i = 0; i < FileCount; i++) {
        FileBuffer& f = FileTable[i];
        if (!f.modified || f.readOnly) continue;
        // A file that cannot be saved keeps the editor running: nothing is lost.
        if (!Hooks.saveModifiedFile) {
            char text[PromptTextMax];
            FormatIntoSized(text, (int)sizeof text, "Can't save %s", f.name);
            MessageWait(text);
            return;
        }
        if (Hooks.saveModifiedFile(i) != 0) return;
    }
    ExitEditor();
}
