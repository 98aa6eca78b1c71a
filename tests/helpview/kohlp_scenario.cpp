// The shipped help file in the viewer: the index fits one window and every
// link on it leads to a page headed by the link's own name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "helpview/helpfile.h"
#include "helpview/tavel.h"
#include "tests/harness/scenario.h"

namespace {

std::string ShippedHelp() {
    const char* bin = getenv("KO_BIN");
    std::string path = std::string(bin ? bin : "bin") + "/ko.hlp";
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

TEST(ShippedHelp, EveryIndexLinkLeadsToItsPage) {
    std::string bytes = ShippedHelp();
    ASSERT_FALSE(bytes.empty()) << "ko.hlp is built beside the programs";
    static HelpFile help;
    ASSERT_EQ(LoadHelpBytes(&help, reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size())), 0);
    ASSERT_EQ(IndexHelpTopics(&help), 0);
    static LinkTable links;
    ASSERT_EQ(ScanHelpLinks(&help, 0, &links), 0);
    ASSERT_GT(links.count, 20);
    EXPECT_LE(HelpLineCount(&help, 0), 22) << "the index fits one window";

    // Tab to each link in turn from a fresh index, follow it, look, come back.
    std::vector<HeadlessStep> steps;
    for (int i = 0; i < links.count; i++) {
        for (int t = 0; t <= i; t++) steps.push_back(Key("Tab"));
        steps.push_back(Key("Enter"));
        steps.push_back(Snap());
        steps.push_back(Key("F10"));
    }
    steps.push_back(Key("Esc"));
    Scenario s;
    s.main = TavelMain;
    s.program = "tavel";
    s.args = {"ko.hlp"};
    s.files = {{"ko.hlp", bytes}};
    s.steps = steps;
    s.mouse = false;
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_EQ(int(r.snaps.size()), links.count);
    for (int i = 0; i < links.count; i++) {
        std::string name = links.links[i].name;
        EXPECT_EQ(r.snaps[i].Text(1, 1, int(name.size())), name) << r.snaps[i].Dump();
        EXPECT_EQ(r.snaps[i].Attr(1, 1), 0x1F) << name << ": the heading is emphasised";
    }
    if (getenv("KO_HELP_DUMP")) {
        for (const ScreenShot& shot : r.snaps) printf("%s\n", shot.Dump().c_str());
    }
    FreeHelpFile(&help);
}

}  // namespace
