// The key panel: 20 rows of 31 columns at screen rows 0-19, columns 49-79,
// drawn with the single-line box characters, the switch highlights, and
// the mouse zones that turn a click on the panel into a key code.
#pragma once
#include <cstdint>

constexpr int PanelColumn = 49;
constexpr int PanelRows = 20;
constexpr int PanelWidth = 31;

// The switches of the Alt-F keys 1 to 4 (non-zero: on).
struct ToolSwitches {
    int verify, confirm, protect, reverse;
};

void KeyPanelDraw();
// Paints the Alt-F labels of the four switches: 0x3F while on, 0x17 off.
void KeyPanelHighlights(const ToolSwitches* switches);
// The key code of a left click at the cell: the code, 0 for a cell of the
// panel (or elsewhere) without a meaning, -1 for a cell of the two cursor-
// key rows that is dropped (a border, or left of the panel).
int KeyPanelZone(int row, int column);
