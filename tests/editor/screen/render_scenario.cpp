// Rendering: the status line as composed, mark and bookmark colours, the
// scroll bar and its thumb, protected rows, and the software pointer.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/platform.h"
#include "editor/core/editor.h"
#include "editor/screen/editstate.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "tests/harness/scenario.h"

namespace {

std::string Lines(int n, int width = 0) {
    std::string s;
    for (int i = 1; i <= n; i++) {
        std::string line = "line " + std::to_string(i);
        while ((int)line.size() < width) line += (char)('a' + line.size() % 26);
        s += line + "\n";
    }
    return s;
}

ScenarioResult RunKo(int (*main)(int, char**), std::vector<std::pair<std::string, std::string>> files,
                     std::vector<HeadlessStep> steps, std::vector<std::string> args = {"a.txt"}) {
    Scenario s;
    s.main = main;
    s.args = std::move(args);
    s.files = std::move(files);
    s.steps = std::move(steps);
    s.steps.push_back(Key("Alt+Q"));
    s.steps.push_back(Text("y"));
    return RunScenario(s);
}

TEST(StatusLineScenario, LongNamesShowTheirLastThirtyCharacters) {
    std::string name = "dir/" + std::string(32, 'n') + "1234.txt";  // 44 characters
    ScenarioResult r = RunKo(KoMain, {{name, "x\n"}}, {Snap()}, {name});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Text(24, 0, 34), "1/1 " + name.substr(name.size() - 30)) << f.Dump();
    // The indicators cut the long first part off at column 52.
    EXPECT_EQ(f.Text(24, 34, 18), "   L:1  C:1  " + f.Text(24, 47, 5));
    EXPECT_EQ(f.Text(24, 52, 12), "............");
}

TEST(StatusLineScenario, AWideTerminalMovesTheIndicatorsRight) {
    std::string name = std::string(90, 'w') + ".txt";  // 94 characters
    Scenario s;
    s.main = KoMain;
    s.args = {name};
    s.files = {{name, "x\n"}};
    s.rows = 43;
    s.columns = 132;
    s.steps = {Key("Alt+B"), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    ASSERT_EQ(f.columns, 132);
    // The name part is K - 50 = 82 characters: the name's last 82.
    EXPECT_EQ(f.Text(42, 0, 86), "1/1 " + name.substr(name.size() - 82)) << f.Dump();
    EXPECT_EQ(f.Text(42, 104, 12), "............");
    EXPECT_EQ(f.Text(42, 117, 15), "  B   A     Ins");
    EXPECT_EQ(f.Char(41, 0), ' ');
    EXPECT_EQ(f.Char(1, 131), 0x1E);
    EXPECT_EQ(f.Char(41, 131), 0x1F);
}

int StartWithMarksAndBookmarks(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    MarkStart = {5, 10};
    MarkEnd = {7, 3};
    MarkDefined = true;
    Bookmarks[0] = {0, 0, 0};    // on the 'l' of line 0
    Bookmarks[3] = {0, 0, 4};    // on the blank of line 0
    Bookmarks[11] = {0, 1, 30};  // past the end of line 1
    Bookmarks[5] = {1, 0, 0};    // in another file: no highlight
    EditorMainLoop();
}

TEST(MarkScenario, StreamMarkColoursFromStartToEndInclusive) {
    ScenarioResult r = RunKo(StartWithMarksAndBookmarks, {{"a.txt", Lines(20, 20)}}, {Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    // Line 5 on row 6 from column 10 to its end, all of line 6, line 7 to column 3.
    EXPECT_EQ(f.Attr(6, 9), 0x17) << f.Dump();
    for (int c = 10; c < 20; c++) EXPECT_EQ(f.Attr(6, c), 0x3F) << c;
    EXPECT_EQ(f.Attr(6, 20), 0x17);  // past the end: untouched
    for (int c = 0; c < 20; c++) EXPECT_EQ(f.Attr(7, c), 0x3F) << c;
    for (int c = 0; c <= 3; c++) EXPECT_EQ(f.Attr(8, c), 0x3F) << c;
    EXPECT_EQ(f.Attr(8, 4), 0x17);
    EXPECT_EQ(f.Attr(5, 10), 0x17);
    EXPECT_EQ(f.Attr(9, 0), 0x17);
}

TEST(BookmarkScenario, HighlightsAndStatusIndicators) {
    ScenarioResult r = RunKo(StartWithMarksAndBookmarks, {{"a.txt", Lines(20, 20)}}, {Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_EQ(f.Char(1, 0), 'l');
    EXPECT_EQ(f.Attr(1, 0), 0x5E);
    EXPECT_EQ(f.Char(1, 4), '4');  // a bookmark on a blank shows its label
    EXPECT_EQ(f.Attr(1, 4), 0x5E);
    EXPECT_EQ(f.Char(2, 30), 'C');
    EXPECT_EQ(f.Attr(2, 30), 0x5E);
    EXPECT_EQ(f.Text(24, 52, 12), "1..4.6.....C") << f.Dump();
    // The first bookmark on the cursor's line is coloured on the status line.
    EXPECT_EQ(f.Attr(24, 52), 0x5E);
    EXPECT_EQ(f.Attr(24, 55), 0x70);
}

TEST(BookmarkScenario, NoHighlightWhenSwitchedOff) {
    ScenarioResult r = RunKo(StartWithMarksAndBookmarks, {{"a.txt", Lines(20, 20)}, {"ko.opt", "shb=0\n"}}, {Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Char(1, 4), ' ');
    EXPECT_EQ(r.snaps[0].Attr(1, 0), 0x17);
}

int StartWithBlockMark(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    BlockMode = true;
    MarkStart = {1, 2};
    MarkEnd = {2, 200};
    MarkDefined = true;
    EditorMainLoop();
}

TEST(MarkScenario, BlockCoversItsColumnsAlsoPastLineEnds) {
    ScenarioResult r = RunKo(StartWithBlockMark, {{"a.txt", Lines(5)}}, {Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    for (int row : {2, 3}) {
        EXPECT_EQ(f.Attr(row, 1), 0x17) << row;
        for (int c = 2; c <= 78; c++) EXPECT_EQ(f.Attr(row, c), 0x3F) << row << " " << c;
    }
    EXPECT_EQ(f.Attr(4, 5), 0x17);
    EXPECT_EQ(f.Char(1, 79), 0x1E);  // the bar's column is not the window's
    EXPECT_EQ(f.Attr(2, 79), 0x13);
    EXPECT_EQ(f.Text(24, 67, 2), "B ");
}

TEST(ScrollBarScenario, ThumbFollowsTheCursorLine) {
    ScenarioResult one = RunKo(KoMain, {{"a.txt", "only\n"}}, {Snap()});
    ASSERT_SCENARIO_OK(one);
    EXPECT_EQ(one.snaps[0].Char(2, 79), 0xDB);
    ScenarioResult many =
        RunKo(KoMain, {{"a.txt", Lines(5000)}},
              {Key("Ctrl+G"), Text("5000"), Key("Enter"), Snap(), Key("Ctrl+G"), Text("2500"), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(many);
    const ScreenShot& last = many.snaps[0];
    EXPECT_EQ(last.Char(22, 79), 0xDB) << last.Dump();
    EXPECT_EQ(last.Char(2, 79), 0xB0);
    EXPECT_EQ(last.Char(23, 79), 0x1F);
    // Halfway: (21 - 1) * 2499 / 4999 = 9, the tenth track cell.
    EXPECT_EQ(many.snaps[1].Char(11, 79), 0xDB);
    EXPECT_EQ(many.snaps[1].Char(22, 79), 0xB0);
}

TEST(ScrollBarScenario, ToggleGivesTheColumnBackAndTakesItAgain) {
    ScenarioResult r =
        RunKo(KoMain, {{"a.txt", Lines(30, 90)}}, {Snap(), Key("Shift+Alt+B"), Snap(), Key("Shift+Alt+B"), Snap()});
    ASSERT_SCENARIO_OK(r);
    std::string full = Lines(1, 90);
    EXPECT_EQ(r.snaps[0].Char(1, 79), 0x1E);
    EXPECT_EQ(r.snaps[0].Char(1, 78), (uint8_t)full[78]);
    EXPECT_EQ(r.snaps[1].Char(1, 79), (uint8_t)full[79]) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Char(23, 79), (uint8_t)Lines(23, 90).substr(Lines(22, 90).size())[79]);
    EXPECT_EQ(r.snaps[2].Char(1, 79), 0x1E);
    EXPECT_EQ(r.snaps[2].Char(2, 79), 0xDB);
}

// With the bar off the cursor stands past the end of a 79-character line,
// in column 79; the bar coming back takes that column and the cursor steps
// back into the text.
TEST(ScrollBarScenario, TheBarTakingTheCursorsColumnMovesTheCursorIntoTheText) {
    ScenarioResult r =
        RunKo(KoMain, {{"a.txt", Lines(3, 79)}}, {Key("Shift+Alt+B"), Key("End"), Snap(), Key("Shift+Alt+B"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].cursorColumn, 79) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Char(1, 79), 0x1E) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].cursorColumn, 78);
    EXPECT_NE(r.snaps[1].Text(24, 0, 30).find("C:79 "), std::string::npos) << r.snaps[1].Dump();
}

struct BarClickCase {
    const char* what;
    std::vector<HeadlessStep> before;
    int row;               // the row clicked on the bar
    const char* firstRow;  // what screen row 1 shows afterwards
    const char* line;      // the status line's line part afterwards
};

TEST(ScrollBarScenario, ClicksScrollPageAndMoveTheCursor) {
    const BarClickCase cases[] = {
        {"top arrow at the top moves the cursor up", {Key("Ctrl+G"), Text("3"), Key("Enter")}, 1, "line 1 ", "L:2 "},
        {"top arrow further down scrolls the text down",
         {Key("Ctrl+G"), Text("60"), Key("Enter")},
         1,
         "line 46",
         "L:60 "},
        {"bottom arrow scrolls the text up", {}, 23, "line 2 ", "L:2 "},
        {"below the thumb pages down", {}, 15, "line 23", ""},
        {"on the thumb nothing", {}, 2, "line 1 ", "L:1 "},
        {"above the thumb pages up", {Key("Ctrl+G"), Text("100"), Key("Enter")}, 3, "", ""},
    };
    for (const BarClickCase& c : cases) {
        std::vector<HeadlessStep> steps = c.before;
        steps.push_back(Snap());
        Click(steps, c.row, 79);
        steps.push_back(Snap());
        ScenarioResult r = RunKo(KoMain, {{"a.txt", Lines(120)}}, steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        const ScreenShot& f = r.snaps[1];
        if (c.firstRow[0]) EXPECT_EQ(f.Text(1, 0, 7), c.firstRow) << c.what << "\n" << f.Dump();
        else EXPECT_NE(f.Text(1, 0, 7), r.snaps[0].Text(1, 0, 7)) << c.what;
        if (c.line[0]) { EXPECT_NE(f.Text(24, 0, 40).find(c.line), std::string::npos) << c.what << "\n" << f.Dump(); }
    }
}

TEST(DragScenario, DraggingBelowTheWindowScrollsWhileMarking) {
    ScenarioResult r =
        RunKo(KoMain, {{"a.txt", Lines(60)}}, {Press(5, 2), Move(6, 3), Move(24, 3), Snap(), Release(24, 3)});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    EXPECT_NE(f.Text(1, 0, 7), "line 1 ") << f.Dump();
    EXPECT_EQ(f.Attr(6, 0), 0x3F) << f.Dump();  // marked on the way
}

TEST(DragScenario, DraggingBelowWithoutAMarkDoesNothing) {
    // A drag that starts on the status line marks nothing, so it scrolls nothing.
    ScenarioResult r =
        RunKo(KoMain, {{"a.txt", Lines(60)}}, {Snap(), Press(24, 2), Move(24, 5), Move(24, 9), Release(24, 9), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 1 ") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Attr(1, 0), 0x17);
}

TEST(WheelScenario, TheWheelScrollsTheText) {
    ScenarioResult r = RunKo(KoMain, {{"a.txt", Lines(60)}}, {Wheel(5, 10, 2), Snap(), Wheel(5, 10, -1), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 7), "line 7 ") << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 7), "line 4 ");
}

TEST(ScrollBarScenario, NoMouseNoBar) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", Lines(30, 90)}};
    s.mouse = false;
    s.steps = {Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Char(1, 79), (uint8_t)Lines(1, 90)[79]);
}

int StartWithProtectedRows(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    ProtectedFirstRow = 1;
    ProtectedLastRow = 16;
    EditorMainLoop();
}

TEST(ProtectedRowsScenario, AWindowStartingInsideIsNotRedrawn) {
    ScenarioResult r =
        RunKo(StartWithProtectedRows, {{"a.txt", Lines(60)}}, {Key("Ctrl+G"), Text("50"), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 7), "line 1 ") << r.snaps[0].Dump();
    EXPECT_NE(r.snaps[0].Text(24, 0, 30).find("L:50"), std::string::npos);
}

TEST(PointerScenario, FollowsTheMouseAndTheToggleHidesIt) {
    std::vector<HeadlessStep> steps = {Move(5, 10), Snap(), Move(6, 3), Snap()};
    Click(steps, 6, 3, 1, "Alt");
    steps.push_back(Snap());
    Click(steps, 6, 3, 1, "Alt");
    steps.push_back(Snap());
    ScenarioResult r = RunKo(KoMain, {{"a.txt", Lines(20)}}, steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Attr(5, 10), 0x20);
    EXPECT_EQ(r.snaps[0].Char(5, 0), 'l');
    EXPECT_EQ(r.snaps[1].Attr(5, 10), 0x17);
    EXPECT_EQ(r.snaps[1].Attr(6, 3), 0x20);
    EXPECT_EQ(r.snaps[2].Attr(6, 3), 0x17);  // hidden
    EXPECT_EQ(r.snaps[3].Attr(6, 3), 0x20);  // shown again
}

TEST(PointerScenario, PaintedOnlyWhileTheMouseIsInUse) {
    // The driver starts at (12, 40). A terminal shows its own pointer: the
    // cell is painted once the mouse moves or a button goes, and given back
    // when a key is typed, in the text and in a prompt alike.
    std::vector<HeadlessStep> steps = {Snap(), Move(5, 10), Snap(), Key("Grey Right"), Snap()};
    Click(steps, 5, 10);
    steps.push_back(Snap());
    steps.push_back(Key("Alt+L"));  // the file-name prompt
    steps.push_back(Move(3, 3));
    steps.push_back(Snap());
    steps.push_back(Text("x"));
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    ScenarioResult r = RunKo(KoMain, {{"a.txt", Lines(20)}}, steps);
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 6u);
    EXPECT_EQ(r.snaps[0].Attr(12, 40), 0x17) << "no pointer before the mouse is used";
    EXPECT_EQ(r.snaps[1].Attr(5, 10), 0x20);
    EXPECT_EQ(r.snaps[2].Attr(5, 10), 0x17) << "a key hides it";
    EXPECT_EQ(r.snaps[3].Attr(5, 10), 0x20) << "a click where it stands shows it";
    EXPECT_EQ(r.snaps[4].Attr(3, 3), 0x20) << r.snaps[4].Dump();
    EXPECT_EQ(r.snaps[5].Attr(3, 3), 0x17) << "typed into the prompt";
    for (const ScreenShot& f : r.snaps)
        for (int row = 0; row < f.rows; row++)
            for (int column = 0; column < f.columns; column++)
                if (f.Attr(row, column) == 0x20 && !(row == 5 && column == 10) && !(row == 3 && column == 3))
                    ADD_FAILURE() << "a pointer cell at " << row << "," << column;
}

// Waits for the mouse to be used, then draws over the painted pointer
// without hiding it (as the status line and frames are drawn) and hides it:
// the cell keeps what was drawn, not the attribute from before.
int DrawnOverMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    for (int i = 0; i < 500 && !MouseDrvInUse(); i++) TimerWait(20000);
    bool painted = CellAttr(5, 10) == 0x20;
    PutCell(5, 10, 'X', 0x4E);
    HideMouse();
    bool kept = CellAttr(5, 10) == 0x4E;
    ShowMouse();
    bool again = CellAttr(5, 10) == 0x20;
    HideMouse();
    bool back = CellAttr(5, 10) == 0x4E;
    PlatformExit(painted && kept && again && back ? 0 : 3);
}

TEST(PointerScenario, HidingAfterADrawOverKeepsWhatWasDrawn) {
    ScenarioResult r = RunKo(DrawnOverMain, {{"a.txt", Lines(20)}}, {Move(5, 10)});
    EXPECT_TRUE(r.exited) << r.where;
    EXPECT_EQ(r.exitStatus, 0);
}

int HideDepthMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    HideMouse();
    HideMouse();
    bool hidden = !PointerShown();
    ShowMouse();
    // Visible again after the first ShowMouse, depth back to 0.
    PlatformExit(hidden && PointerShown() && MouseHideDepth() == 0 ? 0 : 3);
}

TEST(PointerScenario, NestedHideEndsAtTheFirstShow) {
    ScenarioResult r = RunKo(HideDepthMain, {{"a.txt", "x\n"}}, {});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitStatus, 0);
}

}  // namespace
