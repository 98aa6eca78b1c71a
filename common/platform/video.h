// BIOS video services (INT 10h) and the text video memory.
//
// Video memory is a byte array of VideoRows() x VideoColumns() cells, each a
// character byte followed by an attribute byte, row by row: the cell at
// (row, column) lies at byte (row * VideoColumns() + column) * 2. Programs
// write it directly. The array always holds at least 80 x 25 cells, so a
// program laid out for 80 x 25 never writes outside it.
//
// Text mode 3 takes its geometry from the sizing policy: a fixed 80 x 25
// (the default), or the terminal's own size (VideoSetModeSizing), never less
// than 80 x 25 nor more than the Video maxima. Other BIOS modes are 80 x 25.
// The 8x14 and 8x8 ROM fonts make mode 3 28 and 50 rows high; the VESA text
// modes 0x108 to 0x10C have their table sizes and are reported supported
// only when the terminal is at least that large.
#pragma once
#include <cstdint>

constexpr int VideoMaxRows = 128;
constexpr int VideoMaxColumns = 256;
// The smallest terminal the layouts are made for. On a smaller one the
// platform presents a notice in place of the program's screen until the
// terminal is large enough again; the program runs on unchanged at its own
// size. Keys typed meanwhile still reach it (their effect shows once the
// screen is back); mouse reports are dropped, as they point at the notice,
// not at anything the program shows.
constexpr int VideoMinRows = 25;
constexpr int VideoMinColumns = 80;

enum VideoSizing { VideoSizingFixed = 0, VideoSizingTerminal = 1 };
void VideoSetModeSizing(VideoSizing sizing);

// AH=00h: sets the mode, clears video memory to blanks in attribute 0x07,
// sets the cursor to (0, 0) with the underline shape of a 16-line font and
// turns blinking on (bit 7 blinks until VideoSetBlink(0)).
void VideoSetMode(int mode);
// AH=0Fh: the mode number last set (3 at start).
int VideoGetMode();
// AX=1111h (height 14) or 1112h (height 8): the ROM font into mode 3,
// giving 28 or 50 rows; video memory is cleared.
void VideoLoadRomFont(int height);
// The BIOS data word at 0040:0085: scan lines per character (16, 14 or 8).
int VideoCharHeight();
// AX=4F01h: returns 0x004F and fills info (256 bytes; byte 0 bit 0 = mode
// supported) for the modes 0x108 to 0x10C, else 0x014F.
int VideoVesaModeInfo(int mode, uint8_t* info);
// AX=4F02h: returns 0x004F and sets the mode, or 0x014F for other modes.
int VideoVesaSetMode(int mode);
// AX=1A00h: returns 0x1A and sets *active to 8 (VGA, colour display).
int VideoDisplayCombination(int* active);
// AX=1003h: 1 blinking, 0 bright backgrounds.
void VideoSetBlink(int on);

// AH=01h: cursor start and end scan lines; start bit 5 (0x20) hides it.
void VideoSetCursorShape(int start, int end);
void VideoGetCursorShape(int* start, int* end);
// AH=02h and AH=03h, page 0. Positions are kept as given.
void VideoSetCursorPosition(int row, int column);
void VideoGetCursorPosition(int* row, int* column);
// AH=06h / AH=07h: scrolls the inclusive region up or down by lines
// (0: clears it), filling freed rows with blanks in attr. Out-of-screen
// parts are clipped.
void VideoScrollUp(int lines, uint8_t attr, int top, int left, int bottom, int right);
void VideoScrollDown(int lines, uint8_t attr, int top, int left, int bottom, int right);
// AH=09h: count copies of the character and attribute from the cursor on;
// the cursor does not move.
void VideoWriteCharAttr(uint8_t ch, uint8_t attr, int count);

// The memory and its geometry.
uint8_t* VideoMemory();
int VideoRows();
int VideoColumns();
// Size in bytes of the array (at least VideoRows() * VideoColumns() * 2).
long VideoMemorySize();

// The terminal's own size, and whether a frame of that size fits it.
void VideoTerminalSize(int* rows, int* columns);
int VideoModeFits(int rows, int columns);

// Shows the user's own screen (on a terminal the main screen) in place of
// video memory until called with 0.
void VideoShowUserScreen(int show);

// Presents the frame now (a wait presents by itself).
void VideoPresent();
// 1 while the terminal (as last noted) is smaller than VideoMinRows x
// VideoMinColumns and video memory is not the user screen.
int VideoTerminalTooSmall();
// Makes the next wait present at once, whatever the frame rate limit.
void VideoInvalidate();
