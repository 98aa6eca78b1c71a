// Shared set-up of the text tests: messages recorded, the full heap, no
// bookmarks, one 23-row window on file 0 of fileCount files; and the
// clean-up that frees every file's text.
#pragma once
#include "common/platform/heap.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

inline void StartTextTest(TextMessageSink record, int fileCount) {
    Hooks.lineStoreMessage = record;
    Hooks.lineStoreWait = record;
    HeapSetBudget(HeapDefaultBudget);
    for (Bookmark& b : Bookmarks) b = Bookmark{-1, -1, 0};
    SavedPosition = {0, 0};
    FileCount = fileCount;
    SetCurrentFile(0);
    WindowCount = 1;
    WindowTable[0] = EditWindow{1, 23, 0, 79, 0, 0, 0, 0, 0, 0, 0x17};
    CurrentWindowIndex = 0;
    CurrentWindow = &WindowTable[0];
}

inline void EndTextTest() {
    HeapSetBudget(HeapDefaultBudget);
    for (FileBuffer& f : FileTable) {
        FreeFileText(&f);
        ClearFileBuffer(&f);
    }
    FileCount = 0;
    CurrentWindow = nullptr;
}
