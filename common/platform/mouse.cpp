// The mouse driver: the state a DOS driver keeps, fed by the backend's
// mouse reports. Positions are pixels (cell x 8) within the ranges; press
// and release counts accumulate until the program asks for them; the
// installed handler is called on every report that matches its mask.
//
// A terminal draws its own pointer: the driver's text pointer shows only
// while the mouse is in use, from any report (a movement, a button, the
// wheel) until a key is typed.
#include <algorithm>

#include "common/platform/keyboard.h"
#include "common/platform/mouse.h"
#include "common/platform/platform_internal.h"
#include "common/platform/video.h"

namespace {

struct ButtonData {
    int presses, pressX, pressY;
    int releases, releaseX, releaseY;
};

struct MouseDriver {
    bool present;
    int x, y;
    int buttons;
    int minX, maxX, minY, maxY;
    ButtonData data[3];
    int showCount;
    uint16_t screenMask, cursorMask;
    uint16_t handlerMask;
    MouseHandler handler;
    int wheel;
    int speedX, speedY;
    bool activity;
    bool inUse;
};

MouseDriver gMouse{};

void DefaultRanges() {
    gMouse.minX = 0;
    gMouse.maxX = VideoColumns() * 8 - 1;
    gMouse.minY = 0;
    gMouse.maxY = VideoRows() * 8 - 1;
}

}  // namespace

void MouseDrvInit(int present) {
    gMouse = MouseDriver{};
    gMouse.present = present != 0;
    gMouse.showCount = -1;
    gMouse.screenMask = 0x77FF;
    gMouse.cursorMask = 0x7700;
    DefaultRanges();
}

int MouseTakeActivity() {
    bool a = gMouse.activity;
    gMouse.activity = false;
    return a;
}

void MouseDrvTextPointerMasks(uint16_t* screenMask, uint16_t* cursorMask) {
    *screenMask = gMouse.screenMask;
    *cursorMask = gMouse.cursorMask;
}

void PlatformFeedMouse(const MouseReport* r) {
    // Reports over the too-small notice point at nothing the program shows.
    if (!r || !gMouse.present || VideoTerminalTooSmall()) return;
    gMouse.activity = true;
    int x = std::clamp(r->column * 8, gMouse.minX, std::max(gMouse.minX, gMouse.maxX));
    int y = std::clamp(r->row * 8, gMouse.minY, std::max(gMouse.minY, gMouse.maxY));
    uint16_t events = 0;
    if (x != gMouse.x || y != gMouse.y) events |= MouseEventMove;
    gMouse.x = x;
    gMouse.y = y;
    int old = gMouse.buttons, now = r->buttons & 7;
    for (int b = 0; b < 3; b++) {
        int bit = 1 << b;
        ButtonData& d = gMouse.data[b];
        if (!(old & bit) && (now & bit)) {
            d.presses++;
            d.pressX = x;
            d.pressY = y;
            if (b == MouseLeft) events |= MouseEventLeftDown;
            if (b == MouseRight) events |= MouseEventRightDown;
        } else if ((old & bit) && !(now & bit)) {
            d.releases++;
            d.releaseX = x;
            d.releaseY = y;
            if (b == MouseLeft) events |= MouseEventLeftUp;
            if (b == MouseRight) events |= MouseEventRightUp;
        }
    }
    gMouse.buttons = now;
    gMouse.wheel += r->wheel;
    // A terminal reports only what the user does with the mouse: even a
    // report on the cell the driver already had means the mouse is in use.
    gMouse.inUse = true;
    KbdNoteModifiers(r->modifiers);
    if (gMouse.handler && (events & gMouse.handlerMask))
        gMouse.handler(events & gMouse.handlerMask, (uint16_t)gMouse.buttons, gMouse.x, gMouse.y);
}

int MouseDrvReset(int* buttons) {
    bool present = gMouse.present;
    MouseDrvInit(present);
    if (!present) return 0;
    gMouse.x = std::clamp((VideoColumns() / 2) * 8, gMouse.minX, gMouse.maxX);
    gMouse.y = std::clamp((VideoRows() / 2) * 8, gMouse.minY, gMouse.maxY);
    if (buttons) *buttons = 2;
    return -1;
}

int MouseDrvPresent() { return gMouse.present; }

void MouseDrvShow() {
    if (gMouse.showCount < 0) gMouse.showCount++;
}

void MouseDrvHide() { gMouse.showCount--; }

void MouseDrvGetState(int* x, int* y, int* buttons) {
    if (x) *x = gMouse.x;
    if (y) *y = gMouse.y;
    if (buttons) *buttons = gMouse.buttons;
}

int MouseDrvTakeWheel() {
    int w = gMouse.wheel;
    gMouse.wheel = 0;
    return w;
}

void MouseDrvSetPosition(int x, int y) {
    gMouse.x = std::clamp(x, gMouse.minX, std::max(gMouse.minX, gMouse.maxX));
    gMouse.y = std::clamp(y, gMouse.minY, std::max(gMouse.minY, gMouse.maxY));
}

static void TakeData(int button, bool press, int* status, int* count, int* x, int* y) {
    if (status) *status = gMouse.buttons;
    if (button < 0 || button > 2) {
        if (count) *count = 0;
        return;
    }
    ButtonData& d = gMouse.data[button];
    if (press) {
        if (count) *count = d.presses;
        if (x) *x = d.pressX;
        if (y) *y = d.pressY;
        d.presses = 0;
    } else {
        if (count) *count = d.releases;
        if (x) *x = d.releaseX;
        if (y) *y = d.releaseY;
        d.releases = 0;
    }
}

void MouseDrvPressData(int button, int* status, int* count, int* x, int* y) {
    TakeData(button, true, status, count, x, y);
}

void MouseDrvReleaseData(int button, int* status, int* count, int* x, int* y) {
    TakeData(button, false, status, count, x, y);
}

void MouseDrvSetRangeX(int min, int max) {
    gMouse.minX = std::min(min, max);
    gMouse.maxX = std::max(min, max);
    MouseDrvSetPosition(gMouse.x, gMouse.y);
}

void MouseDrvSetRangeY(int min, int max) {
    gMouse.minY = std::min(min, max);
    gMouse.maxY = std::max(min, max);
    MouseDrvSetPosition(gMouse.x, gMouse.y);
}

void MouseDrvSetTextPointer(int type, uint16_t screenMask, uint16_t cursorMask) {
    (void)type;  // only the software pointer exists on a terminal
    gMouse.screenMask = screenMask;
    gMouse.cursorMask = cursorMask;
}

void MouseDrvSetHandler(uint16_t mask, MouseHandler handler) {
    gMouse.handlerMask = handler ? mask : 0;
    gMouse.handler = mask ? handler : nullptr;
}

void MouseDrvSetSpeed(int horizontal, int vertical) {
    gMouse.speedX = horizontal;
    gMouse.speedY = vertical;
}

int MouseDrvPointerShown() { return gMouse.present && gMouse.showCount >= 0 && gMouse.inUse; }

int MouseDrvInUse() { return gMouse.present && gMouse.inUse; }

void MouseNoteKeyTyped() { gMouse.inUse = false; }
