// screenshot: runs a program in a pseudo-terminal, feeds it keys, and
// renders the terminal's cells (glyph, foreground, background, cursor) to a
// PNG through an 8x16 PSF console font. The pictures of the README are made
// with it (tools/screenshot/pictures.sh, `make screenshots`).
//
//   screenshot [--size 25x80] [--font FILE.psf[.gz]] [--keys SCRIPT]
//              [--scale N] [--dir DIR] OUT.png -- PROGRAM ARGS...
//
// The key script is text typed as it stands, with {Name} for a key as an
// xterm sends it ({Down}, {Shift+Down}, {Alt+W}, {F1}, {Enter}, {Esc} ...),
// {mouse ROW COLUMN} to move the mouse to a cell (from 0), {wait N} for a
// pause of N ms and {{ for a '{'. At the start the tool waits for the
// program's first output, and after every key until the program has been
// quiet for a moment. The program runs
// with COLORTERM=truecolor, so its colours are the exact ones it asks for.
//
// A tool of the build, not of the suite: it reads no terminal of its own
// and writes only OUT.png.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxRows = 100, kMaxColumns = 250;
constexpr int kQuietMillis = 150;    // the program is done when quiet this long
constexpr int kStepMillis = 3000;    // the most one step may take
constexpr int kStartMillis = 10000;  // the most a program may take to show anything
constexpr long kFontMax = 1 << 22;   // bytes of a font file, unpacked

double NowMillis() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// ---- The font -------------------------------------------------------------

struct Font {
    int width = 8, height = 16, bytesPerRow = 1;
    long glyphBytes = 16;
    std::vector<uint8_t> glyphs;  // count * glyphBytes
    int count = 0;
    std::vector<int32_t> byCode;  // Unicode (BMP) -> glyph, -1 none
    int fallback = 0;             // glyph for a character it lacks
};

// A triangle pointing left over the middle half of the cell's height.
bool Pointer(int x, int y, int w, int h) {
    double top = h / 4.0, half = h / 4.0, centre = top + half - 0.5;
    double d = y > centre ? y - centre : centre - y;
    if (y < top || y >= top + 2 * half || x < 1 || x > w - 2) return false;
    return (w - 2 - x) <= (half - d) * (w - 2) / half;
}

// Block elements and triangles that console fonts often lack, drawn from
// their shape for the characters the font has no glyph of: (x, y) in the
// cell, w by h, says whether the pixel is ink.
void AddShapes(Font* font) {
    struct Shape {
        uint32_t code;
        bool (*ink)(int x, int y, int w, int h);
    };
    static const Shape kShapes[] = {
        {0x2580, [](int, int y, int, int h) { return y < h / 2; }},                        // upper half
        {0x2584, [](int, int y, int, int h) { return y >= h / 2; }},                       // lower half
        {0x258C, [](int x, int, int w, int) { return x < w / 2; }},                        // left half
        {0x2590, [](int x, int, int w, int) { return x >= w / 2; }},                       // right half
        {0x2588, [](int, int, int, int) { return true; }},                                 // full block
        {0x2593, [](int x, int y, int, int) { return (x + 2 * y) % 4 != 0; }},             // dark shade
        {0x2592, [](int x, int y, int, int) { return (x + y) % 2 == 0; }},                 // medium shade
        {0x2591, [](int x, int y, int, int) { return (x + 2 * y) % 4 == 0; }},             // light shade
        {0x25AC, [](int, int y, int, int h) { return y >= h / 2 && y < h * 3 / 4; }},      // black rectangle
        {0x25BA, [](int x, int y, int w, int h) { return Pointer(w - 1 - x, y, w, h); }},  // right-pointing
        {0x25C4, [](int x, int y, int w, int h) { return Pointer(x, y, w, h); }},          // left-pointing
    };
    for (const Shape& shape : kShapes) {
        if (font->byCode[shape.code] >= 0) continue;
        std::vector<uint8_t> glyph((size_t)font->glyphBytes, 0);
        for (int y = 0; y < font->height; y++)
            for (int x = 0; x < font->width; x++)
                if (shape.ink(x, y, font->width, font->height))
                    glyph[(size_t)y * font->bytesPerRow + x / 8] |= (uint8_t)(0x80 >> (x % 8));
        font->glyphs.insert(font->glyphs.end(), glyph.begin(), glyph.end());
        font->byCode[shape.code] = font->count++;
    }
}

int LoadFont(const char* path, Font* font) {
    gzFile in = gzopen(path, "rb");
    if (!in) return -1;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    int n;
    while ((n = gzread(in, buf, sizeof buf)) > 0 && (long)data.size() < kFontMax) data.insert(data.end(), buf, buf + n);
    gzclose(in);
    font->byCode.assign(0x10000, -1);
    size_t at;
    bool table = false, utf8 = false;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {  // PSF 1
        font->count = (data[2] & 1) ? 512 : 256;
        table = (data[2] & 2) != 0;
        font->height = data[3];
        font->width = 8;
        at = 4;
    } else if (data.size() >= 32 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86) {
        auto word = [&](int i) {
            return (uint32_t)data[i] | (uint32_t)data[i + 1] << 8 | (uint32_t)data[i + 2] << 16 |
                   (uint32_t)data[i + 3] << 24;
        };
        at = word(8);
        table = (word(12) & 1) != 0;
        font->count = (int)word(16);
        font->height = (int)word(24);
        font->width = (int)word(28);
        utf8 = true;
        if (word(20) != (uint32_t)((font->width + 7) / 8 * font->height)) return -1;
    } else {
        return -1;
    }
    if (font->width < 1 || font->width > 32 || font->height < 1 || font->height > 64 || font->count < 1) return -1;
    font->bytesPerRow = (font->width + 7) / 8;
    font->glyphBytes = (long)font->bytesPerRow * font->height;
    size_t glyphEnd = at + (size_t)font->count * font->glyphBytes;
    if (glyphEnd > data.size()) return -1;
    font->glyphs.assign(data.begin() + at, data.begin() + glyphEnd);
    at = glyphEnd;
    if (!table) {
        for (int i = 0; i < font->count && i < 256; i++) font->byCode[i] = i;
    } else if (!utf8) {
        // Per glyph: 16-bit codes, 0xFFFE starts sequences, 0xFFFF ends.
        for (int g = 0; g < font->count && at + 1 < data.size(); g++) {
            bool sequence = false;
            while (at + 1 < data.size()) {
                uint16_t code = (uint16_t)(data[at] | data[at + 1] << 8);
                at += 2;
                if (code == 0xFFFF) break;
                if (code == 0xFFFE) sequence = true;
                else if (!sequence && font->byCode[code] < 0) font->byCode[code] = g;
            }
        }
    } else {
        // Per glyph: UTF-8 characters, 0xFE starts sequences, 0xFF ends.
        for (int g = 0; g < font->count && at < data.size(); g++) {
            bool sequence = false;
            while (at < data.size()) {
                uint8_t b = data[at];
                if (b == 0xFF) {
                    at++;
                    break;
                }
                if (b == 0xFE) {
                    sequence = true;
                    at++;
                    continue;
                }
                int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
                uint32_t code = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
                for (int i = 1; i < len && at + i < data.size(); i++) code = code << 6 | (data[at + i] & 0x3F);
                at += len;
                if (!sequence && code < 0x10000 && font->byCode[code] < 0) font->byCode[code] = g;
            }
        }
    }
    AddShapes(font);
    if (font->byCode[0xFFFD] >= 0) font->fallback = font->byCode[0xFFFD];
    else if (font->byCode['?'] >= 0) font->fallback = font->byCode['?'];
    return 0;
}

// ---- The PNG --------------------------------------------------------------

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, (uInt)(out.size() - start));
    PutU32(out, (uint32_t)crc);
}

// RGB pixels, row by row, to an 8-bit truecolour PNG file.
int WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height) {
    std::vector<uint8_t> raw;
    raw.reserve((size_t)(width * 3 + 1) * height);
    for (int y = 0; y < height; y++) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgb.begin() + (size_t)y * width * 3, rgb.begin() + (size_t)(y + 1) * width * 3);
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 9) != Z_OK) return -1;
    packed.resize(packedSize);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, (uint32_t)width);
    PutU32(header, (uint32_t)height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = fclose(f) == 0 && ok;
    return ok ? 0 : -1;
}

// ---- The terminal ---------------------------------------------------------

struct Session {
    pid_t pid = -1;
    int fd = -1;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    int rows = 25, columns = 80;
    int cursorVisible = 1;
    bool ended = false;
};

int OnTermProp(VTermProp prop, VTermValue* val, void* user) {
    Session* s = static_cast<Session*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursorVisible = val->boolean;
    return 1;
}

// Reads what the program wrote, for up to waitMillis; 1 when something came.
int Pump(Session& s, int waitMillis) {
    struct pollfd p {
        s.fd, POLLIN, 0
    };
    if (poll(&p, 1, waitMillis) <= 0) return 0;
    char buf[65536];
    ssize_t n = read(s.fd, buf, sizeof buf);
    if (n <= 0) {
        s.ended = true;
        return 0;
    }
    vterm_input_write(s.vt, buf, (size_t)n);
    // Answers to the program's questions (device attributes and the like).
    char answer[4096];
    size_t len;
    while ((len = vterm_output_read(s.vt, answer, sizeof answer)) > 0)
        if (write(s.fd, answer, len) < 0) break;
    return 1;
}

void WaitQuiet(Session& s) {
    double deadline = NowMillis() + kStepMillis;
    while (!s.ended && NowMillis() < deadline)
        if (!Pump(s, kQuietMillis)) break;
}

// A program that has shown nothing has not begun to draw (a loaded
// machine may take long to start it): its first output, then quiet.
void WaitStarted(Session& s) {
    double deadline = NowMillis() + kStartMillis;
    while (!s.ended && NowMillis() < deadline)
        if (Pump(s, kQuietMillis)) break;
    WaitQuiet(s);
}

// The bytes an xterm sends for a key name; "" when the name is unknown.
std::string KeyBytes(const std::string& name) {
    std::string key = name;
    int mods = 0;  // xterm: 1 + Shift 1, Alt 2, Ctrl 4
    for (;;) {
        if (key.rfind("Shift+", 0) == 0) mods |= 1, key = key.substr(6);
        else if (key.rfind("Alt+", 0) == 0) mods |= 2, key = key.substr(4);
        else if (key.rfind("Ctrl+", 0) == 0) mods |= 4, key = key.substr(5);
        else break;
    }
    struct Named {
        const char* name;
        const char* plain;  // without modifiers
        const char* csi;    // "CSI 1;m X" or "CSI n;m ~" form: the final part
        int number;         // 1 for letter forms, n for tilde forms
    };
    static const Named kNamed[] = {
        {"Up", "\x1b[A", "A", 1},     {"Down", "\x1b[B", "B", 1},   {"Right", "\x1b[C", "C", 1},
        {"Left", "\x1b[D", "D", 1},   {"Home", "\x1b[H", "H", 1},   {"End", "\x1b[F", "F", 1},
        {"PgUp", "\x1b[5~", "~", 5},  {"PgDn", "\x1b[6~", "~", 6},  {"Ins", "\x1b[2~", "~", 2},
        {"Del", "\x1b[3~", "~", 3},   {"F1", "\x1bOP", "P", 1},     {"F2", "\x1bOQ", "Q", 1},
        {"F3", "\x1bOR", "R", 1},     {"F4", "\x1bOS", "S", 1},     {"F5", "\x1b[15~", "~", 15},
        {"F6", "\x1b[17~", "~", 17},  {"F7", "\x1b[18~", "~", 18},  {"F8", "\x1b[19~", "~", 19},
        {"F9", "\x1b[20~", "~", 20},  {"F10", "\x1b[21~", "~", 21}, {"F11", "\x1b[23~", "~", 23},
        {"F12", "\x1b[24~", "~", 24},
    };
    for (const Named& k : kNamed) {
        if (key != k.name) continue;
        if (mods == 0) return k.plain;
        char buf[32];
        if (k.csi[0] == '~') snprintf(buf, sizeof buf, "\x1b[%d;%d~", k.number, mods + 1);
        else snprintf(buf, sizeof buf, "\x1b[1;%d%s", mods + 1, k.csi);
        return buf;
    }
    std::string bytes;
    if (key == "Enter") bytes = "\r";
    else if (key == "Esc") bytes = "\x1b";
    else if (key == "Tab") bytes = (mods & 1) ? "\x1b[Z" : "\t";
    else if (key == "Backspace") bytes = "\x7f";
    else if (key == "Space") bytes = " ";
    else if (key.size() == 1) bytes = key;
    else return "";
    if (key == "Tab" && (mods & 1)) return bytes;
    // A letter is named in capitals ({Alt+W}); it is sent small unless
    // Shift is named too.
    if (bytes.size() == 1 && std::isalpha((unsigned char)bytes[0])) {
        char letter = (char)std::tolower((unsigned char)bytes[0]);
        if (mods & 4) letter = (char)(letter - 'a' + 1);
        else if (mods & 1) letter = (char)std::toupper((unsigned char)letter);
        bytes = std::string(1, letter);
    }
    if (mods & 2) bytes = "\x1b" + bytes;
    return bytes;
}

// Runs the key script; -1 with a message for a name it does not know.
int RunKeys(Session& s, const std::string& script) {
    size_t i = 0;
    while (i < script.size() && !s.ended) {
        std::string bytes;
        if (script[i] == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            bytes = "{";
            i += 2;
        } else if (script[i] == '{') {
            size_t end = script.find('}', i);
            if (end == std::string::npos) {
                fprintf(stderr, "screenshot: unclosed { in the key script\n");
                return -1;
            }
            std::string name = script.substr(i + 1, end - i - 1);
            i = end + 1;
            int row, column;
            if (sscanf(name.c_str(), "mouse %d %d", &row, &column) == 2) {
                // The pointer moved there, no button held (SGR report, from 1).
                char report[48];
                snprintf(report, sizeof report, "\x1b[<35;%d;%dM", column + 1, row + 1);
                if (write(s.fd, report, strlen(report)) < 0) return -1;
                WaitQuiet(s);
                continue;
            }
            if (name.rfind("wait ", 0) == 0) {
                double until = NowMillis() + atoi(name.c_str() + 5);
                while (!s.ended && NowMillis() < until) Pump(s, (int)(until - NowMillis()) + 1);
                continue;
            }
            bytes = KeyBytes(name);
            if (bytes.empty()) {
                fprintf(stderr, "screenshot: unknown key {%s}\n", name.c_str());
                return -1;
            }
        } else {
            bytes = script.substr(i, 1);
            i++;
        }
        if (write(s.fd, bytes.data(), bytes.size()) < 0) return -1;
        WaitQuiet(s);
    }
    return 0;
}

void Rgb(Session& s, VTermColor c, uint8_t* out) {
    vterm_screen_convert_color_to_rgb(s.screen, &c);
    out[0] = c.rgb.red;
    out[1] = c.rgb.green;
    out[2] = c.rgb.blue;
}

// The cells as pixels: each glyph in its colours, the cursor as the
// bottom two lines of its cell.
std::vector<uint8_t> Render(Session& s, const Font& font, int scale, int* width, int* height) {
    int cw = font.width * scale, ch = font.height * scale;
    *width = s.columns * cw;
    *height = s.rows * ch;
    std::vector<uint8_t> rgb((size_t)*width * *height * 3);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(s.vt), &cursor);
    for (int r = 0; r < s.rows; r++)
        for (int c = 0; c < s.columns; c++) {
            VTermScreenCell cell;
            vterm_screen_get_cell(s.screen, VTermPos{r, c}, &cell);
            uint8_t fg[3], bg[3];
            Rgb(s, cell.fg, fg);
            Rgb(s, cell.bg, bg);
            if (cell.attrs.reverse) {
                uint8_t t[3];
                memcpy(t, fg, 3);
                memcpy(fg, bg, 3);
                memcpy(bg, t, 3);
            }
            uint32_t code = cell.chars[0] ? cell.chars[0] : ' ';
            int glyph = code < 0x10000 && font.byCode[code] >= 0 ? font.byCode[code] : font.fallback;
            const uint8_t* bits = font.glyphs.data() + (size_t)glyph * font.glyphBytes;
            bool isCursor = s.cursorVisible && cursor.row == r && cursor.col == c;
            for (int y = 0; y < font.height; y++)
                for (int x = 0; x < font.width; x++) {
                    bool on = bits[y * font.bytesPerRow + x / 8] & (0x80 >> (x % 8));
                    if (isCursor && y >= font.height - 2) on = true;
                    const uint8_t* colour = on ? fg : bg;
                    for (int dy = 0; dy < scale; dy++)
                        for (int dx = 0; dx < scale; dx++) {
                            size_t px = ((size_t)(r * ch + y * scale + dy) * *width + c * cw + x * scale + dx) * 3;
                            memcpy(&rgb[px], colour, 3);
                        }
                }
        }
    return rgb;
}

int Start(Session& s, char** argv, const char* dir) {
    struct winsize ws {};
    ws.ws_row = (unsigned short)s.rows;
    ws.ws_col = (unsigned short)s.columns;
    s.pid = forkpty(&s.fd, nullptr, nullptr, &ws);
    if (s.pid < 0) return -1;
    if (s.pid == 0) {
        if (dir && chdir(dir) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        execvp(argv[0], argv);
        _exit(127);
    }
    s.vt = vterm_new(s.rows, s.columns);
    vterm_set_utf8(s.vt, 1);
    s.screen = vterm_obtain_screen(s.vt);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = OnTermProp;
    vterm_screen_set_callbacks(s.screen, &callbacks, &s);
    vterm_screen_enable_altscreen(s.screen, 1);
    // The colours of a cell the program leaves in the default ones.
    VTermColor fg, bg;
    vterm_color_rgb(&fg, 0xAA, 0xAA, 0xAA);
    vterm_color_rgb(&bg, 0, 0, 0);
    vterm_state_set_default_colors(vterm_obtain_state(s.vt), &fg, &bg);
    vterm_screen_reset(s.screen, 1);
    return 0;
}

void Stop(Session& s) {
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        double deadline = NowMillis() + 1000;
        int status;
        while (waitpid(s.pid, &status, WNOHANG) == 0) {
            if (NowMillis() > deadline) {
                kill(s.pid, SIGKILL);
                waitpid(s.pid, &status, 0);
                break;
            }
            Pump(s, 20);
        }
    }
    if (s.fd >= 0) close(s.fd);
    if (s.vt) vterm_free(s.vt);
}

int Usage() {
    fprintf(stderr,
            "usage: screenshot [--size ROWSxCOLUMNS] [--font FILE] [--keys SCRIPT] [--scale N] [--dir DIR]\n"
            "                  OUT.png -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Session s;
    const char* fontPath = "/usr/share/consolefonts/Uni2-VGA16.psf.gz";
    const char* out = nullptr;
    const char* dir = nullptr;
    std::string keys;
    int scale = 1;
    int i = 1;
    for (; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--") {
            i++;
            break;
        }
        if (i + 1 >= argc) return Usage();
        if (a == "--size") {
            if (sscanf(argv[++i], "%dx%d", &s.rows, &s.columns) != 2) return Usage();
        } else if (a == "--font") {
            fontPath = argv[++i];
        } else if (a == "--keys") {
            keys = argv[++i];
        } else if (a == "--scale") {
            scale = atoi(argv[++i]);
        } else if (a == "--dir") {
            dir = argv[++i];
        } else if (a[0] != '-' && !out) {
            out = argv[i];
        } else {
            return Usage();
        }
    }
    if (!out || i >= argc) return Usage();
    if (s.rows < 1 || s.rows > kMaxRows || s.columns < 1 || s.columns > kMaxColumns || scale < 1 || scale > 4)
        return Usage();
    Font font;
    if (LoadFont(fontPath, &font) != 0) {
        fprintf(stderr, "screenshot: cannot read the PSF font %s\n", fontPath);
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    if (Start(s, argv + i, dir) != 0) {
        perror("screenshot: forkpty");
        return 1;
    }
    WaitStarted(s);
    int status = RunKeys(s, keys);
    WaitQuiet(s);
    if (status == 0 && s.ended) {
        fprintf(stderr, "screenshot: %s ended before the picture was taken\n", argv[i]);
        status = -1;
    }
    if (status == 0) {
        int width, height;
        std::vector<uint8_t> rgb = Render(s, font, scale, &width, &height);
        if (WritePng(out, rgb, width, height) != 0) {
            fprintf(stderr, "screenshot: cannot write %s\n", out);
            status = -1;
        }
    }
    Stop(s);
    return status == 0 ? 0 : 1;
}
