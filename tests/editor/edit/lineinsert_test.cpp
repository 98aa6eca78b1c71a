// Bulk insertion of text with line breaks: where the pieces go, the break
// rules, NUL bytes, bookmarks following the new lines, and the piecewise
// way taken when memory runs short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit/lineinsert.h"
#include "editor/screen/editstate.h"
#include "tests/editor/search/textfixture.h"

namespace {

// Drives InsertLinesAt on small loaded texts and compares the lines, the reported end position and
// the bookmarks afterwards. The first tests cover normal insertion and refused places; the last
// one squeezes the heap budget so that the insertion must give up partway. Bookmarks and the heap
// budget outlive a single call, so the tests that change them put them back themselves.
class LineInsertTest : public TextFixture {};

struct InsertCase {
    const char* name;
    std::vector<std::string> lines;
    int32_t line, column;
    std::string text;
    LineBreakRule rule;
    std::vector<std::string> after;
    // The place just after the last inserted character: "1\n2\n3" put in at (0, 1) ends at (2, 1),
    // before the "bc" that was split off.
    TextPosition end;
};

TEST_F(LineInsertTest, PiecesGoWhereSplitsWouldPutThem) {
    // The explicit length keeps the NUL and the "b"; built from the literal alone, the string
    // would end after "a".
    const std::string nul("a\0b", 3);
    const InsertCase cases[] = {
        {"no break", {"abc"}, 0, 1, "XY", BreakLineFeed, {"aXYbc"}, {0, 3}},
        {"line feeds", {"abc"}, 0, 1, "1\n2\n3", BreakLineFeed, {"a1", "2", "3bc"}, {2, 1}},
        {"every terminal break", {"abc"}, 0, 1, "1\r\n2\r3\n", BreakAny, {"a1", "2", "3", "bc"}, {3, 0}},
        {"two CRs are two breaks", {"abc"}, 0, 3, "\r\r", BreakAny, {"abc", "", ""}, {2, 0}},
        {"a CR is a character to the cut buffer's rule", {"abc"}, 0, 1, "1\r2", BreakLineFeed, {"a1\r2bc"}, {0, 4}},
        {"a break at the end", {"abc"}, 0, 3, "x\n", BreakLineFeed, {"abcx", ""}, {1, 0}},
        {"at column 0", {"abc"}, 0, 0, "x\ny", BreakLineFeed, {"x", "yabc"}, {1, 1}},
        {"in the middle of a file", {"l0", "l1", "l2"}, 1, 1, "A\nB", BreakLineFeed, {"l0", "lA", "B1", "l2"}, {2, 1}},
        {"many lines", {"<>"}, 0, 1, "1\n2\n3\n4\n5\n6", BreakLineFeed, {"<1", "2", "3", "4", "5", "6>"}, {5, 1}},
        {"NUL stands as 250",
         {"[]"},
         0,
         1,
         nul + "\n" + nul,
         BreakLineFeed,
         {"[a\xFA"
          "b",
          "a\xFA"
          "b]"},
         {1, 3}},
    };
    for (const InsertCase& c : cases) {
        Load(c.lines);
        // An impossible position, so a call that succeeds without setting end is noticed.
        TextPosition end{-9, -9};
        ASSERT_EQ(InsertLinesAt(c.line, c.column, c.text.data(), (int64_t)c.text.size(), c.rule, &end), 0) << c.name;
        EXPECT_EQ(Lines(), c.after) << c.name;
        EXPECT_EQ(end.line, c.end.line) << c.name;
        EXPECT_EQ(end.column, c.end.column) << c.name;
        for (int32_t i = 0; i < CurrentFile->lineCount; i++)
            EXPECT_LE(LineLength(i), LineCapacity(i)) << c.name << " line " << i;
    }
}

TEST_F(LineInsertTest, RefusesAPlaceOutsideTheText) {
    Load({"abc"});
    TextPosition end;
    // Column 3, the line's length, is still a valid place, as the table above uses it; column 4 is
    // the first one refused. The next call names a line just past the last.
    EXPECT_EQ(InsertLinesAt(0, 4, "x\ny", 3, BreakLineFeed, &end), -1);
    EXPECT_EQ(InsertLinesAt(1, 0, "x\ny", 3, BreakLineFeed, &end), -1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"abc"});
}

TEST_F(LineInsertTest, BookmarksBelowFollowTheNewLines) {
    Load({"l0", "l1", "l2", "l3"});
    Bookmarks[0] = {CurrentFileIndex, 1, 0};
    Bookmarks[1] = {CurrentFileIndex, 2, 1};
    Bookmarks[2] = {CurrentFileIndex, -1, 0};
    TextPosition end;
    ASSERT_EQ(InsertLinesAt(1, 1, "a\nb\nc", 5, BreakLineFeed, &end), 0);
    EXPECT_EQ(Bookmarks[0].line, 1);
    EXPECT_EQ(Bookmarks[1].line, 4);
    EXPECT_EQ(Bookmarks[2].line, -1);
    for (Bookmark& b : Bookmarks) b.line = -1;
}

TEST_F(LineInsertTest, ShortOfMemoryGoesPieceByPieceAndStopsCleanly) {
    std::string text;
    for (int i = 0; i < 200; i++) text += "piece number " + std::to_string(i) + "\n";
    for (uint64_t room : {100ull, 2000ull, 6000ull}) {
        Load({"head", "tail"});
        TextMessages().clear();
        // The budget is counted from what is in use after loading, so room is what the insertion
        // itself may take. The text is 3290 bytes, yet even 6000 bytes of room must not be enough.
        HeapSetBudget(HeapUsed() + room);
        TextPosition end;
        int result = InsertLinesAt(0, 4, text.data(), (int64_t)text.size(), BreakLineFeed, &end);
        HeapSetBudget(HeapDefaultBudget);
        EXPECT_EQ(result, -1) << room;
        EXPECT_FALSE(TextMessages().empty()) << room;
        // What went in is the text's beginning, in order, and the file still holds the tail.
        std::vector<std::string> lines = Lines();
        std::string joined;
        for (size_t i = 0; i < lines.size(); i++) joined += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        ASSERT_GE(joined.size(), 8u) << room;
        EXPECT_EQ(joined.substr(0, 4), "head") << room;
        EXPECT_EQ(joined.substr(joined.size() - 5), "\ntail") << room;
        // Takes off the 4 bytes of "head" and the 5 of "\ntail", which leaves what was inserted.
        // An empty remainder also passes the comparison below, since nothing may have fitted.
        std::string inserted = joined.substr(4, joined.size() - 9);
        EXPECT_EQ(text.compare(0, inserted.size(), inserted), 0) << room << ": " << inserted;
        EXPECT_LT(end.line, CurrentFile->lineCount) << room;
    }
}

}  // namespace
