// Reloading a buffer from its file. See reload.h. Changes the file table
// only through editor/text/filebuffer.h; asks through Hooks.file.
#include "editor/files/reload.h"

#include <cstring>

#include "editor/files/diskstate.h"
#include "editor/screen/editstate.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/files/load.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/base/format.h"
#include "editor/text/filebuffer.h"

namespace {

constexpr int MessageMax = FileNameMax + 100;

FileBuffer Fresh;  // the text being read, before it takes a buffer's place

int32_t Clamp(int32_t value, int32_t last) { return value < 0 ? 0 : value > last ? last : value; }

// Cursors, window tops and bookmarks of record index kept within its lines.
void KeepWithinText(int index) {
    int32_t last = FileTable[index].lineCount > 0 ? FileTable[index].lineCount - 1 : 0;
    for (int i = 0; i < WindowCount; i++) {
        EditWindow& w = WindowTable[i];
        if (w.fileIndex != index) continue;
        w.firstLine = Clamp(w.firstLine, last);
        w.cursorLine = Clamp(w.cursorLine, last);
        if (w.cursorLine < w.firstLine) w.firstLine = w.cursorLine;
        if (w.cursorRow >= 0) w.cursorRow = w.cursorLine - w.firstLine;
        if (w.top + w.cursorRow > w.bottom) {
            w.firstLine = w.cursorLine;
            w.cursorRow = 0;
        }
    }
    for (Bookmark& b : Bookmarks)
        if (b.line >= 0 && b.fileIndex == index) b.line = Clamp(b.line, last);
    FileBuffer& f = FileTable[index];
    f.savedTopLine = Clamp(f.savedTopLine, last);
    if (f.savedTopLine + f.savedCursorRow > last) f.savedCursorRow = last - f.savedTopLine;
}

}  // namespace

int ReloadFile(int index) {
    if (index < 0 || index >= FileCount) return -1;
    FileBuffer* file = &FileTable[index];
    if (file->modified) {
        char question[MessageMax];
        FormatIntoSized(question, (int)sizeof question,
                        "%s has changes that are not saved. Reload it from disk and lose them?", file->name);
        if (!Hooks.file.askYesNo(question)) return -2;
    }
    ClearFileBuffer(&Fresh);
    if (ReadFile(file->name, &Fresh) != 0) {
        FreeFileText(&Fresh);
        return -1;
    }
    TakeText(file, &Fresh);
    file->modified = 0;
    KeepWithinText(index);
    return 0;
}

void TakeText(FileBuffer* file, FileBuffer* fresh) {
    // The read may have made the text read-only (NULs and 250, or part of
    // the file); a buffer the user made read-only stays so.
    uint8_t readOnly = file->readOnly | fresh->readOnly;
    uint8_t modified = file->modified;
    int32_t row = file->savedCursorRow, column = file->savedCursorColumn, top = file->savedTopLine;
    static char name[FileNameMax];
    memcpy(name, file->name, sizeof name);
    FreeFileText(file);
    *file = *fresh;
    ClearFileBuffer(fresh);
    memcpy(file->name, name, sizeof name);
    file->readOnly = readOnly;
    file->modified = modified;
    file->savedCursorRow = row;
    file->savedCursorColumn = column;
    file->savedTopLine = top;
}

void ReloadCommand() {
    int32_t column = CursorTextColumn();
    if (ReloadFile(CurrentFileIndex) != 0) return;
    Unmark();
    RedrawFileWindows();
    EditWindow& w = *CurrentWindow;
    SetCursorInWindow(w.cursorRow < 0 ? 0 : w.cursorRow, 0);
    GoToColumn(column);
}
