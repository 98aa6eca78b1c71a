// Bookmarks through line changes: set entries of the current file follow
// deletions and insertions above them and stay within the file; entries
// of other files and unset ones do not move.
#include <gtest/gtest.h>

#include "editor/edit/bookmarks.h"
#include "editor/screen/editstate.h"
#include "tests/editor/search/textfixture.h"

namespace {

class BookmarkFollow : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        for (Bookmark& b : Bookmarks) b = Bookmark{-1, -1, 0};
    }
};

std::vector<std::string> Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; i++) lines.push_back("line " + std::to_string(i));
    return lines;
}

TEST_F(BookmarkFollow, FollowLineDeletionsAndSplits) {
    struct Case {
        const char* what;
        int32_t line;  // the bookmark's line before
        void (*change)();
        int32_t after;  // its line after
    } cases[] = {
        {"three lines above", 8, [] { DeleteLines(2, 4); }, 5},
        {"on the first deleted line", 5, [] { DeleteLines(5, 7); }, 5},
        {"inside the deleted range", 6, [] { DeleteLines(5, 7); }, 3},
        {"below the range", 8, [] { DeleteLines(5, 7); }, 5},
        {"down to the end", 9, [] { DeleteLines(6, 9); }, 5},
        {"above the change", 2, [] { DeleteLines(5, 7); }, 2},
        {"a split above", 4, [] { SplitLine(1, 2); }, 5},
        {"a split on its line", 4, [] { SplitLine(4, 2); }, 4},
        {"a join above", 4, [] { JoinLines(0); }, 3},
    };
    for (const Case& c : cases) {
        Load(Numbered(10));
        Bookmarks[0] = Bookmark{0, c.line, 3};
        Bookmarks[1] = Bookmark{1, c.line, 3};  // another file: stays
        Bookmarks[2] = Bookmark{0, -1, 0};      // unset: stays unset
        c.change();
        EXPECT_EQ(Bookmarks[0].line, c.after) << c.what;
        EXPECT_EQ(Bookmarks[0].column, 3) << c.what;
        EXPECT_EQ(Bookmarks[1].line, c.line) << c.what;
        EXPECT_EQ(Bookmarks[2].line, -1) << c.what;
        EXPECT_TRUE(BookmarkSet(0)) << c.what;
        EXPECT_FALSE(BookmarkSet(2)) << c.what;
    }
}

}  // namespace
