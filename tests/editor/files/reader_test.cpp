// The common reader alone: terminators and the line end each line keeps,
// NUL and 250, tabs, trailing blanks, lines of any length, capacities,
// feeding in pieces, and running out of memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

namespace {

using Lines = std::vector<std::string>;

// Everything a test compares, copied out of the buffer so that the buffer can be freed before the
// checks run. The `finish` value is what ReaderFinish returned: 0 when the lines read can be used,
// even after a stop for lack of memory, and -1 when not even one line could be made.
struct ReadResult {
    int finish;
    ReadStop stop;
    ReadNotes notes;
    Lines lines;
    std::vector<int32_t> capacities;
    std::vector<int> ends;  // LineEnd of each line
    int lineEnd;
    bool finalLineEnd;
    bool mixed;
    bool nulsRead;
};

// Reads bytes into a fresh buffer, in pieces of `piece` bytes (0: at once).
ReadResult Read(const std::string& bytes, ReadSettings settings, size_t piece = 0) {
    // A refused feed only ends the loop. ReaderFinish still runs, since it closes a last line that
    // has no line end and gives an empty input its single empty line.
    FileBuffer* f = new FileBuffer;
    ClearFileBuffer(f);
    LineReader r;
    ReaderStart(&r, f, settings, bytes.size());
    // One more than the size puts all bytes in one feed and keeps the step above 0 when the input
    // is empty.
    if (piece == 0) piece = bytes.size() + 1;
    for (size_t at = 0; at < bytes.size(); at += piece)
        if (!ReaderFeed(&r, bytes.data() + at, std::min(piece, bytes.size() - at))) break;
    // ReaderFinish must stay first. A braced list is evaluated from left to right, so the stop,
    // the notes and the buffer's flags are read after the last line has been closed.
    ReadResult out{ReaderFinish(&r),      r.stop,          r.notes, {}, {}, {}, f->lineEnd, f->finalLineEnd != 0,
                   f->mixedLineEnds != 0, f->nulsRead != 0};
    for (int32_t i = 0; i < f->lineCount; i++) {
        out.lines.push_back(LineTextOf(f, i));
        out.capacities.push_back(EntryCapacity(*LineEntryAt(f, i)));
        out.ends.push_back(LineEndOf(f, i));
    }
    FreeFileText(f);
    delete f;
    return out;
}

// The values are tab expansion, stripping of trailing blanks and tab spacing. With spacing 3 the
// stops are at columns 0, 3, 6: in "a\tb" the tab fills columns 1 and 2 and b lands on 3. Where
// expansion is off the spacing changes nothing.
const ReadSettings Plain{false, false, 3};
const ReadSettings Strip{false, true, 3};
const ReadSettings Tabs{true, false, 3};
const ReadSettings TabsStrip{true, true, 3};

struct LineCase {
    const char* name;
    std::string bytes;
    ReadSettings settings;
    Lines expected;
};

// A line end closes a line and does not open another, so "a\nb\n" is two lines. CR and LF pair up
// in either order, but two of the same kind never do, which leaves an empty line between them.
// Stripping takes blanks only: "c \t" ends in a tab and stays whole.
TEST(Reader, TerminatorsBlanksAndTabs) {
    const LineCase cases[] = {
        {"empty file", "", Plain, {""}},
        {"no terminator", "abc", Plain, {"abc"}},
        {"CR LF at the end", "abc\r\n", Plain, {"abc"}},
        {"LF", "a\nb\n", Plain, {"a", "b"}},
        {"CR", "a\rb\r", Plain, {"a", "b"}},
        {"LF CR", "a\n\rb\n\r", Plain, {"a", "b"}},
        {"empty lines first", "\r\n\r\nabc", Plain, {"", "", "abc"}},
        {"CR CR", "a\r\rb", Plain, {"a", "", "b"}},
        {"LF LF", "a\n\nb", Plain, {"a", "", "b"}},
        {"CR LF empty lines", "a\r\n\r\n\r\nb\r\n", Plain, {"a", "", "", "b"}},
        {"final double terminator", "abc\n\n", Plain, {"abc", ""}},
        {"mixed: LF after CR LF keeps its empty line", "a\r\n\nb", Plain, {"a", "", "b"}},
        {"mixed: CR LF after LF", "a\n\r\nb", Plain, {"a", "", "b"}},
        {"blanks kept", "ab  \n  ", Plain, {"ab  ", "  "}},
        {"blanks stripped", "ab  \n  \nc \t", Strip, {"ab", "", "c \t"}},
        {"stripped last line dropped", "ab\n   ", Strip, {"ab"}},
        {"inner blanks stay", "a  b  \n", Strip, {"a  b"}},
        {"tab to the next stop", "a\tb", Tabs, {"a  b"}},
        {"tab at a stop gives a full stop", "abc\td\t", Tabs, {"abc   d  "}},
        {"tab first", "\tx", Tabs, {"   x"}},
        {"tab spacing 4", "abcd\te", ReadSettings{true, false, 4}, {"abcd    e"}},
        {"tab spacing 0 taken as 1", "a\tb", ReadSettings{true, false, 0}, {"a b"}},
        {"tabs kept when off", "a\tb", Plain, {"a\tb"}},
        {"expanded tabs stripped", "a\t\t\r\n", TabsStrip, {"a"}},
        {"NUL becomes 250",
         std::string("a\0b", 3),
         Plain,
         {"a\xFA"
          "b"}},
        {"other bytes unchanged", "\x01\x7F\xFF\x1B[2J", Plain, {"\x01\x7F\xFF\x1B[2J"}},
    };
    for (const LineCase& c : cases) {
        // In pieces of 1 the two bytes of every pair come in separate feeds, so the reader has to
        // remember the first one between calls.
        for (size_t piece : {size_t{0}, size_t{1}, size_t{2}}) {
            ReadResult r = Read(c.bytes, c.settings, piece);
            EXPECT_EQ(r.finish, 0) << c.name;
            EXPECT_EQ(r.lines, c.expected) << c.name << " in pieces of " << piece;
        }
    }
}

TEST(Reader, NotesAndCapacities) {
    // The length 4 is given because a string built from the bare literal would end at the NUL. The
    // three lines have 3, 21 and 40 characters: 3 gets the smallest capacity, 20, while 21 no
    // longer fits 20 and gets 40, which 40 characters fill exactly.
    ReadResult r = Read(std::string("x\0y\n", 4) + std::string(21, 'q') + "\n" + std::string(40, 'w'), Plain);
    EXPECT_TRUE(r.notes.sawNul);
    EXPECT_FALSE(r.notes.saw250);
    EXPECT_EQ(r.capacities, (std::vector<int32_t>{20, 40, 40}));
    // A 250 that was in the file is noted apart from a NUL, because both are the same byte once
    // they are in the buffer.
    r = Read("\xFA\n", Plain);
    EXPECT_FALSE(r.notes.sawNul);
    EXPECT_TRUE(r.notes.saw250);
    r = Read("", Plain);
    EXPECT_EQ(r.capacities, (std::vector<int32_t>{20}));
}

// Each line keeps the line end it was read with (a pair completed across
// pieces too); the file notes its first line end, whether one ends the
// file, whether they were mixed and whether NULs were read as 250.
TEST(Reader, HowTheTextWasStored) {
    // F marks a last line that no line end closes. It does not count as a different line end, so
    // "a\r\nb" is not mixed.
    constexpr int F = LineEndOfFile, Lf = LineEndLf, CrLf = LineEndCrLf, Cr = LineEndCr, LfCr = LineEndLfCr;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> ends;
        int lineEnd;
        // `nuls` is expected only when every 250 in the buffer came from a NUL. With a real 250 in
        // the file as well, the two can't be told apart and the flag stays off.
        bool final, mixed, nuls;
    } cases[] = {
        {"empty file", "", {F}, Lf, false, false, false},
        {"one line, no line end", "abc", {F}, Lf, false, false, false},
        {"one empty line", "\n", {Lf}, Lf, true, false, false},
        {"LF", "a\nb\n", {Lf, Lf}, Lf, true, false, false},
        {"CR LF, last line open", "a\r\nb", {CrLf, F}, CrLf, false, false, false},
        {"CR", "a\rb\r", {Cr, Cr}, Cr, true, false, false},
        {"LF CR", "a\n\rb\n\r", {LfCr, LfCr}, LfCr, true, false, false},
        {"CR LF first, then LF", "a\r\nb\nc\n", {CrLf, Lf, Lf}, CrLf, true, true, false},
        {"CR then CR LF", "a\r\r\n", {Cr, CrLf}, Cr, true, true, false},
        {"LF after CR LF is an empty line", "a\r\n\nb", {CrLf, Lf, F}, CrLf, false, true, false},
        {"NULs", std::string("a\0\n", 3), {Lf}, Lf, true, false, true},
        {"NUL and 250", std::string("\0\xFA\n", 3), {Lf}, Lf, true, false, false},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t{0}, size_t{1}}) {
            ReadResult r = Read(c.bytes, Plain, piece);
            EXPECT_EQ(r.ends, c.ends) << c.name << " in pieces of " << piece;
            EXPECT_EQ(r.lineEnd, c.lineEnd) << c.name;
            EXPECT_EQ(r.finalLineEnd, c.final) << c.name;
            EXPECT_EQ(r.mixed, c.mixed) << c.name;
            EXPECT_EQ(r.nulsRead, c.nuls) << c.name;
        }
    }
    // Stripping drops a last line of blanks: the line before it ends the file.
    ReadResult r = Read("ab\n   ", Strip);
    EXPECT_EQ(r.lines, Lines{"ab"});
    EXPECT_TRUE(r.finalLineEnd);
}

// No line is too long: each loads whole, whatever it holds and however it
// arrives, with the capacity of a line read.
TEST(Reader, LinesOfAnyLength) {
    const struct {
        const char* name;
        std::string bytes;
        ReadSettings settings;
        // The length after stripping and expanding. 510 is a multiple of the spacing 3, so the tab
        // there adds a full 3 and b makes 514. In the case with text after the blanks they are not
        // trailing, so all count: 400 + 5000 + 1.
        size_t firstLength;
    } cases[] = {
        {"512", std::string(512, 'a') + "\n", Plain, 512},
        {"513", std::string(513, 'a') + "\nb\n", Plain, 513},
        {"600 with 100 blanks, stripped", std::string(500, 'a') + std::string(100, ' ') + "\n", Strip, 500},
        {"600 with 100 blanks, kept", std::string(500, 'a') + std::string(100, ' ') + "\n", Plain, 600},
        {"blanks past any buffer, stripped", std::string(400, 'a') + std::string(5000, ' ') + "\nz", Strip, 400},
        {"text after many blanks", std::string(400, 'a') + std::string(5000, ' ') + "b\n", Strip, 5401},
        {"tabs expanded far", std::string(510, 'a') + "\tb", Tabs, 514},
        {"past a packed line", std::string(5000, 'p') + "\n", Plain, 5000},
        {"one line of five megabytes", std::string(5 << 20, 'm'), Plain, size_t{5} << 20},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t{0}, size_t{7}, size_t{65536}}) {
            // Five megabytes in sevens would take about 749,000 feeds. That line is still read in
            // pieces, 80 of them, at 65536.
            if (piece == 7 && c.bytes.size() > 100000) continue;
            ReadResult r = Read(c.bytes, c.settings, piece);
            EXPECT_EQ(r.finish, 0) << c.name;
            EXPECT_EQ(r.stop, ReadStopNone) << c.name;
            ASSERT_FALSE(r.lines.empty()) << c.name;
            EXPECT_EQ(r.lines[0].size(), c.firstLength) << c.name << " in pieces of " << piece;
            // The capacity follows the length kept, not the bytes read: 400 letters with 5000
            // stripped blanks get the capacity of 400.
            EXPECT_EQ(r.capacities[0], ReadCapacityFor(static_cast<int32_t>(c.firstLength))) << c.name;
        }
    }
    // The last line, long and with no line end, after a short one.
    ReadResult r = Read("ok\n" + std::string(100000, 'c'), Plain, 4096);
    EXPECT_EQ(r.lines, (Lines{"ok", std::string(100000, 'c')}));
    EXPECT_FALSE(r.finalLineEnd);
}

TEST(Reader, RunningOutOfMemoryKeepsTheLinesSoFar) {
    // Enough for the table and a first small block, not for 2000 lines.
    std::string text;
    for (int i = 0; i < 2000; i++) text += "line " + std::to_string(i) + "\n";
    // The budget is set relative to what is in use, so memory held from before doesn't change the
    // outcome. The 2000 lines need a capacity of 20 each, 40,000 in all, far beyond the 8192
    // allowed.
    HeapSetBudget(HeapUsed() + 8192);
    FileBuffer* f = new FileBuffer;
    ClearFileBuffer(f);
    LineReader r;
    ReaderStart(&r, f, Plain, 0);  // no size hint: small blocks first
    EXPECT_FALSE(ReaderFeed(&r, text.data(), text.size()));
    // Either the line table or a block for text may be the first that can't grow, so both reasons
    // are accepted.
    EXPECT_TRUE(r.stop == ReadStopNoLine || r.stop == ReadStopNoTable);
    EXPECT_EQ(ReaderFinish(&r), 0);
    // Restored before the ASSERT lines, which leave the test when they fail and would pass the
    // small budget on to later tests.
    HeapSetBudget(HeapDefaultBudget);
    ASSERT_GT(f->lineCount, 10);
    ASSERT_LT(f->lineCount, 2000);
    // The numbered texts show that the lines kept are the first ones, in order, with none cut
    // short.
    for (int32_t i = 0; i < f->lineCount; i++) ASSERT_EQ(std::string(LineTextOf(f, i)), "line " + std::to_string(i));
    FreeFileText(f);
    delete f;
    // Nothing at all: not even the single line of an empty file.
    f = new FileBuffer;
    ClearFileBuffer(f);
    HeapSetBudget(HeapUsed() + 1);  // room for no block at all
    ReaderStart(&r, f, Plain, 0);
    // With no bytes fed, the finish itself has to make the one empty line, and there is no room
    // for it.
    EXPECT_EQ(ReaderFinish(&r), -1);
    HeapSetBudget(HeapDefaultBudget);
    EXPECT_EQ(f->lineCount, 0);
    EXPECT_EQ(f->lineTable, nullptr);
    delete f;
}

// Random bytes rich in terminators, NULs, tabs and blanks: whatever the
// pieces, the lines are the same and keep the store's invariants.
TEST(Reader, AnyBytesInAnyPiecesKeepTheInvariants) {
    // The fixed seed makes each run the same, so the round number in a failure is enough to find
    // the input again.
    uint32_t seed = 7;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, the lowest simply
        // alternating, so they are dropped before callers take remainders.
        return seed >> 8;
    };
    const char alphabet[] = {'\r', '\n', '\0', '\t', ' ', ' ', static_cast<char>(250), 'a', 'b', '\x1b'};
    for (int round = 0; round < 300; round++) {
        std::string bytes;
        size_t size = next() % 2000;
        for (size_t i = 0; i < size; i++)
            bytes += next() % 4 == 0 ? static_cast<char>(next() % 256) : alphabet[next() % sizeof alphabet];
        // The spacing runs from 0 to 8, which includes the 0 that is taken as 1.
        ReadSettings settings{next() % 2 == 0, next() % 2 == 0, static_cast<int32_t>(next() % 9)};
        ReadResult whole = Read(bytes, settings);
        // The piece size is 1 to 64 and never 0, which would read all at once and compare the same
        // thing twice.
        ReadResult pieces = Read(bytes, settings, 1 + next() % 64);
        ASSERT_EQ(whole.finish, pieces.finish) << round;
        ASSERT_EQ(whole.lines, pieces.lines) << round;
        ASSERT_EQ(whole.capacities, pieces.capacities) << round;
        if (whole.finish != 0) continue;
        ASSERT_FALSE(whole.lines.empty());
        for (size_t i = 0; i < whole.lines.size(); i++) {
            const std::string& line = whole.lines[i];
            EXPECT_EQ(line.find('\0'), std::string::npos);
            EXPECT_EQ(whole.capacities[i], ReadCapacityFor(static_cast<int32_t>(line.size())));
            // Only a blank is ruled out at the end: a tab may stand there when tabs are not
            // expanded.
            if (settings.stripTrailing && !line.empty()) { EXPECT_NE(line.back(), ' '); }
            if (settings.expandTabs) { EXPECT_EQ(line.find('\t'), std::string::npos); }
        }
    }
}

}  // namespace
