// The terminal renderer: a pure function from the frame last shown and the
// new PresentFrame to the bytes of one write(). Changed runs only, the
// shortest cursor motion to each, only the SGR parameters that change,
// 16-colour SGR or exact VGA colours in 24-bit colour, every cell byte as
// its code page 437 glyph in UTF-8 (no byte of a cell is ever sent raw),
// synchronized-output brackets and a hidden cursor for large changes only.
//
// It writes nothing itself and reads no global state: RenderState holds all
// it knows of the terminal.
#pragma once
#include <cstdint>

#include "common/platform/backend.h"
#include "common/platform/video.h"

// Most bytes one cell can cost (motion, both colours in 24-bit, a glyph).
constexpr long RenderMaxCellBytes = 56;
// An output buffer of this size always suffices.
constexpr long RenderMaxOutput = long(VideoMaxRows) * VideoMaxColumns * RenderMaxCellBytes + 4096;
// At this many changed cells a frame is bracketed and the cursor hidden.
constexpr int RenderLargeChange = 160;

struct RenderState {
    uint8_t shown[VideoMaxRows * VideoMaxColumns * 2];  // cells as shown (mask and blink applied)
    int rows, columns;                                  // the drawn area the cells cover
    int termRows, termColumns;                          // the terminal size they were drawn for
    int valid;                                          // 0: repaint everything next time
    int trueColor;                                      // 1: VGA colours as 24-bit SGR
    int onUserScreen;                                   // 1: the terminal shows its main screen
    // What the terminal holds after the last output; -1 unknown.
    int fg, bg;
    int row, column;
    int cursorShown, cursorShape;
};

void RenderInit(RenderState* state, int trueColor);
// Forgets what the terminal shows: the next frame repaints everything
// (after a resize, after a child ran, at start).
void RenderInvalidate(RenderState* state);
// Writes the bytes that turn the terminal from the shown frame into the
// new one; returns their number (0 when nothing changed), or -1 when they
// would not fit (the state is then invalidated).
long RenderFrame(RenderState* state, const PresentFrame* frame, int termRows, int termColumns, char* out,
                 long capacity);

// The most bytes of title text RenderTitle sends; longer titles are cut at
// a character boundary.
constexpr long RenderTitleMax = 200;
// The OSC 2 sequence that sets the window title to title: valid UTF-8 of
// printable characters passes, every other byte (C0 and C1 controls, DEL,
// broken UTF-8) becomes '?'. Returns its length, or -1 when out is too small.
long RenderTitle(const char* title, char* out, long capacity);
