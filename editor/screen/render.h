// Drawing the text of the files into their windows, the mark and bookmark
// colours, the scroll bar of the current window and the status line.
// Commands redraw what they change; RefreshScreen runs after every command.
#pragma once
#include <cstdint>

struct EditWindow;

// Screen rows left alone by text redraws (the ASCII chart); -1 when none.
extern int ProtectedFirstRow, ProtectedLastRow;

extern int ScrollBarColumn, ScrollBarTop, ScrollBarBottom, ThumbOffset;

void RefreshScreen();
void RedrawFileWindows();
void DrawLineInWindow(int fileIndex, int32_t line, EditWindow& w, int r);
void RedrawCursorLine();
void ColourMark();
void HighlightBookmarks();
void DrawScrollBar();
void UpdateScrollThumb();
void RemoveScrollBar();
void ToggleScrollBars();
// Whether a window carries the bar now, and forgetting it (a fresh layout).
bool ScrollBarOn();
void ScrollBarReset();
void ScrollBarClick();
void DrawStatusLine();
int32_t FreeMemoryFigure();
// Composes the status line text for a screen width (at most
// StatusLineMax columns) into out (width + 1 bytes); what DrawStatusLine writes.
constexpr int StatusLineMax = 256;
void ComposeStatusLine(char* out, int width);
