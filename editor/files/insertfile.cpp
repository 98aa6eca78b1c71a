// The Read/insert command. The insertion itself, its prompt, its messages
// and the redraw are the loader's; this adds what the command table asks
// for after it.
#include "editor/files/insertfile.h"

#include "editor/files/load.h"
#include "editor/text/filebuffer.h"

void InsertFileCommand() {
    InsertFileAtCursor();
    if (CurrentFile != nullptr) CurrentFile->modified = 1;
}
