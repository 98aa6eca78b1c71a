// The listing on a directory made in the test: rows, summary, status row,
// moving the bar, letter jumps, marking with keys and mouse, sorting.
#include <gtest/gtest.h>

#include "tests/dirtool/mosk_fixture.h"

namespace {

TEST(ListingScreen, RowsSummaryAndStatus) {
    Scenario s = Mosk({{"a.txt", "hello"}, {"big.dat", std::string(1234567, 'x')}, {"NOTES", "n"}},
                      {Dir("sub"), Time("a.txt", 1995, 6, 3, 14, 5), Time("big.dat", 2024, 12, 9, 7, 0),
                       Time("NOTES", 2001, 1, 2, 3, 4), Time("sub", 1999, 9, 9, 9, 9), Mode("big.dat", 0444)},
                      {Snap(), Key("End"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    const ScreenShot& shot = r.snaps[0];
    // Byte-wise name order: ".." first, capitals before small letters.
    EXPECT_EQ(ListNames(shot), (std::vector<std::string>{"..", "NOTES", "a", "big", "sub"}));
    EXPECT_EQ(shot.Text(1, 0, 46), "  ..              <DIR>  " + shot.Text(1, 25, 21));
    EXPECT_EQ(shot.Text(2, 0, 46), "  NOTES                1   1/02/01   3:04     ");
    EXPECT_EQ(shot.Text(3, 0, 46), "  a        txt         5   6/03/95  14:05     ");
    EXPECT_EQ(shot.Text(4, 0, 46), "  big      dat 1,234,567  12/09/24   7:00    R");
    EXPECT_EQ(shot.Text(5, 0, 46), "  sub             <DIR>    9/09/99   9:09     ");
    EXPECT_EQ(shot.Text(6, 0, 46), std::string(46, ' '));
    // The bar on the first entry, the rest in the normal colour.
    EXPECT_EQ(BarRow(shot), 0);
    EXPECT_EQ(shot.Attr(1, 45), 0x71);
    EXPECT_EQ(shot.Attr(2, 0), 0x17);
    // Row 0: the directory, centred, in 0x71.
    std::string dir = r.dir + "/";
    if (dir.size() <= 49) {  // (the temporary directory's name is short)
        int at = (49 - (int)dir.size()) / 2;
        EXPECT_EQ(shot.Text(0, at, (int)dir.size()), dir);
        EXPECT_EQ(shot.Attr(0, at), 0x71);
        if (at > 0) { EXPECT_EQ(shot.Attr(0, 0), 0x17); }
    }
    // Summary: 3 files, 2 directories (".." counted), their bytes.
    std::string summary = shot.Row(24);
    EXPECT_EQ(summary.substr(0, 45), " 3 files;  2 directories;  1,234,573 bytes;  ");
    EXPECT_NE(summary.find(" bytes free"), std::string::npos);
    EXPECT_EQ(shot.Attr(24, 0), 0x71);
    EXPECT_EQ(shot.Attr(24, 79), 0x71);
    // The status row names the entry under the bar.
    EXPECT_EQ(shot.Text(23, 0, 3), ".. ");
    EXPECT_EQ(shot.Attr(23, 0), 0x1C);
    const ScreenShot& end = r.snaps[1];
    EXPECT_EQ(BarRow(end), 4);
    EXPECT_EQ(end.Text(23, 0, 4), "sub ");
}

// Names holding the wildcard characters themselves are listed too (the
// search for "*" once took a leading '*' of a name for a literal one).
TEST(ListingScreen, NamesWithWildcardCharactersAreListed) {
    Scenario s = Mosk({{"*star", ""}, {"a?b", ""}, {"plain", ""}}, {}, {Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(ListNames(r.snaps[0]), (std::vector<std::string>{"*star", "..", "a?b", "plain"})) << r.snaps[0].Dump();
}

TEST(ListingScreen, KeyPanelAndSwitchHighlights) {
    Scenario s = Mosk({{"a", ""}}, {}, {Snap(), Key("Alt+F3"), Key("Alt+F1"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& shot = r.snaps[0];
    EXPECT_EQ(shot.Char(0, 49), 0xDA);
    EXPECT_EQ(shot.Char(0, 79), 0xBF);
    EXPECT_EQ(shot.Char(19, 49), 0xC0);
    EXPECT_EQ(shot.Char(19, 79), 0xD9);
    EXPECT_EQ(shot.Text(1, 58, 1), "F");
    EXPECT_EQ(shot.Text(1, 70, 5), "Alt-F");
    EXPECT_EQ(shot.Text(3, 49, 31),
              "\xB3 1 \xB3"
              "Copy        \xB3"
              "Verify      \xB3");
    EXPECT_EQ(shot.Text(12, 49, 31),
              "\xB3"
              "10 \xB3"
              "Sort Date   \xB3"
              "Zip dir.    \xB3");
    EXPECT_EQ(shot.Char(13, 49), 0xC6);
    EXPECT_EQ(shot.Char(13, 53), 0xD8);
    EXPECT_EQ(shot.Char(13, 79), 0xB5);
    EXPECT_EQ(shot.Text(14, 54, 4), "View");
    EXPECT_EQ(shot.Text(14, 67, 9), "Change to");
    EXPECT_EQ(shot.Char(16, 52), 0x18);
    EXPECT_EQ(shot.Text(16, 75, 3), "Esc");
    EXPECT_EQ(shot.Text(18, 75, 3), "   ");
    // Confirm and Protect are on at start, Verify and Reverse off.
    EXPECT_EQ(shot.Attr(3, 67), 0x17);
    EXPECT_EQ(shot.Attr(4, 67), 0x3F);
    EXPECT_EQ(shot.Attr(5, 78), 0x3F);
    EXPECT_EQ(shot.Attr(6, 67), 0x17);
    // Alt+F3 turns Protect off, Alt+F1 Verify on.
    EXPECT_EQ(r.snaps[1].Attr(5, 67), 0x17);
    EXPECT_EQ(r.snaps[1].Attr(3, 67), 0x3F);
}

std::vector<std::pair<std::string, std::string>> NumberedFiles(int n) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < n; i++) {
        char name[16];
        snprintf(name, sizeof name, "f%02d", i);
        files.push_back({name, ""});
    }
    return files;
}

TEST(ListingMoves, PagesAndEnds) {
    // Entries: ".." and f00..f29, 31 in all.
    Scenario s = Mosk(NumberedFiles(30), {}, {});
    struct {
        std::vector<const char*> keys;
        int top;  // f number of the entry on list row 0; -1 for ".."
        int bar;
    } cases[] = {
        {{"PgDn"}, 20, 0},          // top 21
        {{"PgDn", "PgDn"}, 20, 0},  // top + 22 is not below 31: stays, bar to row 0
        {{"End"}, 8, 21},           // top 31 - 22 = 9
        {{"End", "PgUp"}, -1, 21}, {{"Down", "Down", "Home"}, -1, 0}, {{"Up"}, -1, 0},
        {{"End", "Down"}, 8, 21},  {{"Down", "PgUp"}, -1, 21},
    };
    for (const auto& c : cases) {
        s.steps.clear();
        for (const char* k : c.keys) s.steps.push_back(Key(k));
        s.steps.push_back(Snap());
        s.steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r);
        const ScreenShot& shot = r.snaps[0];
        char top[8];
        snprintf(top, sizeof top, "f%02d", c.top);
        EXPECT_EQ(ListName(shot, 0), c.top < 0 ? ".." : top) << c.keys[0];
        EXPECT_EQ(BarRow(shot), c.bar) << c.keys[0] << " x" << c.keys.size();
    }
}

TEST(ListingMoves, LetterJumpsWithoutWrapping) {
    Scenario s = Mosk({{"apple", ""}, {"Rose", ""}, {"rain", ""}, {"zebra", ""}}, {},
                      {Key("r"), Snap(), Key("r"), Snap(), Key("r"), Snap(), Key("A"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    // Order: .., Rose, apple, rain, zebra.
    EXPECT_EQ(BarRow(r.snaps[0]), 1);  // Rose
    EXPECT_EQ(BarRow(r.snaps[1]), 3);  // rain
    EXPECT_EQ(BarRow(r.snaps[2]), 3);  // no further R: stays
    EXPECT_EQ(BarRow(r.snaps[3]), 3);  // apple lies before the bar: no wrap
}

TEST(ListingMoves, ALetterFarDownBecomesTheTopEntry) {
    auto files = NumberedFiles(25);  // f00..f24 after ".."
    files.push_back({"zeta", ""});
    ScenarioResult r = RunScenario(Mosk(files, {}, {Key("z"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(ListName(r.snaps[0], 0), "zeta");
    EXPECT_EQ(BarRow(r.snaps[0]), 0);
}

TEST(ListingMoves, WithoutAMouseTheKeysStillWork) {
    std::vector<HeadlessStep> steps = {Key("Down")};
    Click(steps, 16, 57);  // no driver: nothing
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    Scenario s = Mosk({{"a", ""}, {"b", ""}}, {}, steps);
    s.mouse = false;
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(BarRow(r.snaps[0]), 1);
}

TEST(ListingMarks, KeysAndCounts) {
    Scenario s = Mosk({{"a", ""}, {"b", ""}, {"c", ""}}, {Dir("d1"), Dir("d2")},
                      {Key("Down"), Key("+"), Snap(), Key("Up"), Key("+"), Snap(), Key("-"), Snap(), Key("F6"), Snap(),
                       Key("End"), Key("+"), Snap(), Key("F5"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    auto marks = [](const ScreenShot& shot) {
        std::string m;
        for (int i = 0; i < 6; i++) m += shot.Char(1 + i, 1) == 0x04 ? 'x' : '.';
        return m;
    };
    // Entries: .., a, b, c, d1, d2.
    EXPECT_EQ(marks(r.snaps[0]), ".x....");
    EXPECT_EQ(BarRow(r.snaps[0]), 2);
    EXPECT_EQ(marks(r.snaps[1]), ".x....");  // "+" on a marked entry: no change, bar down
    EXPECT_EQ(BarRow(r.snaps[1]), 2);
    EXPECT_EQ(marks(r.snaps[2]), ".x....");  // "-" on an unmarked entry does nothing
    EXPECT_EQ(BarRow(r.snaps[2]), 2);
    EXPECT_EQ(marks(r.snaps[3]), ".xxx..");  // F6: the files only
    EXPECT_EQ(marks(r.snaps[4]), ".xxx.x");  // "+" on a directory marks it too
    EXPECT_EQ(marks(r.snaps[5]), "......");
}

TEST(ListingMarks, MouseClicksOnTheList) {
    std::vector<HeadlessStep> steps;
    Click(steps, 3, 10);  // left: bar to list row 2
    steps.push_back(Snap());
    Click(steps, 2, 10, 1);  // right: toggle row 1, pointer steps down
    Click(steps, 3, 10, 1);
    steps.push_back(Snap());
    Click(steps, 2, 10, 1);   // again: unmarks
    Click(steps, 20, 10, 1);  // an empty row: nothing
    Click(steps, 3, 44);      // beyond column 42: not the list
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    Scenario s = Mosk({{"a", ""}, {"b", ""}, {"c", ""}}, {}, steps);
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(BarRow(r.snaps[0]), 2);
    EXPECT_EQ(r.snaps[1].Char(2, 1), 0x04);
    EXPECT_EQ(r.snaps[1].Char(3, 1), 0x04);
    EXPECT_NE(r.snaps[2].Char(2, 1), 0x04);
    EXPECT_EQ(r.snaps[2].Char(3, 1), 0x04);
    EXPECT_EQ(BarRow(r.snaps[2]), 2);
}

TEST(ListingSort, KeysReverseAndTopReset) {
    Scenario s =
        Mosk({{"b.txt", "12345"}, {"a.zip", "1"}, {"a.c", "123"}, {"c", "12"}},
             {Time("b.txt", 2001, 1, 1, 0, 0), Time("a.zip", 2003, 1, 1, 0, 0), Time("a.c", 2002, 1, 1, 0, 0),
              Time("c", 2000, 1, 1, 0, 0), Time(".", 1990, 1, 1, 0, 0)},
             {Key("F9"), Snap(), Key("F10"), Snap(), Key("F8"), Key("F7"), Snap(), Key("Alt+F4"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    auto full = [](const ScreenShot& shot) {
        std::vector<std::string> names;
        for (int i = 0; i < 5; i++) {
            std::string n = ListName(shot, i), e = shot.Text(1 + i, 11, 3);
            while (!e.empty() && e.back() == ' ') e.pop_back();
            names.push_back(e.empty() ? n : n + "." + e);
        }
        return names;
    };
    // Size: the parent directory (its size counts too), then by size.
    std::vector<std::string> bySize = full(r.snaps[0]);
    EXPECT_EQ(std::vector<std::string>(bySize.begin() + 1, bySize.end()),
              (std::vector<std::string>{"a.zip", "c", "a.c", "b.txt"}));
    EXPECT_EQ(full(r.snaps[1])[1], "a.zip");  // date: the latest first (after "..", dated now)
    EXPECT_EQ(full(r.snaps[2]), (std::vector<std::string>{"..", "a.c", "a.zip", "b.txt", "c"}));
    EXPECT_EQ(full(r.snaps[3]), (std::vector<std::string>{"c", "b.txt", "a.zip", "a.c", ".."}));
    EXPECT_EQ(r.snaps[3].Attr(6, 67), 0x3F);  // Reverse highlighted
}

TEST(ListingMemory, AsManyEntriesAsMemoryAllowsAndAMessage) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 400; i++) files.push_back({"file" + std::to_string(1000 + i), ""});
    Scenario s = Mosk(files, {}, {Snap(), Key("Enter"), Snap(), Key("Esc")});
    s.heapBudget = 12000;
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    std::string message = r.snaps[0].Row(23);
    EXPECT_EQ(message.substr(0, 41), "Not enough memory for the whole directory");
    // Some entries made it, not all.
    std::string summary = r.snaps[1].Row(24);
    int files_ = atoi(summary.c_str() + 1);
    EXPECT_GT(files_, 20);
    EXPECT_LT(files_, 400);
}

}  // namespace
