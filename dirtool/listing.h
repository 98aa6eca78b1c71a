// The directory listing: the entries of one directory in display order,
// their counts and sums, the page (top entry and bar row), the current,
// previous and start directories, and marking. Names live in one heap pool;
// entries refer to them by offset, so there is no limit but memory.
// Reads directories only through the platform's find first / next.
#pragma once
#include <cstdint>

#include "common/platform/dos.h"

constexpr int ListPageRows = 22;  // screen rows 1-22
constexpr int ListRowWidth = 46;  // characters of one entry row

enum : uint16_t { EntryMarked = 0x01, EntryDirectory = 0x04 };

struct DirEntry {
    uint32_t nameOffset;  // the real name, in the listing's name pool
    uint16_t nameLength;
    uint16_t baseLength;  // the name before its extension's dot; == nameLength: no extension
    uint8_t attributes;   // DosAttr* bits
    uint16_t flags;       // EntryMarked, EntryDirectory
    uint16_t time, date;  // DOS packed time and date
    int64_t size;
};

enum SortKey : uint8_t { SortNone = 0, SortName = 1, SortExtension = 2, SortDate = 3, SortSize = 4 };
constexpr int SortSlots = 4;

struct SortChain {
    uint8_t keys[SortSlots];  // newest first
    int active;               // 1 to 4
};

struct DirListing {
    DirEntry* entries;
    int count, capacity;
    char* names;
    long namesUsed, namesCapacity;
    int directories, files;
    int64_t totalBytes, freeBytes;
    int marked;
    int top, bar;
    char current[DosPathMax];  // always ends with "/"
    char previous[DosPathMax];
    char start[DosPathMax];
    SortChain sort;
    bool reverse;
};

extern DirListing Listing;

// The entry's whole name, its name part and extension (not NUL-terminated
// views into the pool; lengths given).
const char* EntryName(const DirEntry* e);
int EntryBaseLength(const DirEntry* e);
const char* EntryExtension(const DirEntry* e, int* length);
// The full name as a NUL-terminated copy into out (DosNameMax bytes).
void EntryFullName(const DirEntry* e, char* out);
// The current directory followed by the full name, into out (DosPathMax).
// -1 when it does not fit.
int EntryPath(const DirEntry* e, char* out);

// Splits a name at its last dot: the length before the extension's dot
// (== length when there is no extension: no dot, or only a leading one).
int SplitExtension(const char* name, int length);

void ListingInit();
// Empties the listing (counts, sums, marks; the pool is kept).
void ListingClear();
// Adds one entry as found: 0, or -1 when memory runs out.
int ListingAdd(const char* name, uint8_t attributes, uint16_t date, uint16_t time, int64_t size);
// Reads the current directory: 0, 1 when memory ran out before its end
// (the entries that fitted are listed), or -1 when it cannot be read at
// all (the listing is then empty). Sorts; resets the page unless keepPage.
int ListingRead(bool keepPage);
// Whether the entries of dir (ending with "/") can be read.
bool ListingReadable(const char* dir);
// Shows the message that goes with a read's result (none for 0).
void ListingReadMessage(int result);
// Reads the directory again keeping the page and the marks of entries
// that are still there (by name). 0 / -1 as ListingRead.
int ListingReread();
DirEntry* ListingBarEntry();  // null when the listing is empty
int ListingBarIndex();

// Marking: sets or clears the flag and keeps the marked count.
void EntrySetMark(DirEntry* e, bool on);
void ListingClearMarks();
// The next marked entry at or after *index in listing order (advancing
// *index past it), or null when no marked entry remains.
DirEntry* ListingNextMarked(int* index);
// Marks every entry that is not a directory.
void ListingMarkFiles();
// "If no entry is marked, mark the entry under the bar": 0, or -1 when the
// listing is empty.
int ListingMarkBarIfNone();

// The 46-character row text of an entry (without the bar's colour), and
// the summary line, into out (at least ListRowWidth + 1 / 81 bytes).
void ListingRowText(const DirEntry* e, char* out);
void ListingSummaryText(char* out, int size);
