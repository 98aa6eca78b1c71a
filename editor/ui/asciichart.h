// The ASCII chart: the characters a keyboard does not type directly (codes
// 1 to 32 and 128 to 255) with their decimal codes, in ten columns of
// sixteen over screen rows 1 to 16. While it is shown a click on an entry
// types its character at the cursor and printable keys type as usual; Esc
// or a right click closes it. Text redraws leave its rows alone meanwhile.
#pragma once
#include <cstdint>

constexpr int ChartEntries = 160;
constexpr int ChartFirstRow = 1, ChartLastRow = 16;
constexpr int ChartColumns = 80;  // screen columns 0 .. 79
constexpr int ChartEntryWidth = 8;

// Entry p (1 .. 160): its character, and the screen cell it starts at.
uint8_t ChartEntryChar(int p);
int ChartEntryRow(int p);
int ChartEntryColumn(int p);
// The entry a click on a cell picks (any of its eight cells), 0 off the chart.
int ChartEntryAt(int row, int column);

// Writes the 160 entries in the Ascii Chart colour.
void DrawAsciiChart();
// The command (0x167): shows the chart and types what is picked until Esc
// or a right click, then redraws every window. Each character typed runs
// the typing command whole, edit epilogue included.
void AsciiChart();
