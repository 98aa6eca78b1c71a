// The editor's side of the directory tool: the Directory command (0x16C)
// and the Alt-D branch of the file-name prompt, which run MOSK in the child
// bracket and take the first path it hands back; and the pure steps that
// fit a handed-back path into the prompt.
//
// A path is never cut: one that the prompt cannot hold (more than
// FileNameInputMax characters) is written relative to the editor's current
// directory when that form fits, else refused with a message, and the
// buffer keeps the text it had before the tool ran.
//
// How the file-name prompt calls the branch: when InputLine ends on Alt-D,
//
//   if (k == KeyAltD) {
//       PromptDirectoryBranch(FileNameBuffer, FileNameBufferSize);
//       continue;   // back to InputLine, showing FileNameBuffer
//   }
//
// Its result needs no test: every outcome leaves a text to show again.
#pragma once

// The current directory with exactly one trailing '/'. 0, or -1 (out empty).
int EditorCurrentDirectory(char* out, int size);

// path written relative to fromDir (absolute, with or without a trailing
// '/'): "../" for each of fromDir's own components past the common part,
// then the rest of path ("." when nothing is left). Both must be absolute.
// Returns the length of out, or -1 when a name is not absolute or out is
// too small.
int RelativePath(const char* path, const char* fromDir, char* out, int size);

// Fits a path handed back by the tool into at most limit characters:
// with shortenInCurrent, a path directly in currentDir (ending in '/')
// becomes its bare name; a result longer than limit is written relative to
// currentDir when that fits. Returns the length of out, or -1 when no form
// fits (out is then empty).
int FitHandedPath(const char* path, const char* currentDir, bool shortenInCurrent, int limit, char* out, int size);

// The command line that runs the tool through the command interpreter:
// handoffCommand ("MOSK @%04x:%04x$%04x") with its program and argument
// quoted (the "$" must reach the tool), after a PATH assignment that puts
// editorDirectory first (none when it is empty or holds ':'). Returns its
// length, or -1 when out is too small or the command has no argument.
int DirectoryToolCommandLine(const char* handoffCommand, const char* editorDirectory, char* out, int size);

// Runs MOSK with the hand-off argument inside PrepareForChild /
// RestoreAfterChild and copies the first path handed back into out.
// Returns its length (0: nothing chosen), -1 when the hand-off block could
// not be had (the message is shown).
int RunDirectoryTool(char* out, int size);

// The Alt-D branch of the file-name prompt: runs the tool and leaves in
// fileNameBuffer the chosen path fitted to the prompt (bare name when it
// lies in the current directory), or an empty text when nothing was
// chosen. Returns the new length; -1 when the path could not be made to fit
// or the tool could not be run (message shown, buffer as it was).
int PromptDirectoryBranch(char* fileNameBuffer, int size);

// 0x16C: runs the tool and leaves the first chosen path in FileNameBuffer,
// not shortened to a bare name (only a path the prompt could not hold is
// made relative, or refused).
void DirectoryCommand();
