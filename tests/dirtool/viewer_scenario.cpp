// The file viewer: line ends of each style, 80-column rows, NUL bytes,
// paging forward and back over a long file with the same rows both ways,
// and a file that cannot be opened.
#include <gtest/gtest.h>

#include "tests/dirtool/mosk_fixture.h"

namespace {

std::string RowText(const ScreenShot& shot, int row) {
    std::string t = shot.Row(row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::vector<std::string> Rows(const ScreenShot& shot) {
    std::vector<std::string> rows;
    for (int r = 0; r < 24; r++) rows.push_back(RowText(shot, r));
    return rows;
}

// Opens the only file of the directory (entry 1, after "..") in the viewer.
ScenarioResult View(const std::string& content, std::vector<HeadlessStep> keys) {
    std::vector<HeadlessStep> steps = {Key("Down"), Key("Enter"), Snap()};
    for (auto& k : keys) steps.push_back(k);
    steps.push_back(Key("Esc"));
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    return RunScenario(Mosk({{"file", content}}, {}, steps));
}

TEST(Viewer, LineEndsOfEachStyleGiveOneRowPerLine) {
    const std::string longLine(200, 'L');
    const std::string line80(80, '8');
    struct {
        const char* what;
        std::string content;
        std::vector<std::string> rows;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three", ""}},
        {"LF", "one\ntwo\nthree\n", {"one", "two", "three", ""}},
        {"CR", "one\rtwo\rthree\r", {"one", "two", "three", ""}},
        {"no end at the end", "one\ntwo", {"one", "two", ""}},
        {"empty lines", "a\n\n\nb\n", {"a", "", "", "b", ""}},
        {"200 characters take three rows",
         longLine + "\nend\n",
         {std::string(80, 'L'), std::string(80, 'L'), std::string(40, 'L'), "end", ""}},
        {"80 characters and CR LF: no empty row", line80 + "\r\nnext\r\n", {line80, "next", ""}},
        {"NUL shows as a middle dot",
         std::string("a\0b\n", 4),
         {"a\xFA"
          "b",
          ""}},
    };
    for (const auto& c : cases) {
        ScenarioResult r = View(c.content, {});
        ASSERT_SCENARIO_OK(r);
        const ScreenShot& shot = r.snaps[0];
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(RowText(shot, (int)i), c.rows[i]) << c.what << " row " << i;
        EXPECT_EQ(shot.Text(24, 24, 31), "File viewer - Press Esc to exit") << c.what;
        EXPECT_EQ(shot.Attr(24, 0), 0x4F);
        EXPECT_EQ(shot.Attr(0, 0), 0x17);
        // Esc returns to the listing, redrawn.
        EXPECT_EQ(r.snaps[1].Char(0, 49), 0xDA) << c.what;
        EXPECT_EQ(BarRow(r.snaps[1]), 1) << c.what;
    }
}

std::string LongText(int lines) {
    std::string text;
    for (int i = 0; i < lines; i++) {
        char head[32];
        snprintf(head, sizeof head, "%05d ", i);
        text += head;
        // Every seventh line runs over several rows; some lines are empty.
        if (i % 7 == 3) text += std::string(150 + i % 60, (char)('a' + i % 26));
        else if (i % 11 == 5) text.resize(text.size() - 6);
        else text += "text";
        text += i % 3 == 0 ? "\r\n" : "\n";
    }
    return text;
}

TEST(Viewer, PagingBackShowsTheRowsPagingForwardShowed) {
    std::string text = LongText(3000);
    ASSERT_GT(text.size(), 50000u);
    const int pages = 25;
    std::vector<HeadlessStep> keys;
    for (int i = 0; i < pages; i++) {
        keys.push_back(Key("PgDn"));
        keys.push_back(Snap());
    }
    for (int i = 0; i < pages; i++) {
        keys.push_back(Key("PgUp"));
        keys.push_back(Snap());
    }
    keys.push_back(Key("Up"));
    keys.push_back(Snap());
    ScenarioResult r = View(text, keys);
    ASSERT_SCENARIO_OK(r);
    // snaps: 0 the start, 1..pages forward, pages+1..2*pages back.
    for (int i = 0; i < pages; i++) {
        int forward = pages - 1 - i;  // the page before the one shown
        EXPECT_EQ(Rows(r.snaps[pages + 1 + i]), Rows(r.snaps[forward])) << "back to page " << forward;
    }
    // Up at the start does nothing.
    EXPECT_EQ(Rows(r.snaps[2 * pages + 1]), Rows(r.snaps[0]));
    EXPECT_EQ(RowText(r.snaps[0], 0), "00000 text");
}

TEST(Viewer, DownAndUpScrollByOneRowAndStopAtTheEnd) {
    ScenarioResult r = View(LongText(40), {Key("Down"), Snap(), Key("Up"), Snap(), Key("Home"), Snap(), Key("PgDn"),
                                           Key("PgDn"), Key("PgDn"), Snap(), Key("Down"), Snap()});
    ASSERT_SCENARIO_OK(r);
    std::vector<std::string> start = Rows(r.snaps[0]);
    std::vector<std::string> down = Rows(r.snaps[1]);
    EXPECT_EQ(std::vector<std::string>(down.begin(), down.end() - 1),
              std::vector<std::string>(start.begin() + 1, start.end()));
    EXPECT_EQ(Rows(r.snaps[2]), start);
    EXPECT_EQ(Rows(r.snaps[3]), start);
    // At the end of the file PgDn and Down keep the last page.
    EXPECT_EQ(Rows(r.snaps[5]), Rows(r.snaps[4]));
    EXPECT_NE(Rows(r.snaps[4]), start);
}

TEST(Viewer, ADirectoryCannotBeOpened) {
    ScenarioResult r =
        RunScenario(Mosk({}, {Dir("sub")}, {Key("Down"), Key("Enter"), Snap(), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(RowText(r.snaps[0], 23), "Can't open " + r.dir + "/sub");
    EXPECT_EQ(r.snaps[1].Char(0, 49), 0xDA);  // still the listing
}

}  // namespace
