// The Quit and Exit questions.
#include "editor/base/format.h"
#include "editor/core/editor.h"
#include "editor/text/filebuffer.h"
#include "editor/widgets/boxes.h"

namespace {
constexpr int PromptTextMax = 200;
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
