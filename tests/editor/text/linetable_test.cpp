// The line table: its compact entries, the gap that makes inserting and
// deleting lines cost the same anywhere, growth with the gap in any place,
// and every growth step running out of memory with the text left whole.
// Each change is checked against a plain list of strings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/edit/lineinsert.h"
#include "editor/files/load.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "tests/editor/text/textfixture.h"

namespace {

typedef std::vector<std::string> Strings;

Strings Messages;
uint16_t Record(const char* text) {
    Messages.push_back(text);
    return 0x101B;
}
bool Yes(const char*) { return true; }
int NoBox(const char*, int) { return 0; }
int NoPrompt(const char*) { return 0; }

Strings Lines(const FileBuffer* f) {
    Strings out;
    for (int32_t i = 0; i < f->lineCount; i++) out.push_back(LineTextOf(f, i));
    return out;
}

std::string Numbered(int i) { return "line " + std::to_string(i); }

class LineTable : public ::testing::Test {
protected:
    Strings model;

    void SetUp() override {
        Messages.clear();
        StartTextTest(Record, 1);
        Hooks.load = LoadBoxes{Record, Yes, NoBox, NoPrompt};
    }
    void TearDown() override { EndTextTest(); }
    void LimitHeap(uint64_t bytes) { HeapSetBudget(HeapUsed() + bytes); }

    // n numbered lines read as from a file (packed), the model alike.
    void Load(int n) {
        std::string text;
        model.clear();
        for (int i = 0; i < n; i++) {
            model.push_back(Numbered(i));
            text += model.back() + "\n";
        }
        FreeFileText(CurrentFile);
        ClearFileBuffer(CurrentFile);
        LineReader r;
        ReaderStart(&r, CurrentFile, ReadSettings{false, false, 8}, text.size());
        ReaderFeed(&r, text.data(), text.size());
        ASSERT_EQ(ReaderFinish(&r), 0);
    }

    // The text matches the model, and the table is what its fields say.
    void Check(const char* where) {
        SCOPED_TRACE(where);
        const FileBuffer* f = CurrentFile;
        EXPECT_EQ(Lines(f), model);
        EXPECT_EQ(f->tableCapacity % LineTableStep, 0);
        EXPECT_LE(f->lineCount, f->tableCapacity);
        EXPECT_GE(f->gapStart, 0);
        EXPECT_LE(f->gapStart, f->lineCount);
        EXPECT_EQ(HeapBlockSize(f->lineTable), sizeof(LineEntry) * static_cast<size_t>(f->tableCapacity));
    }
};

TEST_F(LineTable, EntriesHoldPointerCapacityAndKind) {
    EXPECT_EQ(sizeof(LineEntry), 8u);
    char* own = AllocateLine(44);
    ASSERT_NE(own, nullptr);
    LineEntry e = OwnEntry(own);
    EXPECT_EQ(EntryText(e), own);
    EXPECT_EQ(EntryCapacity(e), 44);
    EXPECT_FALSE(EntryPacked(e));
    char block[64];
    for (int32_t capacity : {0, 20, 520, PackedCapacityMax}) {
        LineEntry p = PackedEntry(block + 3, capacity);
        EXPECT_EQ(EntryText(p), block + 3);
        EXPECT_EQ(EntryCapacity(p), capacity);
        EXPECT_TRUE(EntryPacked(p));
    }
    HeapFree(own);
}

// Splits, joins, deletions and block inserts at the start, the middle and
// the end and on either side of where the gap was left, each against the
// model; the file spans more than two table steps.
TEST_F(LineTable, LinesComeAndGoAnywhere) {
    Load(600);
    Check("loaded");
    struct Step {
        const char* name;
        int kind;  // 0 split, 1 join, 2 delete lines, 3 block insert
        int32_t line, column, last;
    };
    const Step steps[] = {
        {"split at the start", 0, 0, 2, 0},        {"join at the start", 1, 0, 0, 0},
        {"split at the end", 0, 599, 4, 0},        {"join at the end", 1, 599, 0, 0},
        {"split in the middle", 0, 300, 0, 0},     {"split just before", 0, 299, 3, 0},
        {"split just after", 0, 302, 1, 0},        {"join at the gap", 1, 301, 0, 0},
        {"delete before the gap", 2, 250, 0, 260}, {"delete after the gap", 2, 400, 0, 402},
        {"delete at the start", 2, 0, 0, 4},       {"delete at the end", 2, 580, 0, 590},
        {"insert at the start", 3, 0, 1, 0},       {"insert in the middle", 3, 200, 5, 0},
        {"insert at the end", 3, 585, 2, 0},       {"split far away", 0, 10, 1, 0},
        {"delete across", 2, 5, 0, 500},           {"insert by the gap", 3, 5, 0, 0},
    };
    for (const Step& s : steps) {
        int32_t line = s.line < static_cast<int32_t>(model.size()) ? s.line : static_cast<int32_t>(model.size()) - 1;
        std::string& text = model[line];
        int32_t column = s.column < static_cast<int32_t>(text.size()) ? s.column : static_cast<int32_t>(text.size());
        if (s.kind == 0) {
            ASSERT_EQ(SplitLine(line, column), 0) << s.name;
            std::string rest = text.substr(column);
            text.resize(column);
            model.insert(model.begin() + line + 1, rest);
        } else if (s.kind == 1) {
            ASSERT_EQ(JoinLines(line), 0) << s.name;
            if (line + 1 < static_cast<int32_t>(model.size())) {
                model[line] += model[line + 1];
                model.erase(model.begin() + line + 1);
            }
        } else if (s.kind == 2) {
            int32_t last =
                s.last < static_cast<int32_t>(model.size()) ? s.last : static_cast<int32_t>(model.size()) - 1;
            DeleteLines(line, last);
            model.erase(model.begin() + line, model.begin() + last + 1);
        } else {
            std::string block;
            Strings added;
            for (int i = 0; i < 300; i++) added.push_back("new " + std::to_string(i));
            for (size_t i = 0; i < added.size(); i++) block += added[i] + (i + 1 < added.size() ? "\n" : "");
            TextPosition end;
            ASSERT_EQ(
                InsertLinesAt(line, column, block.data(), static_cast<int64_t>(block.size()), BreakLineFeed, &end), 0)
                << s.name;
            std::string rest = text.substr(column);
            text = text.substr(0, column) + added.front();
            added.back() += rest;
            model.insert(model.begin() + line + 1, added.begin() + 1, added.end());
            EXPECT_EQ(end.line, line + 299) << s.name;
        }
        Check(s.name);
    }
    EXPECT_TRUE(Messages.empty());
}

// Leaves the table full with its (empty) gap just after line at: the line
// is deleted and split off again at column 0.
void FillGapAt(Strings& model, int32_t at) {
    DeleteLine(at);
    model.erase(model.begin() + at);
    ASSERT_EQ(SplitLine(at, 0), 0);
    model.insert(model.begin() + at, "");
}

// A full table grows by its step whatever the place of the gap, keeping the
// lines on both sides of it; lines keep their capacities through moves.
TEST_F(LineTable, GrowingKeepsBothSidesOfTheGap) {
    for (int32_t at : {-1, 0, 1, 128, 254, 255}) {
        SCOPED_TRACE(at);
        Load(LineTableStep);
        ASSERT_EQ(CurrentFile->tableCapacity, LineTableStep);
        ASSERT_EQ(InsertChar('x', 0, 7), 0);
        model[7] = "x" + model[7];
        ASSERT_EQ(InsertChar('y', 0, 7), 0);
        model[7] = "y" + model[7];
        int32_t capacity7 = LineCapacity(7);
        if (at < 0) {
            MoveLineGap(CurrentFile, 0);
        } else if (at < LineTableStep - 1) {
            FillGapAt(model, at);
        } else {
            DeleteLine(at);  // and an empty line at the end: the gap there
            model.pop_back();
            ASSERT_EQ(AppendEmptyLine(CurrentFile), 0);
            model.push_back("");
        }
        ASSERT_EQ(CurrentFile->lineCount, CurrentFile->tableCapacity);
        ASSERT_EQ(SplitLine(3, 2), 0);
        model.insert(model.begin() + 4, model[3].substr(2));
        model[3].resize(2);
        EXPECT_EQ(CurrentFile->tableCapacity, 2 * LineTableStep);
        Check("after growing");
        // The line made its own is line 8 now, with its capacity.
        EXPECT_EQ(std::string(LineText(8)), model[8]);
        EXPECT_EQ(LineCapacity(8), capacity7);
    }
}

// With the table full and the gap in any place, each growth step of a
// split fails with its messages and leaves table and text as they were;
// with memory back the same split succeeds.
TEST_F(LineTable, OutOfMemoryAtEachStepLeavesTheTable) {
    for (int32_t at : {0, 100, 254}) {
        SCOPED_TRACE(at);
        Load(LineTableStep);
        FillGapAt(model, at);
        void* table = CurrentFile->lineTable;
        // Growing the table fails.
        Messages.clear();
        LimitHeap(0);
        EXPECT_EQ(SplitLine(at + 1, 1), -1);
        EXPECT_EQ(AppendEmptyLine(CurrentFile), -1);
        EXPECT_EQ(Messages, (Strings{"Out of memory m.l.", "Out of memory a.b.l.1", "Out of memory m.l.",
                                     "Out of memory a.b.l.1"}));
        EXPECT_EQ(CurrentFile->lineTable, table);
        EXPECT_EQ(CurrentFile->tableCapacity, LineTableStep);
        Check("the table could not grow");
        // The table grows, the line for the second half does not come.
        HeapSetBudget(HeapDefaultBudget);
        ASSERT_EQ(GrowLineTable(CurrentFile), 0);
        Check("grown");
        Messages.clear();
        LimitHeap(0);
        EXPECT_EQ(SplitLine(at + 1, 1), -1);
        EXPECT_EQ(Messages, (Strings{"Out of memory l.a.", "Out of memory (split)"}));
        Check("no line for the second half");
        // A block insert short of memory goes piece by piece and stops at
        // the first failing step: the first piece fits the line's room, the
        // split after it finds no memory.
        TextPosition end;
        Messages.clear();
        EXPECT_EQ(InsertLinesAt(at + 1, 0, "a\nb\nc", 5, BreakLineFeed, &end), -1);
        EXPECT_EQ(Messages, (Strings{"Out of memory l.a.", "Out of memory (split)"}));
        model[at + 1] = "a" + model[at + 1];
        EXPECT_EQ(end.line, at + 1);
        EXPECT_EQ(end.column, 1);
        Check("a block insert without memory");
        HeapSetBudget(HeapDefaultBudget);
        ASSERT_EQ(SplitLine(at + 1, 1), 0);
        model.insert(model.begin() + at + 2, model[at + 1].substr(1));
        model[at + 1].resize(1);
        Check("memory back");
    }
}

// Inserting a file builds its lines in the gap, growing the table on the
// way; running short stops it with the lines read so far in place.
TEST_F(LineTable, InsertingAFileGrowsTheTableAroundTheGap) {
    char path[64];
    snprintf(path, sizeof path, "/tmp/ko_linetable_%ld.txt", static_cast<long>(getpid()));
    std::string text;
    Strings added;
    for (int i = 0; i < 700; i++) {
        added.push_back("ins " + std::to_string(i));
        text += added.back() + "\n";
    }
    FILE* out = fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);

    Load(200);
    ASSERT_EQ(SplitLine(150, 0), 0);  // the gap left elsewhere
    model.insert(model.begin() + 151, model[150]);
    model[150].clear();
    ASSERT_EQ(InsertFileAt(path, 40, 3), 0);
    std::string rest = model[40].substr(3);
    model[40] = model[40].substr(0, 3) + added[0];
    model.insert(model.begin() + 41, added.begin() + 1, added.end());
    model.insert(model.begin() + 40 + 700, rest);
    Check("inserted");
    EXPECT_EQ(CurrentFile->tableCapacity % LineTableStep, 0);

    // Short of memory: the lines built so far go in, the rest of the line
    // follows the last of them.
    Load(200);
    Messages.clear();
    LimitHeap(4000);
    EXPECT_EQ(InsertFileAt(path, 10, 0), -1);
    HeapSetBudget(HeapDefaultBudget);
    EXPECT_EQ(Messages.back(), "Can't complete file read");
    const FileBuffer* f = CurrentFile;
    int32_t got = f->lineCount - 200;
    ASSERT_GT(got, 0);
    ASSERT_LT(got, 700);
    for (int32_t i = 0; i < got; i++) EXPECT_EQ(std::string(LineTextOf(f, 10 + i)), added[i]);
    // The last line built, whole or cut, carries the rest of the line.
    std::string last = LineTextOf(f, 10 + got);
    ASSERT_GE(last.size(), 7u);
    EXPECT_EQ(last.substr(last.size() - 7), "line 10");
    EXPECT_EQ(added[got].substr(0, last.size() - 7), last.substr(0, last.size() - 7));
    for (int32_t i = 11; i < 200; i++) EXPECT_EQ(std::string(LineTextOf(f, i + got)), Numbered(i));
    EXPECT_EQ(f->tableCapacity % LineTableStep, 0);
    EXPECT_GE(f->gapStart, 0);
    EXPECT_LE(f->gapStart, f->lineCount);
    remove(path);
}

}  // namespace
