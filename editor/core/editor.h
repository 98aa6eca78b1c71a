// core: the main loop, start-up and exit, the dispatcher and the wiring of
// the hooks; may use every other folder of the editor.
//
// The editor's spine: start-up, the main loop, the exit sequence, the
// one-slot PendingCommand and the critical-error report. The disk state the
// file commands share is editor/files/diskstate.h, the file-name prompt
// editor/system/fileprompt.h.
#pragma once
#include <cstdint>

#include "common/platform/dos.h"

enum CommandCode : uint16_t;  // editor/edit/commandcodes.h

int KoMain(int argc, char** argv);
// The two halves of KoMain: start-up (0, or -1 when no terminal can be
// had) and the endless main loop. argv[1..plainOperands] stood before "--"
// (by default all of them): only those may be "+LINE" places or "-".
constexpr int EveryOperandPlain = 1 << 30;
int EditorStartUp(int argc, char** argv, int plainOperands = EveryOperandPlain);
[[noreturn]] void EditorMainLoop();

// Ends the editor: mouse stopped, macro and option files written when their
// switches say so, the screen given back; never returns.
[[noreturn]] void ExitEditor();
// Ends with a status without writing anything (start-up failures).
[[noreturn]] void ExitEditorStatus(int status);

// The wheel: three lines per notch (+ toward the user), each line one
// Dispatch of 0x106 (down) or 0x107 (up), so a recorded macro holds those.
constexpr int WheelLinesPerNotch = 3;
void WheelCommand(int notches);

void PendingPut(CommandCode command);
bool PendingWaiting();
CommandCode PendingTake();  // NullCommand when none waits

// On a hang-up, a lost terminal, SIGTERM or SIGINT, every modified buffer
// (read-only ones too) goes to a new file "NAME.save" beside it, else
// "NAME.save.1" .. "NAME.save.99"; the editor then ends with 128 + the
// signal, or 1 when the terminal was lost (installed at start-up).
void InstallEmergencySave();
void EmergencySave(int signal);  // the hook itself; signal 0: terminal lost
// The name an emergency copy is made from: the buffer's own, or for a
// buffer with none yet (text read from standard input) "ko-input" in the
// working directory, so that the copy is no hidden ".save".
const char* EmergencyBaseName(const char* name);

// The Quit and Exit commands.
void QuitCommand();
void ExitCommand();

// Exit writes each modified file through Hooks.saveModifiedFile
// (editor/text/hooks.h), set by InstallFileSaving; it stays in the editor
// when a modified file cannot be saved.
