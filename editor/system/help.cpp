// The Help command. See help.h. The viewer is looked for only beside the
// editor, never along PATH, and started directly (no command interpreter).
#include "editor/system/help.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/system/child.h"
#include "editor/widgets/boxes.h"

// Finds the directory the running program was started from and launches the help viewer found
// there. ProgramFileDirectory resolves the /proc/self/exe link and cuts after the last slash, so
// "/usr/bin/ko" gives "/usr/bin/" and HelpPaths can append names directly. HelpCommand feeds both
// paths to DosRunProgram between PrepareForChild and RestoreAfterChild.
int ProgramFileDirectory(char* out, int size) {
    if (size > 0) out[0] = 0;
    char program[DosPathMax];
    if (size < 2 || DosResolvePath("/proc/self/exe", program, sizeof program) != 0) return -1;
    char* slash = strrchr(program, '/');
    if (!slash) return -1;
    slash[1] = 0;
    int n = (int)strlen(program);
    if (n >= size) return -1;
    memcpy(out, program, (size_t)n + 1);
    return n;
}

int HelpPaths(const char* programDirectory, char* viewer, char* helpFile, int size) {
    if (FormatIntoSized(viewer, size, "%s%s", programDirectory, "tavel") >= size) return -1;
    if (FormatIntoSized(helpFile, size, "%s%s", programDirectory, "ko.hlp") >= size) return -1;
    if (DosExists(helpFile)) return 0;
    char installed[DosPathMax];
    // An installed path too long for the buffer is no error: helpFile keeps the name beside the
    // program.
    if (FormatIntoSized(installed, (int)sizeof installed, "%s%s", programDirectory, "../share/ko/ko.hlp") >=
        (int)sizeof installed)
        return 0;
    if (DosExists(installed) && (int)strlen(installed) < size) strcpy(helpFile, installed);
    return 0;
}

void HelpCommand() {
    PrepareForChild();
    char directory[DosPathMax], viewer[DosPathMax], helpFile[DosPathMax];
    // Stays -1 when a path cannot be built, so that case shares the "spawn error" message with a
    // failed start.
    int status = -1;
    if (ProgramFileDirectory(directory, sizeof directory) >= 0 &&
        HelpPaths(directory, viewer, helpFile, sizeof viewer) == 0) {
        char name[] = "tavel";
        char* argv[] = {name, helpFile, nullptr};
        status = DosRunProgram(viewer, argv);
    }
    // Runs on every path, since PrepareForChild has already run; messages wait until the windows
    // are redrawn, or the redraw would cover them.
    RestoreAfterChild();
    if (status == -1) {
        MessageWait("spawn error");
    } else if (status != 0) {
        char text[32];
        FormatIntoSized(text, (int)sizeof text, " Help Error %d", status);
        MessageWait(text);
    }
}
