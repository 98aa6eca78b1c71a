// Saving a buffer that has no name yet (the text read from standard
// input): the name is asked for first, as for a new file under Save As.
#pragma once
#include "editor/text/filebuffer.h"

// Asks "New name for this file ? " (and, for a file that exists, whether
// to overwrite it), then saves the buffer under that name. 0 saved; -1
// cancelled or failed, and then the buffer stays unnamed and modified.
int SaveUnnamedBuffer(FileBuffer* file);
