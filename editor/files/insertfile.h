// The Read/insert command of the File menu: asks for a file and inserts its
// text at the cursor (the reader's insert, editor/files/load.h), then marks
// the current file modified, whatever the insertion's outcome.
#pragma once

void InsertFileCommand();  // 0x175
