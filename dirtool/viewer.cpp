// The file viewer. Invariants: at most one block of the file is in memory;
// every byte is fetched through ViewerByte, which checks the offset; row
// offsets are -1 for rows without text. Draws through the tool's screen
// services and reads through the platform's DOS calls.
#include "dirtool/viewer.h"

#include <cstring>

#include "common/platform/platform.h"
#include "dirtool/fileops.h"
#include "dirtool/screen.h"

namespace {

constexpr int64_t BackwardScanLimit = 65536;  // longest line searched back for its start
constexpr uint8_t NulGlyph = 0xFA;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Skips the line end at offset (CR LF, CR or LF); returns what follows.
int64_t SkipLineEnd(ViewerFile* f, int64_t offset) {
    int c = ViewerByte(f, offset);
    if (c == '\r') return ViewerByte(f, offset + 1) == '\n' ? offset + 2 : offset + 1;
    if (c == '\n') return offset + 1;
    return offset;
}

struct ViewerScreen {
    int64_t rowStart[ViewerRows];  // -1: an empty row
    int64_t bottomEnd;             // where forward reading continues
};

void DrawRow(int row, const uint8_t* text) { WriteText((const char*)text, row, 0, AttrNormal, ViewerColumns); }

void ClearRow(int row) { FillRow(row, 0, ViewerColumns - 1, AttrNormal); }

void FillFrom(ViewerFile* f, ViewerScreen* s, int64_t offset) {
    uint8_t text[ViewerColumns];
    for (int r = 0; r < ViewerRows; r++) {
        int64_t next = ViewerLineForward(f, offset, text);
        if (next < 0) {
            s->rowStart[r] = -1;
            ClearRow(r);
            continue;
        }
        s->rowStart[r] = offset;
        DrawRow(r, text);
        offset = next;
    }
    s->bottomEnd = offset;
}

void ScrollDown(ViewerFile* f, ViewerScreen* s) {
    int64_t top = s->rowStart[0];
    if (top <= 0) return;
    if (s->rowStart[ViewerRows - 1] >= 0) s->bottomEnd = s->rowStart[ViewerRows - 1];
    memmove(s->rowStart + 1, s->rowStart, sizeof(int64_t) * (ViewerRows - 1));
    VideoScrollDown(1, AttrNormal, 0, 0, ViewerRows - 1, ViewerColumns - 1);
    int64_t start = ViewerLineBackward(f, top);
    uint8_t text[ViewerColumns];
    ViewerLineForward(f, start, text);
    s->rowStart[0] = start;
    DrawRow(0, text);
}

void ScrollUp(ViewerFile* f, ViewerScreen* s) {
    uint8_t text[ViewerColumns];
    int64_t next = ViewerLineForward(f, s->bottomEnd, text);
    if (next < 0) return;  // stops at the end of the file
    memmove(s->rowStart, s->rowStart + 1, sizeof(int64_t) * (ViewerRows - 1));
    VideoScrollUp(1, AttrNormal, 0, 0, ViewerRows - 1, ViewerColumns - 1);
    s->rowStart[ViewerRows - 1] = s->bottomEnd;
    DrawRow(ViewerRows - 1, text);
    s->bottomEnd = next;
}

}  // namespace

int ViewerOpen(ViewerFile* f, const char* path) {
    f->handle = OpenRegularFile(path);
    f->blockNumber = -1;
    f->blockBytes = 0;
    if (f->handle < 0) return -1;
    f->size = DosLength(f->handle);
    if (f->size < 0) f->size = 0;
    return 0;
}

void ViewerClose(ViewerFile* f) {
    if (f->handle >= 0) DosClose(f->handle);
    f->handle = -1;
}

int ViewerByte(ViewerFile* f, int64_t offset) {
    if (offset < 0 || offset >= f->size) return -1;
    int64_t number = offset / ViewerBlockSize;
    if (number != f->blockNumber) {
        f->blockNumber = -1;
        if (DosSeek(f->handle, number * ViewerBlockSize, 0) < 0) return -1;
        long n = DosRead(f->handle, f->block, ViewerBlockSize);
        if (n < 0) return -1;
        f->blockNumber = number;
        f->blockBytes = (int)n;
    }
    int at = (int)(offset - number * ViewerBlockSize);
    return at < f->blockBytes ? f->block[at] : -1;
}

int64_t ViewerLineForward(ViewerFile* f, int64_t offset, uint8_t* text) {
    memset(text, ' ', ViewerColumns);
    if (ViewerByte(f, offset) < 0) return -1;
    int n = 0;
    for (;;) {
        int c = ViewerByte(f, offset);
        if (c < 0) return offset;  // the end (or a read error) ends the line
        if (IsLineEnd(c)) return SkipLineEnd(f, offset);
        text[n++] = c == 0 ? NulGlyph : (uint8_t)c;
        offset++;
        if (n == ViewerColumns) {
            // A line end right after a full row belongs to that row.
            return SkipLineEnd(f, offset);
        }
    }
}

int64_t ViewerLineBackward(ViewerFile* f, int64_t offset) {
    if (offset <= 0) return 0;
    // The last character of the row before: step over the line end ending it.
    int64_t last = offset - 1;
    int c = ViewerByte(f, last);
    if (c == '\n') {
        last--;
        if (ViewerByte(f, last) == '\r') last--;
    } else if (c == '\r') {
        last--;
    }
    if (last < 0) return 0;
    // Another line end: the row before is an empty line.
    if (IsLineEnd(ViewerByte(f, last))) return last + 1;
    // The start of that text line, searched back a bounded distance.
    int64_t start = last;
    while (start > 0 && last - start < BackwardScanLimit && !IsLineEnd(ViewerByte(f, start - 1))) start--;
    if (start > 0 && !IsLineEnd(ViewerByte(f, start - 1))) {
        // Too long to find its start: the last full row of it.
        int64_t row = last - (ViewerColumns - 1);
        return row > 0 ? row : 0;
    }
    // Rows of the line are ViewerColumns long from its start.
    int64_t row = start + ((last - start) / ViewerColumns) * ViewerColumns;
    return row;
}

int ViewFile(const char* path) {
    static ViewerFile file;
    if (ViewerOpen(&file, path) != 0) {
        MessageF("Can't open %s", path);
        return -1;
    }
    if (MousePresent()) MouseDrvHide();
    ViewerScreen screen;
    FillRow(ScreenHeight - 1, 0, ScreenWidth - 1, AttrViewerTitle);
    WriteText("File viewer - Press Esc to exit", ScreenHeight - 1, 24, AttrViewerTitle);
    FillFrom(&file, &screen, 0);
    for (;;) {
        uint16_t e = NextEvent();
        if (e == 0x1B) break;
        switch (e) {
            case DirKeyHome: FillFrom(&file, &screen, 0); break;
            case DirKeyDown: ScrollUp(&file, &screen); break;
            case DirKeyPgDn:
                if (ViewerByte(&file, screen.bottomEnd) >= 0) FillFrom(&file, &screen, screen.bottomEnd);
                break;
            case DirKeyUp: ScrollDown(&file, &screen); break;
            case DirKeyPgUp:
                for (int i = 0; i < ViewerRows && screen.rowStart[0] > 0; i++) ScrollDown(&file, &screen);
                break;
            default: break;
        }
    }
    ViewerClose(&file);
    if (MousePresent()) MouseDrvShow();
    return 0;
}
