// The ASCII chart. The screen under it is not saved: closing it redraws
// every window. While it is open ProtectedRows keeps text redraws off its
// rows; rows below it are redrawn as usual.
#include "editor/ui/asciichart.h"

#include "editor/base/format.h"
#include "editor/edit/typing.h"
#include "editor/screen/render.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "editor/widgets/events.h"

uint8_t ChartEntryChar(int p) {
    if (p < 1 || p > ChartEntries) return 0;
    return (uint8_t)(p <= 32 ? p : p + 95);
}

int ChartEntryRow(int p) { return (p - 1) % 16 + ChartFirstRow; }
int ChartEntryColumn(int p) { return ChartEntryWidth * ((p - 1) / 16); }

int ChartEntryAt(int row, int column) {
    if (row < ChartFirstRow || row > ChartLastRow || column < 0 || column >= ChartColumns) return 0;
    return 16 * (column / ChartEntryWidth) + row;
}

void DrawAsciiChart() {
    uint8_t attr = RoleColour(RoleAsciiChart);
    HideMouse();
    for (int p = 1; p <= ChartEntries; p++) {
        char entry[16];
        uint8_t c = ChartEntryChar(p);
        FormatIntoSized(entry, sizeof entry, " %c %3d  ", c, c);
        PutText(ChartEntryRow(p), ChartEntryColumn(p), entry, attr);
    }
    ShowMouse();
}

void AsciiChart() {
    DrawAsciiChart();
    ProtectedFirstRow = ChartFirstRow;
    ProtectedLastRow = ChartLastRow;
    for (;;) {
        uint16_t k = ReadEvent();
        if (k == KeyEsc || k == RightRelease) break;
        uint8_t c = 0;
        bool picked = k == LeftRelease;
        if (picked) c = ChartEntryChar(ChartEntryAt(MouseRow, MouseColumn));
        else if (k >= 0x20 && k <= 0x7F) c = (uint8_t)k;
        if (c == 0) continue;
        // A picked glyph goes in as that glyph's character; a typed key as itself.
        if (picked) TypeGlyphCommand(c);
        else TypeCharacterCommand(c);
        DrawStatusLine();
    }
    ProtectedFirstRow = ProtectedLastRow = -1;
    RedrawAllWindows();
}
