// Drawing the text of the files into their windows, the mark and bookmark
// colours, the scroll bar of the current window and the status line.
// Commands redraw what they change; RefreshScreen runs after every command.
#pragma once
#include <cstdint>

#include "editor/screen/scrollbar.h"

struct EditWindow;

// Screen rows left alone by text redraws (the ASCII chart); -1 when none.
extern int ProtectedFirstRow, ProtectedLastRow;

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
void DrawStatusLine();
int32_t FreeMemoryFigure();
// Composes the status line text for a screen width (at most
// StatusLineMax columns) into out (width + 1 bytes); what DrawStatusLine writes.
constexpr int StatusLineMax = 256;
void ComposeStatusLine(char* out, int width);
