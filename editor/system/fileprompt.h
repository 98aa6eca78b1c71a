// The file-name prompt every file command uses: the question, and Alt-D
// for the directory tool, which fills the name in.
#pragma once

// Asks for a file name with "%s (Alt-D for directory)"; the length of the
// name in FileNameBuffer (editor/files/diskstate.h), 0 when cancelled or
// empty.
int FileNamePrompt(const char* question);
