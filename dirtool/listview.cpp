// The listing screen and its page keys. Invariants: the page shows entries
// top to top + 21; the bar stays on an entry when there is one (row 0
// otherwise). Draws through the tool's screen services only.
#include "dirtool/listview.h"

#include <cstring>

#include "dirtool/format.h"
#include "dirtool/keypanel.h"
#include "dirtool/listing.h"
#include "dirtool/screen.h"

namespace {

constexpr int PathColumns = 49;  // row 0, columns 0-48

// Order matters: top is brought into range first because the limit for bar is worked out from it.
// With 25 entries, top 30 and bar 5 become top 24 and bar 0.
void ClampBar() {
    if (Listing.count == 0) {
        Listing.top = Listing.bar = 0;
        return;
    }
    if (Listing.top >= Listing.count) Listing.top = Listing.count - 1;
    if (Listing.top < 0) Listing.top = 0;
    if (Listing.top + Listing.bar >= Listing.count) Listing.bar = Listing.count - 1 - Listing.top;
    if (Listing.bar < 0) Listing.bar = 0;
}

ListChange Down() {
    // Also covers an empty listing, where 0 + 0 + 1 is already past the count.
    if (Listing.top + Listing.bar + 1 >= Listing.count) return ListUnchanged;
    if (Listing.bar < ListPageRows - 1) {
        Listing.bar++;
        return ListBarMoved;
    }
    // On the last page row the bar stays put and the page scrolls under it, so every row has to be
    // redrawn.
    Listing.top++;
    return ListPageChanged;
}

ListChange Up() {
    if (Listing.bar > 0) {
        Listing.bar--;
        return ListBarMoved;
    }
    if (Listing.top > 0) {
        Listing.top--;
        return ListPageChanged;
    }
    return ListUnchanged;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

// Bar to the next entry after it whose name begins with the character
// (letters without regard to case).
ListChange LetterJump(char letter) {
    // The search starts below the bar and does not wrap, so repeating a letter steps through its
    // matches and then stays on the last one.
    for (int i = Listing.top + Listing.bar + 1; i < Listing.count; i++) {
        const DirEntry* e = &Listing.entries[i];
        if (e->nameLength == 0 || Upper(EntryName(e)[0]) != letter) continue;
        // A match in page rows 0-20 takes the bar; from row 21 on it becomes the top entry. With
        // top 10, entry 30 gets the bar on row 20, while entry 31 starts a new page.
        if (i - Listing.top >= ListPageRows - 1) {
            Listing.top = i;
            Listing.bar = 0;
            return ListPageChanged;
        }
        Listing.bar = i - Listing.top;
        return ListBarMoved;
    }
    return ListUnchanged;
}

}  // namespace

void DrawPath() {
    FillRow(0, 0, PathColumns - 1, AttrNormal);
    int n = (int)strlen(Listing.current);
    const char* shown = Listing.current;
    // A path of 60 characters skips its first 11 and shows the last 49; the "~" is then written
    // over the first of these, so it must come second.
    if (n > PathColumns) {
        // The end of a long path matters most; a "~" shows the cut.
        shown += n - PathColumns;
        n = PathColumns;
        WriteText(shown, 0, 0, AttrBar, n);
        WriteText("~", 0, 0, AttrBar);
        return;
    }
    WriteText(shown, 0, (PathColumns - n) / 2, AttrBar, n);
}

void DrawEntryRow(int pageRow) {
    int row = 1 + pageRow;
    int i = Listing.top + pageRow;
    // The count test keeps the bar colour off row 0 when the listing is empty.
    uint8_t attr = pageRow == Listing.bar && i < Listing.count ? AttrBar : AttrNormal;
    // Rows past the end are blanked, or entries of a longer listing would stay on the screen.
    if (i >= Listing.count) {
        FillRow(row, 0, ListRowWidth - 1, AttrNormal);
        return;
    }
    char text[ListRowWidth + 1];
    ListingRowText(&Listing.entries[i], text);
    WriteText(text, row, 0, attr, ListRowWidth);
}

void DrawStatusRow() {
    // Blanked before the null test, so an old name or message also goes when the listing is empty.
    FillRow(PromptRow, 0, ScreenWidth - 1, AttrNormal);
    const DirEntry* e = ListingBarEntry();
    if (!e) return;
    char name[DosNameMax];
    EntryFullName(e, name);
    WriteText(name, PromptRow, 0, AttrStatusName);
}

void DrawSummary() {
    char text[ScreenWidth + 1];
    ListingSummaryText(text, sizeof text);
    FillRow(ScreenHeight - 1, 0, ScreenWidth - 1, AttrBar);
    WriteText(text, ScreenHeight - 1, 0, AttrBar);
}

void DrawListing() {
    // Must come first, as the rows and the status name are all found through top and bar, which
    // may point past the end once the list has shrunk.
    ClampBar();
    DrawPath();
    for (int r = 0; r < ListPageRows; r++) DrawEntryRow(r);
    DrawSummary();
    DrawStatusRow();
}

void DrawToolScreen() {
    // The blanks cover the full width, so they have to precede the panel and the listing.
    for (int r = 0; r < ScreenHeight; r++) FillRow(r, 0, ScreenWidth - 1, AttrNormal);
    KeyPanelDraw();
    DrawListing();
}

// Passes only colours, no text, so it is right only while top and the row texts are unchanged.
// ListingKey returns ListBarMoved in just those cases.
void DrawBarMove(int oldBar) {
    if (oldBar != Listing.bar) PaintRow(1 + oldBar, 0, ListRowWidth - 1, AttrNormal);
    if (ListingBarEntry()) PaintRow(1 + Listing.bar, 0, ListRowWidth - 1, AttrBar);
    DrawStatusRow();
}

ListChange ListingKey(uint16_t code, bool* handled) {
    *handled = true;
    switch (code) {
        case DirKeyUp: return Up();
        case DirKeyDown: return Down();
        case DirKeyPgUp: {
            // Moves 21 rows, so the old top entry ends up under the bar on the last row: top 50
            // becomes 29 and 29 + 21 is 50. ClampBar pulls the bar up when the listing is shorter
            // than a page.
            Listing.top = Listing.top - (ListPageRows - 1) > 0 ? Listing.top - (ListPageRows - 1) : 0;
            Listing.bar = ListPageRows - 1;
            ClampBar();
            return ListPageChanged;
        }
        case DirKeyPgDn:
            // The entry on the last row becomes the first of the new page. When no entry lies
            // below the page, only the bar moves, to row 0.
            if (Listing.top + ListPageRows < Listing.count) Listing.top += ListPageRows - 1;
            Listing.bar = 0;
            return ListPageChanged;
        case DirKeyHome:
            Listing.top = 0;
            Listing.bar = 0;
            return ListPageChanged;
        case DirKeyEnd:
            // Fills the page where it can: 100 entries give top 78 and bar 21, 5 entries give top
            // 0 and bar 4.
            Listing.top = Listing.count - ListPageRows > 0 ? Listing.count - ListPageRows : 0;
            Listing.bar = Listing.count > 0 ? Listing.count - 1 - Listing.top : 0;
            return ListPageChanged;
        case '+': {
            DirEntry* e = ListingBarEntry();
            if (!e) return ListUnchanged;
            EntrySetMark(e, true);
            // The result is dropped because the marked row's text has changed too, which needs
            // more than a bar move.
            Down();
            return ListPageChanged;
        }
        case '-': {
            DirEntry* e = ListingBarEntry();
            // On an unmarked entry the key does nothing, and the bar does not advance.
            if (!e || !(e->flags & EntryMarked)) return ListUnchanged;
            EntrySetMark(e, false);
            Down();
            return ListPageChanged;
        }
        case DirKeyF5: ListingClearMarks(); return ListPageChanged;
        case DirKeyF6: ListingMarkFiles(); return ListPageChanged;
        default: break;
    }
    if (code >= EventLeftRow && code < EventLeftRow + ListPageRows) {
        int row = code - EventLeftRow;
        if (Listing.top + row >= Listing.count) return ListUnchanged;
        Listing.bar = row;
        return ListBarMoved;
    }
    // A right click toggles the mark of the clicked row and leaves the bar where it is.
    if (code >= EventRightRow && code < EventRightRow + ListPageRows) {
        int row = code - EventRightRow;
        if (Listing.top + row >= Listing.count) return ListUnchanged;
        DirEntry* e = &Listing.entries[Listing.top + row];
        EntrySetMark(e, !(e->flags & EntryMarked));
        return ListPageChanged;
    }
    // Larger codes are not characters, and cutting them down to a char could produce a false
    // letter. A letter without a match still counts as handled.
    if (code < DirKeyScanBase) {
        char c = Upper((char)code);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return LetterJump(c);
    }
    *handled = false;
    return ListUnchanged;
}
