// The backend-independent core of the platform layer, driven in-process on
// the headless backend: video memory and its BIOS services, the keyboard
// queue and flags, the mouse driver's counts and handler, the timer.
#include <gtest/gtest.h>

#include <cstring>

#include "common/platform/headless.h"
#include "common/platform/platform.h"
#include "common/platform/platform_internal.h"

namespace {

// Runs the platform core without a terminal: before each test the fixture installs a headless
// backend, starts the platform on it, empties the key queue and clears the keyboard flags. Tests
// push keys, mouse reports and resizes in through the PlatformFeed calls and read the effect back
// through the keyboard, mouse and video services or straight from video memory. That state belongs
// to the platform and not to the fixture, so tests set the video mode or reset the mouse before
// they rely on either. The mouse handler is a plain function and leaves its calls in globals.
KeyStroke K(uint8_t ascii, uint8_t scan, uint8_t mods = 0) { return KeyStroke{ascii, scan, mods, 0}; }

struct Core : ::testing::Test {
    void SetUp() override {
        HeadlessConfig cfg;
        // Larger than 80x25, so that a screen sized by the terminal can be told from a fixed one,
        // yet narrower than the 132 columns of the VESA modes.
        cfg.rows = 30;
        cfg.columns = 100;
        HeadlessInstall(cfg);
        ASSERT_EQ(PlatformStart(), 0);
        KbdFlush();
        KbdSetFlags(0);
    }
    void TearDown() override { PlatformStop(); }
    // The offset uses the current column count, so it stays right after a mode change.
    uint8_t Ch(int r, int c) { return VideoMemory()[(r * VideoColumns() + c) * 2]; }
    uint8_t At(int r, int c) { return VideoMemory()[(r * VideoColumns() + c) * 2 + 1]; }
};

TEST_F(Core, ModeGeometryFollowsSizingPolicyAndFonts) {
    struct Case {
        VideoSizing sizing;
        int mode;
        int font;
        int vesa;
        int rows, columns, height;
    } cases[] = {
        {VideoSizingFixed, 3, 0, 0, 25, 80, 16},      {VideoSizingTerminal, 3, 0, 0, 30, 100, 16},
        {VideoSizingTerminal, 2, 0, 0, 25, 80, 16},  // other BIOS modes are 80x25
        {VideoSizingTerminal, 3, 14, 0, 28, 80, 14},  {VideoSizingFixed, 3, 8, 0, 50, 80, 8},
        {VideoSizingFixed, 3, 0, 0x109, 25, 132, 16}, {VideoSizingFixed, 3, 0, 0x10C, 60, 132, 16},
    };
    for (const Case& c : cases) {
        // The policy comes first because the mode set picks the size by it. A font loaded
        // afterwards divides the 400 scan lines of 25 rows by 16: 400 / 14 gives 28 rows, 400 / 8
        // gives 50, and the width is 80 even under terminal sizing.
        VideoSetModeSizing(c.sizing);
        VideoSetMode(c.mode);
        if (c.font) VideoLoadRomFont(c.font);
        // VESA calls answer 0x4F in the low byte and the status in the high byte: 0x004F is
        // success, 0x014F a failed call.
        if (c.vesa) { EXPECT_EQ(VideoVesaSetMode(c.vesa), 0x004F); }
        EXPECT_EQ(VideoRows(), c.rows) << c.mode << " " << c.font << " " << c.vesa;
        EXPECT_EQ(VideoColumns(), c.columns);
        EXPECT_EQ(VideoCharHeight(), c.height);
    }
    VideoSetModeSizing(VideoSizingFixed);
    EXPECT_GE(VideoMemorySize(), 80 * 25 * 2);
    EXPECT_EQ(VideoVesaSetMode(0x107), 0x014F);
}

TEST_F(Core, VesaModesAreSupportedOnlyWhenTheTerminalHoldsThem) {
    uint8_t info[256];
    EXPECT_EQ(VideoVesaModeInfo(0x109, info), 0x004F);  // 132x25 on a 100-column terminal
    // The query itself succeeds for a known mode; bit 0 of the mode attributes, clear here, says
    // that it cannot be set.
    EXPECT_EQ(info[0] & 1, 0);
    EXPECT_EQ(VideoVesaModeInfo(0x10D, info), 0x014F);
    int active = 0;
    EXPECT_EQ(VideoDisplayCombination(&active), 0x1A);
    EXPECT_EQ(active, 8);
}

TEST_F(Core, SetModeClearsAndScrollMovesOnlyTheRegion) {
    VideoSetMode(3);
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) {
            VideoMemory()[(r * 80 + c) * 2] = (uint8_t)('A' + r);
            VideoMemory()[(r * 80 + c) * 2 + 1] = 0x1F;
        }
    // The region is rows 2 to 5 and columns 10 to 20, ends included. Each row holds its own
    // letter, so row 2 takes the 'D' of row 3, row 4 the 'F' of row 5, and row 5 is blanked in the
    // given attribute.
    VideoScrollUp(1, 0x17, 2, 10, 5, 20);
    EXPECT_EQ(Ch(2, 10), 'D');
    EXPECT_EQ(Ch(4, 20), 'F');
    EXPECT_EQ(Ch(5, 15), ' ');
    EXPECT_EQ(At(5, 15), 0x17);
    EXPECT_EQ(Ch(5, 21), 'F');  // outside the region
    EXPECT_EQ(Ch(2, 9), 'C');
    // Scrolling back does not restore the 'C' pushed out before: row 2 comes in blank and the 'D'
    // returns to row 3.
    VideoScrollDown(1, 0x20, 2, 10, 5, 20);
    EXPECT_EQ(Ch(2, 10), ' ');
    EXPECT_EQ(At(2, 10), 0x20);
    EXPECT_EQ(Ch(3, 10), 'D');
    VideoScrollUp(0, 0x07, 0, 0, 100, 200);  // 0 lines clears, clipped to the screen
    EXPECT_EQ(Ch(24, 79), ' ');
    VideoSetMode(3);
    EXPECT_EQ(Ch(0, 0), ' ');
    EXPECT_EQ(At(0, 0), 0x07);
}

TEST_F(Core, WriteCharAttrStopsAtTheEndOfTheScreen) {
    VideoSetMode(3);
    VideoSetCursorPosition(24, 78);
    // Only two of the ten cells are left on the last row. The service leaves the cursor where it
    // was, unlike teletype output.
    VideoWriteCharAttr('x', 0x0A, 10);
    EXPECT_EQ(Ch(24, 78), 'x');
    EXPECT_EQ(Ch(24, 79), 'x');
    int r, c;
    VideoGetCursorPosition(&r, &c);
    EXPECT_EQ(r, 24);
    EXPECT_EQ(c, 78);
    // With 80 columns, row -1 would start 160 bytes before video memory.
    VideoSetCursorPosition(-1, 0);
    VideoWriteCharAttr('y', 0x0A, 5);  // off screen: nothing written
}

TEST_F(Core, InsertBitFlipsOnPlainAndShiftedInsOnly) {
    struct Case {
        KeyStroke k;
        bool flips;
    } cases[] = {
        {K(0xE0, 0x52), true},           {K(0, 0x52), true},          {K(0xE0, 0x52, KbdLeftShift), true},
        {K(0xE0, 0x92, KbdCtrl), false}, {K(0, 0xA2, KbdAlt), false}, {K('0', 0x52), false},
    };
    for (const Case& c : cases) {
        // Insert is a toggle that carries over from case to case, so each case compares it with
        // its value just before the key. The flip is checked before the key is read, as it happens
        // when the key arrives.
        uint16_t before = KbdFlags() & KbdInsert;
        PlatformFeedKey(&c.k);
        EXPECT_EQ((KbdFlags() & KbdInsert) != before, c.flips) << (int)c.k.ascii << " " << (int)c.k.scan;
        KbdReadKey();
    }
}

TEST_F(Core, ReadKeyTakesModifiersAndStandardServiceHidesGrey) {
    KeyStroke a = K(0xE0, 0x4D, KbdLeftShift), b = K('a', 0x1E), c = K(0xE0, 0x53);
    PlatformFeedKey(&a);
    PlatformFeedKey(&b);
    PlatformFeedKey(&c);
    KeyStroke peek;
    ASSERT_TRUE(KbdKeyWaiting(&peek));
    EXPECT_EQ(peek.scan, 0x4D);
    // The scan code is the high byte and the character the low one: 0x4D and 0xE0 give 0x4DE0.
    // Peeking has left the key in the queue.
    EXPECT_EQ(KbdReadKeyWord(), 0x4DE0);
    // The shift flags follow the key just read and not the last one fed: all three keys were
    // queued before the first read.
    EXPECT_EQ(KbdFlags() & KbdShift, KbdLeftShift);
    EXPECT_EQ(KbdReadKeyWord(), 0x1E61);
    EXPECT_EQ(KbdFlags() & KbdShift, 0);
    // The standard service turns the 0xE0 that marks a grey key into 0, so 0x53E0 comes out as
    // 0x5300.
    EXPECT_EQ(KbdReadKeyStandard(), 0x5300);
    EXPECT_FALSE(KbdKeyWaiting(nullptr));
}

TEST_F(Core, ResizeIsQueuedOnceAndOnlyWhenAsked) {
    PlatformFeedResize(40, 120);
    EXPECT_FALSE(KbdKeyWaiting(nullptr));
    KbdSetResizeKey(1);
    // Two size changes before a read leave a single resize key in the queue.
    PlatformFeedResize(40, 120);
    PlatformFeedResize(41, 120);
    KeyStroke k = KbdReadKey();
    EXPECT_EQ(k.scan, KbdResizeScan);
    EXPECT_EQ(k.ascii, 0);
    EXPECT_FALSE(KbdKeyWaiting(nullptr));
    KbdSetResizeKey(0);
}

struct HandlerCall {
    uint16_t events, buttons;
    int x, y;
};
HandlerCall gCalls[16];
int gCallCount = 0;
void Handler(uint16_t events, uint16_t buttons, int x, int y) {
    // Calls past the sixteenth are dropped, which keeps the index inside the array.
    if (gCallCount < 16) gCalls[gCallCount++] = {events, buttons, x, y};
}

TEST_F(Core, TheDriversPointerShowsOnlyWhileTheMouseIsInUse) {
    VideoSetMode(3);
    ASSERT_EQ(MouseDrvReset(nullptr), -1);
    MouseDrvShow();
    EXPECT_FALSE(MouseDrvPointerShown()) << "a terminal shows its own pointer until the mouse is used";
    EXPECT_FALSE(MouseDrvInUse());
    KeyStroke key{'a', 0x1E, 0, 0};
    MouseReport m{5, 10, 0, 0, 0};
    struct Step {
        const char* what;
        int key;  // 1: a key is typed, else the report m as changed
        int row, column, buttons, wheel;
        bool shown;
    } steps[] = {
        {"a movement", 0, 5, 10, 0, 0, true},
        {"a key", 1, 0, 0, 0, 0, false},
        {"a report on the same cell", 0, 5, 10, 0, 0, true},
        {"a key after it", 1, 0, 0, 0, 0, false},
        {"a press where it stands", 0, 5, 10, 1, 0, true},
        {"a key again", 1, 0, 0, 0, 0, false},
        {"the wheel", 0, 5, 10, 1, 1, true},
    };
    for (const Step& s : steps) {
        if (s.key) {
            PlatformFeedKey(&key);
        } else {
            // One report is reused throughout, so a step differs from the last report only in what
            // it names: the wheel step keeps button 1 down, and a report on the same cell still
            // brings the pointer back.
            m.row = s.row, m.column = s.column, m.buttons = (uint8_t)s.buttons, m.wheel = s.wheel;
            PlatformFeedMouse(&m);
        }
        EXPECT_EQ(MouseDrvPointerShown() != 0, s.shown) << s.what;
        EXPECT_EQ(MouseDrvInUse() != 0, s.shown) << s.what;
    }
    MouseDrvHide();
    EXPECT_FALSE(MouseDrvPointerShown()) << "hidden by the program";
    EXPECT_TRUE(MouseDrvInUse());
    MouseDrvReset(nullptr);
    EXPECT_FALSE(MouseDrvInUse()) << "a reset starts afresh";
    // The three keys typed in the steps were never read.
    KbdFlush();
}

TEST_F(Core, MouseDriverCountsPressesAndCallsTheHandler) {
    VideoSetMode(3);
    int buttons = 0;
    ASSERT_EQ(MouseDrvReset(&buttons), -1);
    EXPECT_EQ(buttons, 2);
    EXPECT_FALSE(MouseDrvPointerShown());
    gCallCount = 0;
    MouseDrvSetHandler(MouseEventMove, Handler);
    MouseReport m{3, 7, 0, 0, 0};
    PlatformFeedMouse(&m);
    m.buttons = 1;
    m.modifiers = KbdCtrl;
    PlatformFeedMouse(&m);  // press, no movement
    m.column = 9;
    PlatformFeedMouse(&m);  // drag
    m.buttons = 0;
    PlatformFeedMouse(&m);     // release
    ASSERT_EQ(gCallCount, 2);  // only the two movements
    // Positions are in units of an eighth of a cell: column 7 is 7 * 8 = 56, row 3 is 24, and
    // column 9 is 72. Press and release call nothing, since the handler's mask holds movement
    // alone.
    EXPECT_EQ(gCalls[0].x, 56);
    EXPECT_EQ(gCalls[0].y, 24);
    EXPECT_EQ(gCalls[1].x, 72);
    EXPECT_EQ(KbdFlags() & KbdCtrl, KbdCtrl);
    int status, count, x, y;
    MouseDrvPressData(MouseLeft, &status, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 56);
    MouseDrvPressData(MouseLeft, &status, &count, &x, &y);
    EXPECT_EQ(count, 0);  // counts restart
    MouseDrvReleaseData(MouseLeft, &status, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 72);
    EXPECT_EQ(status, 0);
    MouseDrvSetRangeX(0, 79);  // clamps the position into the range
    MouseDrvGetState(&x, &y, &status);
    EXPECT_EQ(x, 72);
    // The range is in the same units as the position, so 72 passes 0 to 79 unchanged and is pulled
    // to 39 here.
    MouseDrvSetRangeX(0, 39);
    MouseDrvGetState(&x, &y, &status);
    EXPECT_EQ(x, 39);
    MouseDrvShow();
    EXPECT_TRUE(MouseDrvPointerShown());
    MouseDrvHide();
    EXPECT_FALSE(MouseDrvPointerShown());
    m.wheel = 2;
    PlatformFeedMouse(&m);
    m.wheel = -1;
    PlatformFeedMouse(&m);
    // Wheel steps add up until taken, 2 - 1 = 1, and taking them resets the sum.
    EXPECT_EQ(MouseDrvTakeWheel(), 1);
    EXPECT_EQ(MouseDrvTakeWheel(), 0);
    MouseDrvSetHandler(0, nullptr);
}

TEST_F(Core, TicksRunAtEighteenPointTwoASecond) {
    uint32_t t0 = TimerTicks();
    TimerWait(1000000);  // virtual: no input comes
    uint32_t t1 = TimerTicks();
    // One second is 18.2 ticks, so 18 or 19 tick boundaries fall inside it, depending on where in
    // a tick it starts.
    EXPECT_GE(t1 - t0, 18u);
    EXPECT_LE(t1 - t0, 19u);
}

}  // namespace
