// Moving between directories: Change to (into the entry under the bar),
// New path, Prev. dir. and Re-read, and the start-up directory argument.
#pragma once

// Changes to the path (absolute, or relative to the current directory) and
// reads it: 0, or -1 after "Can't change to %s" / "Can't change directory"
// (the listing stays as it was).
int ChangeDirectory(const char* path);
// The current directory as the platform reports it, with one trailing "/".
int ReadCurrentDirectory(char* out, int size);
// The directory above dir (which ends with "/"), without a trailing "/"
// ("/" for the root's parent), into out (DosPathMax bytes).
void ParentPath(const char* dir, char* out);
// Change to: the directory entry under the bar ("..": the parent). 0 / -1.
int EnterBarDirectory();
// New path: asks "New directory? " and changes there; an empty answer reads
// the current directory again.
void NewPath();
void PreviousDirectory();
void Reread();
