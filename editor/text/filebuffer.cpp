// The FileTable of four FileBuffers, the current file, blank buffers and
// closing a record. A record owns its lines, its line
// table and its read blocks; nothing else frees them.
#include "editor/text/filebuffer.h"

#include <cstring>

#include "common/platform/heap.h"
#include "common/platform/utf8.h"

// Keeps the loaded files in a fixed array and tracks which one is current. CreateBlankBuffer and
// CloseBuffer both release text through FreeFileText, while AddTextBlock and TextBlockIndex
// maintain and search the sorted list of read blocks. Closing moves later records down, so a
// FileBuffer pointer or index held across CloseBuffer may then name another file.
FileBuffer FileTable[FileTableSize];
int FileCount = 0;
int CurrentFileIndex = 0;
FileBuffer* CurrentFile = &FileTable[0];

void SetCurrentFile(int index) {
    // The bound is the table size, not FileCount, so that CloseBuffer can select the empty record
    // 0 after the last file is closed.
    if (index < 0 || index >= FileTableSize) return;
    CurrentFileIndex = index;
    CurrentFile = &FileTable[index];
}

void ClearFileBuffer(FileBuffer* file) {
    if (file == nullptr) return;
    memset(file, 0, sizeof *file);
}

// Fields are reset one by one because ClearFileBuffer would also erase the name. The lines are
// walked first, while the table that locates them still exists.
void FreeFileText(FileBuffer* file) {
    if (file == nullptr) return;
    ForgetLineLengths();
    // Own buffers one by one; packed lines go with their blocks.
    for (int32_t i = 0; i < file->lineCount; i++) {
        const LineEntry* e = LineEntryAt(file, i);
        if (!EntryPacked(*e)) HeapFree(EntryText(*e));
    }
    for (int32_t b = 0; b < file->blockCount; b++) HeapFree(file->blocks[b].base);
    HeapFree(file->blocks);
    HeapFree(file->lineTable);
    file->lineTable = nullptr;
    file->lineCount = 0;
    file->tableCapacity = 0;
    file->gapStart = 0;
    file->blocks = nullptr;
    file->blockCount = 0;
    file->blockCapacity = 0;
    file->lineEnd = LineEndLf;
    file->finalLineEnd = 0;
    file->mixedLineEnds = 0;
    file->nulsRead = 0;
    file->charset = CharsetPc437;
}

bool FileIsUtf8(const FileBuffer* file) {
    // NUL bytes were turned into 250 on reading, so the stored text no longer shows what the file
    // held.
    if (file == nullptr || file->nulsRead) return false;
    for (int32_t line = 0; line < file->lineCount; line++) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(LineTextOf(file, line));
        int32_t length = LineLengthOf(file, line);
        for (int32_t i = 0; p != nullptr && i < length;) {
            uint32_t code = 0;
            // The decoder gets only the bytes left in this line, and a result of 0 rejects the
            // whole file.
            int n = p[i] < 0x80 ? 1 : Utf8Decode(p + i, length - i, &code);
            if (n == 0) return false;
            i += n;
        }
    }
    return true;
}

int SetFileName(FileBuffer* file, const char* name) {
    if (file == nullptr) return -1;
    if (name == nullptr) name = "";
    size_t n = strlen(name);
    bool fits = n < sizeof file->name;
    if (!fits) n = sizeof file->name - 1;
    // Equal first n characters are not enough: "a.cpp" against a new "a.c" differs only at
    // name[3], which is 'p' and not NUL.
    if (strncmp(file->name, name, n) != 0 || file->name[n] != '\0') file->diskState = DiskUnknown;
    memmove(file->name, name, n);  // name may be the record's own
    file->name[n] = '\0';
    return fits ? 0 : -1;
}

int CreateBlankBuffer(const char* name, FileBuffer* file) {
    if (file == nullptr) return -1;
    FreeFileText(file);
    SetFileName(file, name);
    if (GrowLineTable(file) != 0) {
        Hooks.lineStoreWait("Out of memory c.b.f.");
        return -1;
    }
    if (AppendEmptyLine(file) != 0) {
        FreeFileText(file);
        return -1;
    }
    // Must follow FreeFileText, which sets this to 0.
    file->finalLineEnd = 1;
    return 0;
}

void CloseBuffer(int index) {
    if (index < 0 || index >= FileCount) return;
    FreeFileText(&FileTable[index]);
    // The byte copy hands each record's pointers to the slot below, so the vacated last slot is
    // cleared, not freed.
    memmove(&FileTable[index], &FileTable[index + 1], sizeof(FileBuffer) * static_cast<size_t>(FileCount - index - 1));
    FileCount--;
    ClearFileBuffer(&FileTable[FileCount]);
    // The hook sees the lowered FileCount but the current index from before the close.
    if (Hooks.text.fileClosed != nullptr) Hooks.text.fileClosed(index);
    // With three files and 2 current, closing 1 makes 1 current, still the same file. Closing the
    // current file selects the one that moved into its place, or the previous one if it was last.
    if (CurrentFileIndex > index || CurrentFileIndex >= FileCount)
        SetCurrentFile(CurrentFileIndex > 0 ? CurrentFileIndex - 1 : 0);
    else SetCurrentFile(CurrentFileIndex);
}

// By binary search over the bases, which are kept sorted.
int32_t TextBlockIndex(const FileBuffer* file, const char* text) {
    // With blocks at 1000 (size 100) and 5000 (size 200), text 5050 lies past the first block's
    // end, so low becomes 1 and block 1 is returned.
    int32_t low = 0, high = file->blockCount - 1;
    while (low <= high) {
        int32_t mid = low + (high - low) / 2;
        const TextBlock& b = file->blocks[mid];
        if (text < b.base) high = mid - 1;
        else if (text >= b.base + b.size) low = mid + 1;
        else return mid;
    }
    return -1;
}

char* AddTextBlock(FileBuffer* file, size_t size) {
    if (file == nullptr) return nullptr;
    if (file->blockCount == file->blockCapacity) {
        int32_t capacity = file->blockCapacity < 8 ? 8 : file->blockCapacity * 2;
        void* blocks = HeapResize(file->blocks, sizeof(TextBlock) * static_cast<size_t>(capacity));
        if (blocks == nullptr) return nullptr;
        file->blocks = static_cast<TextBlock*>(blocks);
        // Recorded at once, so the record stays consistent if the allocation below fails.
        file->blockCapacity = capacity;
    }
    char* base = static_cast<char*>(HeapAlloc(size));
    if (base == nullptr) return nullptr;
    // Keep the blocks sorted by address for the lookup of a line's block.
    int32_t at = file->blockCount;
    while (at > 0 && file->blocks[at - 1].base > base) at--;
    // A base of 3000 between 1000 and 5000 goes in at 1 and moves 5000 to 2, so block indexes
    // obtained earlier may no longer hold.
    memmove(&file->blocks[at + 1], &file->blocks[at], sizeof(TextBlock) * static_cast<size_t>(file->blockCount - at));
    file->blocks[at] = TextBlock{base, size, 0};
    file->blockCount++;
    return base;
}
