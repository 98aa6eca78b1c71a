// The key panel's drawing, highlights and mouse zones. Rows are built
// from fixed tables; the zones are a fixed table of cells and codes.
// Draws through the tool's screen services only.
#include "dirtool/keypanel.h"

#include <cstring>

#include "dirtool/screen.h"

namespace {

// Character codes for the panel's lines. All lie above 0x7F, so rows are built as uint8_t and cast
// only when handed to WriteText.
enum : uint8_t {
    BoxTopLeft = 0xDA,
    BoxTopRight = 0xBF,
    BoxBottomLeft = 0xC0,
    BoxBottomRight = 0xD9,
    BoxHorizontal = 0xC4,
    BoxVertical = 0xB3,
    BoxLeftJoint = 0xC3,
    BoxRightJoint = 0xB4,
    BoxDownJoint = 0xC2,
    BoxUpJoint = 0xC1,
    BoxCross = 0xC5,
    DoubleLeft = 0xC6,
    DoubleHorizontal = 0xCD,
    DoubleCross = 0xD8,
    DoubleRight = 0xB5,
};

struct FunctionRow {
    const char* key;
    const char* label;
    const char* altLabel;
};
// The index ties three things together: entry i is drawn on row FunctionFirstRow + i, and
// KeyPanelZone returns DirKeyF1 + i or DirKeyAltF1 + i for it. The first four altLabel entries
// must also keep the order of the switches in KeyPanelHighlights.
const FunctionRow FunctionRows[] = {
    {" 1 ", "Copy", "Verify"},          {" 2 ", "Delete", "Confirm"},    {" 3 ", "Rename", "Protect"},
    {" 4 ", "Move", "Reverse srt"},     {" 5 ", "Clear all", "Compare"}, {" 6 ", "Mark all", "Attributes"},
    {" 7 ", "Sort Name", "Prev. dir."}, {" 8 ", "Sort Ext", "New path"}, {" 9 ", "Sort Size", "Re-read"},
    {"10 ", "Sort Date", "Zip dir."},
};
constexpr int FunctionFirstRow = 3;
// Ten entries fill rows 3 to 12. An eleventh would take row 13 from the separator, because
// BuildRow tests the function range first.
constexpr int FunctionRowCount = sizeof FunctionRows / sizeof FunctionRows[0];

// Borders of the upper part (key number, F label, Alt-F label) and of the
// cursor-key part (five cells of five).
const int UpperBorders[] = {0, 4, 17, 30};
// Each cell's text starts one column after its border. CursorCells repeats these positions as
// screen columns, so both tables must change together: border 6 gives 49 + 6 + 1 = 56, the second
// cell's first column.
const int LowerBorders[] = {0, 6, 12, 18, 24, 30};

const char* const CursorTop[] = {"  \x18  ", "  \x19  ", " Hom ", " PgU ", " Esc "};
const char* const CursorBottom[] = {"  -  ", "  +  ", " End ", " PgD ", "     "};

bool In(const int* list, int n, int column) {
    for (int i = 0; i < n; i++)
        if (list[i] == column) return true;
    return false;
}

// A separator row: joints where the rows above and below have borders.
void Separator(uint8_t* row, const int* above, int nAbove, const int* below, int nBelow, uint8_t horizontal,
               uint8_t left, uint8_t right, uint8_t cross) {
    for (int c = 0; c < PanelWidth; c++) {
        bool up = In(above, nAbove, c), down = In(below, nBelow, c);
        // On row 15, columns 4 and 17 get up joints and 6, 12, 18 and 24 get down joints, as the
        // two border lists share only their outer edges.
        row[c] = up && down ? cross : up ? (uint8_t)BoxUpJoint : down ? (uint8_t)BoxDownJoint : horizontal;
    }
    // The ends are set after the loop because the border lists include the edge columns, where the
    // loop has put an ordinary joint.
    row[0] = left;
    row[PanelWidth - 1] = right;
}

void Cells(uint8_t* row, const int* borders, int n) {
    // Blanks the whole row first, so any text has to be Put after this call.
    memset(row, ' ', PanelWidth);
    for (int i = 0; i < n; i++) row[borders[i]] = BoxVertical;
}

void Put(uint8_t* row, int column, const char* text) {
    // Clips at the panel's edge only, not at a cell border: a label longer than its 12 columns
    // would overwrite the border to its right. No NUL is written.
    for (int i = 0; text[i] && column + i < PanelWidth; i++) row[column + i] = (uint8_t)text[i];
}

constexpr int NUpper = sizeof UpperBorders / sizeof UpperBorders[0];
constexpr int NLower = sizeof LowerBorders / sizeof LowerBorders[0];
// A placeholder for a side without borders; it is passed with a count of 0, so its element is
// never compared.
const int NoBorders[] = {-1};

void BuildRow(int r, uint8_t* row) {
    if (r == 0) {
        Separator(row, NoBorders, 0, NoBorders, 0, BoxHorizontal, BoxTopLeft, BoxTopRight, BoxCross);
    } else if (r == 1) {
        // A count of 1 draws only the left edge, leaving the heading row without inner borders;
        // the right edge is added separately.
        Cells(row, UpperBorders, 1);
        row[PanelWidth - 1] = BoxVertical;
        Put(row, 9, "F");
        Put(row, 21, "Alt-F");
    } else if (r == 2) {
        Separator(row, NoBorders, 0, UpperBorders, NUpper, BoxHorizontal, BoxLeftJoint, BoxRightJoint, BoxCross);
    } else if (r >= FunctionFirstRow && r < FunctionFirstRow + FunctionRowCount) {
        const FunctionRow& f = FunctionRows[r - FunctionFirstRow];
        Cells(row, UpperBorders, NUpper);
        Put(row, 1, f.key);
        Put(row, 5, f.label);
        Put(row, 18, f.altLabel);
    } else if (r == 13) {
        Separator(row, UpperBorders, NUpper, UpperBorders, NUpper, DoubleHorizontal, DoubleLeft, DoubleRight,
                  DoubleCross);
    } else if (r == 14) {
        Cells(row, UpperBorders, NUpper);
        Put(row, 2, "\x11\xD9");
        Put(row, 5, "View");
        Put(row, 18, "Change to");
    } else if (r == 15) {
        Separator(row, UpperBorders, NUpper, LowerBorders, NLower, BoxHorizontal, BoxLeftJoint, BoxRightJoint,
                  BoxCross);
    } else if (r == 16 || r == 18) {
        Cells(row, LowerBorders, NLower);
        const char* const* texts = r == 16 ? CursorTop : CursorBottom;
        for (int i = 0; i < 5; i++) Put(row, LowerBorders[i] + 1, texts[i]);
    } else if (r == 17) {
        Separator(row, LowerBorders, NLower, LowerBorders, NLower, BoxHorizontal, BoxLeftJoint, BoxRightJoint,
                  BoxCross);
    } else {
        Separator(row, LowerBorders, NLower, NoBorders, 0, BoxHorizontal, BoxBottomLeft, BoxBottomRight, BoxCross);
    }
}

constexpr int AltLabelFirst = PanelColumn + 18, AltLabelLast = PanelColumn + 29;  // 67-78
constexpr int LabelFirst = PanelColumn + 5, LabelLast = PanelColumn + 16;         // 54-65

// The cursor-key cells, screen columns, and their codes on rows 16 and 18.
struct CursorCell {
    int first, last;
    int top, bottom;
};
// Codes are listed by column, top then bottom, in the order of CursorTop and CursorBottom. The
// last cell's lower half is blank, hence its 0.
const CursorCell CursorCells[] = {
    {50, 54, DirKeyUp, 0x2D},         {56, 60, DirKeyDown, 0x2B}, {62, 66, DirKeyHome, DirKeyEnd},
    {68, 72, DirKeyPgUp, DirKeyPgDn}, {74, 78, DirKeyEsc, 0},
};

}  // namespace

void KeyPanelDraw() {
    uint8_t row[PanelWidth];
    for (int r = 0; r < PanelRows; r++) {
        BuildRow(r, row);
        // The row has no terminating NUL, so the width is passed explicitly. Every row goes out in
        // AttrNormal, so switch highlights have to be painted after this.
        WriteText((const char*)row, r, PanelColumn, AttrNormal, PanelWidth);
    }
}

void KeyPanelHighlights(const ToolSwitches* s) {
    // Same order as the labels Verify, Confirm, Protect and Reverse srt on rows 3 to 6.
    const int on[4] = {s->verify, s->confirm, s->protect, s->reverse};
    for (int i = 0; i < 4; i++)
        PaintRow(FunctionFirstRow + i, AltLabelFirst, AltLabelLast, on[i] ? AttrSwitchOn : AttrNormal);
}

// Takes screen coordinates and returns a key code, so a click can act like the key. Row 7, column
// 70 gives n = 4 and DirKeyAltF1 + 4 = DirKeyAltF5, the Compare label. This relies on the F and
// Alt-F codes being consecutive.
int KeyPanelZone(int row, int column) {
    if (row >= FunctionFirstRow && row < FunctionFirstRow + FunctionRowCount) {
        int n = row - FunctionFirstRow;
        if (column >= LabelFirst && column <= LabelLast) return DirKeyF1 + n;
        if (column >= AltLabelFirst && column <= AltLabelLast) return DirKeyAltF1 + n;
        return 0;
    }
    if (row == 14) {
        if (column >= LabelFirst && column <= LabelLast) return 0x0D;
        // This zone runs one column past AltLabelLast and so takes in the right border, unlike the
        // function rows.
        if (column >= AltLabelFirst && column <= PanelColumn + 30) return DirKeyAltEnter;
        return 0;
    }
    if (row == 16 || row == 18) {
        for (const CursorCell& c : CursorCells)
            if (column >= c.first && column <= c.last) return row == 16 ? c.top : c.bottom;
        // On the cursor-key rows a column outside the cells, such as the border at 55, gives -1,
        // while misses on other rows give 0.
        return -1;
    }
    return 0;
}
