// The Help command (0x169): the help viewer tavel, found beside the
// editor's own program file, run on the help file ko.hlp in the child
// bracket; its failure or exit code shown afterwards. And the directory of
// the running program, which the directory tool is found in as well.
#pragma once

// The real directory of the running program (links resolved), ending in
// '/'. Returns its length, or -1 (out empty).
int ProgramFileDirectory(char* out, int size);

// The viewer and the help file for a program directory (ending in '/'):
// <dir>tavel, and <dir>ko.hlp, or <dir>../share/ko/ko.hlp when the first
// does not exist (then the first is still named, for the viewer's own
// report). 0, or -1 when a path does not fit.
int HelpPaths(const char* programDirectory, char* viewer, char* helpFile, int size);

// 0x169: runs the viewer; "spawn error" when it could not be started,
// " Help Error %d" when it ended with another status than 0.
void HelpCommand();
