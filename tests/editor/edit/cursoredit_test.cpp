// Editing at the window's cursor with no screen to ask: the cursor is the
// window record's, so typing, splitting and joining take their place from
// it and leave it where the text went, whatever the screen cursor shows.
// The screen cursor is parked on the top row (outside the window) before
// each edit; an edit that read it back would work at the wrong place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/keyboard.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"
#include "editor/options/options.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "editor/text/linestore.h"
#include "tests/editor/search/textfixture.h"

namespace {

constexpr int WindowTop = 1, WindowBottom = 23, WindowRight = 79;

class CursorEdit : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        SetOptionSwitch(SwitchWordWrap, false);
        SetOptionSwitch(SwitchAutoIndent, false);
    }
    void TearDown() override {
        CurrentWindow = nullptr;
        TextFixture::TearDown();
    }
    // One window over the file, its cursor on a row and column of it; the
    // screen cursor elsewhere.
    void Window(int row, int column, int32_t firstColumn = 0) {
        WindowCount = 1;
        WindowTable[0] = EditWindow{WindowTop, WindowBottom, 0, WindowRight, 0, 0, firstColumn, 0, 0, 0, 0x17};
        CurrentWindowIndex = 0;
        CurrentWindow = &WindowTable[0];
        WindowTable[0].fileIndex = CurrentFileIndex;
        MoveWindowCursor(WindowTable[0], row, column);
        WindowTable[0].cursorLine = row;
        SetCursor(0, 0);
    }
    void Insert(bool on) { KbdSetFlags(on ? (uint16_t)(KbdFlags() | KbdInsert) : (uint16_t)(KbdFlags() & ~KbdInsert)); }
};

TEST_F(CursorEdit, TypingGoesWhereTheWindowRecordSays) {
    std::string hundred(100, 'x');
    struct Case {
        const char* what;
        const char* text;
        int row, column;
        int32_t firstColumn;
        bool insert;
        uint8_t typed;
        std::vector<std::string> after;
        int column_after;
        int32_t firstColumn_after;
    } cases[] = {
        {"overtype in the line", "abcdef\n", 0, 2, 0, false, 'X', {"abXdef"}, 3, 0},
        {"insert in the line", "abcdef\n", 0, 2, 0, true, 'X', {"abXcdef"}, 3, 0},
        {"overtype on the second row", "one\ntwo\n", 1, 0, 0, false, 'T', {"one", "Two"}, 1, 0},
        {"overtype at the line end appends", "ab\n", 0, 2, 0, false, 'c', {"abc"}, 3, 0},
        {"beyond the line end pads", "ab\n", 0, 5, 0, true, 'X', {"ab   X"}, 6, 0},
        {"overtype of a byte 0",
         "abc\n",
         0,
         1,
         0,
         false,
         0,
         {"a\xFA"
          "c"},
         2,
         0},
        {"scrolled sideways", "abcdefghijklmnop\n", 0, 5, 10, false, '*', {"abcdefghijklmno*"}, 6, 10},
        {"at the last column the view scrolls", nullptr, 0, WindowRight, 0, false, 'Y', {}, WindowRight, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> after = c.after;
        if (c.text) {
            LoadText(c.text);
        } else {
            LoadText(hundred + "\n");
            after = {hundred.substr(0, WindowRight) + "Y" + hundred.substr(WindowRight + 1)};
        }
        Window(c.row, c.column, c.firstColumn);
        Insert(c.insert);
        TypeChar(c.typed);
        EXPECT_EQ(Lines(), after) << c.what;
        EXPECT_EQ(CurrentWindow->cursorRow, c.row) << c.what;
        EXPECT_EQ(CurrentWindow->cursorColumn, c.column_after) << c.what;
        EXPECT_EQ(CurrentWindow->firstColumn, c.firstColumn_after) << c.what;
        EXPECT_EQ(CurrentWindow->cursorLine, c.row) << c.what;
    }
}

// Enter splits at the cursor, Delete at a line's end and Backspace at its
// start join; each keeps the line ends as the store promises and leaves the
// cursor on the text it was at.
TEST_F(CursorEdit, SplitAndJoinKeepLineEndsAndTheCursor) {
    struct Case {
        const char* what;
        int row, column;
        void (*command)();
        std::vector<std::string> after;
        std::vector<LineEnd> ends;
        int32_t line_after, column_after;
    } cases[] = {
        {"Enter inside a CR LF line",
         0,
         2,
         Enter,
         {"ab", "cd", "ef", "gh"},
         {LineEndOfFile, LineEndCrLf, LineEndLf, LineEndCr},
         1,
         0},
        {"Enter beyond the line end",
         1,
         6,
         Enter,
         {"abcd", "ef", "", "gh"},
         {LineEndCrLf, LineEndOfFile, LineEndLf, LineEndCr},
         2,
         0},
        {"Delete at the line end", 1, 2, DeleteAtCursor, {"abcd", "efgh"}, {LineEndCrLf, LineEndCr}, 1, 2},
        {"Backspace at the line start", 2, 0, Backspace, {"abcd", "efgh"}, {LineEndCrLf, LineEndCr}, 1, 2},
        {"Backspace inside the line", 0, 3, Backspace, {"abd", "ef", "gh"}, {LineEndCrLf, LineEndLf, LineEndCr}, 0, 2},
    };
    for (const Case& c : cases) {
        LoadText("abcd\r\nef\ngh\r");
        Window(c.row, c.column);
        Insert(true);
        c.command();
        EXPECT_EQ(Lines(), c.after) << c.what;
        std::vector<LineEnd> ends;
        for (int32_t i = 0; i < CurrentFile->lineCount; i++) ends.push_back(LineEndOf(CurrentFile, i));
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(CurrentWindow->cursorLine, c.line_after) << c.what;
        EXPECT_EQ(CursorTextColumn(), c.column_after) << c.what;
    }
}

// The screen cursor follows the record only when told: moving the record
// leaves the screen alone, a frame's PlaceCursor puts it there, and a
// cursor left outside the window is not placed.
TEST_F(CursorEdit, TheScreenCursorIsPlacedFromTheRecord) {
    LoadText("one\ntwo\nthree\n");
    Window(2, 4);
    EXPECT_EQ(CursorRow(), 0);
    EXPECT_EQ(CursorColumn(), 0);
    PlaceCursor();
    EXPECT_EQ(CursorRow(), WindowTop + 2);
    EXPECT_EQ(CursorColumn(), 4);
    SetCursor(0, 0);
    CurrentWindow->cursorRow = -1;
    PlaceCursor();
    EXPECT_EQ(CursorRow(), 0);
    EXPECT_EQ(CursorColumn(), 0);
}

// A file's saved cursor is the record's: switching files away and back
// brings the cursor to the row and text column it had, though the screen
// cursor stood elsewhere when the file was left.
TEST_F(CursorEdit, SwitchingFilesKeepsEachFilesCursor) {
    std::string lines;
    for (int i = 0; i < 30; i++) lines += "line " + std::to_string(i) + " of the first file\n";
    LoadText("second\nfile\n", 1);
    LoadText(lines, 0);
    Window(0, 0);
    ShowPosition(7, 12);
    SetCursor(0, 0);
    ShowFileInWindow(1);
    EXPECT_EQ(CurrentFileIndex, 1);
    ShowFileInWindow(0);
    EXPECT_EQ(CurrentWindow->cursorLine, 7);
    EXPECT_EQ(CursorTextColumn(), 12);
    EXPECT_EQ(CursorRow(), WindowTop + CurrentWindow->cursorRow);
    EXPECT_EQ(CursorColumn(), 12);
}

}  // namespace
