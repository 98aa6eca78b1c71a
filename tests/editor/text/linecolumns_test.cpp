// The columns of a file's long lines through the editor's cache: after
// every kind of change the line store makes (characters typed at the end
// until the buffer moves, inserted, deleted, overwritten, split, cut,
// joined, lines deleted and new ones given old buffers), the cached
// answers are those of a scan of the line from its start.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linecolumns.h"
#include "editor/text/linestore.h"
#include "tests/editor/text/textfixture.h"

namespace {

uint16_t Quiet(const char*) { return 0x101B; }

constexpr TextLayout Utf8Tabs{true, true, 8};

bool SameSpan(const TextSpan& a, const TextSpan& b) {
    return a.start == b.start && a.length == b.length && a.column == b.column && a.width == b.width && a.kind == b.kind;
}

// A long line of every kind of character: accents, a combining mark,
// CJK, an emoji with a skin tone and a bad byte; no tabs, which would
// bring a column gone wrong back to the stop after them.
std::string MixedLine(int32_t size) {
    static const char* pieces[] = {
        "ab", "\xc3\xa9", "e\xcc\x81", "x", "\xe4\xb8\xad", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", " ", "\xff"};
    std::string line;
    for (int i = 0; (int32_t)line.size() < size; ++i) line += pieces[(i * 7 + i / 3) % 8];
    return line;
}

class LineColumns : public ::testing::Test {
protected:
    void SetUp() override {
        StartTextTest(Quiet, 1);
        FreeFileText(CurrentFile);
        ClearFileBuffer(CurrentFile);
        std::string text = MixedLine(30000) + "\nshort\n" + MixedLine(20000) + "\n";
        LineReader r;
        ReaderStart(&r, CurrentFile, ReadSettings{false, false, 3}, text.size());
        ReaderFeed(&r, text.data(), text.size());
        ASSERT_EQ(ReaderFinish(&r), 0);
    }
    void TearDown() override { EndTextTest(); }

    // Asks every line at bytes and columns spread over it, through the
    // cache first (so that its marks are there), then checks.
    void Check(const std::string& step) {
        for (int32_t line = 0; line < CurrentFile->lineCount; ++line) {
            const char* text = LineText(line);
            int32_t length = LineLength(line);
            int32_t width = TextWidth(text, length, Utf8Tabs, nullptr);
            ASSERT_EQ(TextWidth(text, length, Utf8Tabs, LineColumnCache()), width) << step << " line " << line;
            for (int32_t k = 0; k <= 128; ++k) {
                int32_t byte = (int32_t)((int64_t)length * k / 128) + (k % 3);
                int32_t column = (int32_t)((int64_t)width * k / 128) + (k % 2);
                ASSERT_TRUE(SameSpan(TextSpanAtByte(text, length, byte, Utf8Tabs, LineColumnCache()),
                                     TextSpanAtByte(text, length, byte, Utf8Tabs, nullptr)))
                    << step << " line " << line << " byte " << byte;
                ASSERT_TRUE(SameSpan(TextSpanAtColumn(text, length, column, Utf8Tabs, LineColumnCache()),
                                     TextSpanAtColumn(text, length, column, Utf8Tabs, nullptr)))
                    << step << " line " << line << " column " << column;
            }
        }
    }
};

TEST_F(LineColumns, CachedAnswersFollowEveryChangeOfTheStore) {
    Check("read");
    for (int i = 0; i < 100; ++i) {  // typing at the end: the buffer grows and moves
        ASSERT_EQ(InsertText("\xc3\xa9", 2, LineLength(0), 0), 0);
        if (i % 10 == 0) Check("typed at the end " + std::to_string(i));
    }
    Check("typed at the end");
    // A combining mark put after the base it belongs to, deep in the line.
    int32_t base = TextSpanAtColumn(LineText(0), LineLength(0), 15000, Utf8Tabs, LineColumnCache()).start;
    ASSERT_EQ(InsertText("\xcc\x81", 2, base + 1, 0), 0);
    Check("a combining mark inserted");
    ASSERT_EQ(InsertChar('\t', 10, 0), 0);
    Check("a tab near the start");
    DeleteChars(0, 5, 3);
    Check("bytes deleted");
    DeleteChar(2, 19990);
    Check("a byte deleted near the end");
    ASSERT_EQ(OverwriteChars(0, 25000, "\xe4\xb8\xad", 3), 0);
    Check("overwritten");
    ASSERT_EQ(SplitLine(0, 15000), 0);
    Check("split");
    CutLine(0, 9000);
    Check("cut");
    ASSERT_EQ(JoinLines(0), 0);
    Check("joined");
    DeleteLine(0);
    Check("a line deleted");
    // Old buffers come back for new lines, which must not find old marks.
    ASSERT_EQ(AppendEmptyLine(CurrentFile), 0);
    std::string fresh = MixedLine(12000);
    ASSERT_EQ(InsertText(fresh.data(), (int32_t)fresh.size(), 0, CurrentFile->lineCount - 1), 0);
    Check("a new long line");
    DeleteLines(0, CurrentFile->lineCount - 1);
    ASSERT_EQ(InsertText(fresh.data(), (int32_t)fresh.size(), 0, 0), 0);
    Check("everything deleted and typed again");
}

}  // namespace
