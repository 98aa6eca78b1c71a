// Drawing the listing screen: the current directory on row 0, the entry
// rows 1-22 with the bar, the full name on the status row 23 and the
// summary on row 24, beside the key panel; and the bar's moves and the
// listing keys that change only the page or the marks.
#pragma once
#include <cstdint>

// What a key changed, for the main loop's partial redraws.
enum ListChange { ListUnchanged = 0, ListBarMoved = 1, ListPageChanged = 2 };

void DrawPath();
void DrawEntryRow(int pageRow);
void DrawStatusRow();
void DrawSummary();
// Rows 0-22, 24, the bar and the status row.
void DrawListing();
// The whole tool screen: blanks, key panel, listing.
void DrawToolScreen();
// Repaints the old and the new bar rows and the status row.
void DrawBarMove(int oldBar);

// The movement and marking keys (Up, Down, PgUp, PgDn, Home, End, letters
// and digits, + and -, F5, F6) and the list's mouse rows. Returns what
// changed; a key it does not know is ListUnchanged with *handled = false.
ListChange ListingKey(uint16_t code, bool* handled);
