// Fuzz target for the screen columns of a line: the first byte chooses the
// layout (UTF-8 or code page, tab stops, the tab width), the second where
// a change falls; the rest is the line. Checked: the characters cover
// every byte and every column exactly once, in order; a code page cell is
// one byte, a character or stand-in whole valid UTF-8, a tab stop a tab
// ending on a multiple of the width; every byte and every column leads
// back to its character and past the end to the empty cell standing for
// it. The line repeated past the cache's threshold gives through the cache
// the answers of a scan from the start, also after a change of its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/utf8.h"
#include "common/textcolumns.h"

namespace {

void Check(bool ok) {
    if (!ok) abort();
}

bool SameSpan(const TextSpan& a, const TextSpan& b) {
    return a.start == b.start && a.length == b.length && a.column == b.column && a.width == b.width && a.kind == b.kind;
}

bool WholeUtf8(const uint8_t* p, int32_t n) {
    while (n > 0) {
        uint32_t code = 0;
        int m = Utf8Decode(p, n, &code);
        if (m == 0) return false;
        p += m;
        n -= m;
    }
    return true;
}

// The characters of the line, checked as they come.
std::vector<TextSpan> CheckedScan(const std::string& line, TextLayout layout) {
    std::vector<TextSpan> spans;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(line.data());
    TextScan s = TextScanStart(line.data(), (int32_t)line.size(), layout);
    TextSpan span;
    int32_t at = 0, column = 0;
    while (TextScanNext(&s, &span)) {
        Check(span.start == at && span.column == column && span.length >= 1 && span.width >= 1);
        Check(span.start + span.length <= (int32_t)line.size());
        switch (span.kind) {
            case TextCodePage: Check(span.length == 1 && span.width == 1); break;
            case TextCharacter:
                Check(span.width <= 2 && WholeUtf8(bytes + span.start, span.length));
                Check(layout.utf8);
                break;
            case TextStandIn:
                Check(span.width == 1 && layout.utf8 && WholeUtf8(bytes + span.start, span.length));
                break;
            case TextTab:
                Check(layout.tabStops && span.length == 1 && bytes[span.start] == '\t');
                Check(span.width <= layout.tabWidth && (span.column + span.width) % layout.tabWidth == 0);
                break;
            default: Check(false);
        }
        if (bytes[span.start] == '\t' && !layout.tabStops) Check(span.kind == TextCodePage);
        at += span.length;
        column += span.width;
        spans.push_back(span);
    }
    Check(at == (int32_t)line.size());
    Check(TextWidth(line.data(), (int32_t)line.size(), layout, nullptr) == column);
    return spans;
}

void CheckQuestions(const std::string& line, TextLayout layout, const std::vector<TextSpan>& spans) {
    const char* text = line.data();
    int32_t length = (int32_t)line.size();
    int32_t width = 0;
    for (const TextSpan& s : spans) {
        for (int32_t b = s.start; b < s.start + s.length; ++b)
            Check(SameSpan(TextSpanAtByte(text, length, b, layout, nullptr), s));
        for (int32_t c = s.column; c < s.column + s.width; ++c)
            Check(SameSpan(TextSpanAtColumn(text, length, c, layout, nullptr), s));
        width = s.column + s.width;
    }
    for (int32_t k = 0; k < 2; ++k) {
        TextSpan past = TextSpanAtByte(text, length, length + k, layout, nullptr);
        Check(past.kind == TextPastEnd && past.start == length + k && past.column == width + k);
        Check(SameSpan(TextSpanAtColumn(text, length, width + k, layout, nullptr), past));
    }
}

// The cached answers at some bytes and columns (spread by a simple step
// through the line) against the characters of one plain scan.
void CheckCache(std::string& line, TextLayout layout, TextColumnCache* cache, uint32_t seed) {
    const char* text = line.data();
    int32_t length = (int32_t)line.size();
    std::vector<TextSpan> spans;
    TextScan s = TextScanStart(text, length, layout);
    TextSpan span;
    while (TextScanNext(&s, &span)) spans.push_back(span);
    int32_t width = s.column;
    Check(TextWidth(text, length, layout, cache) == width);
    uint32_t r = seed | 1;
    for (int i = 0; i < 8; ++i) {
        r = r * 1103515245u + 12345u;
        const TextSpan& want = spans[(r >> 8) % spans.size()];
        int32_t byte = want.start + (int32_t)((r >> 4) % (uint32_t)want.length);
        int32_t column = want.column + (int32_t)((r >> 12) % (uint32_t)want.width);
        Check(SameSpan(TextSpanAtByte(text, length, byte, layout, cache), want));
        Check(SameSpan(TextSpanAtColumn(text, length, column, layout, cache), want));
    }
    TextSpan past = TextSpanAtByte(text, length, length + 1, layout, cache);
    Check(past.kind == TextPastEnd && past.column == width + 1);
    Check(SameSpan(TextSpanAtColumn(text, length, width + 1, layout, cache), past));
}

TextColumnCache gCache;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    TextLayout layout{(data[0] & 1) == 0, (data[0] & 2) == 0, 1 + (data[0] >> 3) % TabWidthMost};
    uint8_t where = data[1];
    std::string line(reinterpret_cast<const char*>(data + 2), size - 2);
    if (line.size() > 512) return 0;  // each byte is asked about by a scan from the start
    std::vector<TextSpan> spans = CheckedScan(line, layout);
    CheckQuestions(line, layout, spans);

    if (line.empty()) return 0;
    std::string longLine;
    while ((int32_t)longLine.size() < TextCacheMinLength + TextCacheMinSpacing) longLine += line;
    TextColumnsForgetAll(&gCache);
    uint32_t seed = (uint32_t)size * 2654435761u ^ data[size - 1];
    CheckCache(longLine, layout, &gCache, seed);
    // The line's own bytes written over the long one at a chosen place.
    size_t at = (size_t)where * longLine.size() / 256;
    for (size_t i = 0; i < line.size() && at + i < longLine.size(); ++i) longLine[at + i] = line[line.size() - 1 - i];
    TextColumnsChanged(&gCache, longLine.data(), (int32_t)at);
    CheckCache(longLine, layout, &gCache, seed + 1);
    return 0;
}
