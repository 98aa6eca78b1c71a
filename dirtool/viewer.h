// The file viewer: a full-screen read-only pager over a file of any size,
// holding one 8192-byte block of it in memory. Lines are formed from the
// bytes forward (CR LF, LF and CR ends; 80-column rows) and backward for
// Up and PgUp, so that paging back shows the rows paging forward showed.
#pragma once
#include <cstdint>

constexpr int ViewerBlockSize = 8192;
constexpr int ViewerRows = 24;
constexpr int ViewerColumns = 80;

struct ViewerFile {
    int handle;
    int64_t size;
    uint8_t block[ViewerBlockSize];
    int64_t blockNumber;  // -1: nothing loaded
    int blockBytes;
};

// Opens the file: 0, or -1 (nothing opened).
int ViewerOpen(ViewerFile* f, const char* path);
void ViewerClose(ViewerFile* f);
// The byte at offset, or -1 past the end or on a read error.
int ViewerByte(ViewerFile* f, int64_t offset);
// Forms the row that starts at offset into text (ViewerColumns bytes,
// blank-padded): returns the offset where the next row starts, or -1 when
// offset is at the end of the file (no row).
int64_t ViewerLineForward(ViewerFile* f, int64_t offset, uint8_t* text);
// The start of the row before the row that starts at offset (offset > 0).
int64_t ViewerLineBackward(ViewerFile* f, int64_t offset);

// Runs the viewer on the path until Esc; shows "Can't open %s" and returns
// -1 when the file cannot be opened.
int ViewFile(const char* path);
