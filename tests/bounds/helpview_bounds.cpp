// tavel on help files of 64000 bytes of links, the most it uses: lines of
// links on one page, one line of links, a file past 64000 bytes cut inside
// a link, and links spread over more pages than the page table holds (the
// topic they name lies past it). Each loads; Tab runs past the 50 links a
// page keeps, Enter follows where the topic can be reached, F9 comes back,
// PgDn pages on, Esc leaves with code 0, and the peak memory stays small.
#include <gtest/gtest.h>

#include "helpview/tavel.h"
#include "tests/bounds/bounds.h"

namespace {

const std::string FF = "\x0c", TM = "\x14", LM = "\x02";
const std::string kLink = LM + "Topic" + LM;  // shows as [Topic]
const std::string kTopicPage = FF + TM + "Topic" + TM + "Topic page";
constexpr size_t kHelpMax = 64000;

Scenario Tavel(const std::string& help, std::vector<HeadlessStep> steps) {
    PeakTarget() = TavelMain;
    Scenario s;
    s.main = PeakMain;
    s.program = "tavel";
    s.args = {"big.hlp"};
    s.files = {{"big.hlp", help}};
    s.steps = std::move(steps);
    s.mouse = false;
    return s;
}

// Numbered lines of eight links each, then the topic page: 64000 bytes.
std::string LinesOfLinks() {
    std::string s;
    char number[16];
    for (int line = 0; s.size() + 80 < kHelpMax - kTopicPage.size(); line++) {
        snprintf(number, sizeof number, "%04d ", line);
        s += number;
        for (int i = 0; i < 8; i++) s += kLink + " ";
        s += "\r\n";
    }
    s.resize(kHelpMax - kTopicPage.size(), ' ');
    return s + kTopicPage;
}

// One line of links with no break, then the topic page: 64000 bytes.
std::string OneLineOfLinks() {
    std::string s;
    while (s.size() + kLink.size() <= kHelpMax - kTopicPage.size()) s += kLink;
    s.resize(kHelpMax - kTopicPage.size(), ' ');
    return s + kTopicPage;
}

// 70000 bytes of links: the first 64000 are used, cut inside a link; the
// topic page is past the cut.
std::string PastTheLimit() {
    std::string s;
    while (s.size() < 70000) s += kLink;
    return s + kTopicPage;
}

// Pages of one link each, more pages than the table's 200, the topic on
// the last.
std::string ManyPages() {
    const std::string page = kLink + " page\r\nmore text" + FF;
    std::string s;
    while (s.size() + page.size() + kTopicPage.size() < kHelpMax) s += page;
    return s + kTopicPage.substr(1);
}

std::string WindowRow(const ScreenShot& shot, int row) {
    std::string t = shot.Text(row, 1, 78);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

TEST(TavelBounds, HelpFilesOfLinksToTheLimitLoadAndStayUsable) {
    struct {
        const char* what;
        std::string help;
        const char* firstRow;  // row 1 of the first page
        bool follows;          // Enter reaches the topic page
        bool pages;            // PgDn moves the page on
    } cases[] = {
        {"lines of links", LinesOfLinks(), "0000 [Topic] [Topic]", true, true},
        {"one line of links", OneLineOfLinks(), "[Topic][Topic][Topic]", true, false},
        {"past 64000 bytes", PastTheLimit(), "[Topic][Topic][Topic]", false, false},
        {"past 200 pages", ManyPages(), "[Topic] page", false, false},
    };
    for (const auto& c : cases) {
        std::vector<HeadlessStep> steps = {Snap()};
        for (int i = 0; i < 60; i++) steps.push_back(Key("Tab"));
        for (HeadlessStep s :
             {Key("Enter"), Snap(), Key("F9"), Snap(), Key("PgDn"), Key("PgDn"), Key("PgDn"), Snap(), Key("Esc")})
            steps.push_back(s);
        double t0 = BoundsNow();
        ScenarioResult r = RunScenario(Tavel(c.help, steps));
        printf("%s (%zu bytes): %.2f s, peak %ld MB\n", c.what, c.help.size(), BoundsNow() - t0, PeakMb(r));
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.exitStatus, 0) << c.what;
        ASSERT_EQ(r.snaps.size(), 4u) << c.what;
        EXPECT_EQ(WindowRow(r.snaps[0], 1).substr(0, strlen(c.firstRow)), c.firstRow) << c.what << "\n"
                                                                                      << r.snaps[0].Dump();
        EXPECT_EQ(WindowRow(r.snaps[1], 1) == "Topic page", c.follows) << c.what << "\n" << r.snaps[1].Dump();
        EXPECT_EQ(WindowRow(r.snaps[2], 1), WindowRow(r.snaps[0], 1)) << c.what << "\n" << r.snaps[2].Dump();
        EXPECT_EQ(WindowRow(r.snaps[3], 1) != WindowRow(r.snaps[0], 1), c.pages) << c.what << "\n" << r.snaps[3].Dump();
        EXPECT_GT(PeakMb(r), 0) << c.what;
        EXPECT_LE(PeakMb(r), PeakLimit(16)) << c.what;
        RemoveTree(r.dir);
    }
}

}  // namespace
