// The line store: changes and their capacities, position steps, the upkeep
// of bookmarks, SavedPosition and other windows, packed read lines, and
// every out-of-memory path leaving the text as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "tests/editor/text/textfixture.h"

namespace {

std::vector<std::string> Messages;
uint16_t Record(const char* text) {
    Messages.push_back(text);
    return 0x101B;
}

// Lines from text read by the reader (packed), or made one by one (own).
void Fill(FileBuffer* f, const std::vector<std::string>& lines, bool packed) {
    FreeFileText(f);
    ClearFileBuffer(f);
    if (packed) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        LineReader r;
        ReaderStart(&r, f, ReadSettings{false, false, 3}, text.size());
        ReaderFeed(&r, text.data(), text.size());
        ASSERT_EQ(ReaderFinish(&r), 0);
        return;
    }
    for (const std::string& l : lines) {
        ASSERT_EQ(AppendEmptyLine(f), 0);
        LineEntry* e = LineEntryAt(f, f->lineCount - 1);
        HeapFree(EntryText(*e));
        char* text = AllocateLine(ReadCapacityFor(static_cast<int32_t>(l.size())));
        memcpy(text, l.c_str(), l.size() + 1);
        *e = OwnEntry(text);
    }
}

std::vector<std::string> Lines(const FileBuffer* f) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < f->lineCount; i++) out.push_back(LineTextOf(f, i));
    return out;
}

class LineStore : public ::testing::Test {
protected:
    void SetUp() override {
        Messages.clear();
        StartTextTest(Record, 2);
    }
    void TearDown() override { EndTextTest(); }
    // Lets only `bytes` more be allocated from now on.
    void LimitHeap(uint64_t bytes) { HeapSetBudget(HeapUsed() + bytes > 0 ? HeapUsed() + bytes : 1); }
};

TEST_F(LineStore, CapacitiesFollowTheGrowthRules) {
    for (bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed lines" : "own lines");
        Fill(CurrentFile, {"abc", std::string(20, 'x'), "", std::string(41, 'y'), "12"}, packed);
        EXPECT_EQ(LineCapacity(0), 20);
        EXPECT_EQ(LineCapacity(1), 20);
        EXPECT_EQ(LineCapacity(2), 20);
        EXPECT_EQ(LineCapacity(3), 60);
        // A full line: InsertChar and AppendChar add 20.
        ASSERT_EQ(InsertChar('!', 0, 1), 0);
        EXPECT_EQ(LineCapacity(1), 40);
        EXPECT_EQ(std::string(LineText(1)), "!" + std::string(20, 'x'));
        // Room left: no growth.
        ASSERT_EQ(AppendChar('z', 0), 0);
        EXPECT_EQ(LineCapacity(0), 20);
        // InsertText grows to exactly length + n + 1 when short.
        ASSERT_EQ(InsertText("0123456789012345678", 19, 2, 0), 0);
        EXPECT_EQ(LineCapacity(0), 4 + 19 + 1);
        EXPECT_EQ(std::string(LineText(0)), "ab0123456789012345678cz");
        // Split: the second half gets its length + 20.
        ASSERT_EQ(SplitLine(3, 30), 0);
        EXPECT_EQ(LineCapacity(4), 11 + 20);
        EXPECT_EQ(LineCapacity(3), 60);
        // Join: + 20 until the capacity passes the joined length.
        // line 4 (11 y, cap 31) + line 5 ("12"): 13 < 31, no growth.
        ASSERT_EQ(JoinLines(4), 0);
        EXPECT_EQ(LineCapacity(4), 31);
        EXPECT_EQ(std::string(LineText(4)), std::string(11, 'y') + "12");
        // 23 + 21 characters into a capacity of 24: 44, still not above, then 64.
        ASSERT_EQ(JoinLines(0), 0);
        EXPECT_EQ(LineCapacity(0), 64);
        EXPECT_EQ(CurrentFile->lineCount, 4);
        ASSERT_EQ(AppendEmptyLine(CurrentFile), 0);
        EXPECT_EQ(LineCapacity(4), EmptyLineCapacity);
        EXPECT_EQ(LineLength(4), 0);
    }
}

TEST_F(LineStore, SplitAndJoinEdges) {
    Fill(CurrentFile, {"hello", "world"}, true);
    long blocks = HeapBlockCount();
    ASSERT_EQ(SplitLine(0, 0), 0);            // whole line moves down
    EXPECT_EQ(HeapBlockCount(), blocks + 1);  // exactly one buffer added
    EXPECT_EQ(Lines(CurrentFile), (std::vector<std::string>{"", "hello", "world"}));
    ASSERT_EQ(SplitLine(2, 5), 0);  // at the end: an empty line of capacity 20
    EXPECT_EQ(Lines(CurrentFile), (std::vector<std::string>{"", "hello", "world", ""}));
    EXPECT_EQ(LineCapacity(3), 20);
    EXPECT_EQ(SplitLine(1, 6), -1);  // beyond the end
    EXPECT_EQ(SplitLine(1, -1), -1);
    EXPECT_EQ(SplitLine(9, 0), -1);
    EXPECT_EQ(JoinLines(3), 0);  // the last line has no successor
    EXPECT_EQ(JoinLines(-1), 0);
    EXPECT_EQ(CurrentFile->lineCount, 4);
    ASSERT_EQ(JoinLines(1), 0);
    EXPECT_EQ(Lines(CurrentFile), (std::vector<std::string>{"", "helloworld", ""}));
}

TEST_F(LineStore, CharacterChangesCheckTheirPlace) {
    Fill(CurrentFile, {"abcd"}, false);
    EXPECT_EQ(InsertChar('x', 5, 0), -1);  // past the end: nothing
    EXPECT_EQ(InsertChar('x', -1, 0), -1);
    EXPECT_EQ(InsertText("xy", 2, 5, 0), -1);
    EXPECT_EQ(InsertChar('x', 0, 1), -1);  // no such line
    EXPECT_EQ(AppendChar('x', 3), -1);
    EXPECT_STREQ(LineText(0), "abcd");
    DeleteChar(0, 4);  // no character there
    DeleteChar(0, -1);
    DeleteChar(2, 0);
    EXPECT_STREQ(LineText(0), "abcd");
    DeleteChar(0, 1);
    EXPECT_STREQ(LineText(0), "acd");
    ASSERT_EQ(InsertChar('b', 3, 0), 0);  // at the end is allowed
    EXPECT_STREQ(LineText(0), "acdb");
    // A NUL never enters a line: it is stored as 250 like a read NUL.
    ASSERT_EQ(InsertChar('\0', 0, 0), 0);
    EXPECT_EQ(static_cast<unsigned char>(LineText(0)[0]), 250);
    EXPECT_EQ(LineLength(0), 5);
    // Text taken from the line itself, also when the line must grow for it.
    ASSERT_EQ(InsertText(LineText(0) + 1, 4, 0, 0), 0);
    EXPECT_EQ(std::string(LineText(0)),
              "acdb\xFA"
              "acdb");
    for (int i = 0; i < 4; i++) ASSERT_EQ(InsertText(LineText(0), LineLength(0), 0, 0), 0);
    EXPECT_EQ(LineLength(0), 9 * 16);
    std::string nine =
                    "acdb\xFA"
                    "acdb",
                whole;
    for (int i = 0; i < 16; i++) whole += nine;
    EXPECT_EQ(std::string(LineText(0)), whole);
    EXPECT_EQ(CharPointer(0, -1), nullptr);
    EXPECT_EQ(CharPointer(0, 2), LineText(0) + 2);
}

// Overwriting keeps a line's length and its place: a packed line stays in
// its read block, the bytes go in as the other changes put them.
TEST_F(LineStore, OverwriteKeepsTheLengthAndTheLine) {
    struct Case {
        const char* what;
        int32_t line, column;
        std::string source;
        int result;
        std::vector<std::string> after;
    } cases[] = {
        {"inside", 0, 1, "XY", 0, {"aXYd", "efgh"}},
        {"up to the end", 0, 2, "XY", 0, {"abXY", "efgh"}},
        {"cut at the end", 0, 2, "XYZ", 0, {"abXY", "efgh"}},
        {"at the end: nothing", 0, 4, "X", 0, {"abcd", "efgh"}},
        {"nothing to write", 1, 1, "", 0, {"abcd", "efgh"}},
        {"beyond the end", 0, 5, "X", -1, {"abcd", "efgh"}},
        {"before the start", 0, -1, "X", -1, {"abcd", "efgh"}},
        {"no such line", 2, 0, "X", -1, {"abcd", "efgh"}},
        {"a byte 0 as 250", 1, 1, std::string("\0q", 2), 0, {"abcd", "e\xFAqh"}},
    };
    for (bool packed : {true, false}) {
        for (const Case& c : cases) {
            Fill(CurrentFile, {"abcd", "efgh"}, packed);
            const char* before[2] = {LineText(0), LineText(1)};
            EXPECT_EQ(OverwriteChars(c.line, c.column, c.source.data(), (int32_t)c.source.size()), c.result)
                << c.what << (packed ? " (packed)" : " (own)");
            EXPECT_EQ(Lines(CurrentFile), c.after) << c.what << (packed ? " (packed)" : " (own)");
            for (int32_t i = 0; i < 2; i++) {
                EXPECT_EQ(LineText(i), before[i]) << c.what << " line " << i;
                EXPECT_EQ(EntryPacked(*LineEntryAt(CurrentFile, i)), packed) << c.what;
                EXPECT_EQ(LineLength(i), 4) << c.what;
            }
        }
    }
    // From the line itself, forwards and backwards.
    Fill(CurrentFile, {"abcdef"}, true);
    ASSERT_EQ(OverwriteChars(0, 0, LineText(0) + 2, 4), 0);
    EXPECT_STREQ(LineText(0), "cdefef");
    ASSERT_EQ(OverwriteChars(0, 2, LineText(0), 4), 0);
    EXPECT_STREQ(LineText(0), "cdcdef");
}

TEST_F(LineStore, PositionSteps) {
    Fill(CurrentFile, {"ab", "", "c"}, false);
    const struct {
        TextPosition from, next, previous;
    } cases[] = {
        {{0, -1}, {0, 0}, {0, -1}}, {{0, 0}, {0, 1}, {0, -1}},
        {{0, 1}, {0, 2}, {0, 0}},   {{0, 2}, {1, -1}, {0, 1}},  // (line, length) then the next line's -1
        {{0, 7}, {1, -1}, {0, 6}},                              // beyond the end steps like the length
        {{1, -1}, {1, 0}, {0, 1}},                              // back from -1: the previous line's last character
        {{1, 0}, {2, -1}, {1, -1}}, {{2, 0}, {2, 1}, {2, -1}},
        {{2, 1}, {2, 1}, {2, 0}},  // the end of the last line stays
    };
    for (const auto& c : cases) {
        TextPosition n = NextPosition(c.from), p = PreviousPosition(c.from);
        EXPECT_TRUE(PositionEqual(n, c.next))
            << c.from.line << "," << c.from.column << " next " << n.line << "," << n.column;
        EXPECT_TRUE(PositionEqual(p, c.previous))
            << c.from.line << "," << c.from.column << " prev " << p.line << "," << p.column;
    }
    EXPECT_TRUE(PositionBefore({0, 5}, {1, -1}));
    EXPECT_TRUE(PositionBefore({1, -1}, {1, 0}));
    EXPECT_FALSE(PositionBefore({1, 0}, {1, 0}));
    EXPECT_TRUE(PositionBeforeOrEqual({1, 0}, {1, 0}));
    EXPECT_FALSE(PositionBeforeOrEqual({2, 0}, {1, 9}));
}

TEST_F(LineStore, DeletingLinesMovesBookmarksAndSavedPosition) {
    std::vector<std::string> ten;
    for (int i = 0; i < 10; i++) ten.push_back("line " + std::to_string(i));
    Fill(CurrentFile, ten, true);
    Bookmarks[0] = {0, 8, 2};
    Bookmarks[1] = {0, 5, 0};
    Bookmarks[2] = {0, 6, 1};
    Bookmarks[3] = {1, 8, 0};   // another file: untouched
    Bookmarks[4] = {0, -1, 0};  // unset: stays unset
    SavedPosition = {9, 3};
    DeleteLines(5, 7);
    EXPECT_EQ(Lines(CurrentFile).size(), 7u);
    EXPECT_STREQ(LineText(5), "line 8");
    EXPECT_EQ(Bookmarks[0].line, 5);
    EXPECT_EQ(Bookmarks[0].column, 2);
    EXPECT_EQ(Bookmarks[1].line, 5);
    EXPECT_EQ(Bookmarks[2].line, 3);
    EXPECT_EQ(Bookmarks[3].line, 8);
    EXPECT_EQ(Bookmarks[4].line, -1);
    EXPECT_EQ(SavedPosition.line, 6);
    // Deleting down to the end leaves a bookmark on the last line.
    Bookmarks[0] = {0, 6, 0};
    DeleteLines(4, 6);
    EXPECT_EQ(Bookmarks[0].line, 3);
    // Splits move what lies below, not what is on the line.
    Bookmarks[1] = {0, 2, 0};
    Bookmarks[2] = {0, 3, 0};
    ASSERT_EQ(SplitLine(2, 1), 0);
    EXPECT_EQ(Bookmarks[1].line, 2);
    EXPECT_EQ(Bookmarks[2].line, 4);
    EXPECT_EQ(Bookmarks[4].line, -1);
    DeleteLines(3, 1);   // first > last: nothing
    DeleteLines(0, 99);  // past the end: nothing
    EXPECT_EQ(CurrentFile->lineCount, 5);
}

TEST_F(LineStore, RemovingEveryLineKeepsOneEmptyLine) {
    Fill(CurrentFile, {"a", "b", "c"}, true);
    DeleteLines(0, 2);
    ASSERT_EQ(CurrentFile->lineCount, 1);
    EXPECT_STREQ(LineText(0), "");
}

TEST_F(LineStore, OtherWindowsOnTheFileKeepTheirText) {
    std::vector<std::string> lines(30, "x");
    Fill(CurrentFile, lines, false);
    WindowCount = 3;
    WindowTable[0].cursorLine = 4;
    WindowTable[1] = WindowTable[0];
    WindowTable[1].firstLine = 10;  // below the change: follows
    WindowTable[2] = WindowTable[0];
    WindowTable[2].firstLine = 3;  // above it: stays
    ASSERT_EQ(SplitLine(4, 0), 0);
    EXPECT_EQ(WindowTable[1].firstLine, 11);
    EXPECT_EQ(WindowTable[2].firstLine, 3);
    WindowTable[1].firstLine = 29;
    DeleteLines(5, 30);  // clamped to line count - 2
    EXPECT_EQ(CurrentFile->lineCount, 5);
    EXPECT_EQ(WindowTable[1].firstLine, 3);
    WindowTable[1].fileIndex = 1;  // another file: never moved
    WindowTable[1].firstLine = 20;
    ASSERT_EQ(SplitLine(0, 0), 0);
    EXPECT_EQ(WindowTable[1].firstLine, 20);
}

TEST_F(LineStore, PackedLinesMoveOutWhenTheyGrowAndBlocksGoWhenEmpty) {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; i++) lines.push_back(std::string(19, 'a' + i % 26));
    Fill(CurrentFile, lines, true);
    ASSERT_GE(CurrentFile->blockCount, 1);
    long blocks = HeapBlockCount();
    EXPECT_EQ(EntryPacked(*LineEntryAt(CurrentFile, 7)), true);
    // Changing in place within the length keeps it packed.
    DeleteChar(7, 0);
    EXPECT_EQ(EntryPacked(*LineEntryAt(CurrentFile, 7)), true);
    ASSERT_EQ(InsertChar('h', 0, 7), 0);  // lengthening: a buffer of its own
    EXPECT_EQ(EntryPacked(*LineEntryAt(CurrentFile, 7)), false);
    EXPECT_EQ(HeapBlockCount(), blocks + 1);
    EXPECT_EQ(LineCapacity(7), 20);
    EXPECT_EQ(std::string(LineText(8)), std::string(19, 'a' + 8));  // the neighbour is intact
    ASSERT_EQ(AppendChar('!', 7), 0);
    EXPECT_EQ(LineCapacity(7), 20);
    ASSERT_EQ(AppendChar('?', 7), 0);  // full: grows by 20
    EXPECT_EQ(LineCapacity(7), 40);
    EXPECT_EQ(std::string(LineText(7)), std::string(19, 'h') + "!?");
    EXPECT_EQ(HeapBlockCount(), blocks + 1);
    // Every lengthening operation leaves the neighbours alone.
    ASSERT_EQ(AppendChar('x', 20), 0);
    ASSERT_EQ(InsertText("yy", 2, 3, 21), 0);
    ASSERT_EQ(JoinLines(22), 0);
    EXPECT_EQ(std::string(LineText(19)), std::string(19, 'a' + 19));
    EXPECT_EQ(std::string(LineText(20)), std::string(19, 'a' + 20) + "x");
    EXPECT_EQ(std::string(LineText(21)), "vvvyy" + std::string(16, 'v'));
    EXPECT_EQ(std::string(LineText(22)), std::string(19, 'w') + std::string(19, 'x'));
    EXPECT_EQ(std::string(LineText(23)), std::string(19, 'y'));
    // Deleting every packed line frees the read blocks.
    DeleteLines(8, CurrentFile->lineCount - 1);
    DeleteLines(0, 6);
    EXPECT_EQ(CurrentFile->blockCount, 0);
    EXPECT_EQ(Lines(CurrentFile), (std::vector<std::string>{std::string(19, 'h') + "!?"}));
}

TEST_F(LineStore, OutOfMemoryLeavesTheTextAsItWas) {
    Fill(CurrentFile, {std::string(20, 'a'), "bc"}, true);
    LimitHeap(0);
    // A full line cannot grow.
    EXPECT_EQ(InsertChar('x', 0, 0), -1);
    EXPECT_EQ(AppendChar('x', 0), -1);
    EXPECT_EQ(InsertText("0123456789012345678", 19, 0, 1), -1);  // 2 + 19 + 1 > 20
    EXPECT_STREQ(LineText(1), "bc");
    EXPECT_STREQ(LineText(0), std::string(20, 'a').c_str());
    EXPECT_EQ(LineCapacity(0), 20);
    EXPECT_EQ(Messages, (std::vector<std::string>(3, "Out of memory m.s.n.")));
    // Fitting its capacity, a read line still needs a buffer of its own.
    EXPECT_EQ(InsertText("xyz", 3, 0, 1), -1);
    EXPECT_STREQ(LineText(1), "bc");
    EXPECT_EQ(Messages.size(), 4u);
    Messages.clear();
    HeapSetBudget(HeapDefaultBudget);
    ASSERT_EQ(InsertText("xyz", 3, 0, 1), 0);
    EXPECT_STREQ(LineText(1), "xyzbc");
    EXPECT_EQ(LineCapacity(1), 20);
    LimitHeap(0);
    // Own lines that fit need nothing.
    ASSERT_EQ(AppendChar('!', 1), 0);
    EXPECT_STREQ(LineText(1), "xyzbc!");
    EXPECT_TRUE(Messages.empty());
    // Joining needs the first line to grow: both lines stay.
    EXPECT_EQ(JoinLines(0), -1);
    EXPECT_EQ(CurrentFile->lineCount, 2);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory m.s.n."}));
    Messages.clear();
    // Splitting with no room for the second half.
    EXPECT_EQ(SplitLine(0, 5), -1);
    EXPECT_EQ(CurrentFile->lineCount, 2);
    EXPECT_EQ(LineLength(0), 20);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory l.a.", "Out of memory (split)"}));
    Messages.clear();
    EXPECT_EQ(AppendEmptyLine(CurrentFile), -1);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory l.a.", "Out of memory a.b.l.2"}));
    EXPECT_EQ(CurrentFile->lineCount, 2);
}

TEST_F(LineStore, AFailedTableGrowthIsTriedAgainLater) {
    std::vector<std::string> lines(LineTableStep, "z");
    Fill(CurrentFile, lines, false);
    ASSERT_EQ(CurrentFile->tableCapacity, LineTableStep);
    void* table = CurrentFile->lineTable;
    LimitHeap(100);
    Messages.clear();
    EXPECT_EQ(AppendEmptyLine(CurrentFile), -1);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory m.l.", "Out of memory a.b.l.1"}));
    EXPECT_EQ(CurrentFile->tableCapacity, LineTableStep);
    EXPECT_EQ(CurrentFile->lineTable, table);
    EXPECT_EQ(HeapBlockSize(CurrentFile->lineTable), sizeof(LineEntry) * LineTableStep);
    Messages.clear();
    EXPECT_EQ(SplitLine(3, 0), -1);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory m.l.", "Out of memory a.b.l.1"}));
    EXPECT_EQ(CurrentFile->lineCount, LineTableStep);
    HeapSetBudget(HeapDefaultBudget);
    ASSERT_EQ(AppendEmptyLine(CurrentFile), 0);
    EXPECT_EQ(CurrentFile->tableCapacity, 2 * LineTableStep);
    EXPECT_EQ(CurrentFile->lineCount, LineTableStep + 1);
}

TEST_F(LineStore, BlankBufferAndClosing) {
    ASSERT_EQ(CreateBlankBuffer("noname.txt", &FileTable[0]), 0);
    EXPECT_EQ(FileTable[0].lineCount, 1);
    EXPECT_EQ(FileTable[0].tableCapacity, LineTableStep);
    EXPECT_STREQ(FileTable[0].name, "noname.txt");
    ClearFileBuffer(&FileTable[1]);
    LimitHeap(0);
    EXPECT_EQ(CreateBlankBuffer("x", &FileTable[1]), -1);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Out of memory m.l.", "Out of memory c.b.f."}));
    HeapSetBudget(HeapDefaultBudget);
    // Closing file 1 of 3: bookmarks of file 2 follow, those of 1 go.
    FileCount = 3;
    Fill(&FileTable[1], {"one"}, true);
    SetFileName(&FileTable[1], "one");
    Fill(&FileTable[2], {"two"}, true);
    SetFileName(&FileTable[2], "two");
    Bookmarks[0] = {1, 0, 0};
    Bookmarks[1] = {2, 0, 1};
    Bookmarks[2] = {0, 0, 2};
    WindowCount = 2;
    WindowTable[1] = WindowTable[0];
    WindowTable[1].fileIndex = 2;
    long blocks = HeapBlockCount();
    CloseBuffer(1);
    EXPECT_LT(HeapBlockCount(), blocks);
    EXPECT_EQ(FileCount, 2);
    EXPECT_STREQ(FileTable[1].name, "two");
    EXPECT_STREQ(LineTextOf(&FileTable[1], 0), "two");
    EXPECT_EQ(Bookmarks[0].line, -1);
    EXPECT_EQ(Bookmarks[1].fileIndex, 1);
    EXPECT_EQ(Bookmarks[1].column, 1);
    EXPECT_EQ(Bookmarks[2].fileIndex, 0);
    EXPECT_EQ(WindowTable[1].fileIndex, 1);
    EXPECT_EQ(FileTable[2].lineTable, nullptr);
    EXPECT_EQ(FileTable[2].modified, 0);
}

// The store reaches what lies on its text only through Hooks.text: with a
// recorder there, each change that adds or removes lines is told once (the
// place and the count) and nothing else moves the bookmarks or the saved
// position; changes inside a line tell nothing.
std::vector<std::string> Told;
void TellChanged(int32_t line, int32_t delta) {
    Told.push_back("lines " + std::to_string(line) + " " + std::to_string(delta));
}
void TellClosed(int index) { Told.push_back("closed " + std::to_string(index)); }

TEST_F(LineStore, ChangesAreToldToTheOneListener) {
    struct Case {
        const char* name;
        void (*change)();
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"split", [] { SplitLine(1, 1); }, {"lines 1 1"}},
        {"join", [] { JoinLines(2); }, {"lines 3 -1"}},
        {"join past the end", [] { JoinLines(4); }, {}},
        {"delete lines", [] { DeleteLines(1, 3); }, {"lines 1 -3"}},
        {"delete every line", [] { DeleteLines(0, 4); }, {"lines 1 -4"}},
        {"characters",
         [] {
             InsertChar('x', 0, 0);
             DeleteChars(1, 0, 2);
             CutLine(2, 1);
         },
         {}},
        {"close", [] { CloseBuffer(1); }, {"closed 1"}},
    };
    const TextListener wired = Hooks.text;
    Hooks.text = TextListener{TellChanged, TellClosed};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileCount = 2;
        SetCurrentFile(0);
        Fill(&FileTable[0], {"a", "bb", "ccc", "dddd", "e"}, false);
        Fill(&FileTable[1], {"other"}, true);
        Bookmarks[0] = {0, 4, 0};
        Bookmarks[1] = {1, 0, 0};
        SavedPosition = {3, 0};
        Told.clear();
        c.change();
        EXPECT_EQ(Told, c.told);
        EXPECT_EQ(Bookmarks[0].line, 4);
        EXPECT_EQ(Bookmarks[1].fileIndex, 1);
        EXPECT_EQ(SavedPosition.line, 3);
    }
    Hooks.text = wired;
}

TEST_F(LineStore, FullPathNamesFit) {
    std::string name(FileNameMax - 1, 'n');
    EXPECT_EQ(SetFileName(CurrentFile, name.c_str()), 0);
    EXPECT_EQ(std::string(CurrentFile->name), name);
    EXPECT_EQ(SetFileName(CurrentFile, (name + "x").c_str()), -1);  // reported, cut safely
    EXPECT_EQ(strlen(CurrentFile->name), static_cast<size_t>(FileNameMax - 1));
}

}  // namespace

namespace {

TEST_F(LineStore, ShowPositionScrollsOnlyWhenOutside) {
    std::vector<std::string> lines(300, "0123456789");
    lines[150] = std::string(200, 'w');
    Fill(CurrentFile, lines, true);
    EditWindow& w = WindowTable[0];
    w.top = 1;
    w.bottom = 21;  // 21 rows
    w.left = 0;
    w.right = 79;
    w.firstLine = 0;
    ShowPosition(15, 3);  // inside: no vertical scroll
    EXPECT_EQ(w.firstLine, 0);
    EXPECT_EQ(w.cursorLine, 15);
    ShowPosition(100, 3);  // 100 - 5 * 20 / 8
    EXPECT_EQ(w.firstLine, 88);
    EXPECT_EQ(w.cursorLine, 100);
    EXPECT_EQ(w.cursorRow, 12);
    EXPECT_EQ(w.cursorColumn, 3);
    ShowPosition(90, -4);  // a column below 0 is 0
    EXPECT_EQ(w.firstLine, 88);
    EXPECT_EQ(w.cursorColumn, 0);
    ShowPosition(150, 120);  // beyond the right edge
    EXPECT_EQ(w.firstColumn, 120 - 79 + 1);
    EXPECT_EQ(w.cursorColumn, 78);
    ShowPosition(150, 10);  // back left of the scroll: column < width gives 0
    EXPECT_EQ(w.firstColumn, 0);
    ShowPosition(5, 0);  // above: never below line 0
    EXPECT_EQ(w.firstLine, 0);
    EXPECT_EQ(w.cursorRow, 5);
}

}  // namespace

namespace {

TEST_F(LineStore, TheViewIsSavedAndRestoredPerFile) {
    std::vector<std::string> lines(50, "text");
    Fill(CurrentFile, lines, true);
    EditWindow& w = WindowTable[0];
    w.firstLine = 20;
    w.firstColumn = 4;
    SetCursorInWindow(3, 5);
    SaveView();
    EXPECT_EQ(CurrentFile->savedTopLine, 20);
    EXPECT_EQ(CurrentFile->savedCursorRow, 3);
    EXPECT_EQ(CurrentFile->savedCursorColumn, 9);
    w.firstLine = 0;
    w.cursorRow = 0;
    w.cursorLine = 0;
    RestoreView();
    EXPECT_EQ(w.firstLine, 20);
    EXPECT_EQ(w.cursorRow, 3);
    EXPECT_EQ(w.cursorLine, 23);
    // A view saved beyond what the file now holds comes back inside it;
    // a cursor that was outside the window comes back on its top row.
    CurrentFile->savedTopLine = 70;
    CurrentFile->savedCursorRow = -1;
    RestoreView();
    EXPECT_EQ(w.firstLine, 49);
    EXPECT_EQ(w.cursorRow, 0);
    EXPECT_EQ(w.cursorLine, 49);
}

}  // namespace

namespace {

// Long lines have their lengths remembered by the store: through every
// change of their length (and a line freed and its buffer reused) the
// length it gives is the real one.
TEST_F(LineStore, LongLinesKeepTheirRealLengthThroughEveryChange) {
    const std::string big(20000, 'b');
    for (bool packed : {true, false}) {
        Fill(CurrentFile, {big, "short", big + "c"}, packed);
        std::vector<std::string> model = {big, "short", big + "c"};
        auto check = [&](const char* step) {
            ASSERT_EQ(Lines(CurrentFile), model) << step;
            for (int32_t i = 0; i < CurrentFile->lineCount; i++) {
                ASSERT_EQ(LineLength(i), static_cast<int32_t>(strlen(LineText(i)))) << step << " line " << i;
                ASSERT_GE(LineCapacity(i), LineLength(i)) << step;
            }
        };
        check("read");
        ASSERT_EQ(InsertChar('x', LineLength(0), 0), 0);
        model[0] += "x";
        check("a character at the end");
        ASSERT_EQ(InsertChar('y', 10, 0), 0);
        model[0].insert(10, "y");
        check("a character inside");
        ASSERT_EQ(InsertText("0123456789", 10, LineLength(2), 2), 0);
        model[2] += "0123456789";
        check("text at the end");
        DeleteChar(0, 0);
        model[0].erase(0, 1);
        check("a character deleted");
        DeleteChars(2, 5, 7000);
        model[2].erase(5, 7000);
        check("a run deleted");
        ASSERT_EQ(OverwriteChars(2, 100, "zz", 2), 0);
        model[2].replace(100, 2, "zz");
        check("overwritten");
        ASSERT_EQ(SplitLine(0, 12000), 0);
        model.insert(model.begin() + 1, model[0].substr(12000));
        model[0].resize(12000);
        check("split");
        CutLine(0, 5000);
        model[0].resize(5000);
        check("cut");
        ASSERT_EQ(JoinLines(0), 0);
        model[0] += model[1];
        model.erase(model.begin() + 1);
        check("joined");
        DeleteLine(0);
        model.erase(model.begin());
        check("deleted");
        // A new line may get a buffer given back before: its length is its own.
        ASSERT_EQ(AppendEmptyLine(CurrentFile), 0);
        model.push_back("");
        check("a line added");
        DeleteLines(0, CurrentFile->lineCount - 1);
        model = {""};
        check("everything deleted");
    }
}

}  // namespace
