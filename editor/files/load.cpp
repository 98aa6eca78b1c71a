// Loading files by name: the guarded open, reading a file into a buffer
// with its InfoBox and messages, load-or-create, and the command-line
// loader with wildcards. The byte rules are reader.cpp; inserting at the
// cursor is insert.cpp. Files are reached only through the Dos* calls.
#include "editor/files/load.h"

#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/heap.h"
#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/files/diskversion.h"
#include "editor/files/recovery.h"
#include "editor/text/linestore.h"

namespace {

// Room for a message naming a full path.
constexpr int MessageMax = FileNameMax + 128;

void Say(const char* format, const char* name) {
    char message[MessageMax];
    FormatIntoSized(message, sizeof message, format, name);
    Hooks.load.messageWait(message);
}

char ReadChunk[ReadBlockSize];
LineReader Reader;  // one file is read at a time

}  // namespace

int OpenForReading(const char* name, const char* mode, bool quiet) {
    if (name == nullptr || name[0] == '\0') {
        if (!quiet) Say("Can't open %s", name == nullptr ? "" : name);
        return -1;
    }
    // Only ordinary files are read: a directory cannot be, and a FIFO or a
    // device could block or never end, so neither is opened at all.
    uint8_t attributes = 0;
    int handle = -1;
    if (!DosIsDeviceName(name) && DosGetAttributes(name, &attributes) == 0 &&
        (attributes & (DosAttrDirectory | DosAttrSystem | DosAttrVolume)) == 0)
        handle = DosOpen(name, mode);
    if (handle < 0 && !quiet) Say("Can't open %s", name);
    return handle;
}

bool ReportNuls(const char* name, const ReadNotes& notes) {
    if (!notes.sawNul) return false;
    if (!notes.saw250) {
        Say("%s contains ASCII nuls which have\nbeen changed to character 250 (\xFA)", name);
        return false;
    }
    Say("%s contains both ASCII nuls and\ncharacter 250. Current file has been marked readonly.", name);
    return true;
}

int ReadFile(const char* name, FileBuffer* file) {
    if (file == nullptr) return -1;
    int handle = OpenForReading(name, "rb");
    if (handle < 0) return -1;
    char info[MessageMax];
    FormatIntoSized(info, sizeof info, "Reading %s", name);
    Hooks.load.infoBox(info, 1);
    // The version read, to tell later whether another program changed it.
    DosFileStatus disk;
    bool diskKnown = DosGetHandleStatus(handle, &disk) == 0;
    FreeFileText(file);
    int64_t size = DosLength(handle);
    LineReader* reader = &Reader;
    ReaderStart(reader, file, CurrentReadSettings(), size > 0 ? static_cast<uint64_t>(size) : 0);
    for (;;) {
        long n = DosRead(handle, ReadChunk, sizeof ReadChunk);
        if (n < 0) {
            reader->stop = ReadStopReadError;
            break;
        }
        if (n == 0 || !ReaderFeed(reader, ReadChunk, static_cast<size_t>(n))) break;
    }
    DosClose(handle);
    ReadStop stop = reader->stop;
    ReadNotes notes = reader->notes;
    int finished = -1;
    if (stop == ReadStopReadError) {
        ReaderAbandon(reader);
        FreeFileText(file);
    } else {
        finished = ReaderFinish(reader);
    }
    Hooks.load.infoBox("", 2);
    switch (stop) {
        case ReadStopReadError: Say("Error reading\n%s", name); return -1;
        case ReadStopNoTable: Hooks.lineStoreMessage("Out of memory m.l."); break;
        case ReadStopNoLine: Hooks.lineStoreMessage("Out of memory l.a."); break;
        case ReadStopNone: break;
    }
    if (finished != 0) {
        if (stop == ReadStopNone) Hooks.lineStoreMessage("Out of memory l.a.");
        return -1;
    }
    SetFileName(file, name);
    file->modified = 0;
    if (diskKnown) DiskRemember(file, disk);
    else DiskForget(file);
    file->charset = CharsetForRead(file);
    if (ReportNuls(name, notes)) file->readOnly = 1;
    // Only part of the file is in memory: saving it would cut the file on
    // disk, so it is kept from being written (the read-only toggle can
    // still allow it).
    if (stop != ReadStopNone) file->readOnly = 1;
    return 0;
}

int LoadOrCreate(const char* name, FileBuffer* file) {
    if (!DosExists(name)) {
        char question[MessageMax];
        FormatIntoSized(question, sizeof question, "%s does not exist. Create it?", name);
        if (!Hooks.load.askYesNo(question)) return -2;
        if (CreateBlankBuffer(name, file) != 0) return -1;
        file->charset = CharsetForRead(file);
        file->diskState = DiskAbsent;
    } else if (ReadFile(name, file) != 0) {
        return -1;
    }
    // Another editor has it changed, and the user leaves it there.
    if (RecoveryOfferOnOpen(file) != 0) {
        FreeFileText(file);
        ClearFileBuffer(file);
        return -2;
    }
    return 0;
}

namespace {

// The matches of one argument, read while the table has room.
void LoadMatches(const char* argument, DosFindData* find) {
    const char* slash = strrchr(argument, '/');
    int dirLength = slash != nullptr ? static_cast<int>(slash - argument) + 1 : 0;
    char directory[FileNameMax];
    memcpy(directory, argument, static_cast<size_t>(dirLength));
    directory[dirLength] = '\0';
    do {
        if (FileCount >= FileTableSize) break;
        char name[FileNameMax];
        if (FormatIntoSized(name, sizeof name, "%s%s", directory, find->name) >= FileNameMax) {
            Say("Can't open %s", find->name);
            continue;
        }
        FileBuffer* file = &FileTable[FileCount];
        ClearFileBuffer(file);
        if (ReadFile(name, file) != 0) {
            Say("Error reading\n%s", name);
        } else if (RecoveryOfferOnOpen(file) != 0) {
            FreeFileText(file);
            ClearFileBuffer(file);
        } else {
            FileCount++;
        }
    } while (DosFindNext(find) == 0);
}

}  // namespace

int LoadCommandLineFiles(int argc, char** argv) {
    if (argc <= 1) {
        int n = Hooks.load.fileNamePrompt("File to edit ? ");
        const char* name = n > 0 ? FileNameBuffer : "noname.txt";
        ClearFileBuffer(&FileTable[0]);
        if (LoadOrCreate(name, &FileTable[0]) != 0) return -1;
        FileCount = 1;
        return 0;
    }
    for (int a = 1; a < argc && FileCount < FileTableSize; a++) {
        const char* argument = argv[a];
        if (argument == nullptr) continue;
        if (strlen(argument) >= static_cast<size_t>(FileNameMax)) {
            Say("Can't open %s", argument);
            continue;
        }
        DosFindData* find = static_cast<DosFindData*>(HeapAlloc(sizeof(DosFindData)));
        if (find == nullptr) {
            Hooks.lineStoreMessage("Out of memory l.a.");
            break;
        }
        // Ordinary files only (read-only ones too); not directories, hidden
        // or system entries.
        if (DosFindFirst(argument, 0, find) == 0) {
            LoadMatches(argument, find);
            DosFindClose(find);
        } else {
            FileBuffer* file = &FileTable[FileCount];
            ClearFileBuffer(file);
            if (LoadOrCreate(argument, file) == 0) FileCount++;
        }
        HeapFree(find);
        if (FileCount >= FileTableSize) {
            Hooks.load.messageWait("Maximum possible number of\nfiles has been loaded");
            break;
        }
    }
    return FileCount > 0 ? 0 : -1;
}
