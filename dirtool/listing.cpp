// The listing's records: reading a directory into the entry table and the
// name pool, the entry rows and the summary text, and marking.
// Invariants: 0 <= top, 0 <= bar < ListPageRows, top + bar < count when
// count > 0; marked counts the entries with EntryMarked. Memory comes from
// the platform heap; running out stops the read with what fitted.
#include "dirtool/listing.h"

#include <algorithm>
#include <cstring>

#include "common/platform/heap.h"
#include "dirtool/format.h"
#include "dirtool/screen.h"
#include "dirtool/sorting.h"

DirListing Listing;

const char* EntryName(const DirEntry* e) { return Listing.names + e->nameOffset; }
int EntryBaseLength(const DirEntry* e) { return e->baseLength; }

const char* EntryExtension(const DirEntry* e, int* length) {
    if (e->baseLength >= e->nameLength) {
        *length = 0;
        return EntryName(e) + e->nameLength;
    }
    *length = e->nameLength - e->baseLength - 1;
    return EntryName(e) + e->baseLength + 1;
}

void EntryFullName(const DirEntry* e, char* out) {
    int n = e->nameLength < DosNameMax - 1 ? e->nameLength : DosNameMax - 1;
    memcpy(out, EntryName(e), (size_t)n);
    out[n] = 0;
}

int EntryPath(const DirEntry* e, char* out) {
    size_t dir = strlen(Listing.current);
    if (dir + e->nameLength + 1 > (size_t)DosPathMax) return -1;
    memcpy(out, Listing.current, dir);
    memcpy(out + dir, EntryName(e), e->nameLength);
    out[dir + e->nameLength] = 0;
    return 0;
}

int SplitExtension(const char* name, int length) {
    for (int i = length - 1; i > 0; i--)
        if (name[i] == '.') return i;
    return length;  // no dot, or only a leading one
}

void ListingInit() {
    HeapFree(Listing.entries);
    HeapFree(Listing.names);
    memset(&Listing, 0, sizeof Listing);
    SortChainReset(&Listing.sort);
}

void ListingClear() {
    Listing.count = 0;
    Listing.namesUsed = 0;
    Listing.directories = Listing.files = 0;
    Listing.totalBytes = 0;
    Listing.marked = 0;
}

namespace {

// Grows a heap table to hold at least need units of unit bytes.
bool Grow(void** table, long* capacity, long need, long unit) {
    if (need <= *capacity) return true;
    long wanted = *capacity < 1024 ? 1024 : *capacity * 2;
    while (wanted < need) wanted *= 2;
    void* grown = HeapResize(*table, (size_t)(wanted * unit));
    // Short of memory: smaller and smaller steps, down to just what is
    // needed, so every entry that fits is listed without moving the whole
    // table once per entry.
    for (long step = (wanted - *capacity) / 2; !grown && wanted > need; step /= 2) {
        wanted = *capacity + step > need ? *capacity + step : need;
        grown = HeapResize(*table, (size_t)(wanted * unit));
    }
    if (!grown) return false;
    *table = grown;
    *capacity = wanted;
    return true;
}

}  // namespace

int ListingAdd(const char* name, uint8_t attributes, uint16_t date, uint16_t time, int64_t size) {
    int length = (int)strnlen(name, DosNameMax - 1);
    long entryCapacity = Listing.capacity;
    if (!Grow((void**)&Listing.entries, &entryCapacity, Listing.count + 1, sizeof(DirEntry))) return -1;
    Listing.capacity = (int)entryCapacity;
    if (!Grow((void**)&Listing.names, &Listing.namesCapacity, Listing.namesUsed + length + 1, 1)) return -1;
    DirEntry* e = &Listing.entries[Listing.count++];
    e->nameOffset = (uint32_t)Listing.namesUsed;
    e->nameLength = (uint16_t)length;
    memcpy(Listing.names + Listing.namesUsed, name, (size_t)length);
    Listing.names[Listing.namesUsed + length] = 0;
    Listing.namesUsed += length + 1;
    // ".." stays whole; other names split at their last dot.
    e->baseLength = (uint16_t)(strcmp(name, "..") == 0 ? length : SplitExtension(name, length));
    // The parent entry is not a hidden file, whatever its dot says.
    e->attributes = strcmp(name, "..") == 0 ? (uint8_t)(attributes & ~DosAttrHidden) : attributes;
    e->date = date;
    e->time = time;
    e->size = size;
    e->flags = 0;
    if (attributes & DosAttrDirectory) {
        e->flags = EntryDirectory;
        Listing.directories++;
    } else {
        Listing.files++;
        Listing.totalBytes += size;
    }
    return 0;
}

namespace {

// Starts the search of every entry of dir: 0 with the first in find, 1
// when nothing is found, -1 when the directory cannot be read.
int FindFirstEntry(const char* dir, DosFindData* find) {
    char pattern[DosPathMax + 4];
    FormatText(pattern, sizeof pattern, "%s*", dir);
    if (DosFindFirst(pattern, 0x37, find) == 0) return 0;
    return DosLastError() == DosErrNoMoreFiles || DosLastError() == DosErrFileNotFound ? 1 : -1;
}

}  // namespace

bool ListingReadable(const char* dir) {
    DosFindData find;
    int found = FindFirstEntry(dir, &find);
    if (found == 0) DosFindClose(&find);
    return found >= 0;
}

int ListingRead(bool keepPage) {
    ListingClear();
    int64_t free = DosFreeSpace(Listing.current);
    Listing.freeBytes = free < 0 ? 0 : free;
    DosFindData find;
    int result = 0;
    int found = FindFirstEntry(Listing.current, &find);
    if (found == 0) {
        do {
            if (strcmp(find.name, ".") == 0) continue;
            // The root lists no parent.
            if (strcmp(find.name, "..") == 0 && strcmp(Listing.current, "/") == 0) continue;
            if (ListingAdd(find.name, find.attributes, find.date, find.time, (int64_t)find.size) != 0) {
                result = 1;
                break;
            }
        } while (DosFindNext(&find) == 0);
        DosFindClose(&find);
    } else if (found < 0) {
        result = -1;
    }
    SortListing(&Listing);
    if (!keepPage) {
        Listing.top = 0;
        Listing.bar = 0;
    }
    // Keep the page inside the list.
    if (Listing.top >= Listing.count) Listing.top = Listing.count > 0 ? Listing.count - 1 : 0;
    if (Listing.top + Listing.bar >= Listing.count)
        Listing.bar = Listing.count > 0 ? Listing.count - 1 - Listing.top : 0;
    return result;
}

int ListingReread() {
    // The marked names, sorted, in one heap block: offsets then bytes.
    int marked = Listing.marked;
    long bytes = 0;
    for (int i = 0; i < Listing.count; i++)
        if (Listing.entries[i].flags & EntryMarked) bytes += Listing.entries[i].nameLength + 1;
    char* saved = marked > 0 ? (char*)HeapAlloc((size_t)bytes) : nullptr;
    const char** names = marked > 0 ? (const char**)HeapAlloc(sizeof(char*) * (size_t)marked) : nullptr;
    int kept = 0;
    if (saved && names) {
        long at = 0;
        for (int i = 0; i < Listing.count; i++) {
            const DirEntry* e = &Listing.entries[i];
            if (!(e->flags & EntryMarked)) continue;
            memcpy(saved + at, EntryName(e), e->nameLength);
            saved[at + e->nameLength] = 0;
            names[kept++] = saved + at;
            at += e->nameLength + 1;
        }
        std::sort(names, names + kept, [](const char* a, const char* b) { return strcmp(a, b) < 0; });
    }
    int result = ListingRead(true);
    for (int i = 0; i < Listing.count && kept > 0; i++) {
        const char* name = EntryName(&Listing.entries[i]);
        if (std::binary_search(names, names + kept, name,
                               [](const char* a, const char* b) { return strcmp(a, b) < 0; }))
            EntrySetMark(&Listing.entries[i], true);
    }
    HeapFree(saved);
    HeapFree(names);
    return result;
}

void ListingReadMessage(int result) {
    if (result < 0) Message("Error reading directory");
    if (result > 0) Message("Not enough memory for the whole directory");
}

DirEntry* ListingBarEntry() {
    int i = Listing.top + Listing.bar;
    return i < Listing.count ? &Listing.entries[i] : nullptr;
}

int ListingBarIndex() { return Listing.top + Listing.bar; }

void EntrySetMark(DirEntry* e, bool on) {
    bool was = (e->flags & EntryMarked) != 0;
    if (on && !was) {
        e->flags |= EntryMarked;
        Listing.marked++;
    } else if (!on && was) {
        e->flags &= (uint16_t)~EntryMarked;
        Listing.marked--;
    }
}

void ListingClearMarks() {
    for (int i = 0; i < Listing.count; i++) Listing.entries[i].flags &= (uint16_t)~EntryMarked;
    Listing.marked = 0;
}

DirEntry* ListingNextMarked(int* index) {
    while (*index < Listing.count && Listing.marked > 0) {
        DirEntry* e = &Listing.entries[(*index)++];
        if (e->flags & EntryMarked) return e;
    }
    return nullptr;
}

void ListingMarkFiles() {
    Listing.marked = 0;
    for (int i = 0; i < Listing.count; i++) {
        DirEntry* e = &Listing.entries[i];
        if (e->flags & EntryDirectory) {
            e->flags &= (uint16_t)~EntryMarked;
        } else {
            e->flags |= EntryMarked;
            Listing.marked++;
        }
    }
}

int ListingMarkBarIfNone() {
    if (Listing.marked > 0) return 0;
    DirEntry* e = ListingBarEntry();
    if (!e) return -1;
    EntrySetMark(e, true);
    return 0;
}

namespace {

// Copies a name part into a column of width characters; a longer one shows
// its first width - 1 characters and the cut mark "~".
void FitColumn(const char* text, int length, int width, char* out) {
    if (length <= width) {
        memcpy(out, text, (size_t)length);
        out[length] = 0;
    } else {
        memcpy(out, text, (size_t)(width - 1));
        out[width - 1] = '~';
        out[width] = 0;
    }
}

// The size column: nine characters; sizes that need more are shown in K,
// M or G so the columns stay aligned.
void SizeColumn(int64_t size, char* out) {
    static const char units[] = {'K', 'M', 'G', 'T'};
    if (FormatText(out, 16, "%9ld", (long)size) <= 9) return;
    int64_t scaled = size;
    for (char unit : units) {
        scaled /= 1024;
        char digits[FormatNumberMax];
        if (FormatGrouped((long)scaled, digits) <= 8) {
            FormatText(out, 16, "%8s%c", digits, unit);
            return;
        }
    }
    FormatText(out, 16, "%9s", "huge");
}

}  // namespace

void ListingRowText(const DirEntry* e, char* out) {
    char name[16], ext[8], size[16], row[ListRowWidth * 2];
    FitColumn(EntryName(e), e->baseLength, 8, name);
    int extLength;
    const char* extension = EntryExtension(e, &extLength);
    FitColumn(extension, extLength, 3, ext);
    if (e->attributes & DosAttrDirectory) strcpy(size, "   <DIR> ");
    else SizeColumn(e->size, size);
    int year = (1980 + (e->date >> 9)) % 100;
    FormatText(row, sizeof row, "  %-8s %-3s %s  %2d/%02d/%02d  %2d:%02d     ", name, ext, size, (e->date >> 5) & 0x0F,
               e->date & 0x1F, year, e->time >> 11, (e->time >> 5) & 0x3F);
    // The last four of the trailing blanks: A H S R.
    char* attr = row + ListRowWidth - 4;
    if (e->attributes & DosAttrArchive) attr[0] = 'A';
    if (e->attributes & DosAttrHidden) attr[1] = 'H';
    if (e->attributes & DosAttrSystem) attr[2] = 'S';
    if (e->attributes & DosAttrReadOnly) attr[3] = 'R';
    if (e->flags & EntryMarked) row[1] = 0x04;
    memcpy(out, row, ListRowWidth);
    out[ListRowWidth] = 0;
}

void ListingSummaryText(char* out, int size) {
    FormatText(out, size < 81 ? size : 81, " %d files;  %d directories;  %ld bytes;  %ld bytes free", Listing.files,
               Listing.directories, (long)Listing.totalBytes, (long)Listing.freeBytes);
}
