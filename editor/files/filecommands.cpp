// Open, Save, Save As, Close and Write. See filecommands.h. Changes the
// file table only through editor/text/filebuffer.h and the windows only
// through their records and editor/screen.
#include "editor/files/filecommands.h"

#include <cstring>

#include "editor/base/format.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/files/write.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"

bool FileIsLoaded(const char* name) {
    for (int i = 0; i < FileCount; i++)
        if (strcmp(FileTable[i].name, name) == 0) return true;
    return false;
}

void InstallFileSaving() { Hooks.saveModifiedFile = SaveFileAt; }

void OpenCommand() {
    if (FileCount >= FileTableSize) {
        Hooks.file.messageWait("Too many files");
        return;
    }
    FileBuffer* record = &FileTable[FileCount];
    ClearFileBuffer(record);
    if (Hooks.file.fileNamePrompt("File to open? ") <= 0) return;
    char name[FileNameBufferSize];
    FormatIntoSized(name, (int)sizeof name, "%s", FileNameBuffer);
    if (FileIsLoaded(name)) {
        Hooks.file.messageWait("This file is already open");
        return;
    }
    if (LoadOrCreate(name, record) != 0) {
        FreeFileText(record);
        ClearFileBuffer(record);
        return;
    }
    SaveView();
    int index = FileCount++;
    CurrentWindow->fileIndex = index;
    SetCurrentFile(index);
    EditWindow& w = *CurrentWindow;
    w.firstLine = 0;
    w.firstColumn = 0;
    w.cursorLine = 0;
    w.cursorRow = 0;
    w.cursorColumn = 0;
    Unmark();
    RedrawFileWindows();
    SetCursorInWindow(0, 0);
}

void SaveCommand() {
    if (CurrentFile->modified) SaveBuffer(CurrentFile);
}

int SaveUnderNewName(FileBuffer* file) {
    FileNameBuffer[0] = 0;
    if (Hooks.file.fileNamePrompt("New name for this file ? ") <= 0) return -1;
    char name[FileNameBufferSize];
    FormatIntoSized(name, (int)sizeof name, "%s", FileNameBuffer);
    uint8_t answer = AskAboutExistingFile(name);
    if (answer == 'C') return -1;
    if (answer == 'A') {
        Hooks.file.messageWait("Use the WRITE option to append to a file");
        return -1;
    }
    char oldName[FileNameMax];
    FormatIntoSized(oldName, (int)sizeof oldName, "%s", file->name);
    DosFileStatus oldDisk = file->disk;
    uint8_t oldDiskState = file->diskState;
    // What is under the new name was asked about just now: the new name
    // forgets the old one's record.
    SetFileName(file, name);
    // A name the text never reached is not kept: the buffer stays tied to
    // the file that holds it.
    if (SaveBuffer(file) == 0) return 0;
    SetFileName(file, oldName);
    file->disk = oldDisk;
    file->diskState = oldDiskState;
    return -1;
}

void SaveAsCommand() {
    if (CurrentFile->readOnly) return;
    SaveUnderNewName(CurrentFile);
}

void CloseCommand() {
    if (CurrentFile->modified) {
        int answer = Hooks.file.yesNoBox("Save to disk?");
        if (answer == 2) return;
        // A file that could not be saved stays open: closing it would lose it.
        if (answer == 1 && SaveBuffer(CurrentFile) != 0) return;
    }
    int closed = CurrentFileIndex;
    bool showed[MaxWindows];
    for (int i = 0; i < WindowCount; i++) showed[i] = WindowTable[i].fileIndex == closed;
    CloseBuffer(closed);
    if (FileCount == 0) {
        ClearFileBuffer(&FileTable[0]);
        if (CreateBlankBuffer("noname.txt", &FileTable[0]) != 0) Hooks.command.exitEditor();
        FileTable[0].modified = 0;
        FileTable[0].readOnly = 0;
        FileTable[0].charset = CharsetForRead(&FileTable[0]);
        FileCount = 1;
    }
    int current = closed > 0 ? closed - 1 : FileCount - 1;
    SetCurrentFile(current);
    // The other windows that showed the closed file show the new current
    // one from its top: their lines belonged to the closed file.
    for (int i = 0; i < WindowCount; i++) {
        if (!showed[i]) continue;
        EditWindow& other = WindowTable[i];
        other.fileIndex = current;
        other.firstLine = other.cursorLine = 0;
        other.firstColumn = 0;
        other.cursorRow = other.cursorColumn = 0;
    }
    // The mark belonged to the closed file.
    MarkExtending = false;
    MarkDefined = false;
    EditWindow& w = *CurrentWindow;
    if (w.fileIndex == CurrentFileIndex) {
        w.firstColumn = 0;
        RestoreView();
    }
    RedrawAllWindows();
    SetCursorInWindow(w.cursorRow, 0);
    w.cursorLine = w.firstLine + w.cursorRow;
    GoToColumn(CurrentFile->savedCursorColumn < 0 ? 0 : CurrentFile->savedCursorColumn);
}

void WriteCommand() { WriteMarkedOrWholeFile(false); }

void SwitchCharacterSetCommand() {
    if (CurrentFile == nullptr) return;
    CurrentFile->charset = CurrentFile->charset == CharsetUtf8 ? CharsetPc437 : CharsetUtf8;
    // The cursor stays where it was, moved back to the start of the
    // character it now falls in.
    int32_t at = CursorTextColumn(), first, end;
    CharacterAround(CurrentWindow->cursorLine, at, &first, &end);
    if (first != at) GoToColumn(first);
    RedrawFileWindows();
}
