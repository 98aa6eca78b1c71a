// ReadEvent: the codes keys and mouse events become (top row, scroll bar,
// drag past the window, modifiers) and the screen saver. Each scenario
// reads events until "q" and writes their codes to result.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/core/editor.h"
#include "editor/screen/render.h"
#include "editor/widgets/events.h"
#include "tests/harness/scenario.h"

namespace {

// Feeds scripted keys, mouse steps and pauses to the editor and checks the event codes and screens
// that come out. EventsMain is the program side: it loops on ReadEvent, gathers the codes as hex
// in memory and writes them to result.txt once "q" arrives. RunEvents is the test side: it wraps
// EventsMain in a Scenario and appends the closing pause and "q", so the callers' steps need no
// ending of their own. The screen saver tests also compare the pictures that Snap() takes between
// steps, and one of them runs KoMain instead and ends it with its own keys.
int EventsMain(int argc, char** argv) {
    if (EditorStartUp(argc, argv) != 0) return 1;
    RefreshScreen();
    static char text[4096];
    int n = 0;
    for (;;) {
        uint16_t k = ReadEvent();
        // Tested before the code is stored, so the closing "q" does not show up in result.txt.
        if (k == 'q') break;
        // A 16-bit code takes at most four hex digits, a space and the terminator, six bytes, so
        // the margin of 8 holds the last one. Once the buffer is full, further codes are dropped
        // but the loop still runs to "q".
        if (n < (int)sizeof text - 8) n += FormatInto(text + n, "%x ", k);
    }
    int h = DosOpen("result.txt", "wb");
    DosWrite(h, text, n);
    DosClose(h);
    PlatformExit(0);
}

// The options text, when given, becomes the file ko.opt beside a.txt; "tss=1\n" sets the save time
// this way.
ScenarioResult RunEvents(std::vector<HeadlessStep> steps, const char* options = nullptr) {
    Scenario s;
    s.main = EventsMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "some text\n"}};
    if (options) s.files.push_back({"ko.opt", options});
    s.steps = std::move(steps);
    // A pause first: a key waiting is read before the mouse is polled.
    s.steps.push_back(Idle(100));
    s.steps.push_back(Text("q"));
    return RunScenario(s);
}

// codes lists the expected events in order, in hex with a space after each one; an empty string
// means that the steps give no event at all.
struct EventCase {
    const char* what;
    std::vector<HeadlessStep> steps;
    const char* codes;
};

// Click appends its steps to a vector; this returns them as a value, so that a click fits into the
// case tables below.
std::vector<HeadlessStep> Clicked(int row, int column, int button = 0, const char* mods = "") {
    std::vector<HeadlessStep> s;
    Click(s, row, column, button, mods);
    return s;
}

TEST(ReadEventScenario, MouseEventsAreClassified) {
    // Modifiers add bits to a mouse code: Shift turns 2003 into 2083, Alt turns it into 2203. On
    // the top row the code depends on the column: 3 gives 2400, 14 gives 2401, 33 gives 2403 and
    // 45 gives 2404.
    const EventCase cases[] = {
        {"keys come as KeyCodes",
         {Key("Shift+Enter"), Key("Shift+Tab"), Key("Shift+F1"), Key("Shift+Home"), Key("Shift+Grey Home"), Key("Esc")},
         "140d 10f 154 547 647 101b "},
        {"a click on a title band", Clicked(0, 3), "2400 "},
        {"a click on the first macro button", Clicked(0, 45), "2404 "},
        {"with Ctrl on the top row nothing", Clicked(0, 45, 0, "Ctrl"), ""},
        {"a click in the text", Clicked(5, 10), "2000 2001 "},
        {"right click in the text", Clicked(5, 10, 1), "2003 2004 "},
        {"right click with Shift", Clicked(5, 10, 1, "Shift"), "2083 2084 "},
        {"right click with Alt", Clicked(5, 10, 1, "Alt"), "2203 2204 "},
        {"right click on the top row", Clicked(0, 5, 1), "2004 "},
        {"on the scroll bar only the release", Clicked(5, 79), "2420 "},
        {"a tap on a title: press and release in one poll", {Move(0, 14), Press(0, 14), Release(0, 14)}, "2401 "},
        {"a tap on a macro button", {Move(0, 45), Press(0, 45), Release(0, 45)}, "2404 "},
        {"a tap with Ctrl on the top row: nothing",
         {Move(0, 14), Press(0, 14, 0, "Ctrl"), Release(0, 14, 0, "Ctrl")},
         ""},
        {"a tap in the text is its release", {Move(5, 10), Press(5, 10), Release(5, 10)}, "2001 "},
        {"two top-row clicks, each press seen alone",
         {Press(0, 14), Idle(100), Release(0, 14), Snap(), Press(0, 33), Idle(100), Release(0, 33)},
         "2401 2403 "},
        {"a drag and past the window",
         {Press(5, 10), Move(7, 12), Move(24, 12), Move(0, 12), Release(0, 12)},
         "2000 2002 2421 2422 "},
    };
    for (const EventCase& c : cases) {
        // A new scenario for every case, so no button state or position carries over from the one
        // before.
        ScenarioResult r = RunEvents(c.steps);
        ASSERT_SCENARIO_OK(r) << c.what;
        EXPECT_EQ(r.File("result.txt"), c.codes) << c.what;
    }
}

TEST(ReadEventScenario, HoldingOnTheScrollBarRepeats) {
    // 1000 ms of holding leaves room for about 13 repeats, (1000 - 200) / 66 + 1, and the release.
    // The bounds 5 and 20 below allow for uneven timing.
    ScenarioResult r = RunEvents({Press(10, 79), Idle(1000), Release(10, 79)});
    ASSERT_SCENARIO_OK(r);
    std::string codes = r.File("result.txt");
    // The first repeat after 200 ms, then one every 66 ms, then the release.
    int n = 0;
    for (size_t p = 0; (p = codes.find("2420", p)) != std::string::npos; p++) n++;
    EXPECT_GE(n, 5) << codes;
    EXPECT_LE(n, 20) << codes;
    // The argument is a set of characters, not a word: a digit other than 2, 4 or 0, as in 2001 or
    // 2421, fails here.
    EXPECT_EQ(codes.find_first_not_of("2420 "), std::string::npos) << codes;
}

TEST(ReadEventScenario, WithoutScrollBarsTheColumnIsText) {
    // Column 79 gave the single code 2420 with the scroll bar on; with ssb=0 it gives press and
    // release as in the text.
    ScenarioResult r = RunEvents(Clicked(5, 79), "ssb=0\n");
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("result.txt"), "2000 2001 ");
}

TEST(ScreenSaverScenario, StartsAfterTheLimitAndWakesOnAKey) {
    // A save time of 1 still waits 36 ticks, about two seconds.
    ScenarioResult r = RunEvents({Idle(1500), Snap(), Idle(1000), Snap(), Text("x"), Snap(), Text("y")}, "tss=1\n");
    ASSERT_SCENARIO_OK(r);
    ASSERT_EQ(r.snaps.size(), 3u);
    EXPECT_EQ(r.snaps[0].Text(1, 0, 9), "some text");
    const ScreenShot& saver = r.snaps[1];
    // The first picture: from seed 5, column 58 on row 15, colour 0x0A.
    EXPECT_EQ(saver.Text(15, 58, 2), "ko") << saver.Dump();
    EXPECT_EQ(saver.Attr(15, 58), 0x0A);
    EXPECT_EQ(saver.Text(1, 0, 9), "         ");
    EXPECT_EQ(saver.Char(24, 0), ' ');
    EXPECT_FALSE(saver.cursorVisible);
    EXPECT_TRUE(r.snaps[2].cursorVisible);
    // The waking key is dropped; the next one is read.
    EXPECT_EQ(r.snaps[2].Text(1, 0, 9), "some text");
    EXPECT_EQ(r.snaps[2].Text(24, 0, 9), "1/1 a.txt");
    // 79 is "y"; the 78 of the waking "x" must be missing.
    EXPECT_EQ(r.File("result.txt"), "79 ");
}

TEST(ScreenSaverScenario, AResizeWakesItAtTheNewSize) {
    Scenario s;
    s.main = KoMain;
    s.args = {"a.txt"};
    s.files = {{"a.txt", "some text\n"}, {"ko.opt", "tss=1\n"}};
    // The saver is running by 2.5 s, and the resize alone must end it, as no key comes before the
    // picture. At 30 rows the status line belongs on row 29.
    s.steps = {Idle(2500), Resize(30, 100), Snap(), Key("Alt+Q"), Text("y")};
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    const ScreenShot& f = r.snaps[0];
    ASSERT_EQ(f.columns, 100);
    EXPECT_EQ(f.Text(1, 0, 9), "some text") << f.Dump();
    EXPECT_EQ(f.Text(29, 0, 9), "1/1 a.txt");
}

TEST(ScreenSaverScenario, ASaveTimeOfZeroSwitchesItOff) {
    // A negative time is read as 0. Nothing blanks the screen however long
    // it waits, and the first key is an event, not a waking.
    for (const char* options : {"tss=0\n", "tss=-5\n"}) {
        // 2100 ms is just past the shortest limit, 600000 ms is ten minutes. The 78 expected below
        // is the "x", which a running saver would have swallowed.
        ScenarioResult r = RunEvents({Idle(2100), Snap(), Idle(600000), Snap(), Text("x")}, options);
        ASSERT_SCENARIO_OK(r) << options;
        for (const ScreenShot& f : r.snaps) {
            EXPECT_EQ(f.Text(1, 0, 9), "some text") << options << "\n" << f.Dump();
            EXPECT_EQ(f.Text(24, 0, 9), "1/1 a.txt") << options;
            EXPECT_TRUE(f.cursorVisible) << options;
        }
        EXPECT_EQ(r.File("result.txt"), "78 ") << options;
    }
}

TEST(ScreenSaverScenario, OutOfRangeSaveTimesAreSafe) {
    // With so large a save time the text must still stand after ten seconds.
    ScenarioResult huge = RunEvents({Idle(10000), Snap()}, "tss=99999999\n");
    ASSERT_SCENARIO_OK(huge);
    EXPECT_EQ(huge.snaps[0].Text(1, 0, 9), "some text");
}

TEST(ScreenSaverScenario, TheNameMovesAboutOnceASecond) {
    // The first picture falls just after the start at about two seconds, the second 1.1 s later,
    // time enough for one move.
    ScenarioResult r = RunEvents({Idle(2100), Snap(), Idle(1100), Snap(), Text("w")}, "tss=1\n");
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Text(15, 58, 2), "ko");
    // The next place from the seed sequence: column 60 + 8 = 68, row 25 / 3 = 8.
    EXPECT_EQ(r.snaps[1].Text(8, 68, 2), "ko") << r.snaps[1].Dump();
    EXPECT_EQ(r.snaps[1].Attr(8, 68), 0x04);
}

}  // namespace
