// The renderer of render.h. Colours: the attribute's foreground is a & 15,
// the background a >> 4 (a & 0x70 when bit 7 blinks); PC colour order
// becomes ANSI order by swapping bits 0 and 2. Intensity is the bright
// colour, never bold. Glyphs come from the code page 437 table only.
#include "common/platform/render.h"

#include <cstring>

#include "common/platform/cp437.h"
#include "common/platform/utf8.h"

namespace {

// The VGA palette, PC colour order.
const uint8_t kVga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

enum CursorShape { ShapeUnderline = 1, ShapeBlock = 2 };

struct Writer {
    char* out;
    long capacity;
    long length;
    int overflow;
};

void Put(Writer& w, const char* bytes, long n) {
    if (w.length + n > w.capacity) {
        w.overflow = 1;
        return;
    }
    std::memcpy(w.out + w.length, bytes, size_t(n));
    w.length += n;
}

void PutStr(Writer& w, const char* s) { Put(w, s, long(std::strlen(s))); }

// Decimal digits of a non-negative number into buf; returns their count.
int Digits(int n, char* buf) {
    char tmp[12];
    int k = 0;
    do {
        tmp[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && k < 11);
    for (int i = 0; i < k; ++i) buf[i] = tmp[k - 1 - i];
    return k;
}

// Builds "ESC [ a ; b final" (b < 0: one parameter; a < 0: none).
int Csi(char* buf, int a, int b, char final) {
    int n = 0;
    buf[n++] = 0x1B;
    buf[n++] = '[';
    if (a >= 0) n += Digits(a, buf + n);
    if (b >= 0) {
        buf[n++] = ';';
        n += Digits(b, buf + n);
    }
    buf[n++] = final;
    return n;
}

// The shortest way from the known position to (row, column), 0-based.
void MoveTo(Writer& w, RenderState* s, int row, int column) {
    if (s->row == row && s->column == column) return;
    char best[32], cand[32];
    int bestLen = Csi(best, row + 1, column + 1, 'H');
    if (row == 0 && column == 0) bestLen = Csi(best, -1, -1, 'H');
    else if (column == 0) bestLen = Csi(best, row + 1, -1, 'H');
    auto consider = [&](int n) {
        if (n < bestLen) {
            std::memcpy(best, cand, size_t(n));
            bestLen = n;
        }
    };
    if (s->row == row && s->column >= 0) {
        consider(Csi(cand, column + 1, -1, 'G'));
        if (column > s->column) consider(Csi(cand, column - s->column == 1 ? -1 : column - s->column, -1, 'C'));
        else consider(Csi(cand, s->column - column == 1 ? -1 : s->column - column, -1, 'D'));
        if (column == 0) {
            cand[0] = '\r';
            consider(1);
        }
    }
    if (s->row >= 0 && s->row + 1 == row && s->column >= 0 && column == 0) {
        cand[0] = '\r';
        cand[1] = '\n';
        consider(2);
    }
    Put(w, best, bestLen);
    s->row = row;
    s->column = column;
}

int AnsiOrder(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

// Appends one colour's parameters ("93" or "38;2;r;g;b") to buf.
int ColourParams(char* buf, int colour, int background, int trueColor) {
    int n = 0;
    if (trueColor) {
        n += Digits(background ? 48 : 38, buf + n);
        buf[n++] = ';';
        buf[n++] = '2';
        for (int i = 0; i < 3; ++i) {
            buf[n++] = ';';
            n += Digits(kVga[colour][i], buf + n);
        }
        return n;
    }
    int base = (colour & 8) ? (background ? 100 : 90) : (background ? 40 : 30);
    return Digits(base + AnsiOrder(colour & 7), buf);
}

bool IsBlank(uint8_t ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

// Both colours are always explicit: the terminal's default colours differ
// between dark and light themes, so after a reset (fg, bg unknown) even a
// blank sends its foreground.
void SetColours(Writer& w, RenderState* s, uint8_t ch, uint8_t attr) {
    int fg = attr & 15, bg = attr >> 4;
    bool needFg = fg != s->fg && (!IsBlank(ch) || s->fg < 0);
    bool needBg = bg != s->bg;
    if (!needFg && !needBg) return;
    char buf[64];
    int n = 0;
    buf[n++] = 0x1B;
    buf[n++] = '[';
    if (needFg) {
        n += ColourParams(buf + n, fg, 0, s->trueColor);
        s->fg = fg;
    }
    if (needBg) {
        if (needFg) buf[n++] = ';';
        n += ColourParams(buf + n, bg, 1, s->trueColor);
        s->bg = bg;
    }
    buf[n++] = 'm';
    Put(w, buf, n);
}

void PutCell(Writer& w, RenderState* s, int row, int column, const uint8_t* cell) {
    MoveTo(w, s, row, column);
    SetColours(w, s, cell[0], cell[1]);
    char glyph[4];
    Put(w, glyph, Cp437ToUtf8(cell[0], glyph));
    // Past the last column the terminal waits to wrap: position unknown.
    if (column + 1 >= s->termColumns) s->column = -1;
    else s->column = column + 1;
}

// The cell as it is shown: the driver's text pointer applied, and with
// blinking on, bit 7 is blink (not shown) rather than a bright background.
void ShownCell(const PresentFrame* f, int row, int column, uint8_t* cell) {
    const uint8_t* src = f->cells + (long(row) * f->columns + column) * 2;
    uint16_t word = uint16_t(src[0] | (src[1] << 8));
    if (f->pointerShown && row == f->pointerRow && column == f->pointerColumn)
        word = uint16_t((word & f->screenMask) ^ f->cursorMask);
    cell[0] = uint8_t(word & 0xFF);
    cell[1] = uint8_t(word >> 8);
    if (!f->brightBackgrounds) cell[1] &= 0x7F;
}

int ShapeOf(const PresentFrame* f) {
    // A cursor that starts in the upper half of the cell is a block.
    return (f->cursorEnd > 0 && f->cursorStart <= f->cursorEnd / 2) ? ShapeBlock : ShapeUnderline;
}

}  // namespace

void RenderInit(RenderState* state, int trueColor) {
    std::memset(state, 0, sizeof *state);
    state->trueColor = trueColor;
    RenderInvalidate(state);
}

void RenderInvalidate(RenderState* state) {
    state->valid = 0;
    state->onUserScreen = 0;
    state->fg = state->bg = -1;
    state->row = state->column = -1;
    state->cursorShown = -1;
    state->cursorShape = -1;
}

long RenderFrame(RenderState* s, const PresentFrame* f, int termRows, int termColumns, char* out, long capacity) {
    Writer w{out, capacity, 0, 0};
    if (termRows < 1) termRows = 1;
    if (termColumns < 1) termColumns = 1;
    if (f->userScreen) {
        if (!s->onUserScreen) {
            PutStr(w, "\x1b[0m\x1b[?1049l\x1b[?25h");
            s->onUserScreen = 1;
            s->valid = 0;
            s->fg = s->bg = -1;
            s->row = s->column = -1;
            s->cursorShown = 1;
        }
        if (w.overflow) {
            RenderInvalidate(s);
            return -1;
        }
        return w.length;
    }
    if (s->onUserScreen) {
        PutStr(w, "\x1b[?1049h");
        s->onUserScreen = 0;
        s->valid = 0;
    }
    int rows = f->rows < termRows ? f->rows : termRows;
    int columns = f->columns < termColumns ? f->columns : termColumns;
    if (rows > VideoMaxRows) rows = VideoMaxRows;
    if (columns > VideoMaxColumns) columns = VideoMaxColumns;
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    bool full = !s->valid || s->rows != rows || s->columns != columns || s->termRows != termRows ||
                s->termColumns != termColumns;
    s->termRows = termRows;
    s->termColumns = termColumns;

    // Count the changes first: a large one is drawn bracketed, cursor hidden.
    int changed = 0;
    if (full) {
        changed = rows * columns + 1;
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                uint8_t cell[2];
                ShownCell(f, r, c, cell);
                const uint8_t* old = s->shown + (r * columns + c) * 2;
                if (cell[0] != old[0] || cell[1] != old[1]) ++changed;
            }
    }
    bool large = changed >= RenderLargeChange || full;
    if (large) {
        PutStr(w, "\x1b[?2026h");
        if (s->cursorShown != 0) PutStr(w, "\x1b[?25l");
        s->cursorShown = 0;
    }
    if (full) {
        // Everything outside the frame becomes blank grey on black, never
        // the theme's default colours.
        PutStr(w, "\x1b[0m");
        s->fg = s->bg = -1;
        SetColours(w, s, ' ', 0x07);
        PutStr(w, "\x1b[H\x1b[2J");
        s->row = s->column = 0;
        s->rows = rows;
        s->columns = columns;
    }
    for (int r = 0; r < rows && changed; ++r) {
        for (int c = 0; c < columns; ++c) {
            uint8_t cell[2];
            ShownCell(f, r, c, cell);
            uint8_t* old = s->shown + (r * columns + c) * 2;
            if (!full && cell[0] == old[0] && cell[1] == old[1]) continue;
            // A short gap of unchanged cells is cheaper to draw again than
            // to jump over.
            if (!full && s->row == r && s->column >= 0 && s->column < c && c - s->column <= 3) {
                for (int g = s->column; g < c; ++g) PutCell(w, s, r, g, s->shown + (r * columns + g) * 2);
            }
            PutCell(w, s, r, c, cell);
            old[0] = cell[0];
            old[1] = cell[1];
        }
    }
    s->valid = 1;

    // The hardware cursor, where the frame puts it.
    bool visible = f->cursorVisible && f->cursorRow >= 0 && f->cursorRow < rows && f->cursorColumn >= 0 &&
                   f->cursorColumn < columns;
    if (visible) {
        MoveTo(w, s, f->cursorRow, f->cursorColumn);
        int shape = ShapeOf(f);
        if (shape != s->cursorShape) {
            PutStr(w, shape == ShapeBlock ? "\x1b[2 q" : "\x1b[4 q");
            s->cursorShape = shape;
        }
        if (s->cursorShown != 1) PutStr(w, "\x1b[?25h");
        s->cursorShown = 1;
    } else if (s->cursorShown != 0) {
        PutStr(w, "\x1b[?25l");
        s->cursorShown = 0;
    }
    if (large) PutStr(w, "\x1b[?2026l");
    if (w.overflow) {
        RenderInvalidate(s);
        return -1;
    }
    return w.length;
}

long RenderTitle(const char* title, char* out, long capacity) {
    Writer w{out, capacity, 0, 0};
    PutStr(w, "\x1b]2;");
    const uint8_t* p = reinterpret_cast<const uint8_t*>(title ? title : "");
    const uint8_t* end = p + strlen(reinterpret_cast<const char*>(p));
    long taken = 0;
    while (p < end) {
        uint32_t code = 0;
        int n = Utf8Decode(p, end - p, &code);
        bool printable = n > 0 && !UnicodeControl(code);
        int cost = printable ? n : 1;
        if (taken + cost > RenderTitleMax) break;
        if (printable) Put(w, reinterpret_cast<const char*>(p), n);
        else Put(w, "?", 1);
        taken += cost;
        p += n > 0 ? n : 1;
    }
    PutStr(w, "\x1b\\");
    return w.overflow ? -1 : w.length;
}
