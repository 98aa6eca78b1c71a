// What the terminal renderer writes: bytes and time per frame for a one-cell
// change, a one-line change and a full 80x25 repaint, in 16 colours and in
// 24-bit colour. KO_BENCH_TINY=1 runs few rounds (a smoke run).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/platform/render.h"

namespace {

// Times the renderer on synthetic 80x25 screens and prints one row per kind of change, with bytes
// and microseconds for both colour modes. Fill builds the cells and the frame that points into
// them; Measure shows one frame, then applies a change and renders again each round. The repaint
// lambda in main instead invalidates the renderer before every frame. A frame holds a raw pointer
// into its Screen's vector, so the Screen must outlive its use and not be copied or resized
// without Fill.
struct Screen {
    std::vector<uint8_t> cells;
    PresentFrame frame{};
};

void Fill(Screen& s, int rows, int columns, int seed) {
    s.cells.resize(size_t(rows) * columns * 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            uint8_t* cell = &s.cells[(size_t(r) * columns + c) * 2];
            // Stays in printable ASCII, 32 to 126. Row 12, column 40, seed 0 gives 84 + 120 = 204,
            // 204 % 95 = 14, so 46, a '.'. Raising the seed by one changes every character.
            cell[0] = uint8_t(' ' + (r * 7 + c * 3 + seed) % 95);
            // The attribute byte: the first and last rows share one value, and elsewhere every
            // 17th column differs, shifting with the seed, so that a row holds several attribute
            // runs.
            cell[1] = r == 0 || r == rows - 1 ? 0x70 : ((c + seed) % 17 == 0 ? 0x1E : 0x17);
        }
    // Taken after resize, which may move the storage.
    s.frame.cells = s.cells.data();
    s.frame.rows = rows;
    s.frame.columns = columns;
    s.frame.cursorVisible = 1;
    s.frame.cursorRow = 5;
    s.frame.cursorColumn = 10;
    s.frame.cursorStart = 14;
    s.frame.cursorEnd = 15;
    s.frame.brightBackgrounds = 1;
}

// Bytes and microseconds per frame of alternating between two frames that
// differ by change(), starting from a shown frame.
struct Result {
    long bytes;
    double micros;
};

template <typename Change>
Result Measure(int trueColor, int rounds, Change change) {
    static std::vector<char> out(RenderMaxOutput);
    static RenderState state;
    // The statics are shared by both colour modes of one change, so each measurement must start
    // with a fresh state.
    RenderInit(&state, trueColor);
    Screen a;
    Fill(a, 25, 80, 0);
    // Rendered outside the clock: the first timed frame is then a change to a shown screen rather
    // than a first paint.
    RenderFrame(&state, &a.frame, 25, 80, out.data(), long(out.size()));
    long bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        // The change runs inside the timed loop, so its own cost is part of the time per frame.
        change(a, i);
        long n = RenderFrame(&state, &a.frame, 25, 80, out.data(), long(out.size()));
        // The byte count is that of the first round, not an average.
        if (i == 0) bytes = n;
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    return Result{bytes, us / rounds};
}

}  // namespace

int main() {
    // The variable's presence decides, not its value.
    int rounds = std::getenv("KO_BENCH_TINY") ? 20 : 5000;
    // Byte 2000 is the character of row 12, column 40; its attribute stays. The letter moves on
    // each round, so no round leaves the cell unchanged.
    auto oneCell = [](Screen& s, int i) { s.cells[(12 * 80 + 40) * 2] = uint8_t('a' + i % 26); };
    auto oneLine = [](Screen& s, int i) {
        for (int c = 0; c < 80; ++c) s.cells[(12 * 80 + c) * 2] = uint8_t('a' + (c + i) % 26);
    };
    auto full = [](Screen& s, int i) { Fill(s, 25, 80, i + 1); };
    auto repaint = [&](int trueColor) {
        // A full repaint as after a resize: invalidate before each frame.
        static std::vector<char> out(RenderMaxOutput);
        static RenderState state;
        RenderInit(&state, trueColor);
        Screen s;
        Fill(s, 25, 80, 0);
        long bytes = 0;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            // The cells stay the same here, so only the invalidation makes each round a repaint.
            RenderInvalidate(&state);
            long n = RenderFrame(&state, &s.frame, 25, 80, out.data(), long(out.size()));
            if (i == 0) bytes = n;
        }
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return Result{bytes, us / rounds};
    };
    std::printf("%-28s %12s %10s %12s %10s\n", "renderer, 80x25", "16-col bytes", "us/frame", "24-bit bytes",
                "us/frame");
    // Braced initialisers run left to right, so the measurements happen one after another in table
    // order, 16 colours first.
    struct Row {
        const char* name;
        Result c16, c24;
    } rows[] = {
        {"one-cell change", Measure(0, rounds, oneCell), Measure(1, rounds, oneCell)},
        {"one-line change", Measure(0, rounds, oneLine), Measure(1, rounds, oneLine)},
        {"every cell changed", Measure(0, rounds, full), Measure(1, rounds, full)},
        {"full repaint (after resize)", repaint(0), repaint(1)},
    };
    for (const Row& r : rows)
        std::printf("%-28s %12ld %10.2f %12ld %10.2f\n", r.name, r.c16.bytes, r.c16.micros, r.c24.bytes, r.c24.micros);
    return 0;
}
