// system: the child programs (DOS shell, directory tool, help viewer),
// printing and the file-name prompt; may use search, files, edit, widgets,
// screen, options, text and base.
//
// The bracket around every child program (the DOS shell, the directory
// tool, the help viewer): before it the plain text mode and no mouse
// handler, after it the editor's mode, mouse and screen again. And the DOS
// shell command, which saves the modified files and shows the user's own
// screen while the command interpreter runs.
//
// The bracket does not nest: one child at a time.
#pragma once

// Cursor saved, the video mode remembered and text mode 3 set when another
// is in use, the mouse stopped.
void PrepareForChild();
// Mouse started, the remembered mode set again when it was not 3, bright
// backgrounds, the pointer's range, every window redrawn, the cursor back.
void RestoreAfterChild();

// 0x127: "Shell to DOS?", then RunDosShell.
void DosShellCommand();
// Saves every modified file (without asking), then runs the command
// interpreter on the user's screen and waits for it.
void RunDosShell();
