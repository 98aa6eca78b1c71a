// The renderer, checked through a real terminal emulator (libvterm): the
// bytes it writes must turn the emulator's screen into the frame, cell by
// cell (glyph, colours), with the cursor where the frame puts it; and the
// bytes themselves must be printable UTF-8 and our own sequences only.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/platform/cp437.h"
#include "common/platform/render.h"

namespace {

struct Term {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    int rows, columns;
    int cursorVisible = 1, cursorShape = 0, altScreen = 0;

    Term(int r, int c) : rows(r), columns(c) {
        vt = vterm_new(r, c);
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        static VTermScreenCallbacks cb{};
        cb.settermprop = [](VTermProp prop, VTermValue* val, void* user) -> int {
            Term* t = static_cast<Term*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible = val->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) t->cursorShape = val->number;
            if (prop == VTERM_PROP_ALTSCREEN) t->altScreen = val->boolean;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &cb, this);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
        Feed("\x1b[?1049h");
    }
    ~Term() { vterm_free(vt); }
    void Feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }
    VTermScreenCell Cell(int r, int c) const {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
        return cell;
    }
    VTermPos Cursor() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return pos;
    }
};

struct Frame {
    std::vector<uint8_t> cells;
    PresentFrame f{};
    Frame(int rows, int columns, uint8_t ch = ' ', uint8_t attr = 0x07) {
        cells.resize(size_t(rows) * columns * 2);
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = ch;
            cells[i + 1] = attr;
        }
        f.cells = cells.data();
        f.rows = rows;
        f.columns = columns;
        f.cursorVisible = 1;
        f.cursorStart = 14;
        f.cursorEnd = 15;
        f.brightBackgrounds = 1;
        f.screenMask = 0xFFFF;
    }
    void Put(int r, int c, uint8_t ch, uint8_t attr) {
        cells[(size_t(r) * f.columns + c) * 2] = ch;
        cells[(size_t(r) * f.columns + c) * 2 + 1] = attr;
    }
    void Text(int r, int c, const char* s, uint8_t attr) {
        for (; *s; ++s) Put(r, c++, uint8_t(*s), attr);
    }
};

std::vector<char> gOut(RenderMaxOutput);

std::string Render(RenderState* s, const Frame& fr, int rows, int columns) {
    long n = RenderFrame(s, &fr.f, rows, columns, gOut.data(), long(gOut.size()));
    EXPECT_GE(n, 0);
    return std::string(gOut.data(), n < 0 ? 0 : size_t(n));
}

// The 16 colours as libvterm holds them after 16-colour SGR: ANSI index
// 0-7, 8-15 bright.
int ExpectedIndex(int pc) { return (pc & 8) | ((pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2)); }

void ExpectColour(const VTermColor& c, int pc, bool trueColor, const char* what, int r, int col) {
    static const uint8_t vga[16][3] = {{0, 0, 0},          {0, 0, 0xAA},       {0, 0xAA, 0},       {0, 0xAA, 0xAA},
                                       {0xAA, 0, 0},       {0xAA, 0, 0xAA},    {0xAA, 0x55, 0},    {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    if (trueColor) {
        ASSERT_TRUE(VTERM_COLOR_IS_RGB(&c)) << what << " at " << r << "," << col;
        EXPECT_EQ(c.rgb.red, vga[pc][0]) << what << " at " << r << "," << col;
        EXPECT_EQ(c.rgb.green, vga[pc][1]) << what << " at " << r << "," << col;
        EXPECT_EQ(c.rgb.blue, vga[pc][2]) << what << " at " << r << "," << col;
    } else {
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c)) << what << " at " << r << "," << col;
        EXPECT_EQ(c.indexed.idx, ExpectedIndex(pc)) << what << " at " << r << "," << col;
    }
}

// Every cell of the emulator shows the frame's cell (glyph, colours).
void ExpectScreen(const Term& t, const Frame& fr, bool trueColor, int rows, int columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            VTermScreenCell cell = t.Cell(r, c);
            uint8_t ch = fr.cells[(size_t(r) * fr.f.columns + c) * 2];
            uint8_t attr = fr.cells[(size_t(r) * fr.f.columns + c) * 2 + 1];
            if (!fr.f.brightBackgrounds) attr &= 0x7F;
            uint32_t want = Cp437ToUnicode(ch);
            uint32_t got = cell.chars[0] ? cell.chars[0] : ' ';
            ASSERT_EQ(got, want) << "glyph at " << r << "," << c << " byte " << int(ch);
            EXPECT_EQ(cell.attrs.bold, 0u);
            EXPECT_EQ(cell.attrs.blink, 0u);
            if (ch != ' ' && ch != 0 && ch != 0xFF) ExpectColour(cell.fg, attr & 15, trueColor, "fg", r, c);
            ExpectColour(cell.bg, attr >> 4, trueColor, "bg", r, c);
            // The theme's default colours are never relied on, blanks included.
            ASSERT_FALSE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) << "default fg at " << r << "," << c;
            ASSERT_FALSE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) << "default bg at " << r << "," << c;
        }
}

// The output holds printable UTF-8 (no C0 or C1 controls, no DEL) and
// escape sequences of the renderer's own forms: CSI with digits, ';', '?'
// or one space, ending in a letter; CR and LF for motion.
void ExpectOnlyOwnBytes(const std::string& out) {
    size_t i = 0;
    while (i < out.size()) {
        uint8_t b = uint8_t(out[i]);
        if (b == 0x1B) {
            ASSERT_LT(i + 1, out.size());
            ASSERT_EQ(out[i + 1], '[') << "at " << i;
            size_t j = i + 2;
            while (j < out.size() && (std::isdigit(uint8_t(out[j])) || out[j] == ';' || out[j] == '?' || out[j] == ' '))
                ++j;
            ASSERT_LT(j, out.size());
            ASSERT_TRUE(std::strchr("HGCDJmqhl", out[j]) != nullptr) << "final " << out[j] << " at " << i;
            // Never bold: SGR parameters are colours only (0 resets).
            if (out[j] == 'm') {
                std::vector<std::string> params;
                std::string cur;
                for (size_t k = i + 2; k < j; ++k) {
                    if (out[k] == ';') {
                        params.push_back(cur);
                        cur.clear();
                    } else {
                        cur += out[k];
                    }
                }
                params.push_back(cur);
                for (size_t k = 0; k < params.size(); ++k) {
                    if (params[k] == "38" || params[k] == "48") {
                        EXPECT_EQ(params.size() > k + 4 ? params[k + 1] : "", "2");
                        k += 4;  // 2;r;g;b
                        continue;
                    }
                    EXPECT_NE(params[k], "1") << "bold in SGR";
                    EXPECT_NE(params[k], "5") << "blink in SGR";
                }
            }
            i = j + 1;
            continue;
        }
        if (b == '\r' || b == '\n') {
            ++i;
            continue;
        }
        ASSERT_GE(b, 0x20) << "control byte " << int(b) << " at " << i;
        ASSERT_NE(b, 0x7F) << "DEL at " << i;
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        ASSERT_NE(len, 0) << "bad UTF-8 lead " << int(b) << " at " << i;
        ASSERT_LE(i + len, out.size());
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : (b & 0x0F);
        for (int k = 1; k < len; ++k) {
            uint8_t cb = uint8_t(out[i + k]);
            ASSERT_EQ(cb & 0xC0, 0x80) << "bad continuation at " << i + k;
            cp = (cp << 6) | (cb & 0x3F);
        }
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "C1 control " << cp << " at " << i;
        i += size_t(len);
    }
}

TEST(Render, EveryByteIsItsGlyphAndNoByteReachesTheTerminalRaw) {
    for (int trueColor = 0; trueColor <= 1; ++trueColor) {
        Frame fr(25, 80);
        for (int b = 0; b < 256; ++b) fr.Put(b / 80, b % 80, uint8_t(b), uint8_t(b));
        // Some bytes in runs too, where motion is by writing.
        for (int b = 0; b < 256; ++b) fr.Put(5 + b / 64, b % 64, uint8_t(b), 0x1E);
        RenderState s;
        RenderInit(&s, trueColor);
        std::string out = Render(&s, fr, 25, 80);
        ExpectOnlyOwnBytes(out);
        Term t(25, 80);
        t.Feed(out);
        ExpectScreen(t, fr, trueColor, 25, 80);
        // Changes one by one go the same way.
        for (int b = 0; b < 256; ++b) fr.Put(20 + (b * 7) % 5, (b * 13) % 80, uint8_t(255 - b), uint8_t(b * 3));
        out = Render(&s, fr, 25, 80);
        ExpectOnlyOwnBytes(out);
        t.Feed(out);
        ExpectScreen(t, fr, trueColor, 25, 80);
    }
}

TEST(Render, ColoursAndBlinkMode) {
    Frame fr(25, 80);
    fr.Text(0, 0, "Yellow on blue", 0x1E);
    fr.Text(1, 0, "Red on cyan", 0x34);
    fr.Text(2, 0, "Blink bit", 0x9F);
    fr.Text(3, 0, "Brown on white", 0xF6);
    for (int bright = 0; bright <= 1; ++bright) {
        fr.f.brightBackgrounds = bright;
        RenderState s;
        RenderInit(&s, 0);
        Term t(25, 80);
        std::string out = Render(&s, fr, 25, 80);
        t.Feed(out);
        ExpectScreen(t, fr, false, 25, 80);
        EXPECT_EQ(t.Cell(0, 0).fg.indexed.idx, 11);  // bright yellow is ANSI 3 + 8
        EXPECT_EQ(t.Cell(0, 0).bg.indexed.idx, 4);   // PC blue is ANSI blue
        EXPECT_EQ(t.Cell(1, 0).fg.indexed.idx, 1);   // PC red (4) is ANSI red (1)
        EXPECT_EQ(t.Cell(1, 0).bg.indexed.idx, 6);
        EXPECT_EQ(t.Cell(2, 0).bg.indexed.idx, bright ? 12 : 4);
    }
}

TEST(Render, SmallChangesAreSmallAndOnlyChangedParametersAreSent) {
    Frame fr(25, 80, ' ', 0x17);
    fr.Text(3, 0, "The quick brown fox", 0x17);
    RenderState s;
    RenderInit(&s, 0);
    Term t(25, 80);
    t.Feed(Render(&s, fr, 25, 80));
    EXPECT_EQ(Render(&s, fr, 25, 80), "");  // nothing changed: nothing written

    fr.Put(3, 4, 'Q', 0x17);
    std::string out = Render(&s, fr, 25, 80);
    EXPECT_LT(out.size(), 16u) << testing::PrintToString(out);
    EXPECT_EQ(out.find("\x1b[?2026h"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[?25l"), std::string::npos);
    EXPECT_EQ(out.find('m'), std::string::npos) << "same colours: no SGR";
    t.Feed(out);
    ExpectScreen(t, fr, false, 25, 80);

    // A new foreground alone sends only the foreground.
    fr.Put(3, 5, 'u', 0x1C);
    out = Render(&s, fr, 25, 80);
    EXPECT_NE(out.find("\x1b[91m"), std::string::npos) << testing::PrintToString(out);
    t.Feed(out);
    ExpectScreen(t, fr, false, 25, 80);

    // Two changes close together are one run.
    fr.Put(10, 10, 'a', 0x17);
    fr.Put(10, 12, 'b', 0x17);
    out = Render(&s, fr, 25, 80);
    EXPECT_LT(out.size(), 24u) << testing::PrintToString(out);
    t.Feed(out);
    ExpectScreen(t, fr, false, 25, 80);

    // A large change is bracketed and drawn with the cursor hidden.
    for (int r = 0; r < 25; ++r) fr.Text(r, 0, "0123456789012345678901234567890123456789", 0x70);
    out = Render(&s, fr, 25, 80);
    EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
    EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
    t.Feed(out);
    ExpectScreen(t, fr, false, 25, 80);
    EXPECT_TRUE(t.cursorVisible);
}

TEST(Render, RandomFramesAlwaysLeaveTheScreenRight) {
    std::mt19937 rng(12345);
    for (int trueColor = 0; trueColor <= 1; ++trueColor) {
        Frame fr(25, 80);
        RenderState s;
        RenderInit(&s, trueColor);
        Term t(25, 80);
        for (int step = 0; step < 60; ++step) {
            int changes = int(rng() % (step % 7 == 0 ? 2000 : 12));
            for (int i = 0; i < changes; ++i) fr.Put(int(rng() % 25), int(rng() % 80), uint8_t(rng()), uint8_t(rng()));
            fr.f.cursorRow = int(rng() % 25);
            fr.f.cursorColumn = int(rng() % 80);
            fr.f.cursorVisible = int(rng() % 3 != 0);
            fr.f.brightBackgrounds = int(rng() % 5 != 0);
            std::string out = Render(&s, fr, 25, 80);
            ExpectOnlyOwnBytes(out);
            t.Feed(out);
            ExpectScreen(t, fr, trueColor, 25, 80);
            if (fr.f.cursorVisible) {
                EXPECT_EQ(t.Cursor().row, fr.f.cursorRow);
                EXPECT_EQ(t.Cursor().col, fr.f.cursorColumn);
            }
            EXPECT_EQ(t.cursorVisible, fr.f.cursorVisible) << "step " << step;
            if (HasFailure()) return;
        }
    }
}

TEST(Render, CursorShapeAndVisibility) {
    Frame fr(25, 80);
    RenderState s;
    RenderInit(&s, 0);
    Term t(25, 80);
    fr.f.cursorRow = 7;
    fr.f.cursorColumn = 33;
    t.Feed(Render(&s, fr, 25, 80));
    EXPECT_EQ(t.Cursor().row, 7);
    EXPECT_EQ(t.Cursor().col, 33);
    EXPECT_TRUE(t.cursorVisible);
    EXPECT_EQ(t.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    fr.f.cursorStart = 0;  // a full block
    fr.f.cursorEnd = 15;
    t.Feed(Render(&s, fr, 25, 80));
    EXPECT_EQ(t.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
    fr.f.cursorVisible = 0;
    std::string out = Render(&s, fr, 25, 80);
    EXPECT_EQ(out, "\x1b[?25l");
    t.Feed(out);
    EXPECT_FALSE(t.cursorVisible);
    // A cursor outside the drawn area stays hidden.
    fr.f.cursorVisible = 1;
    fr.f.cursorRow = 40;
    t.Feed(Render(&s, fr, 25, 80));
    EXPECT_FALSE(t.cursorVisible);
}

TEST(Render, DriverTextPointerIsApplied) {
    Frame fr(25, 80, 'x', 0x17);
    fr.f.pointerShown = 1;
    fr.f.pointerRow = 4;
    fr.f.pointerColumn = 9;
    fr.f.screenMask = 0x77FF;  // keep the character, drop the intensity bits
    fr.f.cursorMask = 0x7700;  // invert the colours
    RenderState s;
    RenderInit(&s, 0);
    Term t(25, 80);
    t.Feed(Render(&s, fr, 25, 80));
    VTermScreenCell c = t.Cell(4, 9);
    EXPECT_EQ(c.chars[0], uint32_t('x'));
    EXPECT_EQ(c.fg.indexed.idx, 0);  // 0x17 & 0x77 ^ 0x77 = 0x60: black on brown
    EXPECT_EQ(c.bg.indexed.idx, 3);
    EXPECT_EQ(t.Cell(4, 10).bg.indexed.idx, 4);
    // The pointer moves: the old cell comes back, video memory untouched.
    fr.f.pointerColumn = 10;
    t.Feed(Render(&s, fr, 25, 80));
    EXPECT_EQ(t.Cell(4, 9).bg.indexed.idx, 4);
    EXPECT_EQ(t.Cell(4, 10).bg.indexed.idx, 3);
    EXPECT_EQ(fr.cells[(4 * 80 + 10) * 2 + 1], 0x17);
}

TEST(Render, FramesSmallerAndLargerThanTheTerminal) {
    // Smaller: drawn top-left, the rest blank.
    {
        Frame fr(25, 80, '#', 0x1F);
        RenderState s;
        RenderInit(&s, 0);
        Term t(30, 100);
        t.Feed("garbage everywhere\x1b[28;90Hmore");
        t.Feed(Render(&s, fr, 30, 100));
        ExpectScreen(t, fr, false, 25, 80);
        for (int r = 0; r < 30; ++r)
            for (int c = (r < 25 ? 80 : 0); c < 100; ++c) ASSERT_EQ(t.Cell(r, c).chars[0], 0u) << r << "," << c;
    }
    // Larger: clipped, nothing wraps into the next row.
    {
        Frame fr(50, 132, '.', 0x07);
        fr.Text(0, 70, "0123456789ABCDEFGHIJ", 0x07);
        fr.Text(49, 0, "last row", 0x07);
        RenderState s;
        RenderInit(&s, 0);
        Term t(25, 80);
        std::string out = Render(&s, fr, 25, 80);
        t.Feed(out);
        ExpectScreen(t, fr, false, 25, 80);
        EXPECT_EQ(t.Cell(0, 79).chars[0], uint32_t('9'));
        EXPECT_EQ(t.Cell(1, 0).chars[0], uint32_t('.'));
        fr.f.cursorRow = 30;
        fr.Put(0, 100, 'Z', 0x07);  // outside: nothing to send
        EXPECT_EQ(Render(&s, fr, 25, 80).find('Z'), std::string::npos);
    }
}

TEST(Render, ResizeAndInvalidateRepaintEverything) {
    Frame fr(25, 80);
    fr.Text(12, 30, "centre", 0x4E);
    RenderState s;
    RenderInit(&s, 0);
    Term t(25, 80);
    t.Feed(Render(&s, fr, 25, 80));
    // Another program scribbled on the screen; after invalidation it is all back.
    t.Feed("\x1b[0m\x1b[2J\x1b[5;5Hjunk");
    RenderInvalidate(&s);
    t.Feed(Render(&s, fr, 25, 80));
    ExpectScreen(t, fr, false, 25, 80);
    // A new terminal size repaints by itself.
    Term big(40, 120);
    big.Feed("junk");
    std::string out = Render(&s, fr, 40, 120);
    big.Feed(out);
    ExpectScreen(big, fr, false, 25, 80);
    EXPECT_EQ(big.Cell(0, 100).chars[0], 0u);
}

TEST(Render, UserScreenLeavesAndReentersTheAlternateScreen) {
    Frame fr(25, 80);
    fr.Text(0, 0, "editor", 0x17);
    RenderState s;
    RenderInit(&s, 0);
    Term t(25, 80);
    t.Feed(Render(&s, fr, 25, 80));
    fr.f.userScreen = 1;
    std::string out = Render(&s, fr, 25, 80);
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
    t.Feed(out);
    EXPECT_FALSE(t.altScreen);
    EXPECT_EQ(Render(&s, fr, 25, 80), "");  // stays there
    fr.f.userScreen = 0;
    out = Render(&s, fr, 25, 80);
    EXPECT_EQ(out.find("\x1b[?1049h"), 0u);
    t.Feed(out);
    EXPECT_TRUE(t.altScreen);
    ExpectScreen(t, fr, false, 25, 80);
}

// Each reset is followed at once by both colours, explicit, before the
// clear and before any glyph, so no cell (a blank included, the area
// outside the frame too) is ever in the theme's default colours: the screen
// looks the same on a dark and on a light terminal theme.
TEST(Render, EveryResetIsFollowedByBothColours) {
    struct Case {
        uint8_t ch, attr;
        const char* sgr;  // after the reset and the clear, before the first cell
    };
    const Case cases[] = {
        {' ', 0x07, ""},  // the clear's own grey on black
        {'x', 0x07, ""},
        {' ', 0x70, "\x1b[47m"},  // a blank keeps the explicit grey fg
        {' ', 0x00, ""},
        {'A', 0x1E, "\x1b[93;44m"},  // yellow on blue
        {' ', 0x4F, "\x1b[41m"},
        {'W', 0x4F, "\x1b[97;41m"},   // white on red
        {'-', 0xF0, "\x1b[30;107m"},  // bright background (blink off)
        {'g', 0x08, "\x1b[90m"},      // dark grey on black
    };
    for (const Case& k : cases) {
        Frame fr(25, 80, k.ch, k.attr);
        RenderState s;
        RenderInit(&s, 0);
        std::string out = Render(&s, fr, 30, 100);
        size_t reset = out.find("\x1b[0m");
        ASSERT_NE(reset, std::string::npos);
        std::string expect = std::string("\x1b[0m\x1b[37;40m\x1b[H\x1b[2J") + k.sgr;
        EXPECT_EQ(out.substr(reset, expect.size()), expect) << "attribute " << int(k.attr);
        // Also on the emulator: every cell, the frame's and the rest, explicit.
        Term t(30, 100);
        t.Feed(out);
        ExpectScreen(t, fr, false, 25, 80);
        VTermScreenCell outside = t.Cell(27, 90);
        EXPECT_FALSE(VTERM_COLOR_IS_DEFAULT_BG(&outside.bg));
        EXPECT_EQ(outside.bg.indexed.idx, 0);
    }
    // 24-bit colour: the same, with the VGA values.
    Frame fr(25, 80, ' ', 0x70);
    RenderState s;
    RenderInit(&s, 1);
    std::string out = Render(&s, fr, 25, 80);
    EXPECT_NE(out.find("\x1b[0m\x1b[38;2;170;170;170;48;2;0;0;0m\x1b[H\x1b[2J\x1b[48;2;170;170;170m"),
              std::string::npos);
}

TEST(Render, TitleTextIsMadeSafe) {
    struct Case {
        const char* title;
        const char* shown;
    };
    const Case cases[] = {
        {"ko - letter.txt", "ko - letter.txt"},
        {"", ""},
        {"a\x1b]0;evil\x07"
         "b",
         "a?]0;evil?b"},                        // ESC and BEL
        {"tab\there\nnl\x7f", "tab?here?nl?"},  // C0 and DEL
        {"c1 \xc2\x9b"
         "31m",
         "c1 ?31m"},                 // CSI as a UTF-8 C1 character
        {"raw \x9b\x90", "raw ??"},  // C1 as bare bytes
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x84"},
        {"over \xc0\xaf long", "over ?? long"},  // an overlong '/'
        {"cut \xe2\x82", "cut ??"},              // a character cut off
        {"sur \xed\xa0\x80", "sur ???"},         // a surrogate
    };
    char out[RenderTitleMax + 16];
    for (const Case& k : cases) {
        long n = RenderTitle(k.title, out, sizeof out);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(out, size_t(n)), std::string("\x1b]2;") + k.shown + "\x1b\\") << k.title;
    }
    // Long titles are cut to the limit, never inside a character.
    std::string longTitle;
    for (int i = 0; i < 150; ++i) longTitle += "\xc3\xa9";
    long n = RenderTitle(longTitle.c_str(), out, sizeof out);
    ASSERT_GT(n, 0);
    std::string text(out + 4, size_t(n) - 6);
    EXPECT_EQ(long(text.size()), RenderTitleMax);
    EXPECT_EQ(text.substr(text.size() - 2), "\xc3\xa9");
    // Too small a buffer is a result.
    EXPECT_EQ(RenderTitle("title", out, 6), -1);
    EXPECT_GT(RenderTitle(nullptr, out, sizeof out), 0);
}

TEST(Render, OverflowIsAResultNotACrash) {
    Frame fr(25, 80, 'x', 0x1E);
    RenderState s;
    RenderInit(&s, 1);
    char small[100];
    EXPECT_EQ(RenderFrame(&s, &fr.f, 25, 80, small, sizeof small), -1);
    // The next call repaints everything.
    std::string out = Render(&s, fr, 25, 80);
    Term t(25, 80);
    t.Feed(out);
    ExpectScreen(t, fr, true, 25, 80);
}

}  // namespace
