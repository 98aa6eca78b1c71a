// Bookmarks through the editor: set, go to across files, mark to, and the
// bookmark following deleted lines.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

std::string Numbered(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "line " + std::to_string(i) + "\n";
    return s;
}

TEST(BookmarkScenario, GoToFollowsDeletedLines) {
    struct Case {
        const char* what;
        std::string script;
        int line, column;  // after Alt+F1, from 1
    } cases[] = {
        {"three lines deleted above",
         Repeat("Down", 9) + "{End}{Shift+F1}{Ctrl+Home}" + Repeat("Alt+Del", 3) + "{Ctrl+End}{Alt+F1}", 7, 7},
        // Lines 7 to 10 go; line 11 becomes the last line, 7, and holds it.
        {"lines deleted down to the end",
         Repeat("Down", 9) + "{Shift+F1}{Ctrl+Home}" + Repeat("Down", 7) + Repeat("Alt+Del", 4) + "{Ctrl+Home}{Alt+F1}",
         8, 1},
        {"lines deleted below stay away",
         Repeat("Down", 2) + "{Right}{Shift+F1}" + Repeat("Down", 3) + Repeat("Alt+Del", 2) + "{Ctrl+End}{Alt+F1}", 3,
         2},
        {"an unset bookmark does nothing", Repeat("Down", 4) + "{Alt+F2}", 5, 1},
        {"the last bookmark", Repeat("Down", 4) + "{Shift+F12}{Ctrl+Home}{Alt+F12}", 5, 1},
    };
    for (const Case& c : cases) {
        ScenarioResult r = RunFiles({{"a.txt", Numbered(12)}}, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), c.line) << c.what << "\n" << r.snaps[0].Dump();
        EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.what;
    }
}

// The bookmark is set at L:3, C:2 of a.txt, then Alt+= shows b.txt. Snap 0 proves that the switch
// took place, snap 1 that Alt+F1 brought back both the file and the position.
TEST(BookmarkScenario, GoToShowsTheBookmarksFile) {
    ScenarioResult r = RunFiles({{"a.txt", Numbered(5)}, {"b.txt", "other\n"}},
                                Join(Script("{Down}{Down}{Right}{Shift+F1}{Alt+=}"), {Snap(), Key("Alt+F1"), Snap()}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_NE(StatusOf(r.snaps[0]).find("b.txt"), std::string::npos) << r.snaps[0].Dump();
    EXPECT_NE(StatusOf(r.snaps[1]).find("a.txt"), std::string::npos) << r.snaps[1].Dump();
    // The text must change along with the status line, and the top of the file is still in view
    // after the jump.
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "line 0");
    EXPECT_EQ(StatusNumber(r.snaps[1], "L:"), 3);
    EXPECT_EQ(StatusNumber(r.snaps[1], "C:"), 2);
}

// Ctrl+X makes the mark visible: what it cuts is what was marked, and with no mark the text stays
// whole. Both end characters belong to the mark. In the second case it runs from the "b" of the
// first line through the bookmarked "c" of the second, which leaves "a" and "def" joined.
TEST(BookmarkScenario, MarkToBookmark) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string script;
        const char* after;
        // Where the cursor stands after the cut: the start of the mark, whichever end the cursor
        // was on, or where End left it when nothing was marked.
        int line, column;
    } cases[] = {
        // From after the bookmark: bookmark through the cursor's character.
        {"from after it",
         {{"a.txt", "abcdef\nabcdef\nabcdef\n"}},
         "{Down}{Right}{Right}{Shift+F1}{Down}{Right}{Right}{Shift+Alt+F1}{Ctrl+X}",
         "abcdef\nabf\n",
         2,
         3},
        {"from before it",
         {{"a.txt", "abcdef\nabcdef\n"}},
         "{Down}{Right}{Right}{Shift+F1}{Ctrl+Home}{Right}{Shift+Alt+F1}{Ctrl+X}",
         "adef\n",
         1,
         2},
        {"of another file: nothing",
         {{"a.txt", "abcdef\n"}, {"b.txt", "xyz\n"}},
         "{Alt+=}{Right}{Shift+F1}{Alt+=}{End}{Shift+Alt+F1}{Ctrl+X}",
         "abcdef\n",
         1,
         7},
        {"unset: nothing", {{"a.txt", "abcdef\n"}}, "{End}{Shift+Alt+F3}{Ctrl+X}", "abcdef\n", 1, 7},
    };
    for (const Case& c : cases) {
        ScenarioResult r = RunFiles(c.files, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), c.line) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.what << "\n" << r.snaps[0].Dump();
    }
}

}  // namespace
