// The help viewer's screen and input: the frame and key line, drawing page
// lines with links and emphasis, painting the selected link, the input
// poll (keys, left clicks with repeat on the key line, right click as back,
// the wheel as + and -), and showing one page until the user leaves it.
//
// The drawing routines write into a cell array of at least 80 x 25 cells
// (character, attribute) and never outside rows 0..24, columns 0..79; the
// window's text stays within rows 1..22, columns 1..78.
#pragma once
#include <cstdint>

#include "helpview/helpfile.h"
#include "helpview/history.h"
#include "helpview/keycodes.h"
#include "helpview/navigation.h"

constexpr int ViewerRows = 25;
constexpr int ViewerColumns = 80;
constexpr int ViewerKeyRow = 24;

// Attributes.
enum : uint8_t {
    ViewerNormal = 0x17,
    ViewerEmphasis = 0x1F,
    ViewerLink = 0x1C,
    ViewerSelected = 0x74,
    ViewerKeyLine = 0x70,
};

// Frame, key line and an empty window.
void DrawViewerFrame(uint8_t* cells, int columns);
// Blanks the window (rows 1..22, columns 1..78).
void ClearViewerWindow(uint8_t* cells, int columns);
// Draws lines first..last of the page from the row on.
void DrawHelpLines(const HelpFile* help, int page, int first, int last, int row, uint8_t* cells, int columns);
// Paints the text cells of a visible link in the attribute.
void PaintLinkCells(const LinkTable* links, const PageView* view, int index, uint8_t attr, uint8_t* cells, int columns);
// The key of the key-line zone holding the column, or 0.
int KeyLineKey(int column);

// What one run of the viewer keeps.
struct ViewerState {
    HelpFile help;
    LinkTable links;
    PageView view;
    BackHistory history;
    int mouse;  // 1 when a mouse driver answered the reset
    int mode;   // the video mode set at start-up
    int wheel;  // wheel notches not yet turned into + or -
};

// How a page was left.
enum ViewerLeave { ViewerLeaveQuit, ViewerLeaveIndex, ViewerLeaveBack, ViewerLeaveLink };

// Shows the place and handles input until the page is left; for a followed
// link *target is the topic's place. -1 with help.fault set when the
// page's links cannot be scanned.
int ShowHelpPage(ViewerState* state, HelpPlace place, ViewerLeave* leave, HelpPlace* target);
