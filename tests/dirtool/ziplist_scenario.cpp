// Zip dir. in the tool: archives made by the zip program listed in the
// output window, the result texts of other files, the pause after 22
// lines, and the marks cleared as each archive is done.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/dirtool/mosk_fixture.h"

namespace {

// Makes an archive with the zip program from files of the given names.
std::string MakeZip(const std::vector<std::string>& names, bool toPipe = false) {
    char pattern[] = "/tmp/ziplist_XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string list;
    for (const auto& n : names) {
        std::ofstream(dir + "/" + n) << "contents of " << n;
        list += " '" + n + "'";
    }
    std::string command = "cd '" + dir + "' && TZ=UTC touch -t 199506031405 *.* && zip -q -X " +
                          (toPipe ? std::string("-") + list + " | cat > out.zip" : "out.zip" + list);
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir + "/out.zip", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::system(("rm -rf '" + dir + "'").c_str());
    return s.str();
}

std::string Line(const ScreenShot& shot, int row) {
    std::string t = shot.Text(row, 35, 44);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

TEST(ZipList, ArchivesAndOtherFilesInListingOrder) {
    std::string two = MakeZip({"one.txt", "two.txt"});
    std::string streamed = MakeZip({"s.txt"}, true);
    // Entries: .., REPORT.TXT, empty.zip, streamed.ZIP, two.zip
    std::vector<std::pair<std::string, std::string>> files = {
        {"REPORT.TXT", "text"}, {"empty.zip", ""}, {"streamed.ZIP", streamed}, {"two.zip", two}};
    ScenarioResult r =
        RunScenario(Mosk(files, {}, {Key("F6"), Key("Alt+F10"), Settle(), Snap(), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& w = r.snaps[0];
    std::vector<std::string> lines;
    for (int row = 1; row <= 10; row++) lines.push_back(Line(w, row));
    // The member lines carry the local date of the file times.
    std::string one = Line(w, 7), second = Line(w, 8);
    EXPECT_EQ(lines[0], "REPORT.TXT ...NOT A ZIP FILE...");
    EXPECT_EQ(lines[1], "empty.zip");
    EXPECT_EQ(lines[2], "...READ ERROR");
    EXPECT_EQ(lines[3], "streamed.ZIP");
    EXPECT_EQ(lines[4], "...gpbf abort");
    EXPECT_EQ(lines[5], "two.zip");
    EXPECT_EQ(one.substr(0, 9), "       19");
    EXPECT_NE(one.find("-03-95  "), std::string::npos) << one;
    EXPECT_EQ(one.substr(one.size() - 7), "one.txt");
    EXPECT_EQ(second.substr(second.size() - 7), "two.txt");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Press a key");
    // Afterwards the listing, every mark cleared.
    for (int i = 0; i < 5; i++) EXPECT_NE(r.snaps[1].Char(1 + i, 1), 0x04);
    EXPECT_EQ(r.snaps[1].Char(0, 49), 0xDA);
}

TEST(ZipList, TheWindowPausesAfter22Lines) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; i++) names.push_back("m" + std::to_string(100 + i) + ".txt");
    std::string many = MakeZip(names);
    ScenarioResult r = RunScenario(Mosk(
        {{"many.zip", many}}, {},
        {Key("Down"), Key("Alt+F10"), Settle(), Snap(), Key("Enter"), Settle(), Snap(), Key("Enter"), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& first = r.snaps[0];
    EXPECT_EQ(Line(first, 1), "many.zip");
    EXPECT_EQ(Line(first, 22).substr(Line(first, 22).size() - 8), "m120.txt");
    EXPECT_EQ(Line(first, 23), "Press any key");
    const ScreenShot& next = r.snaps[1];
    EXPECT_EQ(Line(next, 1).substr(Line(next, 1).size() - 8), "m121.txt");
    EXPECT_EQ(Line(next, 10), "");  // after m129, the archive's empty line
    EXPECT_EQ(Line(next, 11), "Press a key");
}

}  // namespace
