// Screen geometry, text modes, cell and rectangle primitives, saved areas,
// the user screen and the hardware cursor. Cells go straight into the
// platform's video memory; no write ever leaves that memory, so a terminal
// smaller than a layout only clips it. Must not call the OS directly.
#include "editor/screen/screen.h"

#include <cstring>

#include "common/platform/platform.h"
#include "editor/options/options.h"

// Keeps the screen geometry in shared globals and turns row and column into byte offsets in video
// memory, two bytes per cell. Single-cell reads and writes go through CellOffset, and text,
// rectangles, frames and saved areas are built on those cell calls. SetVideoMode refreshes
// ScreenRows and ScreenColumns, but the bottom row, right column and status row stay old until
// SetScreenBounds runs after it. Work on whole areas is bracketed by HideMouse and ShowMouse, so
// the pointer's painted attribute is not mixed up with the cells.
int ScreenRows = 25, ScreenColumns = 80;
int ScreenBottomRow = 24, ScreenRightColumn = 79;
int StatusRow = 24;
int VideoMode = VideoModeText;
int StartupVideoMode = VideoModeText;
bool VesaModeAvailable[VesaModeCount];

namespace {

struct CursorSlot {
    int row, column;
};
// A single slot, not a stack: a second SaveCursor overwrites the first.
CursorSlot savedCursor{0, 0};

// Byte offset of a cell, or -1 when it lies outside video memory.
long CellOffset(int row, int column) {
    // The column is checked against the width because an overlong one would still give a valid
    // offset, on the next row.
    if (row < 0 || column < 0 || column >= ScreenColumns) return -1;
    // With 80 columns, row 1, column 2 gives (80 + 2) * 2 = 164, the character byte; its attribute
    // is at 165.
    long offset = ((long)row * ScreenColumns + column) * 2;
    if (offset + 1 >= VideoMemorySize()) return -1;
    return offset;
}

}  // namespace

struct SavedArea {
    int left, top, right, bottom;
    uint16_t cells[1];  // (right - left + 1) * (bottom - top + 1)
};

void SetVideoMode(int code) {
    if (code >= VideoModeVesaFirst && code <= VideoModeVesaLast) {
        VideoVesaSetMode(code);
    } else {
        // Both font modes are text mode with another ROM font loaded, so the mode must be set
        // before the font.
        bool font = code == VideoMode8028 || code == VideoMode8050;
        VideoSetMode(font ? VideoModeText : (code & 0xFF));
        if (code == VideoMode8028) VideoLoadRomFont(14);
        if (code == VideoMode8050) VideoLoadRomFont(8);
    }
    // Read back after the font load, since the character height decides how many rows there are.
    ScreenRows = VideoRows();
    ScreenColumns = VideoColumns();
    VideoMode = code;
    EnableBrightBackgrounds();
    SetCursorShape();
}

void SetScreenBounds() {
    ScreenBottomRow = ScreenRows - 1;
    StatusRow = ScreenRows - 1;
    ScreenRightColumn = ScreenColumns - 1;
}

void ProbeVesaModes() {
    // Leaves the screen in text mode, whatever mode was set before.
    SetVideoMode(VideoModeText);
    uint8_t info[256];
    for (int i = 0; i < VesaModeCount; i++) {
        // Cleared for each mode, so bit 0 can't be left over from the previous one.
        memset(info, 0, sizeof info);
        int ax = VideoVesaModeInfo(VideoModeVesaFirst + i, info);
        // 0x004F is the VESA success code; bit 0 of the first byte says the mode is supported.
        VesaModeAvailable[i] = ax == 0x004F && (info[0] & 1);
    }
}

int ReadBiosVideoMode() { return VideoGetMode(); }
int CurrentVideoMode() { return VideoMode; }
void EnableBrightBackgrounds() { VideoSetBlink(0); }

void SetCursorShape() {
    int h = VideoCharHeight();
    if (h < 1) h = 16;
    int end = h - 1;
    int start = h >= 10 ? h - 2 : h - 1;
    VideoSetCursorShape(start, end);
}

void SetCursor(int row, int column) { VideoSetCursorPosition(row, column); }

int CursorRow() {
    int r, c;
    VideoGetCursorPosition(&r, &c);
    return r;
}

int CursorColumn() {
    int r, c;
    VideoGetCursorPosition(&r, &c);
    return c;
}

void SaveCursor() { VideoGetCursorPosition(&savedCursor.row, &savedCursor.column); }

void RestoreCursor() {
    SetCursorShape();
    SetCursor(savedCursor.row, savedCursor.column);
}

void ClearScreen() {
    uint8_t* mem = VideoMemory();
    long cells = (long)ScreenRows * ScreenColumns;
    // Caps the count when video memory is smaller than the geometry, as this loop bypasses
    // CellOffset.
    if (cells * 2 > VideoMemorySize()) cells = VideoMemorySize() / 2;
    for (long i = 0; i < cells; i++) {
        mem[i * 2] = 0x20;
        mem[i * 2 + 1] = 0x00;
    }
}

void PutCell(int row, int column, uint8_t ch, uint8_t attr) {
    long o = CellOffset(row, column);
    if (o < 0) return;
    uint8_t* mem = VideoMemory();
    mem[o] = ch;
    mem[o + 1] = attr;
}

void SetCellAttribute(int row, int column, uint8_t attr) {
    long o = CellOffset(row, column);
    if (o >= 0) VideoMemory()[o + 1] = attr;
}

// Replaces the high four bits and keeps the text colour: 0x1F with colour 0x70 becomes 0x7F.
void SetCellBackground(int row, int firstColumn, int lastColumn, uint8_t colour) {
    for (int c = firstColumn; c <= lastColumn; c++) {
        long o = CellOffset(row, c);
        if (o < 0) continue;
        uint8_t* a = VideoMemory() + o + 1;
        *a = (uint8_t)((*a & 0x0F) | (colour & 0xF0));
    }
}

void PutText(int row, int column, const char* text, uint8_t attr) {
    // Runs on into the following rows as the PC layout does.
    for (const char* p = text; *p; p++) {
        // Column 85 on an 80-column screen becomes column 5 of the next row.
        if (column >= ScreenColumns) {
            row += column / ScreenColumns;
            column %= ScreenColumns;
        }
        PutCell(row, column, (uint8_t)*p, attr);
        column++;
    }
}

uint8_t CellChar(int row, int column) {
    long o = CellOffset(row, column);
    return o < 0 ? 0 : VideoMemory()[o];
}

uint8_t CellAttr(int row, int column) {
    long o = CellOffset(row, column);
    return o < 0 ? 0 : VideoMemory()[o + 1];
}

// The caller owns the result and hands it to RestoreArea, which frees it. Cells off the screen are
// stored as 0, and each cell packs the character low and the attribute high: 0x41 with 0x1F is
// 0x1F41.
SavedArea* SaveArea(int left, int top, int right, int bottom) {
    if (right < left || bottom < top) return nullptr;
    long count = (long)(right - left + 1) * (bottom - top + 1);
    size_t size = sizeof(SavedArea) + (size_t)count * sizeof(uint16_t);
    SavedArea* area = (SavedArea*)HeapAlloc(size);
    if (!area) return nullptr;
    area->left = left;
    area->top = top;
    area->right = right;
    area->bottom = bottom;
    // Must come before the cells are read, or the pointer's colour would be saved and later
    // painted back.
    HideMouse();
    long i = 0;
    for (int r = top; r <= bottom; r++)
        for (int c = left; c <= right; c++, i++) area->cells[i] = (uint16_t)(CellChar(r, c) | CellAttr(r, c) << 8);
    ShowMouse();
    return area;
}

void RestoreArea(SavedArea* area, int left, int top, int right, int bottom) {
    if (!area) return;
    // The rectangle must be the one saved; anything else only frees it.
    if (area->left == left && area->top == top && area->right == right && area->bottom == bottom) {
        HideMouse();
        long i = 0;
        for (int r = top; r <= bottom; r++)
            for (int c = left; c <= right; c++, i++)
                PutCell(r, c, (uint8_t)(area->cells[i] & 0xFF), (uint8_t)(area->cells[i] >> 8));
        ShowMouse();
    }
    // Freed whether or not the rectangle matched, so the caller's pointer is dead after this call.
    HeapFree(area);
}

// On a terminal the DOS screen is the terminal's own main screen: saving it
// means showing the editor's screen over it, restoring it showing it again.
void SaveUserScreen() { VideoShowUserScreen(0); }
void RestoreUserScreen() { VideoShowUserScreen(1); }

void PutCellIn(const ScreenRect& rect, int r, int c, uint8_t ch, uint8_t attr) {
    if (r < 0 || r > rect.bottom - rect.top || c < 0 || c > rect.right - rect.left) return;
    PutCell(rect.top + r, rect.left + c, ch, attr);
}

void SetAttributesIn(const ScreenRect& rect, int r, int c1, int c2, uint8_t attr) {
    // A span that sticks out at either end is refused whole, not clipped.
    if (r < 0 || r > rect.bottom - rect.top || c1 > c2 || c1 < 0 || c2 > rect.right - rect.left) return;
    for (int c = c1; c <= c2; c++) SetCellAttribute(rect.top + r, rect.left + c, attr);
}

void PutTextIn(const ScreenRect& rect, int r, int c, const char* text, uint8_t attr) {
    int width = rect.right - rect.left + 1;
    // Text past the right edge is cut, and characters at negative columns are skipped by PutCellIn
    // while c still advances.
    for (const char* p = text; *p && c < width; p++, c++) PutCellIn(rect, r, c, (uint8_t)*p, attr);
}

void ClearRect(const ScreenRect& rect, uint8_t attr) {
    HideMouse();
    for (int r = rect.top; r <= rect.bottom; r++)
        for (int c = rect.left; c <= rect.right; c++) PutCell(r, c, ' ', attr);
    ShowMouse();
}

// The frame lies one cell outside rect, and nothing is drawn unless all four sides fit the bounds
// from SetScreenBounds.
void DrawFrame(const ScreenRect& rect, uint8_t attr) {
    int top = rect.top - 1, bottom = rect.bottom + 1;
    int left = rect.left - 1, right = rect.right + 1;
    if (top < 0 || bottom > ScreenBottomRow || left < 0 || right > ScreenRightColumn) return;
    PutCell(top, left, 0xC9, attr);
    PutCell(bottom, left, 0xC8, attr);
    PutCell(top, right, 0xBB, attr);
    PutCell(bottom, right, 0xBC, attr);
    for (int c = rect.left; c <= rect.right; c++) {
        PutCell(top, c, 0xCD, attr);
        PutCell(bottom, c, 0xCD, attr);
    }
    for (int r = rect.top; r <= rect.bottom; r++) {
        PutCell(r, left, 0xBA, attr);
        PutCell(r, right, 0xBA, attr);
    }
}

void DrawBox(int left, int top, int right, int bottom, uint8_t attr) {
    // The arguments are the outer edges: columns 10 to 20 and rows 5 to 8 leave an interior of
    // columns 11 to 19 and rows 6 to 7. ScreenRect takes top and bottom first.
    ScreenRect inner{top + 1, bottom - 1, left + 1, right - 1};
    // A box two cells wide or high has no interior to clear, but still gets its frame.
    if (inner.top <= inner.bottom && inner.left <= inner.right) ClearRect(inner, attr);
    DrawFrame(inner, attr);
}

void ScrollRegionUp(const ScreenRect& rect) {
    HideMouse();
    VideoScrollUp(1, RoleColour(RoleText), rect.top, rect.left, rect.bottom, rect.right);
    ShowMouse();
}

void ScrollRegionDown(const ScreenRect& rect) {
    HideMouse();
    VideoScrollDown(1, RoleColour(RoleText), rect.top, rect.left, rect.bottom, rect.right);
    ShowMouse();
}

uint8_t RoleColour(ColourRole role) { return OptionColour(role); }
