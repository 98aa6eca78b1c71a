// The screen columns of a line of text: which bytes make each character
// and which cells it takes. Pure: reads only the bytes it is given and the
// cache record the caller passes; never draws.
//
// A line is cut into characters, each a run of whole bytes on a run of
// whole cells, one after the other from byte 0 and column 0, so that every
// byte belongs to exactly one character and every column up to the line's
// width to exactly one character:
//   code page    every byte one cell, shown as its code page 437 glyph (a
//                file that is not UTF-8; in a UTF-8 line, a byte that is not
//                part of a valid sequence; a tab when tabs are not stops);
//   character    a grapheme cluster of valid UTF-8 (a base with its
//                combining marks, an emoji with its modifiers and joiners, a
//                flag): two cells when East Asian wide or an emoji, else one;
//   stand-in     a C0 or C1 control, DEL, a lone format character, or a
//                cluster of no width (a combining mark with no base): one
//                cell that shows something visible in its place;
//   tab          a tab byte as blanks to the next multiple of the tab width.
// Past the end of a line every column is one empty cell of no byte: the
// column c past the line's width stands for byte length + (c - width).
//
// Lines longer than TextCacheMinLength keep marks (byte, column of some
// character starts) in a TextColumnCache, so that a position near the end
// of a line of many megabytes costs a scan of at most about a mark's
// spacing, not of the line. Whoever changes a cached line's bytes tells the
// cache (TextColumnsChanged, TextColumnsForget) before asking again.
#pragma once
#include <cstdint>

struct TextLayout {
    bool utf8;         // UTF-8 characters; else every byte its glyph
    bool tabStops;     // a tab byte goes to the next multiple of tabWidth
    int32_t tabWidth;  // TabWidthLeast .. TabWidthMost
};
constexpr int32_t TabWidthLeast = 1;
constexpr int32_t TabWidthMost = 32;

enum TextCellKind : uint8_t {
    TextCodePage,   // one byte, its code page 437 glyph
    TextCharacter,  // a UTF-8 character (grapheme cluster)
    TextStandIn,    // a control or a character of no width, one visible cell
    TextTab,        // a tab stop
    TextPastEnd,    // a cell beyond the end of the line (no byte)
};

// One character of a line: bytes [start, start + length), cells
// [column, column + width). A TextPastEnd span has length 0 and width 1.
struct TextSpan {
    int32_t start;
    int32_t length;
    int32_t column;
    int32_t width;
    TextCellKind kind;
};

// The characters of a line one by one, from a character start.
struct TextScan {
    const uint8_t* text;
    int32_t length;
    TextLayout layout;
    int32_t at;      // the byte the next character starts at
    int32_t column;  // its column
};

// A scan from the start of the line.
TextScan TextScanStart(const char* text, int32_t length, TextLayout layout);
// The next character into *span and past it; false at the end of the line.
bool TextScanNext(TextScan* scan, TextSpan* span);

constexpr int32_t TextCacheMinLength = 4096;   // shorter lines are scanned each time
constexpr int32_t TextCacheMinSpacing = 1024;  // bytes between marks, at least
constexpr int TextCacheMarks = 4096;           // marks per line; then their spacing doubles
constexpr int TextCacheLines = 4;              // lines remembered at once

struct TextMark {
    int32_t byte;    // a character start
    int32_t column;  // its column
};

struct TextCacheLine {
    const char* text;  // null: a free slot
    TextLayout layout;
    int32_t spacing;  // bytes between marks
    int32_t count;    // marks[0 .. count) in order; marks[0] is (0, 0)
    uint32_t used;    // the cache's clock when last used
    TextMark marks[TextCacheMarks];
};

struct TextColumnCache {
    uint32_t clock;
    TextCacheLine lines[TextCacheLines];
};

// The cache arguments may be null: every question then scans from byte 0.

// The character holding the byte; past the end, the empty cell standing for
// that byte. byte < 0 is taken as 0.
TextSpan TextSpanAtByte(const char* text, int32_t length, int32_t byte, TextLayout layout, TextColumnCache* cache);
// The character covering the column; past the line's width, the empty cell
// of that column. column < 0 is taken as 0.
TextSpan TextSpanAtColumn(const char* text, int32_t length, int32_t column, TextLayout layout, TextColumnCache* cache);
// The columns the whole line takes.
int32_t TextWidth(const char* text, int32_t length, TextLayout layout, TextColumnCache* cache);

// The bytes of the line at text changed from byte `from` on (its length
// too, perhaps): what the cache knows before that stays.
void TextColumnsChanged(TextColumnCache* cache, const char* text, int32_t from);
// The line's bytes moved, unchanged, to a new buffer (a buffer resized):
// what the cache knows of them follows.
void TextColumnsMoved(TextColumnCache* cache, const char* from, const char* to);
// The line's buffer is gone or was replaced: the cache forgets it.
void TextColumnsForget(TextColumnCache* cache, const char* text);
// Forgets every line.
void TextColumnsForgetAll(TextColumnCache* cache);
