// Reading a loaded file again from disk, in place of its buffer's text:
// for a file another program changed. A buffer with unsaved changes asks
// first. The text is read aside and takes the buffer's place only once it
// is read, so a file that cannot be read leaves the buffer as it was.
#pragma once

// Reloads record index: 0 reloaded, -1 not (its message shown), -2 the
// user kept the changes.
int ReloadFile(int index);
// Reloads the current file and keeps the windows' cursors within its text.
void ReloadCommand();   // 0x19E
