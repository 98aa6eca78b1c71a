// Mouse driver services (INT 33h). The driver keeps what a DOS driver keeps:
// the position in pixels (cell x 8), the button state, per-button press and
// release counts with the place of the last of each, ranges, the text
// pointer, the event handler, and a wheel count. Button state is taken from
// each report. The handler is called on every movement, from the layer's
// input pump (between two instructions of the program, as an interrupt would).
#pragma once
#include <cstdint>

enum : int { MouseLeft = 0, MouseRight = 1, MouseMiddle = 2 };

// Handler events (the call mask of function 0Ch).
enum : uint16_t {
    MouseEventMove = 0x01,
    MouseEventLeftDown = 0x02,
    MouseEventLeftUp = 0x04,
    MouseEventRightDown = 0x08,
    MouseEventRightUp = 0x10,
};
typedef void (*MouseHandler)(uint16_t events, uint16_t buttons, int x, int y);

// 0000h / 0021h: resets the driver; returns -1 (FFFFh) when a mouse is
// present, else 0. *buttons gets the number of buttons (2) when not null.
// The pointer is hidden (show count -1), ranges cover the screen, counts 0.
int MouseDrvReset(int* buttons);
int MouseDrvPresent();
// 0001h / 0002h: the driver's own pointer (shown at show count 0).
void MouseDrvShow();
void MouseDrvHide();
// 0003h: position in pixels and button state (bit 0 left, 1 right, 2 middle).
void MouseDrvGetState(int* x, int* y, int* buttons);
// The wheel notches since the last call (+ down, toward the user).
int MouseDrvTakeWheel();
// 0004h: moves the pointer (clamped to the ranges); no handler call.
void MouseDrvSetPosition(int x, int y);
// 0005h / 0006h: presses or releases of the button since the last call and
// the place of the last of them; the counts then restart. *status gets the
// current button state.
void MouseDrvPressData(int button, int* status, int* count, int* x, int* y);
void MouseDrvReleaseData(int button, int* status, int* count, int* x, int* y);
// 0007h / 0008h: horizontal and vertical ranges in pixels.
void MouseDrvSetRangeX(int min, int max);
void MouseDrvSetRangeY(int min, int max);
// 000Ah: software text pointer: cell = (cell & screenMask) ^ cursorMask,
// applied when the frame is presented, never written to video memory.
void MouseDrvSetTextPointer(int type, uint16_t screenMask, uint16_t cursorMask);
// 000Ch: installs the handler for the events of mask (0 removes it).
void MouseDrvSetHandler(uint16_t mask, MouseHandler handler);
// 000Fh: mickeys per 8 pixels; kept, nothing else on a terminal.
void MouseDrvSetSpeed(int horizontal, int vertical);
// Whether the driver's text pointer is drawn, for the renderer: shown
// (show count 0) and the mouse in use.
int MouseDrvPointerShown();
// 1 while the mouse is in use: since a report came (a movement, a button,
// the wheel) and no key was typed after it. Reset clears it. A program
// that paints a pointer of its own paints it only meanwhile.
int MouseDrvInUse();
