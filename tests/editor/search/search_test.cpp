// The search primitives over a file's lines (case folding, the loop rule,
// the skip rule) and the Replace All engine: its counts, where it ends when
// the replacement holds the search string, and backward passes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/search/search.h"
#include "tests/editor/search/textfixture.h"

namespace {

class Search : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        SearchCaseSensitive = 0;
        SearchLoop = 1;
        SearchForward = 1;
    }
    static void Strings(const char* search, const char* replace) {
        strcpy(SearchString, search);
        strcpy(ReplaceString, replace);
    }
};

TEST(FindInLine, FoldsOnlyAsciiLettersAndFindsOverlaps) {
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        int32_t from, first;  // FindFirstIn from column from
        int32_t limit, last;  // FindLastBefore limit
    } cases[] = {
        {"xxABCxaBc", "abc", false, 0, 2, 100, 6},
        {"xxABCxaBc", "abc", true, 0, -1, 100, -1},
        {"xxABCxaBc", "aBc", true, 0, 6, 100, 6},
        {"xxABCxaBc", "abc", false, 3, 6, 8, 2},      // the second one is not wholly before 8
        {"\x82\x82", "\xA2", false, 0, -1, 100, -1},  // bytes above 127 are never folded
        {"a\x82z", "\x82", false, 0, 1, 100, 1},
        {"aaaa", "aa", true, 1, 1, 100, 2},  // overlapping: the last starts at 2
        {"aaaa", "aa", true, 3, -1, 3, 1},
        {"abc", "", true, 0, -1, 100, -1},  // an empty string matches nothing
        {"ab", "abc", false, 0, -1, 100, -1},
        {"[{", "{", true, 2, -1, 0, -1},
    };
    for (const Case& c : cases) {
        int32_t n = (int32_t)strlen(c.pattern), len = (int32_t)strlen(c.text);
        EXPECT_EQ(FindFirstIn(c.text, len, c.from, c.pattern, n, c.caseSensitive), c.first)
            << c.text << " / " << c.pattern;
        EXPECT_EQ(FindLastBefore(c.text, len, c.limit, c.pattern, n, c.caseSensitive), c.last)
            << c.text << " / " << c.pattern;
    }
}

// In UTF-8 text every letter folds whose two cases have as many bytes;
// the match is as long as the pattern, and bytes that are not UTF-8 are
// compared as they are (letters a-z folded).
TEST(FindInLine, FoldsEveryLetterInUtf8) {
    struct Case {
        const char* what;
        const char* text;
        const char* pattern;
        bool caseSensitive;
        int32_t first, last;  // FindFirstIn from 0, FindLastBefore the end
    } cases[] = {
        {"accents", "un caf\xc3\xa9 CAF\xc3\x89", "CAF\xc3\x89", false, 3, 9},
        {"accents, case kept", "un caf\xc3\xa9 CAF\xc3\x89", "caf\xc3\xa9", true, 3, 3},
        {"Cyrillic", "\xd0\x96\xd1\x83\xd0\xba", "\xd0\xb6\xd0\xa3\xd0\x9a", false, 0, 0},
        {"Greek", "x\xce\x91\xce\x92", "\xce\xb1\xce\xb2", false, 1, 1},
        {"first bytes that differ", "a\xd1\x90", "\xd0\x80", false, 1, 1},  // U+0450 and U+0400
        {"other byte lengths do not meet", "\xc4\xb1", "I", false, -1, -1},
        {"a letter is not a letter with a mark", "e\xcc\x81", "\xc3\xa9", false, -1, -1},
        {"bad bytes as they are",
         "\xff"
         "A\xc3(",
         "\xff"
         "a\xc3(",
         false, 0, 0},
        {"a bad byte does not fold", "\xe9", "\xc9", false, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t n = (int32_t)strlen(c.pattern), len = (int32_t)strlen(c.text);
        EXPECT_EQ(FindFirstIn(c.text, len, 0, c.pattern, n, c.caseSensitive, true), c.first) << c.what;
        EXPECT_EQ(FindLastBefore(c.text, len, len, c.pattern, n, c.caseSensitive, true), c.last) << c.what;
    }
}

TEST_F(Search, AUtf8FileIsSearchedIgnoringCaseBeyondAscii) {
    Load(
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "GR\xc3\x9c\xc3\x9f"
         "E"});
    strcpy(SearchString,
           "gr\xc3\xbc\xc3\x9f"
           "e");
    CurrentFile->charset = CharsetPc437;  // only a-z fold: \xbc and \x9c differ
    SearchHit h = SearchForwardFrom({0, 0});
    EXPECT_EQ(h.at.line, 0);
    EXPECT_TRUE(h.looped);
    CurrentFile->charset = CharsetUtf8;
    h = SearchForwardFrom({0, 0});
    EXPECT_EQ(h.at.line, 1);
    EXPECT_EQ(h.at.column, 0);
    EXPECT_FALSE(h.looped);
}

TEST_F(Search, ForwardLooksAfterTheColumnThenWrapsWithLoop) {
    Load({"one two", "two", "three two"});
    struct Case {
        TextPosition from;
        bool loop;
        int32_t line, column;
        bool looped;
    } cases[] = {
        {{0, 0}, true, 0, 4, false},   {{0, 4}, true, 1, 0, false},   // the match under the cursor is passed over
        {{1, 0}, true, 2, 6, false},   {{2, 6}, true, 0, 4, true},    // past the last: round from line 0
        {{2, 6}, false, -1, 0, false}, {{2, -1}, true, 2, 6, false},  // before the first character
        {{0, 40}, true, 1, 0, false},                                 // beyond the line's end
    };
    strcpy(SearchString, "TWO");
    for (const Case& c : cases) {
        SearchLoop = c.loop;
        SearchHit h = SearchForwardFrom(c.from);
        EXPECT_EQ(h.at.line, c.line) << c.from.line << "," << c.from.column;
        if (c.line >= 0) {
            EXPECT_EQ(h.at.column, c.column) << c.from.line << "," << c.from.column;
            EXPECT_EQ(h.looped, c.looped) << c.from.line << "," << c.from.column;
        }
    }
}

TEST_F(Search, SingleOccurrenceAtTheCursorIsFoundAgainOnlyByLooping) {
    Load({"abc", "xyz", "end"});
    strcpy(SearchString, "xyz");
    SearchHit h = SearchForwardFrom({1, 0});
    EXPECT_EQ(h.at.line, 1);
    EXPECT_EQ(h.at.column, 0);
    EXPECT_TRUE(h.looped);
    h = SearchBackwardFrom({1, 0}, false);
    EXPECT_EQ(h.at.line, 1);
    EXPECT_TRUE(h.looped);
    SearchLoop = 0;
    EXPECT_EQ(SearchForwardFrom({1, 0}).at.line, -1);
    EXPECT_EQ(SearchBackwardFrom({1, 0}, false).at.line, -1);
}

TEST_F(Search, BackwardWithAndWithoutTheSkipRule) {
    Load({"abc abc", "xx abc abc", "abc"});
    struct Case {
        TextPosition from;
        bool skip, loop;
        int32_t line, column;
        bool looped;
    } cases[] = {
        {{1, 10}, false, true, 1, 7, false},
        {{1, 10}, true, true, 1, 7, false},  // the occurrence right before the cursor
        {{1, 7}, true, true, 1, 3, false},   // from a match: the one before it
        {{1, 7}, false, true, 1, 3, false},
        {{1, 6}, false, true, 1, 3, false},  // 3..5 lies wholly before 6
        {{1, 2}, true, true, 0, 4, false},   // skip makes the limit negative: previous line
        {{0, 2}, true, false, 2, 0, false},  // from line 0: the last line, whatever Loop says
        {{0, 2}, false, false, -1, 0, false},
        {{0, 2}, false, true, 2, 0, true},
        {{0, 99}, false, true, 0, 4, false},  // limit beyond the line: the whole line
    };
    strcpy(SearchString, "abc");
    for (const Case& c : cases) {
        SearchLoop = c.loop;
        SearchHit h = SearchBackwardFrom(c.from, c.skip);
        EXPECT_EQ(h.at.line, c.line) << c.from.line << "," << c.from.column << " skip " << c.skip;
        if (c.line >= 0) {
            EXPECT_EQ(h.at.column, c.column) << c.from.line << "," << c.from.column;
            EXPECT_EQ(h.looped, c.looped) << c.from.line << "," << c.from.column;
        }
    }
}

TEST_F(Search, ReplaceAllCounts) {
    struct Case {
        std::vector<std::string> lines;
        const char* search;
        const char* replace;
        TextPosition start;
        bool forward, loop;
        int64_t count;
        std::vector<std::string> after;
    } cases[] = {
        {{"xaaax"}, "a", "b", {0, 0}, true, true, 3, {"xbbbx"}},
        {{"none here"}, "zz", "y", {0, 0}, true, true, 0, {"none here"}},
        {{"abc"}, "", "y", {0, 0}, true, true, 0, {"abc"}},
        // From the middle: the rest of the file first, then round from the top.
        {{"ab", "ab", "ab"}, "ab", "X", {1, 0}, true, true, 3, {"X", "X", "X"}},
        {{"ab", "ab", "ab"}, "ab", "X", {1, 0}, true, false, 1, {"ab", "ab", "X"}},
        // A replacement holding the search string: one pass, then it stops.
        {{"a a", "a"}, "a", "aa", {0, 0}, true, true, 3, {"aa aa", "aa"}},
        {{"xa", "a", "ya"}, "a", "ba", {1, 0}, true, true, 3, {"xba", "ba", "yba"}},
        {{"aaa"}, "aa", "aaa", {0, 0}, true, true, 2, {"aaaaa"}},
        // An empty replacement removes each match.
        {{"abcabc", "c"}, "c", "", {0, 0}, true, true, 3, {"abab", ""}},
        // Backward: from the cursor towards the top, round the end, once.
        {{"ab ab", "ab", "ab"}, "ab", "X", {1, 2}, false, true, 4, {"X X", "X", "X"}},
        {{"ab ab", "ab", "ab"}, "ab", "X", {1, 2}, false, false, 3, {"X X", "X", "ab"}},
        {{"a", "a a", "a"}, "a", "aa", {1, 2}, false, true, 4, {"aa", "aa aa", "aa"}},
    };
    for (const Case& c : cases) {
        Load(c.lines);
        Strings(c.search, c.replace);
        SearchLoop = c.loop;
        ReplaceAllResult r = ReplaceAllMatches(c.start, c.forward);
        EXPECT_EQ(r.count, c.count) << c.search << " -> " << c.replace;
        EXPECT_EQ(r.removed, c.count) << c.search << " -> " << c.replace;
        EXPECT_EQ(Lines(), c.after) << c.search << " -> " << c.replace;
        EXPECT_EQ(CurrentFile->modified != 0, c.count > 0);
    }
}

TEST_F(Search, ReplaceAllEndsOnItsStartLine) {
    // The start line itself: the part after the cursor first, the part before
    // it (and the match under it) after wrapping, nothing twice.
    Load({"aXaXa"});
    Strings("a", "aa");
    ReplaceAllResult r = ReplaceAllMatches({0, 2}, true);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"aaXaaXaa"});
    EXPECT_TRUE(r.looped);

    Load({"aXaXa"});
    r = ReplaceAllMatches({0, 2}, false);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"aaXaaXaa"});
}

TEST_F(Search, ReplaceAllNextStartIsAfterTheLastInsertion) {
    Load({"one", "two one", "three"});
    Strings("one", "1");
    SearchLoop = 0;
    ReplaceAllResult r = ReplaceAllMatches({0, -1}, true);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.nextStart.line, 1);
    EXPECT_EQ(r.nextStart.column, 4);
}

TEST_F(Search, ReplaceAllCountsPast32767) {
    std::vector<std::string> lines(40000, "x-y");
    Load(lines);
    Strings("-", "+");
    ReplaceAllResult r = ReplaceAllMatches({0, 0}, true);
    EXPECT_EQ(r.count, 40000);
    EXPECT_EQ(std::string(LineText(39999)), "x+y");
}

TEST_F(Search, FailedInsertionLeavesTheMatchRemovedAndGoesOn) {
    Load({"ab"});
    Strings("a", "0123456789012345678901234567890123456789");
    HeapSetBudget(HeapUsed());  // no room for any growth
    ReplaceAllResult r = ReplaceAllMatches({0, -1}, true);
    HeapSetBudget(HeapDefaultBudget);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"b"});
    ASSERT_FALSE(TextMessages().empty());
    EXPECT_EQ(TextMessages()[0], "Out of memory m.s.n.");
}

}  // namespace
