// BIOS video services over an in-memory text screen. Video memory is one
// static array big enough for the largest geometry; the current geometry
// decides how much of it is the screen. Presenting hands the frame to the
// backend, which shows it (terminal) or keeps it (headless).
// Invariant: VideoRows() x VideoColumns() <= VideoMaxRows x VideoMaxColumns,
// and never less than 80 x 25 cells of storage.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/platform/mouse.h"
#include "common/platform/platform.h"
#include "common/platform/platform_internal.h"
#include "common/platform/timer.h"
#include "common/platform/video.h"

namespace {

// Cells are packed by the current gColumns, so one byte offset names a different cell once the
// width changes: byte 160 is row 1 at 80 columns but row 0, column 80 at 132. That is why every
// geometry change goes through VideoResetGeometry, which blanks the whole array.
uint8_t gMemory[VideoMaxRows * VideoMaxColumns * 2];
int gRows = 25, gColumns = 80;
int gMode = 3;
int gCharHeight = 16;
int gCursorRow = 0, gCursorColumn = 0;
int gCursorStart = 14, gCursorEnd = 15;
int gBlink = 1;
int gUserScreen = 0;
// Read only by VideoSetMode, so a new policy takes effect at the next set of mode 3, not on the
// current screen.
VideoSizing gSizing = VideoSizingFixed;
int gTerminalRows = 25, gTerminalColumns = 80;
uint64_t gLastPresent = 0;
bool gPresentedOnce = false;

// In microseconds, the unit of TimerMicros. It caps VideoPresentIfDue at about 62 frames a second;
// VideoPresent itself has no limit.
constexpr uint64_t FrameMicros = 16000;

// The VESA text modes 0x108 .. 0x10C, and the status words the VESA calls
// answer with (AL 4Fh: the function is there; AH 0 done, 1 failed).
constexpr int VesaFirstMode = 0x108;
constexpr int VesaLastMode = 0x10C;
constexpr int VesaDone = 0x004F;
constexpr int VesaFailed = 0x014F;
constexpr int VesaColumns[5] = {80, 132, 132, 132, 132};
constexpr int VesaRows[5] = {60, 25, 43, 50, 60};

// The notice shown on a terminal too small for the layouts.
uint8_t gNotice[VideoMaxRows * VideoMaxColumns * 2];
constexpr int NoticeTextMax = 160;

// Fills the notice cells for a terminal of rows x columns: the text in
// attribute 0x07, broken at blanks to fit, centred.
void BuildNotice(PresentFrame* f, int rows, int columns) {
    // At least one row and column keeps each line below at one character or more, so the breaking
    // loop advances; the upper limits keep the cells inside gNotice. The message still quotes the
    // unclamped size.
    rows = std::clamp(rows, 1, VideoMaxRows);
    columns = std::clamp(columns, 1, VideoMaxColumns);
    for (int i = 0; i < rows * columns; i++) {
        gNotice[i * 2] = ' ';
        gNotice[i * 2 + 1] = 0x07;
    }
    char text[NoticeTextMax];
    snprintf(text, sizeof text, "This terminal is %dx%d. Make it at least %dx%d to go on.", gTerminalColumns,
             gTerminalRows, VideoMinColumns, VideoMinRows);
    // Break into lines of at most columns characters, at blanks where one is.
    int starts[NoticeTextMax], lengths[NoticeTextMax], lines = 0;
    int at = 0, n = (int)strlen(text);
    while (at < n && lines < NoticeTextMax) {
        int len = std::min(columns, n - at);
        // The character just after a full line is tested too, so a word ending exactly at the edge
        // stays whole. With 20 columns and a 60x20 terminal, position 20 falls inside "60x20.";
        // cut walks back to the blank at 16 and the line is "This terminal is". With no blank to
        // find, cut reaches 0 and the word is split at the width.
        if (at + len < n) {
            int cut = len;
            while (cut > 0 && text[at + cut] != ' ') cut--;
            if (cut > 0) len = cut;
        }
        starts[lines] = at;
        lengths[lines] = len;
        lines++;
        at += len;
        while (at < n && text[at] == ' ') at++;
    }
    // With more lines than rows the text starts at row 0 and the loop drops the lines that do not
    // fit.
    int top = std::max(0, (rows - lines) / 2);
    for (int l = 0; l < lines && top + l < rows; l++) {
        int left = (columns - lengths[l]) / 2;
        uint8_t* cell = gNotice + ((long)(top + l) * columns + left) * 2;
        for (int i = 0; i < lengths[l]; i++) cell[i * 2] = (uint8_t)text[starts[l] + i];
    }
    *f = PresentFrame{};
    f->cells = gNotice;
    f->rows = rows;
    f->columns = columns;
    f->cursorVisible = 0;
    f->screenMask = 0xFFFF;
    f->brightBackgrounds = 1;
    f->notice = 1;
}

void ClearCells(uint8_t attr) {
    for (int i = 0; i < VideoMaxRows * VideoMaxColumns; i++) {
        gMemory[i * 2] = ' ';
        gMemory[i * 2 + 1] = attr;
    }
}

// The last noted size is loaded first and stands when the backend cannot report one. The globals
// keep the raw size for VideoTerminalTooSmall, while the caller gets the clamped one: a terminal
// of 20 rows by 200 columns is stored as such but yields a 25 x 200 screen.
void TerminalGeometry(int* rows, int* columns) {
    int r = gTerminalRows, c = gTerminalColumns;
    if (gPlatformBackend && gPlatformBackend->terminalSize) gPlatformBackend->terminalSize(&r, &c);
    gTerminalRows = r;
    gTerminalColumns = c;
    *rows = std::clamp(r, 25, VideoMaxRows);
    *columns = std::clamp(c, 80, VideoMaxColumns);
}

}  // namespace

void VideoResetGeometry(int rows, int columns) {
    gRows = std::clamp(rows, 1, VideoMaxRows);
    gColumns = std::clamp(columns, 1, VideoMaxColumns);
    ClearCells(0x07);
    gCursorRow = gCursorColumn = 0;
    VideoInvalidate();
}

void VideoNoteTerminalSize(int rows, int columns) {
    gTerminalRows = rows;
    gTerminalColumns = columns;
}

void VideoSetModeSizing(VideoSizing sizing) { gSizing = sizing; }

void VideoSetMode(int mode) {
    int rows = 25, columns = 80;
    // Bit 7 of the mode is ignored: 0x83 counts as mode 3, and video memory is cleared for it as
    // well.
    if ((mode & 0x7F) == 3 && gSizing == VideoSizingTerminal) TerminalGeometry(&rows, &columns);
    gMode = mode & 0x7F;
    gCharHeight = 16;
    gBlink = 1;
    gCursorStart = 14;
    gCursorEnd = 15;
    VideoResetGeometry(rows, columns);
}

int VideoGetMode() { return gMode; }

// The row counts are 400 scan lines divided by the height, rounded down: 28, 50 and 25. The width
// returns to 80 columns whatever the sizing policy, and any other height changes nothing.
void VideoLoadRomFont(int height) {
    if (height == 14) {
        gCharHeight = 14;
        VideoResetGeometry(28, 80);
    } else if (height == 8) {
        gCharHeight = 8;
        VideoResetGeometry(50, 80);
    } else if (height == 16) {
        gCharHeight = 16;
        VideoResetGeometry(25, 80);
    }
}

int VideoCharHeight() { return gCharHeight; }

// The return value tells only whether the number is in the table; the fit is in info[0]. Mode
// 0x109 (132 x 25) on a terminal 120 columns wide gives VesaDone with info[0] 0. With a null info
// only the range is checked.
int VideoVesaModeInfo(int mode, uint8_t* info) {
    if (mode < VesaFirstMode || mode > VesaLastMode) return VesaFailed;
    if (info) {
        std::memset(info, 0, 256);
        int i = mode - VesaFirstMode;
        info[0] = VideoModeFits(VesaRows[i], VesaColumns[i]) ? 0x01 : 0x00;
    }
    return VesaDone;
}

// The terminal's size is not consulted here, only in VideoVesaModeInfo. Blinking and the cursor
// shape stay as they were, unlike in VideoSetMode.
int VideoVesaSetMode(int mode) {
    if (mode < VesaFirstMode || mode > VesaLastMode) return VesaFailed;
    int i = mode - VesaFirstMode;
    gMode = mode;
    gCharHeight = 16;
    VideoResetGeometry(VesaRows[i], VesaColumns[i]);
    return VesaDone;
}

int VideoDisplayCombination(int* active) {
    if (active) *active = 8;
    return 0x1A;
}

void VideoSetBlink(int on) { gBlink = on ? 1 : 0; }

void VideoSetCursorShape(int start, int end) {
    gCursorStart = start & 0xFF;
    gCursorEnd = end & 0xFF;
}

void VideoGetCursorShape(int* start, int* end) {
    if (start) *start = gCursorStart;
    if (end) *end = gCursorEnd;
}

// Off-screen values are stored too, so the code that uses the position checks it:
// VideoWriteCharAttr and VideoBuildFrame.
void VideoSetCursorPosition(int row, int column) {
    gCursorRow = row;
    gCursorColumn = column;
}

void VideoGetCursorPosition(int* row, int* column) {
    if (row) *row = gCursorRow;
    if (column) *column = gCursorColumn;
}

static void ScrollRegion(int lines, uint8_t attr, int top, int left, int bottom, int right, bool up) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, gRows - 1);
    right = std::min(right, gColumns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // With lines equal to the height neither move loop runs, and the fill below blanks the whole
    // region.
    if (lines <= 0 || lines > height) lines = height;
    int width = (right - left + 1) * 2;
    // Rows are copied in the order that reads each source before it is overwritten. Scrolling rows
    // 5 to 9 up by 2 fills 5, 6, 7 from 7, 8, 9 and blanks 8 and 9; scrolling down fills 9, 8, 7
    // from 7, 6, 5 and blanks 5 and 6.
    if (up) {
        for (int r = top; r + lines <= bottom; r++)
            std::memmove(&gMemory[(r * gColumns + left) * 2], &gMemory[((r + lines) * gColumns + left) * 2], width);
    } else {
        for (int r = bottom; r - lines >= top; r--)
            std::memmove(&gMemory[(r * gColumns + left) * 2], &gMemory[((r - lines) * gColumns + left) * 2], width);
    }
    int firstBlank = up ? bottom - lines + 1 : top;
    for (int r = firstBlank; r < firstBlank + lines; r++)
        for (int c = left; c <= right; c++) {
            gMemory[(r * gColumns + c) * 2] = ' ';
            gMemory[(r * gColumns + c) * 2 + 1] = attr;
        }
}

void VideoScrollUp(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    ScrollRegion(lines, attr, top, left, bottom, right, true);
}

void VideoScrollDown(int lines, uint8_t attr, int top, int left, int bottom, int right) {
    ScrollRegion(lines, attr, top, left, bottom, right, false);
}

void VideoWriteCharAttr(uint8_t ch, uint8_t attr, int count) {
    if (gCursorRow < 0 || gCursorRow >= gRows || gCursorColumn < 0) return;
    long at = (long)gCursorRow * gColumns + gCursorColumn;
    // The run continues onto following rows but stops at the end of the screen: at (24, 78) on 80
    // x 25, a count of 5 writes cells 1998 and 1999 only. A negative count writes nothing.
    long end = std::min<long>(at + std::max(count, 0), (long)gRows * gColumns);
    for (long i = at; i < end; i++) {
        gMemory[i * 2] = ch;
        gMemory[i * 2 + 1] = attr;
    }
}

uint8_t* VideoMemory() { return gMemory; }
int VideoRows() { return gRows; }
int VideoColumns() { return gColumns; }
long VideoMemorySize() { return (long)sizeof gMemory; }

// Unlike TerminalGeometry, this neither clamps the size nor stores it in the globals.
void VideoTerminalSize(int* rows, int* columns) {
    int r = gTerminalRows, c = gTerminalColumns;
    if (gPlatformBackend && gPlatformBackend->terminalSize) gPlatformBackend->terminalSize(&r, &c);
    if (rows) *rows = r;
    if (columns) *columns = c;
}

int VideoModeFits(int rows, int columns) {
    int r, c;
    VideoTerminalSize(&r, &c);
    return rows <= r && columns <= c && rows <= VideoMaxRows && columns <= VideoMaxColumns;
}

void VideoShowUserScreen(int show) {
    gUserScreen = show ? 1 : 0;
    VideoInvalidate();
}

void VideoBuildFrame(PresentFrame* f) {
    // The frame points at live video memory, not at a copy, so later writes by the program show
    // through it.
    f->cells = gMemory;
    f->rows = gRows;
    f->columns = gColumns;
    f->cursorRow = gCursorRow;
    f->cursorColumn = gCursorColumn;
    f->cursorVisible = (gCursorStart & 0x20) == 0 && gCursorRow >= 0 && gCursorRow < gRows && gCursorColumn >= 0 &&
                       gCursorColumn < gColumns;
    f->cursorStart = gCursorStart & 0x1F;
    f->cursorEnd = gCursorEnd & 0x1F;
    f->brightBackgrounds = !gBlink;
    f->userScreen = gUserScreen;
    f->pointerShown = MouseDrvPointerShown();
    int x = 0, y = 0, b = 0;
    MouseDrvGetState(&x, &y, &b);
    // Mouse positions are in units of 8 to a cell in both directions: x 639 is column 79.
    f->pointerRow = y >> 3;
    f->pointerColumn = x >> 3;
    uint16_t screenMask = 0xFFFF, cursorMask = 0;
    MouseDrvTextPointerMasks(&screenMask, &cursorMask);
    f->screenMask = screenMask;
    f->cursorMask = cursorMask;
    f->notice = 0;
}

// Judges by the noted size without asking the backend, so VideoPresent must refresh the globals
// before it calls this. Showing the user screen suppresses the notice.
int VideoTerminalTooSmall() {
    return !gUserScreen && (gTerminalRows < VideoMinRows || gTerminalColumns < VideoMinColumns);
}

void VideoPresent() {
    if (!gPlatformBackend || !gPlatformBackend->present) return;
    PresentFrame f;
    // The size as the backend has it now: a resize not yet noted shows too.
    int rows, columns;
    VideoTerminalSize(&rows, &columns);
    gTerminalRows = rows;
    gTerminalColumns = columns;
    // The notice is built in its own buffer, so the program's screen in gMemory is intact when the
    // terminal grows again.
    if (VideoTerminalTooSmall()) BuildNotice(&f, rows, columns);
    else VideoBuildFrame(&f);
    gPlatformBackend->present(&f);
    // Taken after the backend returns, so the frame interval runs from the end of one present to
    // the start of the next.
    gLastPresent = TimerMicros();
    gPresentedOnce = true;
}

void VideoPresentIfDue() {
    // The flag is tested first because gLastPresent means nothing before the first present, and
    // VideoInvalidate clears it to skip the wait.
    if (!gPresentedOnce || TimerMicros() - gLastPresent >= FrameMicros) VideoPresent();
}

void VideoInvalidate() {
    // The backends diff against what they last showed; a forced repaint is
    // their business on resize and resume. Here it only makes the next
    // rate-limited present happen at once.
    gPresentedOnce = false;
}

void PlatformSetTitle(const char* text) {
    if (gPlatformBackend && gPlatformBackend->setTitle) gPlatformBackend->setTitle(text ? text : "");
}
