// The tool's side of the hand-off: which paths it writes into the editor's
// block and in which order, the capacity rule, and that it writes nothing
// without a complete argument or into anything but a hand-off block.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "common/handoff.h"
#include "tests/dirtool/mosk_fixture.h"

namespace {

// Runs MOSK with an argument naming a hand-off block and checks what the block holds afterwards.
// RunWithBlock opens the block, builds the argument, runs the scenario and reads the bytes back;
// ListOf turns them into paths. The tests compare these with the scenario's directory, whose name
// is known only after the run. The last test bypasses RunWithBlock to pass an ordinary file
// instead.
struct HandedBack {
    ScenarioResult result;
    std::vector<std::string> paths;
    bool untouched;  // the block is still all zeros
};

// Each path ends in a zero byte and an empty one ends the list: "/a", 0, "/b", 0, 0 gives two
// paths. The bounds checks also end the scan when the block is full to its last byte.
std::vector<std::string> ListOf(const uint8_t* block) {
    std::vector<std::string> paths;
    int i = 0;
    while (i < HandoffBlockSize && block[i] != 0) {
        std::string p;
        while (i < HandoffBlockSize && block[i] != 0) p += (char)block[i++];
        paths.push_back(p);
        i++;
    }
    return paths;
}

// Runs MOSK as the editor would: a fresh block, the argument naming it.
HandedBack RunWithBlock(Scenario s, std::vector<std::string> args, const char* argumentTail = nullptr) {
    HandoffBlock block;
    EXPECT_EQ(HandoffOpen(&block), 0);
    char command[HandoffCommandMax];
    EXPECT_EQ(HandoffBeforeRun(&block, command, sizeof command), 0);
    std::string argument = command + 5;  // after "MOSK "
    // Keeps the part that names the block and replaces everything from the colon on, so a test can
    // spoil the rest of the argument alone.
    if (argumentTail) argument = argument.substr(0, argument.find(':')) + argumentTail;
    args.push_back(argument);
    s.args = args;
    HandedBack h;
    h.result = RunScenario(s);
    uint8_t data[HandoffBlockSize];
    EXPECT_EQ(HandoffReadBlock(&block, data), 0);
    h.paths = ListOf(data);
    // Looks at every byte because ListOf stops at a leading zero: data written behind one would
    // leave paths empty but still show here.
    h.untouched = true;
    for (uint8_t b : data)
        if (b != 0) h.untouched = false;
    char first[256];
    HandoffAfterRun(&block, first, sizeof first);
    // The editor's side must read the same first path as ListOf does.
    if (!h.paths.empty()) { EXPECT_EQ(h.paths[0], first); }
    HandoffClose(&block);
    return h;
}

// With nothing marked, the entry under the bar is handed back. The bar starts on "..", so Down
// reaches a.txt.
TEST(Handback, EscAtOnceGivesTheEntryUnderTheBar) {
    HandedBack h = RunWithBlock(Mosk({{"a.txt", ""}}, {}, {Key("Down"), Key("Esc")}), {});
    ASSERT_SCENARIO_OK(h.result);
    EXPECT_EQ(h.paths, (std::vector<std::string>{h.result.dir + "/a.txt"}));
    // The parent entry names the directory above.
    HandedBack p = RunWithBlock(Mosk({{"a.txt", ""}}, {}, {Key("Esc")}), {});
    ASSERT_SCENARIO_OK(p.result);
    std::string dir = p.result.dir;
    EXPECT_EQ(p.paths, (std::vector<std::string>{dir.substr(0, dir.rfind('/'))}));
}

// "+" also moves the bar down: after c is marked it stands on sub, and three Ups pass c and b to
// reach a. By name the order would be a, c, sub; F9 changes it to the order by size.
TEST(Handback, MarkedEntriesInTheListingsOrder) {
    // Marked as c, a, sub; listed by size: sub (0), c (1), a (3).
    HandedBack h = RunWithBlock(Mosk({{"a", "333"}, {"c", "1"}, {"b", "22"}}, {Dir("sub")},
                                     {Key("End"), Key("+"), Key("Up"), Key("+"), Key("Up"), Key("Up"), Key("Up"),
                                      Key("+"), Key("F9"), Key("Esc")}),
                                {});
    ASSERT_SCENARIO_OK(h.result);
    std::string d = h.result.dir + "/";
    EXPECT_EQ(h.paths, (std::vector<std::string>{d + "sub", d + "c", d + "a"}));
}

// The directory comes before the hand-off argument on the command line, and the path keeps the
// capitals of both names.
TEST(Handback, DirectoryArgumentAndTheNamesCase) {
    HandedBack h = RunWithBlock(Mosk({{"Docs/Notes", "n"}}, {}, {Key("Down"), Key("Esc")}), {"Docs"});
    ASSERT_SCENARIO_OK(h.result);
    EXPECT_EQ(h.paths, (std::vector<std::string>{h.result.dir + "/Docs/Notes"}));
}

TEST(Handback, CapacityRuleDropsWhatDoesNotFit) {
    // Names of 60 characters: each path is the directory + 61 bytes.
    std::vector<std::pair<std::string, std::string>> files;
    for (char c = 'a'; c <= 'e'; c++) files.push_back({std::string(60, c), ""});
    HandedBack h = RunWithBlock(Mosk(files, {}, {Key("F6"), Key("Esc")}), {});
    ASSERT_SCENARIO_OK(h.result);
    // 61 is the slash plus the 60 characters of the name.
    int n = (int)(h.result.dir.size() + 61);
    int expected = 0, free = HandoffBlockSize;
    // A path takes n + 1 bytes with its zero, and is accepted only if more than n + 2 are free.
    // With n = 81 and 200 bytes, free goes 200, 118, 36, so two paths fit.
    while (expected < 5 && n + 2 < free) {
        free -= n + 1;
        expected++;
    }
    // The directory's length decides how many fit; these two checks make sure that some paths went
    // in and some were dropped.
    ASSERT_GT(expected, 0);
    ASSERT_LT(expected, 5);
    ASSERT_EQ((int)h.paths.size(), expected);
    for (int i = 0; i < expected; i++) EXPECT_EQ(h.paths[i], h.result.dir + "/" + std::string(60, (char)('a' + i)));
}

// The block named is a real one in each case, so only the spoiled tail can be the reason that
// nothing is written.
TEST(Handback, NothingWithoutACompleteArgument) {
    struct {
        const char* what;
        const char* tail;
    } cases[] = {
        {"no $ part", ":0000"},
        {"no : part", "$00c8"},
        {"length 0", ":0000$0000"},
    };
    for (const auto& c : cases) {
        HandedBack h = RunWithBlock(Mosk({{"a.txt", ""}}, {}, {Key("Down"), Key("Esc")}), {}, c.tail);
        ASSERT_SCENARIO_OK(h.result) << c.what;
        EXPECT_TRUE(h.untouched) << c.what;
    }
}

TEST(Handback, NeverIntoAnOrdinaryFile) {
    char path[] = "/tmp/handback_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Extending the empty file fills it with zeros, so a byte that is not zero later must have
    // been written by the tool.
    ASSERT_EQ(ftruncate(fd, HandoffBlockSize), 0);
    char argument[32];
    // The argument is complete, unlike those in the test above: descriptor 5 gives
    // @0005:0000$00c8. Only the kind of file is wrong.
    snprintf(argument, sizeof argument, "@%04x:0000$00c8", fd);
    Scenario s = Mosk({{"a.txt", ""}}, {}, {Key("Down"), Key("Esc")});
    s.args = {argument};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    uint8_t data[HandoffBlockSize];
    ASSERT_EQ(pread(fd, data, sizeof data, 0), (ssize_t)sizeof data);
    for (uint8_t b : data) ASSERT_EQ(b, 0);
    close(fd);
    unlink(path);
}

}  // namespace
