// The picture tool (tools/screenshot): a program's cells drawn with the
// glyphs of a PSF font in the colours the program chose, written as a PNG
// whose chunks and pixels read back right; and the key script sent as the
// bytes a terminal sends. A font made here keeps the test apart from the
// fonts a machine has.
#include <gtest/gtest.h>
#if __has_include(<zlib.h>)
#include <zlib.h>
#define KO_HAVE_ZLIB 1
#endif

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/tmux.h"

namespace {

#ifdef KO_HAVE_ZLIB
std::string Tool() {
    const char* bin = getenv("KO_BIN");
    return bin ? std::string(bin) + "/../tools/screenshot/screenshot" : "";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t Be32(const std::string& d, size_t at) {
    return (uint32_t)(uint8_t)d[at] << 24 | (uint32_t)(uint8_t)d[at + 1] << 16 | (uint32_t)(uint8_t)d[at + 2] << 8 |
           (uint8_t)d[at + 3];
}

// A PSF 1 font of 256 glyphs, 8x16, no Unicode table: 'h' is all ink, 'v'
// has ink in its left half only, every other glyph is empty.
void WriteFont(const std::string& path) {
    std::string font = {0x36, 0x04, 0x00, 16};
    for (int g = 0; g < 256; g++)
        for (int y = 0; y < 16; y++) font += g == 'h' ? '\xff' : g == 'v' ? '\xf0' : '\0';
    std::ofstream(path, std::ios::binary) << font;
}

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[((size_t)y * width + x) * 3]; }
};

// Reads the PNG back: signature, chunk CRCs, the header, the pixels.
bool ReadPng(const std::string& d, Picture* p) {
    if (d.size() < 8 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    std::string idat;
    for (size_t at = 8; at + 12 <= d.size();) {
        uint32_t n = Be32(d, at);
        if (at + 12 + n > d.size()) return false;
        std::string type = d.substr(at + 4, 4);
        uLong crc = crc32(0L, (const Bytef*)d.data() + at + 4, n + 4);
        EXPECT_EQ(crc, Be32(d, at + 8 + n)) << type;
        if (type == "IHDR") {
            p->width = Be32(d, at + 8);
            p->height = Be32(d, at + 12);
            EXPECT_EQ(d[at + 16], 8);  // bits
            EXPECT_EQ(d[at + 17], 2);  // RGB
        } else if (type == "IDAT") {
            idat += d.substr(at + 8, n);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + n;
    }
    std::vector<uint8_t> raw((size_t)(p->width * 3 + 1) * p->height);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, (const Bytef*)idat.data(), idat.size()) != Z_OK || size != raw.size())
        return false;
    for (uint32_t y = 0; y < p->height; y++) {
        if (raw[y * (p->width * 3 + 1)] != 0) return false;  // filter none
        const uint8_t* row = &raw[y * (p->width * 3 + 1) + 1];
        p->rgb.insert(p->rgb.end(), row, row + p->width * 3);
    }
    return true;
}

bool Same(const uint8_t* px, int r, int g, int b) { return px[0] == r && px[1] == g && px[2] == b; }

TEST(Screenshot, CellsBecomeGlyphsInTheirColours) {
    std::string tool = Tool();
    if (tool.empty() || access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "screenshot not built (needs zlib)";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-screenshot-"), 0);
    WriteFont(dir.path + "/f.psf");
    // Exact colours: an ink cell, a blank on a background, a half-inked
    // cell in the defaults, an untouched cell; the cursor hidden.
    std::string program = "printf '\\033[?25l\\033[38;2;255;0;0mh\\033[48;2;0;0;255m \\033[0mv'; sleep 20";
    std::string out = dir.path + "/shot.png";
    std::string command = ShellQuote(tool) + " --size 2x5 --font " + ShellQuote(dir.path + "/f.psf") + " " +
                          ShellQuote(out) + " -- sh -c " + ShellQuote(program) + "; echo status=$?";
    EXPECT_EQ(ShellOutput(command), "status=0\n");
    Picture p;
    ASSERT_TRUE(ReadPng(ReadAll(out), &p));
    ASSERT_EQ(p.width, 40u);
    ASSERT_EQ(p.height, 32u);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 8; x++) {
            ASSERT_TRUE(Same(p.At(x, y), 255, 0, 0)) << x << "," << y;      // 'h': all ink, red
            ASSERT_TRUE(Same(p.At(8 + x, y), 0, 0, 255)) << x << "," << y;  // blank on blue
            const uint8_t* v = p.At(16 + x, y);                             // 'v': ink left
            ASSERT_TRUE(x < 4 ? Same(v, 0xAA, 0xAA, 0xAA) : Same(v, 0, 0, 0)) << x << "," << y;
            ASSERT_TRUE(Same(p.At(24 + x, 16 + y), 0, 0, 0)) << x << "," << y;  // untouched
        }
}

TEST(Screenshot, KeyScriptSendsWhatATerminalSends) {
    std::string tool = Tool();
    if (tool.empty() || access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "screenshot not built (needs zlib)";
    TmuxScratch dir;
    ASSERT_EQ(TmuxMakeScratch(dir, "ko-screenshot-"), 0);
    WriteFont(dir.path + "/f.psf");
    const std::string want = "a{\x1bw\x1bW\x1b[1;2B\x1b[B\x1bOP\x1b[15;5~\x01\r\x1b[<35;4;3M";
    // Keys go once the program has shown something: here, once the terminal is raw.
    std::string program = "stty raw -echo; printf R; head -c " + std::to_string(want.size()) + " > keys.bin; sleep 20";
    std::string command =
        ShellQuote(tool) + " --dir " + ShellQuote(dir.path) + " --font " + ShellQuote(dir.path + "/f.psf") +
        " --keys 'a{{{Alt+W}{Shift+Alt+W}{Shift+Down}{Down}{F1}{Ctrl+F5}{Ctrl+A}{Enter}{mouse 2 3}' " +
        ShellQuote(dir.path + "/shot.png") + " -- sh -c " + ShellQuote(program) + "; echo status=$?";
    EXPECT_EQ(ShellOutput(command), "status=0\n");
    EXPECT_EQ(ReadAll(dir.path + "/keys.bin"), want);
    // A name it does not know is refused, and no picture is taken.
    command = ShellQuote(tool) + " --font " + ShellQuote(dir.path + "/f.psf") + " --keys '{Hyper+Q}' " +
              ShellQuote(dir.path + "/bad.png") + " -- sh -c 'printf R; sleep 20' 2>&1; echo status=$?";
    std::string output = ShellOutput(command);
    EXPECT_NE(output.find("unknown key {Hyper+Q}"), std::string::npos) << output;
    EXPECT_NE(output.find("status=1"), std::string::npos) << output;
    EXPECT_EQ(access((dir.path + "/bad.png").c_str(), F_OK), -1);
}

#else
TEST(Screenshot, NeedsZlib) { GTEST_SKIP() << "zlib (zlib1g-dev) is not installed: no picture tool"; }
#endif

}  // namespace
