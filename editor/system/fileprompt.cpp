// The file-name prompt every file command uses. The prompt edits
// FileNameBuffer, which keeps its text between prompts.
#include "editor/system/fileprompt.h"

#include <cstring>

#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/system/directory.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/keycodes.h"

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
