// The screen columns of a line: a table of lines in many scripts, with
// tabs and with every kind of bad UTF-8, each with the characters it must
// be cut into (bytes, cells, kind); every byte and every column of each
// line must then lead back to its character, and past the end to the empty
// cell standing for it. Long lines asked through the cache must get the
// same answers as a scan from the start, also after changes of their bytes.
#include "common/textcolumns.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr TextLayout Utf8Tabs{true, true, 8};
constexpr TextLayout Utf8NoTabs{true, false, 8};
constexpr TextLayout Pc437Tabs{false, true, 8};
constexpr TextLayout Pc437NoTabs{false, false, 8};

struct Cell {
    int32_t length;
    int32_t width;
    TextCellKind kind;
};
constexpr TextCellKind C = TextCharacter, P = TextCodePage, S = TextStandIn, T = TextTab;

struct LineCase {
    const char* what;
    std::string text;
    TextLayout layout;
    std::vector<Cell> cells;
};

std::vector<Cell> Repeat(Cell c, int n) { return std::vector<Cell>(n, c); }

const std::vector<LineCase>& Lines() {
    static const std::vector<LineCase> cases = {
        {"empty", "", Utf8Tabs, {}},
        {"ASCII", "ab c~", Utf8Tabs, Repeat({1, 1, C}, 5)},
        {"Latin precomposed", "caf\xc3\xa9", Utf8Tabs, {{1, 1, C}, {1, 1, C}, {1, 1, C}, {2, 1, C}}},
        {"Latin with a combining acute",
         "cafe\xcc\x81!",
         Utf8Tabs,
         {{1, 1, C}, {1, 1, C}, {1, 1, C}, {3, 1, C}, {1, 1, C}}},
        {"two combining marks on one base", "a\xcc\x81\xcc\xa3z", Utf8Tabs, {{5, 1, C}, {1, 1, C}}},
        {"German",
         "Gr\xc3\xbc\xc3\x9f"
         "e",
         Utf8Tabs,
         {{1, 1, C}, {1, 1, C}, {2, 1, C}, {2, 1, C}, {1, 1, C}}},
        {"Greek", "\xce\xb1\xce\xb2\xce\xb3", Utf8Tabs, Repeat({2, 1, C}, 3)},
        {"Cyrillic", "\xd0\x96\xd1\x83\xd0\xba", Utf8Tabs, Repeat({2, 1, C}, 3)},
        {"CJK", "\xe4\xb8\xad\xe6\x96\x87x", Utf8Tabs, {{3, 2, C}, {3, 2, C}, {1, 1, C}}},
        {"full-width letter", "\xef\xbc\xa1", Utf8Tabs, {{3, 2, C}}},
        {"Hangul jamo make one syllable", "\xe1\x84\x80\xe1\x85\xa1", Utf8Tabs, {{6, 2, C}}},
        {"emoji", "\xf0\x9f\x98\x80.", Utf8Tabs, {{4, 2, C}, {1, 1, C}}},
        {"emoji with a skin tone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", Utf8Tabs, {{8, 2, C}}},
        {"family joined by ZWJ",
         "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7",
         Utf8Tabs,
         {{18, 2, C}}},
        {"a flag and a half", "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xa9", Utf8Tabs, {{8, 2, C}, {4, 1, C}}},
        {"a combining mark with no base",
         "\xcc\x81"
         "a",
         Utf8Tabs,
         {{2, 1, S}, {1, 1, C}}},
        {"C0 controls and DEL", "\x01\x1b\x7f", Utf8Tabs, Repeat({1, 1, S}, 3)},
        {"a C0 control keeps no combining mark", "\x01\xcc\x81", Utf8Tabs, {{1, 1, S}, {2, 1, S}}},
        {"carriage return", "a\rb", Utf8Tabs, {{1, 1, C}, {1, 1, S}, {1, 1, C}}},
        {"C1 control", "\xc2\x85", Utf8Tabs, {{2, 1, S}}},
        {"zero width space",
         "a\xe2\x80\x8b"
         "b",
         Utf8Tabs,
         {{1, 1, C}, {3, 1, S}, {1, 1, C}}},
        {"byte order mark", "\xef\xbb\xbfx", Utf8Tabs, {{3, 1, S}, {1, 1, C}}},
        {"soft hyphen", "\xc2\xad", Utf8Tabs, {{2, 1, S}}},
        {"a lone joiner", "\xe2\x80\x8d", Utf8Tabs, {{3, 1, S}}},
        {"stray continuation bytes",
         "\x80\xbf"
         "a",
         Utf8Tabs,
         {{1, 1, P}, {1, 1, P}, {1, 1, C}}},
        {"lead byte cut by ASCII", "\xc3(", Utf8Tabs, {{1, 1, P}, {1, 1, C}}},
        {"two-byte cut at the end", "a\xc3", Utf8Tabs, {{1, 1, C}, {1, 1, P}}},
        {"three-byte cut at the end", "\xe4\xb8", Utf8Tabs, Repeat({1, 1, P}, 2)},
        {"four-byte cut at the end", "\xf0\x9f\x98", Utf8Tabs, Repeat({1, 1, P}, 3)},
        {"overlong slash", "\xc0\xaf", Utf8Tabs, Repeat({1, 1, P}, 2)},
        {"overlong three-byte", "\xe0\x80\xaf", Utf8Tabs, Repeat({1, 1, P}, 3)},
        {"overlong four-byte", "\xf0\x80\x80\xaf", Utf8Tabs, Repeat({1, 1, P}, 4)},
        {"surrogate", "\xed\xa0\x80", Utf8Tabs, Repeat({1, 1, P}, 3)},
        {"past U+10FFFF", "\xf4\x90\x80\x80", Utf8Tabs, Repeat({1, 1, P}, 4)},
        {"lead bytes no form starts with", "\xf5\xfe\xff", Utf8Tabs, Repeat({1, 1, P}, 3)},
        {"a bad byte ends a cluster", "e\xff\xcc\x81", Utf8Tabs, {{1, 1, C}, {1, 1, P}, {2, 1, S}}},
        {"a valid character after a cut one", "\xe4\xb8\xc3\xa9", Utf8Tabs, {{1, 1, P}, {1, 1, P}, {2, 1, C}}},
        {"tab stops",
         "\tab\t\xe4\xb8\xad\t",
         Utf8Tabs,
         {{1, 8, T}, {1, 1, C}, {1, 1, C}, {1, 6, T}, {3, 2, C}, {1, 6, T}}},
        {"a tab ends a cluster", "e\t\xcc\x81", Utf8Tabs, {{1, 1, C}, {1, 7, T}, {2, 1, S}}},
        {"tab width 1", "\t\t", {true, true, 1}, Repeat({1, 1, T}, 2)},
        {"tab width 32", "a\t", {true, true, 32}, {{1, 1, C}, {1, 31, T}}},
        {"tabs not stops show their glyph", "\ta", Utf8NoTabs, {{1, 1, P}, {1, 1, C}}},
        {"code page: every byte a glyph", "caf\xc3\xa9\x01", Pc437NoTabs, Repeat({1, 1, P}, 6)},
        {"code page: a tab stop", "\xb3\t", Pc437Tabs, {{1, 1, P}, {1, 7, T}}},
        {"code page: tabs not stops", "\t", Pc437NoTabs, {{1, 1, P}}},
    };
    return cases;
}

std::string Describe(const LineCase& c) { return c.what; }

std::vector<TextSpan> ScanAll(const std::string& text, TextLayout layout) {
    std::vector<TextSpan> spans;
    TextScan s = TextScanStart(text.data(), (int32_t)text.size(), layout);
    TextSpan span;
    while (TextScanNext(&s, &span)) spans.push_back(span);
    return spans;
}

TEST(TextColumns, CutsEachLineIntoItsCharacters) {
    for (const LineCase& c : Lines()) {
        std::vector<TextSpan> spans = ScanAll(c.text, c.layout);
        ASSERT_EQ(spans.size(), c.cells.size()) << Describe(c);
        int32_t at = 0, column = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].start, at) << Describe(c) << " #" << i;
            EXPECT_EQ(spans[i].column, column) << Describe(c) << " #" << i;
            EXPECT_EQ(spans[i].length, c.cells[i].length) << Describe(c) << " #" << i;
            EXPECT_EQ(spans[i].width, c.cells[i].width) << Describe(c) << " #" << i;
            EXPECT_EQ(spans[i].kind, c.cells[i].kind) << Describe(c) << " #" << i;
            at += c.cells[i].length;
            column += c.cells[i].width;
        }
        EXPECT_EQ(TextWidth(c.text.data(), (int32_t)c.text.size(), c.layout, nullptr), column) << Describe(c);
    }
}

bool SameSpan(const TextSpan& a, const TextSpan& b) {
    return a.start == b.start && a.length == b.length && a.column == b.column && a.width == b.width && a.kind == b.kind;
}

// Every byte and every column of a line leads back to the character that
// holds it; past the end each byte and column is one empty cell.
TEST(TextColumns, EveryByteAndColumnLeadsToItsCharacter) {
    for (const LineCase& c : Lines()) {
        const char* text = c.text.data();
        int32_t length = (int32_t)c.text.size();
        std::vector<TextSpan> spans = ScanAll(c.text, c.layout);
        int32_t width = TextWidth(text, length, c.layout, nullptr);
        for (const TextSpan& s : spans) {
            for (int32_t b = s.start; b < s.start + s.length; ++b)
                EXPECT_TRUE(SameSpan(TextSpanAtByte(text, length, b, c.layout, nullptr), s))
                    << Describe(c) << " byte " << b;
            for (int32_t col = s.column; col < s.column + s.width; ++col)
                EXPECT_TRUE(SameSpan(TextSpanAtColumn(text, length, col, c.layout, nullptr), s))
                    << Describe(c) << " column " << col;
        }
        for (int32_t k = 0; k < 3; ++k) {
            TextSpan byByte = TextSpanAtByte(text, length, length + k, c.layout, nullptr);
            EXPECT_EQ(byByte.kind, TextPastEnd) << Describe(c);
            EXPECT_EQ(byByte.start, length + k) << Describe(c);
            EXPECT_EQ(byByte.column, width + k) << Describe(c);
            EXPECT_EQ(byByte.length, 0) << Describe(c);
            TextSpan byColumn = TextSpanAtColumn(text, length, width + k, c.layout, nullptr);
            EXPECT_TRUE(SameSpan(byColumn, byByte)) << Describe(c) << " past the end by " << k;
        }
    }
}

// A tab takes the line to the next multiple of the tab width from every
// column it can stand at, for every width.
TEST(TextColumns, TabsReachTheNextStopFromEveryColumn) {
    const char* before[] = {"x", "\xc3\xa9", "\xe4\xb8\xad"};  // one cell, one cell, two cells
    for (int32_t tabWidth : {1, 2, 3, 4, 7, 8, 32}) {
        TextLayout layout{true, true, tabWidth};
        for (const char* unit : before) {
            std::string line;
            for (int n = 0; n < 40; ++n) {
                std::string text = line + "\ty";
                int32_t column = TextWidth(line.data(), (int32_t)line.size(), layout, nullptr);
                TextSpan tab = TextSpanAtByte(text.data(), (int32_t)text.size(), (int32_t)line.size(), layout, nullptr);
                EXPECT_EQ(tab.kind, TextTab);
                EXPECT_EQ(tab.column, column);
                EXPECT_EQ((tab.column + tab.width) % tabWidth, 0) << "width " << tabWidth << " at " << column;
                EXPECT_GE(tab.width, 1);
                EXPECT_LE(tab.width, tabWidth);
                line += unit;
            }
        }
    }
}

// Lines long enough for the cache, mixing every kind of character.
std::string LongLine(std::mt19937& random, int32_t size) {
    static const char* pieces[] = {
        "a",    "b ",   "\t",   "\xc3\xa9",     "e\xcc\x81",        "\xe4\xb8\xad", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
        "\xff", "\xcc", "\x81", "\xe2\x80\x8d", "\xf0\x9f\x87\xa9", "\x01",         "\xf0\x9f\x98"};
    std::string line;
    while ((int32_t)line.size() < size) line += pieces[random() % (sizeof pieces / sizeof *pieces)];
    return line;
}

void ExpectCacheAgrees(const std::string& line, TextLayout layout, TextColumnCache* cache, std::mt19937& random,
                       const std::string& when, int questions = 100) {
    const char* text = line.data();
    int32_t length = (int32_t)line.size();
    int32_t width = TextWidth(text, length, layout, nullptr);
    EXPECT_EQ(TextWidth(text, length, layout, cache), width) << when;
    for (int i = 0; i < questions; ++i) {
        int32_t byte = (int32_t)(random() % (length + 5));
        int32_t column = (int32_t)(random() % (width + 5));
        ASSERT_TRUE(SameSpan(TextSpanAtByte(text, length, byte, layout, cache),
                             TextSpanAtByte(text, length, byte, layout, nullptr)))
            << when << ": byte " << byte;
        ASSERT_TRUE(SameSpan(TextSpanAtColumn(text, length, column, layout, cache),
                             TextSpanAtColumn(text, length, column, layout, nullptr)))
            << when << ": column " << column;
    }
}

TEST(TextColumns, CachedAnswersAgreeWithAScanAlsoAfterChanges) {
    auto cache = std::make_unique<TextColumnCache>();
    TextColumnsForgetAll(cache.get());
    std::mt19937 random(18);
    for (TextLayout layout : {Utf8Tabs, Utf8NoTabs, Pc437Tabs}) {
        std::string line = LongLine(random, 30000);
        ExpectCacheAgrees(line, layout, cache.get(), random, "fresh");
        for (int edit = 0; edit < 40; ++edit) {
            // A change anywhere, told to the cache, in place when the
            // buffer keeps its size (the cache knows lines by their buffer).
            int32_t at = (int32_t)(random() % line.size());
            std::string piece = LongLine(random, 1 + (int32_t)(random() % 4));
            line.replace(at, std::min(piece.size(), line.size() - at), piece);
            line.resize(30000 + (random() % 3000), 'z');
            TextColumnsChanged(cache.get(), line.data(), at);
            ExpectCacheAgrees(line, layout, cache.get(), random, "after change " + std::to_string(edit), 40);
        }
        TextColumnsForget(cache.get(), line.data());
    }
}

// A line that grows past what the marks cover at their spacing: they
// thin out as the scan goes on, and still answer right.
TEST(TextColumns, MarksThinOutOnALineThatGrows) {
    auto cache = std::make_unique<TextColumnCache>();
    TextColumnsForgetAll(cache.get());
    std::mt19937 random(437);
    const int32_t grown = 3 * TextCacheMarks / 2 * TextCacheMinSpacing;
    std::string line;
    line.reserve(grown + 64);  // one buffer all along, as a line grown in place
    line.append(LongLine(random, TextCacheMinLength));
    ExpectCacheAgrees(line, Utf8Tabs, cache.get(), random, "short", 10);
    int32_t was = (int32_t)line.size();
    line += LongLine(random, grown - was);
    ASSERT_EQ((const void*)line.data(), (const void*)cache->lines[0].text) << "the first free slot, same buffer";
    TextColumnsChanged(cache.get(), line.data(), was);
    ExpectCacheAgrees(line, Utf8Tabs, cache.get(), random, "grown", 10);
    const TextCacheLine& cached = cache->lines[0];
    EXPECT_GT(cached.spacing, TextCacheMinSpacing) << "the marks thinned out";
    EXPECT_LE(cached.count, TextCacheMarks);
    EXPECT_GT(cached.count, TextCacheMarks / 4);
}

// A change just after a mark can join the character there to the one
// before it (a byte that completes a combining mark): the mark must go.
TEST(TextColumns, AChangeNextToAMarkDropsIt) {
    auto cache = std::make_unique<TextColumnCache>();
    TextColumnsForgetAll(cache.get());
    // "e", then the first byte of a combining acute cut by "x": the bad
    // byte and "x" are cells of their own, all along the line.
    std::string line;
    while (line.size() < 200000) line += "e\xccx";
    const char* text = line.data();
    int32_t length = (int32_t)line.size();
    TextWidth(text, length, Utf8Tabs, cache.get());  // marks all along
    const TextCacheLine* cached = nullptr;
    for (const TextCacheLine& l : cache->lines)
        if (l.text == text) cached = &l;
    ASSERT_NE(cached, nullptr);
    std::vector<int32_t> badBytes;  // marks on a cut lead byte
    for (int i = 0; i < cached->count; ++i)
        if (cached->marks[i].byte % 3 == 1) badBytes.push_back(cached->marks[i].byte);
    ASSERT_GT(badBytes.size(), 3u);
    for (int32_t mark : badBytes) {
        TextWidth(text, length, Utf8Tabs, cache.get());
        line[mark + 1] = '\x81';  // "e" U+0301: the three bytes are one character now
        TextColumnsChanged(cache.get(), text, mark + 1);
        for (int32_t b = mark - 2; b < mark + 4; ++b)
            ASSERT_TRUE(SameSpan(TextSpanAtByte(text, length, b, Utf8Tabs, cache.get()),
                                 TextSpanAtByte(text, length, b, Utf8Tabs, nullptr)))
                << "byte " << b << " after the change at " << mark + 1;
        int32_t column = TextSpanAtByte(text, length, mark, Utf8Tabs, nullptr).column;
        for (int32_t col = column - 1; col < column + 3; ++col)
            ASSERT_TRUE(SameSpan(TextSpanAtColumn(text, length, col, Utf8Tabs, cache.get()),
                                 TextSpanAtColumn(text, length, col, Utf8Tabs, nullptr)))
                << "column " << col;
        line[mark + 1] = 'x';
        TextColumnsChanged(cache.get(), text, mark + 1);
    }
}

}  // namespace
