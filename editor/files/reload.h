// Reading a loaded file again from disk, in place of its buffer's text:
// for a file another program changed. A buffer with unsaved changes asks
// first. The text is read aside and takes the buffer's place only once it
// is read, so a file that cannot be read leaves the buffer as it was.
#pragma once

// Puts the text of fresh (just read) in place of the text of file, which
// keeps its name, its view, its modified flag and a read-only
// state; fresh is left empty.
struct FileBuffer;
void TakeText(FileBuffer* file, FileBuffer* fresh);
// Reloads record index: 0 reloaded, -1 not (its message shown), -2 the
// user kept the changes.
int ReloadFile(int index);
// Reloads the current file and keeps the windows' cursors within its text.
void ReloadCommand();  // 0x19E
