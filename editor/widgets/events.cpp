// ReadEvent: the keyboard, the mouse poll with its classification (top
// row, scroll bar with repeat, drag past the window) and the screen saver.
// Also the keyboard flags, ticks, sleep and beep as the editor uses them.
// Reaches the OS only through common/platform.
//
// The saver keeps the screen it blanks (every cell, the cursor and its
// shape) and puts it back on waking: a box waiting for an answer shows
// again exactly as it was. A "Screen save time" of 0 switches it off.
#include "editor/widgets/events.h"

#include "common/platform/platform.h"
#include "editor/options/options.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "editor/text/hooks.h"
#include "editor/widgets/readkey.h"

int LastMouseX = 0, LastMouseY = 0;
int MouseRow = 0, MouseColumn = 0;
int RepeatDelay = 200;
uint16_t SaverSeed = 5;
bool PopupListOpen = false;
bool MainLoopWaiting = false;
bool ResizePending = false;
int WheelNotches = 0;

namespace {

constexpr uint32_t SaverMoveTicks = 18;  // one move of the name a second
constexpr int PollSleepMs = 20;

enum PollResult { PollNone, PollEvent };

// Set by PollMouse when the left button went down and up again between two
// polls (a touchpad tap, or both reports in one read): the release it
// reports is the whole click, press included.
bool leftClickInOnePoll = false;

uint16_t Modifiers() {
    uint16_t flags = BiosKeyboardFlags();
    uint16_t add = 0;
    if (flags & 0x03) add |= MouseShiftAdd;
    if (flags & 0x04) add |= MouseCtrlAdd;
    if (flags & 0x08) add |= MouseAltAdd;
    return add;
}

int MouseRepeatSetting() {
    int32_t ms = OptionSetting(SettingMouseRepeat);
    if (ms < 0) ms = 0;
    if (ms > 10000) ms = 10000;
    return (int)ms;
}

// One poll of the driver in the order of the press and release data;
// later findings replace earlier ones. A press and a release of one button
// between two polls are a click, reported as its release; but when the
// button is down again at the poll, the release came first and the press
// is the news, so the press stays (a quick second click is not lost).
// The event code, or 0 for none.
uint16_t PollMouse() {
    uint16_t event = 0;
    int x = 0, y = 0, status = 0;
    MouseDrvGetState(&x, &y, &status);
    int count = 0, px = 0, py = 0, st = 0;
    bool toLeftRelease = false, leftPressed = false;
    leftClickInOnePoll = false;
    MouseDrvPressData(MouseRight, &status, &count, &px, &py);
    bool rightPressed = count > 0;
    if (rightPressed) {
        event = RightPress;
        LastMouseX = px;
        LastMouseY = py;
    } else if ((status & 2) && (x != LastMouseX || y != LastMouseY)) {
        event = RightDrag;
        LastMouseX = x;
        LastMouseY = y;
        goto done;
    }
    MouseDrvReleaseData(MouseRight, &st, &count, &px, &py);
    if (count > 0 && !(rightPressed && (st & 2))) {
        event = RightRelease;
        LastMouseX = px;
        LastMouseY = py;
    }
    MouseDrvPressData(MouseLeft, &st, &count, &px, &py);
    leftPressed = count > 0;
    if (leftPressed) {
        event = LeftPress;
        LastMouseX = px;
        LastMouseY = py;
        RepeatDelay = MouseRepeatSetting();
        toLeftRelease = true;
    } else if ((status & 1) && (x != LastMouseX || y != LastMouseY)) {
        event = LeftDrag;
        LastMouseX = x;
        LastMouseY = y;
        goto done;
    } else if ((status & 1) && ScrollBarInColumn(x >> 3)) {
        Sleep(RepeatDelay);
        MouseDrvPressData(MouseLeft, &st, &count, &px, &py);
        if ((st & 1) && px == LastMouseX && py == LastMouseY) {
            event = LeftHeld;
            RepeatDelay = MouseRepeatSetting() / 3;
            goto done;
        }
        toLeftRelease = true;
    } else {
        toLeftRelease = true;
    }
    if (toLeftRelease) {
        MouseDrvReleaseData(MouseLeft, &st, &count, &px, &py);
        if (count > 0 && !(leftPressed && (st & 1))) {
            leftClickInOnePoll = leftPressed;
            event = LeftRelease;
            LastMouseX = px;
            LastMouseY = py;
            RepeatDelay = MouseRepeatSetting();
        }
    }
done:
    MouseRow = LastMouseY >> 3;
    MouseColumn = LastMouseX >> 3;
    return event;
}

// Turns a mouse event into the code ReadEvent returns; 0 drops it, and
// *sleep says whether to wait before the next poll.
uint16_t Classify(uint16_t event, bool* sleep) {
    *sleep = true;
    uint16_t code = event;
    if (event != LeftHeld) code = (uint16_t)(event + Modifiers());
    if (OptionSwitch(SwitchScrollBars) && ScrollBarHolds(MouseRow, MouseColumn)) {
        if (code == LeftRelease || code == LeftHeld) return ScrollBarEvent;
        *sleep = false;
        return 0;
    }
    if (code == LeftDrag && CurrentWindow) {
        if (MouseRow > CurrentWindow->bottom) return DragBelowWindow;
        if (MouseRow < CurrentWindow->top) return DragAboveWindow;
    }
    if (MouseRow != 0 && code < LeftHeld) return code;
    // The top row acts on the press; a click whose press was never reported
    // alone acts on its release.
    if (code == LeftPress || (code == LeftRelease && leftClickInOnePoll))
        return (uint16_t)(TopRowClick + MouseColumn / 10);
    if (code == RightRelease) return RightRelease;
    return 0;
}

// The screen under the saver, kept as boxes keep what they cover (its
// cells without the pointer), with the cursor and its shape. Without
// memory for it, or when the screen changed size meanwhile, the windows
// are redrawn instead.
struct KeptScreen {
    SavedArea* area;
    int rows, columns;
    int cursorRow, cursorColumn, cursorStart, cursorEnd;
};
KeptScreen kept;

void KeepScreen() {
    kept.rows = ScreenRows;
    kept.columns = ScreenColumns;
    kept.cursorRow = CursorRow();
    kept.cursorColumn = CursorColumn();
    VideoGetCursorShape(&kept.cursorStart, &kept.cursorEnd);
    kept.area = SaveArea(0, 0, kept.columns - 1, kept.rows - 1);
}

void RestoreKeptScreen() {
    bool whole = kept.area != nullptr && kept.rows == ScreenRows && kept.columns == ScreenColumns;
    // Put back only onto the same rectangle; freed either way.
    RestoreArea(kept.area, 0, 0, ScreenColumns - 1, ScreenRows - 1);
    kept.area = nullptr;
    if (!whole) {
        SetCursorShape();
        RedrawAllWindows();
        RefreshScreen();
        return;
    }
    VideoSetCursorShape(kept.cursorStart, kept.cursorEnd);
    SetCursor(kept.cursorRow, kept.cursorColumn);
}

}  // namespace

void SaverNextPlace(int* row, int* column) {
    SaverSeed = (uint16_t)((SaverSeed * 17 + 93) & 0x3F);
    *column = SaverSeed + 8;
    SaverSeed = (uint16_t)((SaverSeed * 17 + 93) & 0x3F);
    *row = SaverSeed / 3;
}

namespace {
bool InputWaiting() { return KbdKeyWaiting(nullptr) != 0; }
}  // namespace

KeyCode ReadEvent() {
    bool saver = false;
    int64_t seconds = OptionSetting(SettingScreenSaveTime);
    bool saverAllowed = seconds > 0;
    int64_t limit = seconds * 18;
    if (limit < 36) limit = 36;
    uint32_t t0 = BiosTicks();
    uint32_t lastMove = 0;
    bool firstPicture = false;
    auto wake = [&](uint32_t now) {
        RestoreKeptScreen();
        ShowMouse();
        saver = false;
        t0 = now;
    };
    for (;;) {
        // A press without a movement shows the pointer too.
        PointerFollowUse();
        uint32_t now = BiosTicks();
        // The main loop's pause is when the recovery copies are written.
        if (MainLoopWaiting && !saver && Hooks.idle) Hooks.idle(now, InputWaiting);
        if (saverAllowed && (int64_t)(now - t0) > limit && !saver) {
            KeepScreen();  // before the pointer is hidden: keeping hides it by itself
            HideMouse();
            ClearScreen();
            // The blank screen shows no cursor either (start line bit 5 hides it).
            VideoSetCursorShape(0x20, 0);
            saver = true;
            firstPicture = true;
            PointerMoved = false;
        }
        if (saver && (firstPicture || now - lastMove >= SaverMoveTicks)) {
            int row, column;
            SaverNextPlace(&row, &column);
            ClearScreen();
            PutText(row, column, "ko", (uint8_t)(column & 0x0F));
            lastMove = now;
            firstPicture = false;
        }
        if (saver && PointerMoved) {
            wake(now);
            if (PopupListOpen) return KeyEsc;
        }
        if (KbdKeyWaiting(nullptr)) {
            if (!saver) {
                uint16_t k = ReadTypedKey();
                if (k != ResizeEvent || MainLoopWaiting) return KeyCode(k);
                // A box open over the old size closes as Esc would; the
                // main loop follows the new size once the command ends.
                ResizePending = true;
                return KeyEsc;
            }
            wake(now);
            if (ReadTypedKey() == ResizeEvent) {
                // The waking key is dropped, but a new size is never lost.
                if (MainLoopWaiting) return ResizeEvent;
                ResizePending = true;
            }
            if (PopupListOpen) return KeyEsc;
        }
        // Without a mouse the DOS loop polled busily; here a short wait,
        // which ends early when a key arrives, does the same without the load.
        if (!MousePresent) {
            Sleep(PollSleepMs);
            continue;
        }
        if (MainLoopWaiting && !saver) {
            int notches = MouseDrvTakeWheel();
            if (notches) {
                WheelNotches = notches;
                return WheelEvent;
            }
        }
        uint16_t event = PollMouse();
        if (!event) {
            Sleep(PollSleepMs);
            continue;
        }
        if (saver) {
            wake(now);
            if (PopupListOpen) return KeyEsc;
            Sleep(PollSleepMs);
            continue;
        }
        bool sleep = true;
        uint16_t code = Classify(event, &sleep);
        if (code) return KeyCode(code);
        if (sleep) Sleep(PollSleepMs);
    }
}

KeyCode ReadTypedKey() {
    uint16_t k = ReadKey();
    PointerFollowUse();
    return KeyCode(k);
}

uint16_t BiosKeyboardFlags() { return KbdFlags(); }
void SetInsertOn() { KbdSetFlags((uint16_t)(KbdFlags() | KbdInsert)); }
uint32_t BiosTicks() { return TimerTicks(); }

// The system wait takes CX:DX microseconds, built from the milliseconds
// as the editor always built them: 65536 per whole 66 ms, then 1000 each.
uint32_t SleepMicros(int milliseconds) {
    if (milliseconds <= 0) return 0;
    uint32_t ms = (uint32_t)milliseconds;
    return (ms / 66) * 65536u + (ms % 66) * 1000u;
}

void Sleep(int milliseconds) {
    uint32_t micros = SleepMicros(milliseconds);
    if (micros) TimerWait(micros);
}

// There is no sound on a terminal; the call stays so the callers read as
// they should.
void Beep(int) {}
