// The child-program bracket and the DOS shell. See child.h. Runs programs
// only through the platform layer, which hands the terminal to the child.
#include "editor/system/child.h"

#include "common/platform/dos.h"
#include "editor/files/diskstate.h"
#include "editor/files/diskversion.h"
#include "editor/files/save.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"

namespace {
int rememberedMode = VideoModeText;
}

void PrepareForChild() {
    SaveCursor();
    rememberedMode = VideoMode;
    if (VideoMode != VideoModeText) SetVideoMode(VideoModeText);
    MouseStop();
}

void RestoreAfterChild() {
    MouseStart();
    if (rememberedMode != VideoModeText) SetVideoMode(rememberedMode);
    EnableBrightBackgrounds();
    SetPointerRange(ScreenRows, ScreenColumns);
    RedrawAllWindows();
    RestoreCursor();
    // The child may have changed a file that is open here.
    DiskCheckAfterChild();
}

void RunDosShell() {
    // The interpreter: COMSPEC, else SHELL, else /bin/sh. Its result is not
    // looked at: a shell that cannot start just brings the editor back.
    const char* interpreter = DosCommandInterpreter();
    // Each file that cannot be saved has said so; the shell still runs, so
    // the user may make room from it.
    SaveAllModified();
    PrepareForChild();
    RestoreUserScreen();
    if (interpreter && interpreter[0]) DosRunCommand(interpreter);
    SaveUserScreen();
    RestoreAfterChild();
}

void DosShellCommand() {
    if (Hooks.file.askYesNo("Shell to DOS?")) RunDosShell();
}
