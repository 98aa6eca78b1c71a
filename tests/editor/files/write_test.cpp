// Writing the marked text: run and rectangle marks line by line, the
// existing-file question with each answer, appending that fails, and the
// printer device of each "Printer port" choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/files/write.h"
#include "editor/screen/editstate.h"
#include "tests/editor/files/filebytes.h"
#include "tests/editor/files/filefixture.h"

namespace {

using Writing = filetest::FileFixture;
using filetest::Said;

// One marked region and the exact bytes WriteMarkTo must put out for it; the cases are read
// against the three lines "abcdef", "gh" and "ijklmn".
struct MarkCase {
    const char* what;
    bool block;
    EditPosition start, end;
    const char* bytes;
};

// A rectangle takes the same columns of each line and fills up with blanks: columns 2 to 5 of "gh"
// hold nothing, so four blanks go out. A run is not padded: from {1, 5} that line gives only its
// line feed.
TEST_F(Writing, WritesRunAndRectangleMarks) {
    const MarkCase cases[] = {
        {"run over three lines", false, {0, 2}, {2, 3}, "cdef\ngh\nijkl"},
        {"run given end first", false, {2, 3}, {0, 2}, "cdef\ngh\nijkl"},
        {"run from before the first character", false, {0, -1}, {1, 0}, "abcdef\ng"},
        {"run ending before its last line's first character", false, {0, 2}, {2, -1}, "cdef\ngh\n"},
        {"run within one line", false, {1, 0}, {1, 1}, "gh"},
        {"run past a line's end", false, {1, 5}, {2, 40}, "\nijklmn"},
        {"rectangle pads short lines", true, {0, 2}, {2, 5}, "cdef\n    \nklmn"},
        {"rectangle from its right edge", true, {0, 5}, {2, 2}, "cdef\n    \nklmn"},
        {"rectangle over one column", true, {1, 1}, {2, 1}, "h\nj"},
        {"rectangle from column -1", true, {0, -1}, {1, 1}, "ab\ngh"},
    };
    Buffer("a.txt", "abcdef\ngh\nijklmn\n");
    for (const MarkCase& c : cases) {
        MarkStart = c.start;
        MarkEnd = c.end;
        MarkDefined = true;
        MarkExtending = false;
        BlockMode = c.block;
        int h = DosOpen("out", "wb");
        ASSERT_GE(h, 0);
        EXPECT_EQ(WriteMarkTo(h, EndOfLineLf), 0) << c.what;
        ASSERT_EQ(DosClose(h), 0);
        EXPECT_EQ(FileBytes("out"), c.bytes) << c.what;
    }
    // The existing-file test below expects a run without setting BlockMode, so the rectangle
    // setting must not outlive this test.
    BlockMode = false;
}

// The second line has only byte 0xFA at column 2, so columns 2 to 5 give that byte and three
// blanks. It stays 0xFA although the switch is on.
TEST_F(Writing, TheShortLineOfARectangleAndByte250GoOutUnchanged) {
    SetOptionSwitch(SwitchWrite250AsNul, true);
    Buffer("a.txt", "abcdef\nab\xFA\n");
    MarkStart = {0, 2};
    MarkEnd = {1, 5};
    MarkDefined = true;
    BlockMode = true;
    int h = DosOpen("out", "wb");
    ASSERT_EQ(WriteMarkTo(h, EndOfLineCrLf), 0);
    ASSERT_EQ(DosClose(h), 0);
    BlockMode = false;
    EXPECT_EQ(FileBytes("out"), "cdef\r\n\xFA   ");
}

struct AnswerCase {
    uint8_t choice;
    // 0 once the text is written, -2 when the user cancels; a write that fails gives -1, as in the
    // append test below.
    int result;
    const char* bytes;
};

TEST_F(Writing, AnExistingFileIsOverwrittenAppendedToOrLeft) {
    const AnswerCase cases[] = {
        {'O', 0, "one\ntwo"},
        {'A', 0, "old\none\ntwo"},
        {'C', -2, "old\n"},
    };
    Buffer("a.txt", "one\ntwo\n");
    for (const AnswerCase& c : cases) {
        // An earlier answer may have changed the file, and Said keeps growing until cleared, so
        // each round sets both back.
        WorkDirectory::Write("out.txt", "old\n");
        Said.clear();
        filetest::Typed = "out.txt";
        filetest::Choice = c.choice;
        MarkStart = {0, 0};
        MarkEnd = {1, 2};
        MarkDefined = true;
        EXPECT_EQ(WriteMarkedText(false), c.result) << c.choice;
        EXPECT_EQ(FileBytes("out.txt"), c.bytes) << c.choice;
        EXPECT_EQ(Said, (std::vector<std::string>{"File to write to ?",
                                                  "out.txt\nFile Exists. Overwrite, Append, Cancel ? (O/A/C) "}));
    }
    // A new name asks nothing more.
    Said.clear();
    // The mark is still that of the loop, and Choice was last set to 'C': a question here would
    // cancel the write instead of returning 0.
    filetest::Typed = "new.txt";
    EXPECT_EQ(WriteMarkedText(false), 0);
    EXPECT_EQ(FileBytes("new.txt"), "one\ntwo");
    EXPECT_EQ(Said, std::vector<std::string>{"File to write to ?"});
    // A chosen line end goes between the lines.
    SetOptionSetting(SettingEndOfLine, EndOfLineCrLf);
    filetest::Typed = "crlf.txt";
    EXPECT_EQ(WriteMarkedText(false), 0);
    EXPECT_EQ(FileBytes("crlf.txt"), "one\r\ntwo");
}

TEST_F(Writing, NothingMarkedOrNoNameWritesNothing) {
    Buffer("a.txt", "one\n");
    MarkDefined = MarkExtending = false;
    EXPECT_EQ(WriteMarkedText(false), -2);
    // Without a mark the call gives up before it asks for a name.
    EXPECT_TRUE(Said.empty());
    MarkDefined = true;
    filetest::Typed = nullptr;
    EXPECT_EQ(WriteMarkedText(false), -2);
    EXPECT_EQ(filetest::Names(), std::set<std::string>{});
}

TEST_F(Writing, AFailedAppendCutsTheFileBackAndSaysWhy) {
    std::string big(100000, 'z');
    Buffer("a.txt", big.substr(0, 400) + "\n" + big.substr(0, 400) + "\n");
    WorkDirectory::Write("out.txt", "old\n");
    filetest::Typed = "out.txt";
    filetest::Choice = 'A';
    MarkStart = {0, 0};
    MarkEnd = {1, 399};
    MarkDefined = true;
    // The mark covers 400 + 1 + 400 = 801 bytes, far over this limit, so the append cannot finish.
    DosInjectDiskLimit(100);
    EXPECT_EQ(WriteMarkedText(false), -1);
    DosInjectDiskLimit(0);
    EXPECT_EQ(FileBytes("out.txt"), "old\n");
    EXPECT_EQ(Said.back(), "Error writing out.txt\nThe disk is full");
}

TEST_F(Writing, APrinterPortNamesItsDevice) {
    const char* names[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
    for (int i = 0; i < 7; i++) {
        SetOptionSetting(SettingPrinterPort, i);
        EXPECT_STREQ(PrinterDeviceName(), names[i]);
    }
    // Setting 1 picks LPT2, whose output is sent to a file here so that the printed bytes can be
    // compared.
    SetOptionSetting(SettingPrinterPort, 1);
    ASSERT_EQ(DosSetDevicePath("LPT2", "lpt2.out"), 0);
    Buffer("a.txt", "one\ntwo\n");
    MarkStart = {1, 0};
    MarkEnd = {1, 1};
    MarkDefined = true;
    EXPECT_EQ(WriteMarkedText(true), 0);
    DosSetDevicePath("LPT2", nullptr);
    EXPECT_EQ(FileBytes("lpt2.out"), "tw");
    EXPECT_TRUE(Said.empty());  // no name asked, no question
}

}  // namespace
