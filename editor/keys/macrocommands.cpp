// The macro file at start-up and at exit.
#include "editor/keys/macrocommands.h"

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/keys/macrofile.h"
#include "editor/options/options.h"

namespace {
// Set when "ko.mac" is there but start-up could not take all of it in (an
// open or read error, an illegal line, no memory): the table written at
// exit would take the file's place less what was missed, so the file is
// left as it is.
bool keepMacroFile = false;
}  // namespace

int ReadMacroFileAtStart() {
    if (!OptionSwitch(SwitchReadMacrosAtStart)) return 0;
    int read = ReadMacroFile("ko.mac", true);
    keepMacroFile = !MacroFileReadWhole() && DosExists("ko.mac");
    if (read == 0) return 0;
    if (ProgramDirectory[0] == '\0') return -1;
    char path[DosPathMax + 8];
    if (FormatIntoSized(path, (int)sizeof path, "%sko.mac", ProgramDirectory) >= (int)sizeof path) return -1;
    return ReadMacroFile(path, true);
}

int WriteMacroFileAtExit() {
    if (!OptionSwitch(SwitchWriteMacrosAtEnd) || keepMacroFile) return 0;
    return WriteMacroFile("ko.mac");
}
