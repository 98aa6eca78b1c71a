// The command line's files at start. See startload.h. Names go through the
// loader one argument at a time, so each place lands on the first file its
// name loads (the first match of a wildcard).
#include "editor/files/startload.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/files/load.h"
#include "editor/files/startargs.h"
#include "editor/screen/windows.h"

namespace {

constexpr size_t ShownArgumentMax = 40;  // of a refused argument, in its message
constexpr const char* StandardInputName = "standard input";

StartPlace Places[FileTableSize];
char InputChunk[ReadBlockSize];
LineReader InputReader;
bool InputTaken = false;  // standard input is read once

void ReportBadPlace(const char* argument) {
    static const char before[] = "Not a line number: ";
    static const char after[] = "\nThe file opens at its start";
    char text[sizeof before + ShownArgumentMax + sizeof after];
    size_t length = strlen(argument);
    if (length > ShownArgumentMax) length = ShownArgumentMax;  // cut to fit the box
    memcpy(text, before, sizeof before - 1);
    memcpy(text + sizeof before - 1, argument, length);
    memcpy(text + sizeof before - 1 + length, after, sizeof after);
    Hooks.load.messageWait(text);
}

void ReportFull() { Hooks.load.messageWait("Maximum possible number of\nfiles has been loaded"); }

// Loads one argument at the end of the table: what the loader does for a
// command line of that name alone.
void LoadName(char* program, const char* name) {
    char* one[3] = {program, const_cast<char*>(name), nullptr};
    LoadCommandLineFiles(2, one);
}

void LoadInput() {
    if (InputTaken) return;
    InputTaken = true;
    FileBuffer* file = &FileTable[FileCount];
    if (ReadStandardInput(file) != 0) return;
    if (++FileCount >= FileTableSize) ReportFull();
}

// Where a place puts the cursor of file: line and column clamped to its text.
void Clamp(const FileBuffer* file, const StartPlace& place, int32_t* line, int32_t* column) {
    int32_t last = file->lineCount > 0 ? file->lineCount - 1 : 0;
    *line = place.kind == StartPlaceLast ? last : place.line < last ? place.line : last;
    int32_t length = file->lineCount > 0 ? LineLengthOf(file, *line) : 0;
    *column = place.kind == StartPlaceLast ? 0 : place.column < length ? place.column : length;
}

}  // namespace

int ReadStandardInput(FileBuffer* file) {
    ClearFileBuffer(file);
    int handle = DosOpenStandardInput();
    if (handle < 0) {
        Hooks.load.messageWait("Standard input is the terminal:\nthere is no text to read from it");
        return -1;
    }
    Hooks.load.infoBox("Reading standard input", 1);
    LineReader* reader = &InputReader;
    ReaderStart(reader, file, CurrentReadSettings(), 0);
    for (;;) {
        long n = DosRead(handle, InputChunk, sizeof InputChunk);
        if (n < 0) reader->stop = ReadStopReadError;
        if (n <= 0 || !ReaderFeed(reader, InputChunk, (size_t)n)) break;
    }
    // Closed at once: a writer that never ends learns that nothing reads on.
    DosClose(handle);
    ReadStop stop = reader->stop;
    ReadNotes notes = reader->notes;
    int finished = ReaderFinish(reader);
    Hooks.load.infoBox("", 2);
    if (stop == ReadStopReadError) Hooks.load.messageWait("Error reading\nstandard input");
    if (stop == ReadStopNoTable) Hooks.lineStoreMessage("Out of memory m.l.");
    if (stop == ReadStopNoLine) Hooks.lineStoreMessage("Out of memory l.a.");
    if (finished != 0) {
        FreeFileText(file);
        if (stop == ReadStopNone) Hooks.lineStoreMessage("Out of memory l.a.");
        return -1;
    }
    // No name: saving asks for one, as for a new file.
    SetFileName(file, "");
    file->modified = 1;
    if (ReportNuls(StandardInputName, notes)) file->readOnly = 1;
    // Only part of the input is here; the rest is gone, so what was read is
    // kept from being taken for all of it.
    if (stop != ReadStopNone) file->readOnly = 1;
    return 0;
}

int LoadStartFiles(int argc, char** argv, int plainOperands) {
    for (StartPlace& p : Places) p = StartPlace{StartPlaceNone, 0, 0, nullptr};
    int index = 1;
    bool named = false;
    StartArgument a;
    while (FileCount < FileTableSize && NextStartArgument(argc, argv, plainOperands, &index, &a) == 0) {
        if (a.bad != nullptr) ReportBadPlace(a.bad);
        int first = FileCount;
        if (a.standardInput) {
            LoadInput();
        } else if (a.name != nullptr) {
            LoadName(argv[0], a.name);
        } else if (!named) {
            // Places and no file: they go to the file asked for.
            LoadCommandLineFiles(1, argv);
        }
        named = true;
        if (FileCount > first && a.place.kind != StartPlaceBad) Places[first] = a.place;
    }
    if (!named) LoadCommandLineFiles(1, argv);
    return FileCount > 0 ? 0 : -1;
}

void ShowStartPlaces() {
    for (int i = 0; i < FileCount; i++) {
        if (Places[i].kind == StartPlaceNone) continue;
        FileBuffer* file = &FileTable[i];
        int32_t line, column;
        Clamp(file, Places[i], &line, &column);
        if (i == CurrentFileIndex) {
            ShowPosition(line, column);
            continue;
        }
        // Shown later on the window's top row.
        file->savedTopLine = line;
        file->savedCursorRow = 0;
        file->savedCursorColumn = column;
    }
}
