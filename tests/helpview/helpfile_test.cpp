// The help file loader, page table, topic indexer and link scan.
#include "helpview/helpfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/platform/heap.h"

namespace {

// Feeds byte strings built from four marker bytes to the loader and checks the page table, topic
// list and link table that come out. Most tests go through Loaded, which loads and then indexes;
// LoadHelpFile is exercised separately with temporary files and a limited heap. A link scan works
// on one page of a loaded file and fills a table owned by the test. Failures come back as -1, with
// the cause left in the help file's fault field.
const std::string FF = "\x0c", TM = "\x14", LM = "\x02", EM = "\x05";
std::string Topic(const std::string& name) { return TM + name + TM; }
std::string Link(const std::string& text) { return LM + text + LM; }

// Indexing runs only after a good load, so index stays 0 when the load failed. A test that expects
// a failure has to look at load first, because index alone cannot tell the two cases apart.
struct Loaded {
    HelpFile help{};
    int load = 0, index = 0;
    explicit Loaded(const std::string& bytes) {
        load = LoadHelpBytes(&help, reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size()));
        if (load == 0) index = IndexHelpTopics(&help);
    }
    ~Loaded() { FreeHelpFile(&help); }
};

// starts holds the byte offset at which each page begins and lines the line count of the same
// page, so the two vectors must be of equal length.
struct PageCase {
    const char* what;
    std::string bytes;
    std::vector<int> starts;
    std::vector<int> lines;
};

TEST(HelpPages, PageTableFollowsBreaksAndNuls) {
    // Offsets count the marker bytes too: in "A\r\nB\r\nC" the text takes bytes 0 to 6 and the
    // break byte 7, so the next page starts at 8. A page has one line more than it has line feeds,
    // hence 3 and 2. The NUL is built with std::string(1, '\0') because a literal holding it would
    // end there.
    const PageCase cases[] = {
        {"one page without a final break", "A", {0}, {1}},
        {"two pages of one line", "A" + FF + "B", {0, 2}, {1, 1}},
        {"a final break starts no page", "A" + FF + "B" + FF, {0, 2}, {1, 1}},
        {"a break before NUL starts no page", "A" + FF + std::string(1, '\0') + "B", {0}, {1}},
        {"lines of CR LF", "A\r\nB\r\nC" + FF + "D\r\n", {0, 8}, {3, 2}},
        {"empty pages between breaks", FF + FF + "X", {0, 1, 2}, {1, 1, 1}},
    };
    for (const PageCase& c : cases) {
        Loaded l(c.bytes);
        ASSERT_EQ(l.load, 0) << c.what;
        ASSERT_EQ(l.help.pageCount, int(c.starts.size())) << c.what;
        for (size_t p = 0; p < c.starts.size(); p++) {
            EXPECT_EQ(l.help.pages[p], c.starts[p]) << c.what << " page " << p;
            EXPECT_EQ(HelpLineCount(&l.help, int(p)), c.lines[p]) << c.what << " page " << p;
        }
        // This holds with or without a break in the input, so code that walks a page can count on
        // meeting one before the text runs out.
        EXPECT_EQ(l.help.text[l.help.length - 1], HelpBytePageBreak) << c.what;
    }
}

TEST(HelpPages, AppendsOnlyAMissingFinalBreak) {
    Loaded without("AB");
    EXPECT_EQ(without.help.length, 3);
    Loaded with("AB" + FF);
    EXPECT_EQ(with.help.length, 3);
}

TEST(HelpPages, LineStartWalksLineFeedsOfThePage) {
    Loaded l("x" + FF + "one\r\ntwo\r\nthree");
    const int page = 1, start = l.help.pages[1];
    EXPECT_EQ(HelpLineStart(&l.help, page, 0), start);
    EXPECT_EQ(HelpLineStart(&l.help, page, 1), start + 5);
    EXPECT_EQ(HelpLineStart(&l.help, page, 2), start + 10);
    EXPECT_EQ(HelpLineStart(&l.help, page, 3), start) << "past the last line: the page's first byte";
    EXPECT_EQ(HelpLineStart(&l.help, page, -1), start);
}

TEST(HelpPages, StopsAtTwoHundredPagesAndKeepsTheRestInTheLast) {
    std::string bytes;
    // With 205 pages and a table of 200, the last entry (index 199) takes in the pages 199 to 204.
    // Their breaks no longer divide anything; their six line feeds make seven lines.
    for (int i = 0; i < 205; i++) bytes += "p\r\n" + FF;
    Loaded l(bytes);
    ASSERT_EQ(l.help.pageCount, HelpPageMax);
    EXPECT_EQ(HelpPageEnd(&l.help, HelpPageMax - 1), l.help.length);
    EXPECT_EQ(HelpLineCount(&l.help, HelpPageMax - 1), 7) << "six line feeds of the last six pages";
}

TEST(HelpPages, CapsTheTextAtSixtyFourThousandBytes) {
    Loaded l(std::string(70000, 'a'));
    ASSERT_EQ(l.load, 0);
    // The extra byte is the page break appended after the cut, so the text buffer needs room for
    // one byte beyond HelpTextMax.
    EXPECT_EQ(l.help.length, HelpTextMax + 1);
}

struct FaultCase {
    const char* what;
    std::string bytes;
    int load, fault;
};

// Puts n distinct names, t0 upwards, on the page after the index, one to a line.
std::string Topics(int n) {
    std::string s = "index" + FF;
    for (int i = 0; i < n; i++) s += Topic("t" + std::to_string(i)) + "\r\n";
    return s;
}

TEST(HelpTopics, FaultsEndWithTheirCodes) {
    // A break inside a name is told apart from the final one: with text after it the fault is
    // HelpExitBreakInName, but as the last byte it counts as a name left open. In the cut case
    // 63998 letters and the marker fill 63999 bytes, so only the "a" of "abcdef" survives and the
    // closing marker is lost.
    const FaultCase cases[] = {
        {"empty file", "", -1, HelpExitEmpty},
        {"page break inside a name", "A" + TM + "na" + FF + "me" + TM, 0, HelpExitBreakInName},
        {"text ends inside a name", "A" + TM + "name", 0, HelpExitOpenName},
        {"the final break inside a name", "A" + TM + "name" + FF, 0, HelpExitOpenName},
        {"cut at 64000 inside a name", std::string(63998, 'a') + TM + "abcdef" + TM, 0, HelpExitOpenName},
        {"199 topics", Topics(199), 0, 0},
        {"200 topics", Topics(200), 0, HelpExitTopics},
    };
    for (const FaultCase& c : cases) {
        Loaded l(c.bytes);
        // A file that failed to load is not indexed, so the checks on index below do not apply to
        // it.
        if (c.load != 0) {
            EXPECT_EQ(l.load, -1) << c.what;
            EXPECT_EQ(l.help.fault, c.fault) << c.what;
            continue;
        }
        ASSERT_EQ(l.load, 0) << c.what;
        EXPECT_EQ(l.index, c.fault ? -1 : 0) << c.what;
        EXPECT_EQ(l.help.fault, c.fault) << c.what;
    }
}

TEST(HelpTopics, PageAndLineOfTheClosingMarker) {
    std::string page1;
    for (int i = 0; i < 30; i++) page1 += "line\r\n";
    Loaded l("index" + FF + page1 + Topic("Thirty") + "text" + FF + Topic("Two\r\nlines"));
    ASSERT_EQ(l.index, 0);
    ASSERT_EQ(l.help.topicCount, 2);
    EXPECT_STREQ(l.help.topics[0].name, "Thirty");
    EXPECT_EQ(l.help.topics[0].page, 1);
    EXPECT_EQ(l.help.topics[0].line, 30);
    EXPECT_STREQ(l.help.topics[1].name, "Twolines") << "line ends are not part of a name";
    EXPECT_EQ(l.help.topics[1].page, 2);
    EXPECT_EQ(l.help.topics[1].line, 1);
}

TEST(HelpTopics, NumbersPagesAsThePageTableDoes) {
    // The NUL makes the break start no page: what follows stays on page 0,
    // its lines counted on from that page's start.
    Loaded l("A\r\n" + FF + std::string(1, '\0') + "\r\n" + Topic("After") + FF + "B" + Topic("Bee"));
    ASSERT_EQ(l.index, 0);
    ASSERT_EQ(l.help.pageCount, 2);
    EXPECT_EQ(l.help.topics[0].page, 0);
    EXPECT_EQ(l.help.topics[0].line, 2);
    EXPECT_EQ(l.help.topics[1].page, 1);
    EXPECT_EQ(HelpLineStart(&l.help, 0, 2), 7);
}

TEST(HelpTopics, LongNamesKeepFortyCharactersAndMatchWithoutCase) {
    const std::string name45(45, 'N'), link40(40, 'n');
    // The topics are numbered in file order: 0 the cut name, 1 and 2 the two spellings of one
    // name, 3 the name with a byte above ASCII.
    Loaded l("x" + FF + Topic(name45) + Topic("Printing") + Topic("printing") +
             Topic("\x84"
                   "x"));
    ASSERT_EQ(l.index, 0);
    EXPECT_EQ(std::string(l.help.topics[0].name), std::string(40, 'N'));
    EXPECT_EQ(FindHelpTopic(&l.help, link40.c_str()), &l.help.topics[0]);
    EXPECT_EQ(FindHelpTopic(&l.help, "PRINTING"), &l.help.topics[1]) << "the first of equal names wins";
    EXPECT_EQ(FindHelpTopic(&l.help, "\x84X"), &l.help.topics[3]);
    EXPECT_EQ(FindHelpTopic(&l.help, "\x8EX"), nullptr) << "only ASCII letters fold";
    // The match covers the whole name: neither a shorter beginning nor a longer text finds
    // "Printing".
    EXPECT_EQ(FindHelpTopic(&l.help, "Print"), nullptr);
    EXPECT_EQ(FindHelpTopic(&l.help, "Printings"), nullptr);

    // A link across the same line break leads to the name.
    Loaded page(Link("Search\r\nand replace") + FF + Topic("Search\r\nand replace"));
    LinkTable links{};
    // Both sides drop the line end without putting a blank in its place, so link and topic are
    // each stored as "Searchand replace" and still match.
    ASSERT_EQ(ScanHelpLinks(&page.help, 0, &links), 0);
    ASSERT_EQ(links.count, 1);
    EXPECT_EQ(FindHelpTopic(&page.help, links.links[0].name), &page.help.topics[0]);
}

struct LinkCase {
    const char* what;
    std::string line;
    int first, last;
};

TEST(HelpLinks, ColumnsAreWhereTheTextIsDrawn) {
    // Columns count from 0 at the page's left edge, and each link marker takes one column for its
    // bracket: in "ab[cd]" the bracket is at 2 and the text at 3 and 4. Counting stops at 78, the
    // window's width. After 80 letters the text would start at 79 with its end at 78, a range that
    // holds no column.
    const LinkCase cases[] = {
        {"at the line's start", Link("Go"), 1, 2},
        {"after text", "ab" + Link("cd"), 3, 4},
        {"emphasis takes no column", EM + "ab" + EM + Link("cd"), 3, 4},
        {"a hidden topic name takes no column", Topic("Hidden name") + Link("Go"), 1, 2},
        {"a carriage return restarts the columns", "abcdef\r" + Link("Go"), 1, 2},
        {"text past the window takes no column", std::string(76, 'x') + Link("Long"), 77, 77},
        {"a link beyond the window covers nothing", std::string(80, 'x') + Link("L"), 79, 78},
    };
    for (const LinkCase& c : cases) {
        Loaded l("x" + FF + "first\r\n" + c.line);
        ASSERT_EQ(l.index, 0) << c.what;
        LinkTable links{};
        ASSERT_EQ(ScanHelpLinks(&l.help, 1, &links), 0) << c.what;
        ASSERT_EQ(links.count, 1) << c.what;
        EXPECT_EQ(links.links[0].line, 1) << c.what;
        EXPECT_EQ(links.links[0].firstColumn, c.first) << c.what;
        EXPECT_EQ(links.links[0].lastColumn, c.last) << c.what;
    }
}

TEST(HelpLinks, TextLeavesOutLineAndMarkerBytes) {
    // The lone topic marker leaves a name open, which the indexer faults; the scan needs only the
    // loaded text and still succeeds. The blank in the name is the one after the line break. The
    // link's line is the one where it opens.
    Loaded l(Link("Sea" + EM + "rch\r\n and" + TM + " replace"));
    LinkTable links{};
    ASSERT_EQ(ScanHelpLinks(&l.help, 0, &links), 0);
    ASSERT_EQ(links.count, 1);
    EXPECT_STREQ(links.links[0].name, "Search and replace");
    EXPECT_EQ(links.links[0].line, 0);
}

TEST(HelpLinks, FortyCharactersPassFortyOneEndOnlyThatPage) {
    Loaded l(Link(std::string(40, 'a')) + FF + Link(std::string(41, 'b')));
    ASSERT_EQ(l.index, 0);
    LinkTable links{};
    EXPECT_EQ(ScanHelpLinks(&l.help, 0, &links), 0);
    EXPECT_EQ(links.count, 1);
    // Loading and indexing accept the overlong link; it is found only when its own page is
    // scanned, so the rest of the file stays usable until then.
    EXPECT_EQ(ScanHelpLinks(&l.help, 1, &links), -1);
    EXPECT_EQ(l.help.fault, HelpExitLongLink);
}

TEST(HelpLinks, LinksPastTheTableAreCountedNotKept) {
    std::string page;
    for (int i = 0; i < 60; i++) page += Link("L" + std::to_string(i)) + "\r\n";
    Loaded l(page);
    LinkTable links{};
    ASSERT_EQ(ScanHelpLinks(&l.help, 0, &links), 0);
    // count is the number of usable entries and must bound any walk over the table; found goes on
    // counting past it.
    EXPECT_EQ(links.count, HelpLinkMax);
    EXPECT_EQ(links.found, 60);
    EXPECT_STREQ(links.links[49].name, "L49");
    EXPECT_EQ(links.links[49].line, 49);
}

TEST(HelpLinks, AnOpenLinkAtThePageEndIsDropped) {
    // The unclosed link is no fault: the scan returns 0 and keeps the link completed before it.
    Loaded l("a" + Link("done") + " " + LM + "open");
    LinkTable links{};
    ASSERT_EQ(ScanHelpLinks(&l.help, 0, &links), 0);
    EXPECT_EQ(links.count, 1);
}

std::string TempFile(const std::string& bytes) {
    // mkstemp writes the chosen name over the X's, so the template must be a writable array. The
    // caller has to unlink the file.
    char path[] = "/tmp/helpfile_testXXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) {
        if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) path[0] = 0;
        close(fd);
    }
    return path;
}

TEST(HelpLoad, FromAFile) {
    std::string good = TempFile("A" + FF + "B"), empty = TempFile("");
    // One HelpFile serves all the loads in turn, with no FreeHelpFile between them. The block
    // count at the end shows that a repeated or failed load leaves nothing behind.
    HelpFile help{};
    EXPECT_EQ(LoadHelpFile(&help, good.c_str()), 0);
    EXPECT_EQ(help.pageCount, 2);
    EXPECT_EQ(help.length, 4);

    EXPECT_EQ(LoadHelpFile(&help, "/nonexistent/ko.hlp"), -1);
    EXPECT_EQ(help.fault, HelpExitOpen);
    EXPECT_EQ(LoadHelpFile(&help, empty.c_str()), -1);
    EXPECT_EQ(help.fault, HelpExitEmpty);

    // The budget is shared by the whole process, so it has to be put back before the test ends.
    // The four bytes of the good file fit into 100, the 1000 of the big one do not, and that
    // failure shares its code with the empty file.
    HeapSetBudget(100);
    EXPECT_EQ(LoadHelpFile(&help, good.c_str()), 0);
    std::string big = TempFile(std::string(1000, 'x'));
    EXPECT_EQ(LoadHelpFile(&help, big.c_str()), -1) << "no memory for the text";
    EXPECT_EQ(help.fault, HelpExitEmpty);
    HeapSetBudget(HeapDefaultBudget);
    FreeHelpFile(&help);
    EXPECT_EQ(HeapBlockCount(), 0);
    unlink(good.c_str());
    unlink(empty.c_str());
    unlink(big.c_str());
}

}  // namespace
