// Drawing the viewer's screen into a cell array: the frame and key line,
// page lines with links, emphasis and hidden topic names, clipping to the
// window, and painting a selected link.
#include "helpview/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds help pages from marker bytes, has the viewer draw them into in-memory cell arrays and
// reads single cells back. Drawn loads the bytes, draws the frame, then the page lines inside it,
// so its tests see what both leave behind. The tests of the frame and of link painting draw on a
// Screen of their own, and the key line test needs no screen at all.
const std::string FF = "\x0c", TM = "\x14", LM = "\x02", EM = "\x05";

// Cells lie row by row, character byte first, attribute byte second: with 80 columns, row 1 column
// 5 is byte (80 + 5) * 2 = 170 and its attribute byte 171. They start as zero, so an undrawn cell
// does not pass for a space.
struct Screen {
    std::vector<uint8_t> cells = std::vector<uint8_t>(ViewerRows * ViewerColumns * 2, 0);
    uint8_t Char(int r, int c) const { return cells[(r * ViewerColumns + c) * 2]; }
    uint8_t Attr(int r, int c) const { return cells[(r * ViewerColumns + c) * 2 + 1]; }
    std::string Text(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n; i++) s += char(Char(r, c + i));
        return s;
    }
};

// The first line asked for lands on row 1, just under the frame's top edge, whatever its number.
struct Drawn {
    HelpFile help{};
    Screen screen;
    explicit Drawn(const std::string& bytes, int first = 0, int last = 21, int page = 0) {
        LoadHelpBytes(&help, reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size()));
        DrawViewerFrame(screen.cells.data(), ViewerColumns);
        DrawHelpLines(&help, page, first, last, 1, screen.cells.data(), ViewerColumns);
    }
    ~Drawn() { FreeHelpFile(&help); }
};

TEST(ViewerDraw, FrameAndKeyLine) {
    Screen s;
    DrawViewerFrame(s.cells.data(), ViewerColumns);
    EXPECT_EQ(s.Char(0, 0), 0xC9);
    EXPECT_EQ(s.Char(23, 79), 0xBC);
    EXPECT_EQ(s.Char(22, 79), 0xBA);
    EXPECT_EQ(s.Char(23, 1), 0xCD);
    EXPECT_EQ(s.Text(24, 0, 10), " Esc: quit");
    // In code page 437, 0x19 and 0x18 are the down and up arrows; columns 58 and 67 lie in the
    // zones KeyLineKey gives to ViewerKeyPlus and ViewerKeyMinus.
    EXPECT_EQ(s.Char(24, 58), 0x19);
    EXPECT_EQ(s.Char(24, 67), 0x18);
    EXPECT_EQ(s.Attr(24, 79), 0x70);
    EXPECT_EQ(s.Char(5, 5), ' ');
    EXPECT_EQ(s.Attr(5, 5), 0x17);
}

TEST(ViewerDraw, LinksEmphasisAndHiddenNames) {
    // The topic name and the emphasis marks take no column, while each link mark becomes a
    // bracket: "see " fills columns 1 to 4, "[Go]" 5 to 8, "bold" 10 to 13.
    Drawn d(TM + "Topic" + TM + "see " + LM + "Go" + LM + " " + EM + "bold" + EM + " plain");
    const Screen& s = d.screen;
    EXPECT_EQ(s.Text(1, 1, 22), "see [Go] bold plain   ");
    EXPECT_EQ(s.Attr(1, 1), 0x17);
    EXPECT_EQ(s.Attr(1, 5), 0x1C) << "opening bracket";
    EXPECT_EQ(s.Attr(1, 6), 0x1C) << "link text";
    EXPECT_EQ(s.Attr(1, 8), 0x1C) << "closing bracket";
    EXPECT_EQ(s.Attr(1, 9), 0x17);
    EXPECT_EQ(s.Attr(1, 10), 0x1F) << "emphasis";
    EXPECT_EQ(s.Attr(1, 15), 0x17);
}

TEST(ViewerDraw, ClipsToTheWindowAndKeepsTheFrame) {
    // 77 letters fill columns 1 to 77, so the bracket gets column 78, the last inside the frame.
    // The 90 of the second line are cut after 78, and its link falls outside altogether.
    Drawn d(std::string(77, 'x') + LM + "Long link" + LM + "tail\r\n" + std::string(90, 'y') + LM + "L" + LM);
    const Screen& s = d.screen;
    EXPECT_EQ(s.Char(1, 77), 'x');
    EXPECT_EQ(s.Char(1, 78), '[');
    EXPECT_EQ(s.Char(1, 79), 0xBA) << "no bracket or text over the frame";
    EXPECT_EQ(s.Attr(1, 79), 0x17);
    EXPECT_EQ(s.Char(2, 0), 0xBA);
    EXPECT_EQ(s.Char(2, 78), 'y');
    EXPECT_EQ(s.Char(2, 79), 0xBA);
    EXPECT_EQ(s.Char(3, 1), ' ') << "nothing wraps onto the next row";
}

TEST(ViewerDraw, DrawsOnlyTheLinesAskedAndStopsAtThePageBreak) {
    std::string page = "zero\r\none\r\ntwo\r\nthree";
    Drawn d(page + FF + "next page", 1, 2);
    EXPECT_EQ(d.screen.Text(1, 1, 4), "one ");
    EXPECT_EQ(d.screen.Text(2, 1, 4), "two ");
    EXPECT_EQ(d.screen.Text(3, 1, 5), "     ");

    Drawn e(page + FF + "next page", 0, 21);
    EXPECT_EQ(e.screen.Text(4, 1, 5), "three");
    EXPECT_EQ(e.screen.Text(5, 1, 4), "    ");

    Drawn f("abc\rX" + FF, 0, 0);
    EXPECT_EQ(f.screen.Text(1, 1, 3), "Xbc") << "a carriage return goes back to the first column";
}

TEST(ViewerDraw, PaintsTheSelectedLinkWithinTheWindow) {
    LinkTable links{};
    links.count = 3;
    // Line and columns count from 0 inside the frame, last column included: 3 to 6 paints screen
    // columns 4 to 7 on row 1, and 75 to 90 stops at 78.
    links.links[0] = LinkEntry{"a", 0, 3, 6};
    links.links[1] = LinkEntry{"b", 1, 75, 90};
    links.links[2] = LinkEntry{"c", 30, 1, 2};
    PageView view{};
    ViewOpen(&view, 0, 40, 0);
    Screen s;
    DrawViewerFrame(s.cells.data(), ViewerColumns);
    PaintLinkCells(&links, &view, 0, ViewerSelected, s.cells.data(), ViewerColumns);
    EXPECT_EQ(s.Attr(1, 3), 0x17);
    EXPECT_EQ(s.Attr(1, 4), 0x74);
    EXPECT_EQ(s.Attr(1, 7), 0x74);
    EXPECT_EQ(s.Attr(1, 8), 0x17);
    PaintLinkCells(&links, &view, 1, ViewerSelected, s.cells.data(), ViewerColumns);
    EXPECT_EQ(s.Attr(2, 78), 0x74);
    EXPECT_EQ(s.Attr(2, 79), 0x17) << "the frame keeps its colour";
    std::vector<uint8_t> before = s.cells;
    PaintLinkCells(&links, &view, 2, ViewerSelected, s.cells.data(), ViewerColumns);
    PaintLinkCells(&links, &view, -1, ViewerSelected, s.cells.data(), ViewerColumns);
    EXPECT_EQ(s.cells, before) << "links out of view and no link paint nothing";
}

TEST(ViewerKeyLine, ZonesGiveTheirKeys) {
    struct {
        // A key of 0 stands for a column outside the zones, such as the gap at 10.
        int column, key;
    } cases[] = {
        {0, 0},
        {1, ViewerKeyEsc},
        {9, ViewerKeyEsc},
        {10, 0},
        {15, ViewerKeyIndex},
        {24, ViewerKeyIndex},
        {29, ViewerKeyBack},
        {36, ViewerKeyBack},
        {41, ViewerKeyPgDn},
        {44, ViewerKeyPgDn},
        {49, ViewerKeyPgUp},
        {52, ViewerKeyPgUp},
        {57, ViewerKeyPlus},
        {61, ViewerKeyPlus},
        {62, 0},
        {66, ViewerKeyMinus},
        {70, ViewerKeyMinus},
        {71, 0},
        {79, 0},
    };
    for (auto c : cases) EXPECT_EQ(KeyLineKey(c.column), c.key) << "column " << c.column;
}

}  // namespace
