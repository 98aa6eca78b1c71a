// The menu bar's pull-down lists through the editor: where each box lies
// and what it shows, the hot keys, the highlight moved by keys and by the
// mouse, and the clicks that close a list (another title, a macro button,
// a right click) or choose from it.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/platform.h"
#include "editor/ui/menu.h"
#include "tests/editor/ui/menudriver.h"

namespace {

using namespace menudriver;

constexpr uint8_t MenuBarBackground = 0x9;   // Menu Bar 0x90
constexpr uint8_t MenuTextBackground = 0x3;  // Menu Text 0x30
constexpr uint8_t MenuHilight = 0x3F;

struct MenuCase {
    const char* key;
    int left, right, bottom;
    const char* first;  // the first label as drawn, its hot key at column left + 2 + hot
    int hot;
    const char* last;
    int lastHot;
};

TEST(MenuScenario, EachMenuBoxItsLabelsAndHotKeyLetters) {
    const MenuCase cases[] = {
        {"Alt+F", 0, 15, 16, "Open", 0, "Previous", 3},
        {"Alt+E", 10, 25, 13, "Cut", 0, "About", 1},
        {"Alt+W", 20, 34, 8, "Split Ver.", 6, "Video Mode", 6},
        {"Alt+O", 30, 46, 7, "Colours", 0, "Read Options", 0},
    };
    for (const MenuCase& m : cases) {
        SCOPED_TRACE(m.key);
        ScenarioResult r = RunKo({Key(m.key), Snap(), Key("Esc"), Snap()});
        ASSERT_SCENARIO_OK(r);
        ASSERT_EQ(r.snaps.size(), 2u);
        const ScreenShot& s = r.snaps[0];
        Box b = FindBox(s);
        EXPECT_EQ(b.top, 1) << s.Dump();
        EXPECT_EQ(b.left, m.left);
        EXPECT_EQ(b.right, m.right);
        EXPECT_EQ(b.bottom, m.bottom);
        EXPECT_EQ(s.Text(2, m.left + 2, (int)strlen(m.first)), m.first);
        EXPECT_EQ(s.Text(m.bottom - 1, m.left + 2, (int)strlen(m.last)), m.last);
        EXPECT_EQ(s.Attr(2, m.left + 2 + m.hot) & 0x0F, MenuHilight & 0x0F);  // on the highlight
        EXPECT_EQ(s.Attr(m.bottom - 1, m.left + 2 + m.lastHot), MenuHilight);
        // The first item is highlighted across the box's inside, the others not.
        EXPECT_EQ(Background(s, 2, m.left + 1), MenuBarBackground);
        EXPECT_EQ(Background(s, 2, m.right - 1), MenuBarBackground);
        EXPECT_EQ(Background(s, 3, m.left + 1), MenuTextBackground);
        // Esc puts back what was under the box.
        const ScreenShot& after = r.snaps[1];
        EXPECT_FALSE(FindBox(after).Found()) << after.Dump();
        EXPECT_EQ(after.Text(1, 0, 5), "hello");
        EXPECT_EQ(after.Text(2, 0, 5), "world");
    }
}

TEST(MenuScenario, LabelsAsTheyStand) {
    ScenarioResult r = RunKo({Key("Alt+E"), Snap(), Key("Esc"), Key("Alt+F"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    const char* edit[] = {"Cut",       "Copy",        "Paste", "Undelete", "To Uppper", "To Lower",
                          "Flip case", "Ascii chart", "Macro", "Help",     "About"};
    for (int i = 0; i < 11; i++) EXPECT_EQ(r.snaps[0].Text(2 + i, 12, (int)strlen(edit[i])), edit[i]);
    const char* file[] = {"Open",      "Save", "Save As", "Close", "Read/insert", "Write", "Directory",
                          "Dos Shell", "Exit", "Quit",    "Print", "Form feed",   "Next",  "Previous"};
    for (int i = 0; i < 14; i++) EXPECT_EQ(r.snaps[1].Text(2 + i, 2, (int)strlen(file[i])), file[i]);
}

TEST(MenuScenario, HotKeysRunTheirItemAtOnceInEitherCase) {
    struct Case {
        const char* menu;
        int column;
        const char* key;
        const char* shown;  // what the chosen command shows
    };
    const Case cases[] = {
        {"Alt+F", 0, "x", "Save all files, and exit?"},
        {"Alt+F", 0, "Q", "Quit without saving?"},
        {"Alt+E", 10, "b", "ko version"},
        {"Alt+W", 20, "m", "Video Mode"},
        {"Alt+O", 30, "s", "Switches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.key);
        ScenarioResult r = RunKo({Key(c.menu), Text(c.key), Snap(), Key("Esc")});
        ASSERT_SCENARIO_OK(r);
        EXPECT_TRUE(r.snaps[0].Contains(c.shown)) << r.snaps[0].Dump();
        // The list was gone before the command's own box appeared.
        EXPECT_NE(r.snaps[0].Char(1, c.column), 0xC9);
    }
}

TEST(MenuScenario, KeysThatAreNoHotKeyLeaveTheListAsItWas) {
    // "z" is no hot key of the File menu; a digit and punctuation are none
    // anywhere (only letters are).
    ScenarioResult r = RunKo({Key("Alt+F"), Key("Down"), Text("z"), Text("1"), Text("."), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& s = r.snaps[0];
    Box b = FindBox(s);
    EXPECT_EQ(b.bottom, 16) << s.Dump();
    EXPECT_EQ(Background(s, 3, 1), MenuBarBackground);
    EXPECT_EQ(Background(s, 2, 1), MenuTextBackground);
    EXPECT_EQ(r.File("a.txt"), "hello\nworld\n");
}

TEST(MenuScenario, UpAndDownWrapAround) {
    ScenarioResult r =
        RunKo({Key("Alt+W"), Key("Up"), Snap(), Key("Down"), Snap(), Key("Up"), Key("Enter"), Snap(), Key("Esc")});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& up = r.snaps[0];
    EXPECT_EQ(Background(up, 7, 21), MenuBarBackground) << up.Dump();  // "Video Mode"
    EXPECT_EQ(Background(up, 2, 21), MenuTextBackground);
    const ScreenShot& down = r.snaps[1];
    EXPECT_EQ(Background(down, 2, 21), MenuBarBackground);  // "Split Ver."
    EXPECT_EQ(Background(down, 7, 21), MenuTextBackground);
    // Enter runs the highlighted item: the Video Mode dialog.
    EXPECT_TRUE(r.snaps[2].Contains("Video Mode")) << r.snaps[2].Dump();
    EXPECT_TRUE(r.snaps[2].Contains("80x25"));
}

TEST(MenuScenario, EnterOnAnItemDispatchesItsCommand) {
    // Edit, down four to "To Uppper": the character under the cursor.
    ScenarioResult r = RunKo({Key("Alt+E"), Key("Down"), Key("Down"), Key("Down"), Key("Down"), Key("Enter"), Snap()});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 5), "Hello") << r.snaps[0].Dump();
}

TEST(MenuScenario, AClickOnAnotherTitleOpensThatMenu) {
    std::vector<HeadlessStep> steps = {Key("Alt+F")};
    SlowClick(steps, 0, 14);  // "Edit"
    steps.push_back(Snap());
    SlowClick(steps, 0, 33);  // "Options"
    steps.push_back(Snap());
    steps.push_back(Key("Esc"));
    steps.push_back(Snap());
    ScenarioResult r = RunKo(steps);
    ASSERT_SCENARIO_OK(r);
    Box edit = FindBox(r.snaps[0]);
    EXPECT_EQ(edit.left, 10) << r.snaps[0].Dump();
    EXPECT_EQ(edit.bottom, 13);
    EXPECT_EQ(r.snaps[0].Text(14, 0, 2), "  ");  // the File box is gone
    EXPECT_EQ(r.snaps[0].Char(1, 0), 'h');
    Box options = FindBox(r.snaps[1]);
    EXPECT_EQ(options.left, 30) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 10, 5), "     ");
    EXPECT_FALSE(FindBox(r.snaps[2]).Found());
}

TEST(MenuScenario, ATapOnATitleOpensItsListAndATapOnAnotherSwitches) {
    // Press and release with no pause between them reach one mouse poll,
    // as a touchpad tap does; the list stays open for a choice.
    std::vector<HeadlessStep> steps = {Move(0, 3),   Press(0, 3),    Release(0, 3), Snap(),    Move(0, 24),
                                       Press(0, 24), Release(0, 24), Snap(),        Text("u"), Snap()};
    ScenarioResult r = RunKo(steps);
    ASSERT_SCENARIO_OK(r);
    Box file = FindBox(r.snaps[0]);
    EXPECT_EQ(file.left, 0) << r.snaps[0].Dump();
    EXPECT_EQ(file.bottom, 16);
    Box window = FindBox(r.snaps[1]);
    EXPECT_EQ(window.left, 20) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(14, 0, 2), "  ");  // the File box is gone
    // U is Unsplit: the list closes and the one window stays.
    EXPECT_FALSE(FindBox(r.snaps[2]).Found()) << r.snaps[2].Dump();
}

TEST(MenuScenario, PressDragAndReleaseChooseTheItemUnderThePointer) {
    std::vector<HeadlessStep> steps = {Key("Alt+E"), Press(3, 14),   Move(6, 14), Snap(),    Move(9, 30),
                                       Snap(),       Release(9, 14), Snap(),      Key("Esc")};
    ScenarioResult r = RunKo(steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Background(r.snaps[0], 6, 11), MenuBarBackground) << r.snaps[0].Dump();
    EXPECT_EQ(Background(r.snaps[0], 2, 11), MenuTextBackground);
    // A drag in any column moves the highlight to its row.
    EXPECT_EQ(Background(r.snaps[1], 9, 11), MenuBarBackground) << r.snaps[1].Dump();
    // Released on "Ascii chart": the chart is up.
    EXPECT_EQ(r.snaps[2].Text(1, 0, 8), std::string(" \x01   1  ")) << r.snaps[2].Dump();
}

TEST(MenuScenario, AReleaseOutsideIsIgnoredAndARightClickCancels) {
    std::vector<HeadlessStep> steps = {Key("Alt+F")};
    Click(steps, 20, 40);
    Click(steps, 5, 15);  // on the frame: outside the list's inside
    steps.push_back(Snap());
    Click(steps, 20, 40, 1);
    steps.push_back(Snap());
    ScenarioResult r = RunKo(steps);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(FindBox(r.snaps[0]).bottom, 16) << r.snaps[0].Dump();
    EXPECT_FALSE(FindBox(r.snaps[1]).Found()) << r.snaps[1].Dump();
    EXPECT_EQ(r.File("a.txt"), "hello\nworld\n");
}

TEST(MenuScenario, AClickOnAMacroButtonClosesTheListAndRunsTheMacro) {
    // Button 1 (key 9220) types X; macros are read at start.
    std::vector<HeadlessStep> steps = {Snap(), Key("Alt+F")};
    SlowClick(steps, 0, 45);
    steps.push_back(Snap());
    ScenarioResult r = RunKo(steps, {{"a.txt", "hello\n"}, {"ko.opt", "srm=1\n"}, {"ko.mac", "9220,88,344\"Typ\n"}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(0, 44, 3), "Typ") << r.snaps[0].Dump();
    EXPECT_FALSE(FindBox(r.snaps[1]).Found()) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "Xhello");
}

TEST(MenuScenario, TheScreenSaverClosesAnOpenList) {
    // The key that wakes the saver closes the list; the screen under it is back.
    ScenarioResult r = RunKo({Snap(), Key("Alt+F"), Idle(125000), Key("Down"), Snap(), Text("q"), Snap()},
                             {{"a.txt", "hello\nworld\n"}, {"ko.opt", "tss=120\n"}});
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(FindBox(r.snaps[1]).Found()) << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Dump(), r.snaps[0].Dump());
    // "q" is typed into the text, not taken as Quit.
    EXPECT_EQ(r.snaps[2].Text(1, 0, 6), "qhello") << r.snaps[2].Dump();
}

TEST(MenuScenario, AResizeClosesTheListAndTheScreenFollows) {
    ScenarioResult r = RunKo({Key("Alt+F"), Resize(30, 100), Snap(), Text("x"), Snap()});
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& s = r.snaps[0];
    EXPECT_EQ(s.rows, 30);
    EXPECT_EQ(s.columns, 100);
    EXPECT_FALSE(FindBox(s).Found()) << s.Dump();
    EXPECT_EQ(s.Text(1, 0, 5), "hello");
    EXPECT_EQ(r.snaps[1].Text(1, 0, 6), "xhello") << r.snaps[1].Dump();
}

TEST(MenuScenario, OnAWideScreenAClickOnTheTopRowBeyondTheButtonsClosesTheList) {
    std::vector<HeadlessStep> steps = {Key("Alt+F")};
    SlowClick(steps, 0, 105);
    steps.push_back(Snap());
    ScenarioResult r = RunKo(steps, {{"a.txt", "hello\n"}}, 25, 132);
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(FindBox(r.snaps[0]).Found()) << r.snaps[0].Dump();
    EXPECT_EQ(r.snaps[0].Text(1, 0, 5), "hello");
}

// A list longer than the screen, opened on its own: the chosen index goes
// to result.txt.
int LongListMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    static char texts[30][8];
    const char* labels[31];
    for (int i = 0; i < 30; i++) {
        texts[i][0] = (char)0xAF;
        texts[i][1] = (char)('A' + (i % 26));
        texts[i][2] = (char)('0' + i / 10);
        texts[i][3] = (char)('0' + i % 10);
        texts[i][4] = 0;
        labels[i] = texts[i];
    }
    labels[30] = "";
    int chosen = PullDownList(5, 1, labels);
    std::string text = std::to_string(chosen);
    KbdReadKey();
    int h = DosOpen("result.txt", "wb");
    if (h >= 0) {
        DosWrite(h, text.c_str(), (long)text.size());
        DosClose(h);
    }
    PlatformExit(0);
    return 0;
}

TEST(MenuScenario, AListLongerThanTheScreenIsCutToTheRowsThereAre) {
    struct Case {
        std::vector<HeadlessStep> keys;
        const char* result;
    };
    const Case cases[] = {
        {{Key("Up"), Key("Enter")}, "21"},  // the last row shown, not the last label
        {{Key("Up"), Key("Down"), Key("Enter")}, "0"},
        {{Text("z"), Key("Enter")}, "0"},   // a cut label's hot key does nothing
        {{Text("v"), Key("Enter")}, "21"},  // a hot key on the last row shown
        {{Text("b"), Key("Enter")}, "1"},
        {{Key("Esc")}, "-1"},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.main = LongListMain;
        s.args = {"a.txt"};
        s.files = {{"a.txt", "hello\n"}};
        s.steps = {Snap()};
        for (const HeadlessStep& k : c.keys) s.steps.push_back(k);
        s.steps.push_back(Key("Enter"));
        ScenarioResult r = RunScenario(s);
        ASSERT_SCENARIO_OK(r);
        SCOPED_TRACE(c.result);
        ASSERT_GE(r.snaps.size(), 1u);
        Box b = FindBox(r.snaps[0]);
        EXPECT_EQ(b.top, 1) << r.snaps[0].Dump();
        EXPECT_EQ(b.bottom, 24);  // 22 labels of 30 between the frame rows
        EXPECT_EQ(b.left, 5);
        EXPECT_EQ(b.right, 5 + 4 + 4 - 1);
        EXPECT_EQ(r.snaps[0].Text(23, 7, 3), "V21");
        EXPECT_EQ(r.File("result.txt"), c.result);
        // The frame of the last wait, after the list closed.
        EXPECT_FALSE(FindBox(r.screen).Found()) << r.screen.Dump();
    }
}

}  // namespace
