// Search and replace through the editor: the dialogue with its two option
// dialogs, Replace with prompt, Replace All and its count, looped search
// with "Looped", find next and previous, replace next, mark to a match.
#include <gtest/gtest.h>

#include "tests/editor/edit/editscenario.h"

namespace {

using namespace editscenario;

TEST(SearchScenario, FindNextLoopsOntoTheSingleOccurrenceUnderTheCursor) {
    ScenarioResult r =
        RunFiles({{"a.txt", "abc\nxyz\nend\n"}},
                 Join(Script("{Alt+S}xyz{Enter}{Enter}"), {Snap(), Key("Keypad +"), Snap(), Idle(600), Snap()}));
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    // The dialogue's search from line 1 finds it without looping.
    EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), 2) << r.snaps[0].Dump();
    EXPECT_FALSE(r.snaps[0].Contains("Looped"));
    // Find next from the match itself comes round to it again.
    EXPECT_TRUE(r.snaps[1].Contains("Looped")) << r.snaps[1].Dump();
    EXPECT_EQ(StatusNumber(r.snaps[2], "L:"), 2);
    EXPECT_EQ(StatusNumber(r.snaps[2], "C:"), 1);
    EXPECT_FALSE(r.snaps[2].Contains("Looped"));
}

}  // namespace

namespace {

using namespace editscenario;

// The dialogue up to the Replace Options dialog: search string, Search
// Settings (with extra hot keys first), "Replace...", the replace string.
std::string ReplaceScript(const char* search, const char* settings, const char* replace) {
    return std::string("{Alt+S}") + search + "{Enter}" + settings + "r" + replace + "{Enter}";
}

TEST(SearchScenario, ReplaceWithPromptAsksAtEveryMatchAndLoops) {
    // From column 0 the search begins at column 1, so the first "a" is
    // offered last, after the search has come round.
    ScenarioResult r = RunFiles({{"a.txt", "a b a b a\n"}},
                                Join(Script(ReplaceScript("a", "", "X") + "p"),
                                     {Snap(), Text("y"), Text("n"), Snap(), Text("y"), Text("q"), Snap()}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r), "X b X b a\n");
    ASSERT_EQ(r.snaps.size(), 3u);
    const ScreenShot& first = r.snaps[0];
    EXPECT_TRUE(first.Contains("Replace ? (Y/N/Q to quit)")) << first.Dump();
    EXPECT_NE(first.Attr(1, 4), first.Attr(1, 2));  // the match is highlighted
    EXPECT_EQ(StatusNumber(first, "C:"), 5);
    // After y and n: the third match is offered, the first one replaced.
    EXPECT_EQ(r.snaps[1].Text(1, 0, 9), "a b X b a");
    EXPECT_TRUE(r.snaps[1].Contains("Looped") || r.snaps[1].Contains("Replace ?"));
    // q ends without a message.
    EXPECT_FALSE(r.snaps[2].Contains("Not found.")) << r.snaps[2].Dump();
    EXPECT_FALSE(r.snaps[2].Contains("Replace ?"));
    EXPECT_TRUE(r.snaps[2].Contains("Chg"));
}

TEST(SearchScenario, PromptEndsWithNotFoundWhenNothingIsLeft) {
    ScenarioResult r =
        RunFiles({{"a.txt", "xa\n"}}, Join(Script(ReplaceScript("a", "", "b") + "p"), {Text("y"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Written(r), "xb\n");
    EXPECT_TRUE(r.snaps[0].Contains("Not found.")) << r.snaps[0].Dump();
}

TEST(SearchScenario, ReplaceAllReportsItsCount) {
    struct Case {
        const char* what;
        const char* text;
        std::string script;
        const char* after;
        const char* message;
    } cases[] = {
        {"three adjacent", "xaaax\n", ReplaceScript("a", "", "b") + "a", "xbbbx\n", "3 replacements"},
        {"the replacement holds the string", "a a\na\n", ReplaceScript("a", "", "aa") + "a", "aa aa\naa\n",
         "3 replacements"},
        {"without loop from the middle", "ab\nab\nab\n", "{Down}" + ReplaceScript("ab", "l", "X") + "a", "ab\nab\nX\n",
         "1 replacements"},
        {"with loop from the middle", "ab\nab\nab\n", "{Down}" + ReplaceScript("ab", "", "X") + "a", "X\nX\nX\n",
         "3 replacements"},
        {"backward", "ab ab\nab\nab\n", "{Down}{End}" + ReplaceScript("ab", "f", "X") + "a", "X X\nX\nX\n",
         "4 replacements"},
        {"no occurrence", "abc\n", ReplaceScript("zz", "", "y") + "a", "abc\n", "Not found."},
        {"an empty search string", "abc\n", ReplaceScript("{Ctrl+Home}", "", "y") + "a", "abc\n", "Not found."},
    };
    for (const Case& c : cases) {
        // Idle: past "Looped" where the search came round.
        ScenarioResult r = RunFiles({{"a.txt", c.text}}, Join(Script(c.script), {Idle(600), Snap(), Key("Esc")}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        ASSERT_EQ(r.snaps.size(), 1u);
        EXPECT_TRUE(r.snaps[0].Contains(c.message)) << c.what << "\n" << r.snaps[0].Dump();
    }
}

TEST(SearchScenario, ReplaceAllOfManyLinesCountsThemAll) {
    std::string text, after;
    for (int i = 0; i < 40000; i++) {
        text += "k-v\n";
        after += "k=v\n";
    }
    ScenarioResult r =
        RunFiles({{"a.txt", text}}, Join(Script(ReplaceScript("-", "", "=") + "a"), {Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("40000 replacements")) << r.snaps[0].Dump();
    EXPECT_EQ(Written(r), after);
}

// A script, the text it leaves, where it leaves the cursor (from 1), and
// no "Not found." on the way out.
struct CursorCase {
    const char* what;
    const char* text;
    std::string script;
    const char* after;
    int line, column;
};

template <size_t N>
void RunCursorCases(const CursorCase (&cases)[N]) {
    for (const CursorCase& c : cases) {
        ScenarioResult r = RunFiles({{"a.txt", c.text}}, Join(Script(c.script), {Snap()}));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(Written(r), c.after) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "L:"), c.line) << c.what;
        EXPECT_EQ(StatusNumber(r.snaps[0], "C:"), c.column) << c.what << "\n" << r.snaps[0].Dump();
        EXPECT_FALSE(r.snaps[0].Contains("Not found.")) << c.what;
    }
}

TEST(SearchScenario, OnceSearchOnlyAndEscape) {
    const CursorCase cases[] = {
        {"replace once", "one two one\n", ReplaceScript("one", "", "1") + "o", "one two 1\n", 1, 9},
        {"a plain search", "one two one\n", "{Alt+S}two{Enter}{Enter}", "one two one\n", 1, 5},
        {"Esc in the dialog is a plain search", "one two one\n", "{Alt+S}two{Enter}{Esc}", "one two one\n", 1, 5},
        {"Esc at the search string", "one two one\n", "{Alt+S}two{Esc}", "one two one\n", 1, 1},
        {"Esc at the replace string", "one two one\n", "{Alt+S}two{Enter}r{Esc}", "one two one\n", 1, 1},
        {"another key in Replace Options searches", "one two one\n", ReplaceScript("two", "", "2") + "{Enter}",
         "one two one\n", 1, 5},
        {"No search only keeps the settings", "one two\n", "{Alt+S}two{Enter}n{Enter}", "one two\n", 1, 1},
        {"case sensitive", "Two two\n", "{Alt+S}two{Enter}c{Enter}", "Two two\n", 1, 5},
        {"folded by default", "x Two two\n", "{Alt+S}two{Enter}{Enter}", "x Two two\n", 1, 3},
    };
    RunCursorCases(cases);
}

TEST(SearchScenario, FindPreviousReplaceNextAndMarkToMatch) {
    const CursorCase cases[] = {
        // Column 2, a string of 3: the search starts on the previous line.
        {"find previous, skip rule", "abc\nxxabc\n", "{Alt+S}abc{Enter}{Esc}{Keypad -}", "abc\nxxabc\n", 1, 1},
        {"find previous", "abc abc\n", "{End}{Alt+S}abc{Enter}f{Enter}{Keypad -}", "abc abc\n", 1, 1},
        {"replace next", "a-b-c\n", "{Alt+S}-{Enter}r+{Enter}{Esc}{Home}{Ctrl+F1}", "a+b-c\n", 1, 2},
        {"mark to next match, cut", "foo bar foo\n", "{Alt+S}foo{Enter}{Esc}{Home}{Shift+Keypad +}{Ctrl+X}", "foo\n", 1,
         1},
        {"mark to previous match, cut", "foo bar foo\n", "{Alt+S}foo{Enter}{Esc}{End}{Shift+Keypad -}{Ctrl+X}",
         "foo bar \n", 1, 9},
        {"mark to next match: none left, no mark", "foo bar\n", "{Alt+S}bar{Enter}{Esc}{Shift+Keypad +}{Ctrl+X}",
         "foo bar\n", 1, 5},
    };
    RunCursorCases(cases);
}

TEST(SearchScenario, NotFoundIsShownAndWaits) {
    ScenarioResult r = RunFiles(
        {{"a.txt", "abc\n"}},
        Join(Script("{Alt+S}zzz{Enter}{Enter}"), {Snap(), Key("Esc"), Snap(), Key("Keypad +"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_TRUE(r.snaps[0].Contains("Not found."));
    EXPECT_FALSE(r.snaps[1].Contains("Not found."));
    EXPECT_TRUE(r.snaps[2].Contains("Not found."));  // the string is kept for find next
}

}  // namespace
