// The screen columns of a line. See textcolumns.h. The character data
// (widths, categories, grapheme cluster breaks) come from utf8proc; the
// decoding of the bytes is ours (utf8.h), so that every byte that is not
// valid UTF-8 is one code page cell whatever the library would make of it.
#include "common/textcolumns.h"

#include <utf8proc.h>

#include "common/platform/utf8.h"

namespace {

constexpr uint8_t Tab = '\t';

int32_t TabCells(TextLayout layout, int32_t column) {
    int32_t w = layout.tabWidth;
    if (w < TabWidthLeast) w = TabWidthLeast;
    if (w > TabWidthMost) w = TabWidthMost;
    return w - column % w;
}

bool RegionalIndicator(uint32_t code) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->boundclass ==
           UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

// A character shown by a stand-in when it is the whole cluster: a format
// character or a line or paragraph separator.
bool LoneInvisible(uint32_t code) {
    utf8proc_category_t c = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return c == UTF8PROC_CATEGORY_CF || c == UTF8PROC_CATEGORY_ZL || c == UTF8PROC_CATEGORY_ZP;
}

int CodeWidth(uint32_t code) { return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code)); }

// The grapheme cluster that starts with the valid sequence of n bytes at
// at (code point first): its end and kind and width in *span.
void Cluster(const TextScan* s, int32_t at, int n, uint32_t first, TextSpan* span) {
    int32_t end = at + n;
    int width = CodeWidth(first);
    int codes = 1;
    bool flags = RegionalIndicator(first);
    uint32_t previous = first;
    utf8proc_int32_t state = 0;
    if (!UnicodeControl(first)) {
        while (end < s->length && s->text[end] != Tab) {
            uint32_t next = 0;
            int m = Utf8Decode(s->text + end, s->length - end, &next);
            if (m == 0) break;  // a byte that is not UTF-8 is a cell of its own
            if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                 static_cast<utf8proc_int32_t>(next), &state))
                break;
            int w = CodeWidth(next);
            if (w > width) width = w;
            flags = flags && RegionalIndicator(next);
            previous = next;
            end += m;
            ++codes;
        }
    }
    span->length = end - at;
    if (UnicodeControl(first) || width <= 0 || (codes == 1 && LoneInvisible(first))) {
        span->kind = TextStandIn;
        span->width = 1;
        return;
    }
    span->kind = TextCharacter;
    span->width = (flags && codes == 2) || width > 2 ? 2 : width;
}

}  // namespace

TextScan TextScanStart(const char* text, int32_t length, TextLayout layout) {
    return TextScan{reinterpret_cast<const uint8_t*>(text), length > 0 ? length : 0, layout, 0, 0};
}

bool TextScanNext(TextScan* s, TextSpan* span) {
    if (s->at >= s->length) return false;
    int32_t at = s->at;
    uint8_t b = s->text[at];
    span->start = at;
    span->column = s->column;
    span->length = 1;
    span->width = 1;
    span->kind = TextCodePage;
    if (b == Tab && s->layout.tabStops) {
        span->kind = TextTab;
        span->width = TabCells(s->layout, s->column);
    } else if (b == Tab || !s->layout.utf8) {
        // one byte, its glyph
    } else if (b >= 0x20 && b < 0x7F && (at + 1 >= s->length || s->text[at + 1] < 0x80)) {
        span->kind = TextCharacter;  // ASCII before ASCII: always a break
    } else {
        uint32_t code = 0;
        int n = Utf8Decode(s->text + at, s->length - at, &code);
        if (n > 0) Cluster(s, at, n, code, span);
    }
    s->at = at + span->length;
    s->column += span->width;
    return true;
}

namespace {

void ResetLine(TextCacheLine* line, const char* text, int32_t length, TextLayout layout) {
    line->text = text;
    line->layout = layout;
    int32_t spacing = length / (TextCacheMarks / 2);
    line->spacing = spacing > TextCacheMinSpacing ? spacing : TextCacheMinSpacing;
    line->count = 1;
    line->marks[0] = TextMark{0, 0};
}

bool SameLayout(TextLayout a, TextLayout b) {
    return a.utf8 == b.utf8 && a.tabStops == b.tabStops && (!a.tabStops || a.tabWidth == b.tabWidth);
}

// The cache's record of the line, made when there is none (taking the
// slot used longest ago); null for short lines or without a cache.
TextCacheLine* LineFor(TextColumnCache* cache, const char* text, int32_t length, TextLayout layout) {
    if (cache == nullptr || text == nullptr || length < TextCacheMinLength) return nullptr;
    ++cache->clock;
    TextCacheLine* oldest = nullptr;
    for (TextCacheLine& line : cache->lines) {
        if (line.text == text) {
            if (!SameLayout(line.layout, layout)) ResetLine(&line, text, length, layout);
            line.used = cache->clock;
            return &line;
        }
        bool older =
            oldest == nullptr || (oldest->text != nullptr && (line.text == nullptr || line.used < oldest->used));
        if (older) oldest = &line;
    }
    ResetLine(oldest, text, length, layout);
    oldest->used = cache->clock;
    return oldest;
}

// Keeps every other mark, doubling the spacing, when the marks are full.
void Thin(TextCacheLine* line) {
    int kept = 0;
    for (int i = 0; i < line->count; i += 2) line->marks[kept++] = line->marks[i];
    line->count = kept;
    line->spacing *= 2;
}

// The index of the last mark at or before the target (by byte or column).
int MarkBefore(const TextCacheLine* line, int32_t target, bool byByte, int32_t length) {
    int low = 0, high = line->count - 1;
    while (low < high) {
        int mid = (low + high + 1) / 2;
        const TextMark& m = line->marks[mid];
        int32_t key = byByte ? m.byte : m.column;
        if (key <= target && m.byte < length) low = mid;
        else high = mid - 1;
    }
    return low;
}

// The character holding the target byte (byByte) or covering the target
// column; past the end, the empty cell standing for it.
TextSpan Locate(const char* text, int32_t length, int32_t target, bool byByte, TextLayout layout,
                TextColumnCache* cache) {
    if (length < 0) length = 0;
    if (target < 0) target = 0;
    TextScan s = TextScanStart(text, length, layout);
    TextCacheLine* line = LineFor(cache, text, length, layout);
    bool extending = line == nullptr;
    if (line != nullptr) {
        int k = MarkBefore(line, target, byByte, length);
        s.at = line->marks[k].byte;
        s.column = line->marks[k].column;
        extending = k == line->count - 1;
    }
    TextSpan span{};
    while (TextScanNext(&s, &span)) {
        if (line != nullptr && extending && span.start >= line->marks[line->count - 1].byte + line->spacing) {
            if (line->count == TextCacheMarks) Thin(line);
            line->marks[line->count++] = TextMark{span.start, span.column};
        }
        if (byByte ? target < span.start + span.length : target < span.column + span.width) return span;
    }
    TextSpan past{0, 0, 0, 1, TextPastEnd};
    if (byByte) {
        past.start = target;
        past.column = s.column + (target - length);
    } else {
        past.column = target;
        past.start = length + (target - s.column);
    }
    return past;
}

}  // namespace

TextSpan TextSpanAtByte(const char* text, int32_t length, int32_t byte, TextLayout layout, TextColumnCache* cache) {
    return Locate(text, length, byte, true, layout, cache);
}

TextSpan TextSpanAtColumn(const char* text, int32_t length, int32_t column, TextLayout layout, TextColumnCache* cache) {
    return Locate(text, length, column, false, layout, cache);
}

int32_t TextWidth(const char* text, int32_t length, TextLayout layout, TextColumnCache* cache) {
    if (length <= 0) return 0;
    return TextSpanAtByte(text, length, length, layout, cache).column;
}

void TextColumnsChanged(TextColumnCache* cache, const char* text, int32_t from) {
    if (cache == nullptr || text == nullptr) return;
    for (TextCacheLine& line : cache->lines) {
        if (line.text != text) continue;
        // A mark stays while its character's first code point lies wholly
        // before the change: what comes before a mark decides its column,
        // and that first code point whether a character starts there.
        while (line.count > 1 && line.marks[line.count - 1].byte + Utf8LongestForm > from) --line.count;
    }
}

void TextColumnsMoved(TextColumnCache* cache, const char* from, const char* to) {
    if (cache == nullptr || from == nullptr || from == to) return;
    TextColumnsForget(cache, to);
    for (TextCacheLine& line : cache->lines)
        if (line.text == from) line.text = to;
}

void TextColumnsForget(TextColumnCache* cache, const char* text) {
    if (cache == nullptr || text == nullptr) return;
    for (TextCacheLine& line : cache->lines)
        if (line.text == text) line.text = nullptr;
}

void TextColumnsForgetAll(TextColumnCache* cache) {
    if (cache == nullptr) return;
    for (TextCacheLine& line : cache->lines) line.text = nullptr;
}
