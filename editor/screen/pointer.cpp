// The software mouse pointer: the editor paints the Mouse colour on the
// attribute of the cell under the mouse and keeps the attribute it covers.
// PointerHandler runs from the driver on every movement (between two steps
// of the program, as an interrupt would); the main program's own changes to
// the pointer cell are short and never interleave with it on this platform.
// HideMouse / ShowMouse bracket drawing with a depth count.
//
// A terminal draws its own pointer: the cell is painted only while the
// driver says the mouse is in use (a movement, a button, the wheel) and is
// given back its attribute when a key is typed. PointerVisible stays what
// the user chose (the toggle command, clicks in the text); painted says
// what the cell holds.
#include <cstdint>

#include "common/platform/platform.h"
#include "editor/screen/screen.h"

bool MousePresent = false;
bool PointerVisible = false;
volatile bool PointerMoved = false;

namespace {

int pointerRow = 0, pointerColumn = 0;
uint8_t savedAttribute = 0;
bool painted = false;  // the pointer cell holds paintedAttribute
uint8_t paintedAttribute = 0;
int hideDepth = 0;
bool wasVisible = false;

bool CellOnScreen(int row, int column) {
    return row >= 0 && column >= 0 && row < ScreenRows && column < ScreenColumns &&
           ((long)row * ScreenColumns + column) * 2 + 1 < VideoMemorySize();
}

// Paints the Mouse colour on the pointer cell while the mouse is in use. A
// cell drawn over since it was painted gives its new attribute to keep.
void Paint() {
    if (!MouseDrvInUse() || !CellOnScreen(pointerRow, pointerColumn)) return;
    uint8_t now = CellAttr(pointerRow, pointerColumn);
    if (!painted || now != paintedAttribute) savedAttribute = now;
    paintedAttribute = RoleColour(RoleMouse);
    SetCellAttribute(pointerRow, pointerColumn, paintedAttribute);
    painted = true;
}

// Gives the cell back its attribute, unless something drew over the
// pointer meanwhile (then what was drawn stays).
void Unpaint() {
    if (!painted) return;
    painted = false;
    if (CellOnScreen(pointerRow, pointerColumn) && CellAttr(pointerRow, pointerColumn) == paintedAttribute)
        SetCellAttribute(pointerRow, pointerColumn, savedAttribute);
}

void DriverHandler(uint16_t events, uint16_t buttons, int x, int y) { PointerHandler(events, buttons, x, y); }

}  // namespace

void PointerHandler(uint16_t, uint16_t, int x, int y) {
    Unpaint();
    pointerRow = (int)((unsigned)y >> 3);
    pointerColumn = (int)((unsigned)x >> 3);
    if (PointerVisible) Paint();
    PointerMoved = true;
}

void DrawPointer() {
    if (!MousePresent) return;
    Paint();
    PointerVisible = true;
}

void ErasePointer() {
    if (!MousePresent) return;
    Unpaint();
    PointerVisible = false;
}

void PointerFollowUse() {
    if (!MousePresent) return;
    if (PointerVisible && MouseDrvInUse()) {
        if (!painted || CellAttr(pointerRow, pointerColumn) != paintedAttribute) Paint();
    } else if (!MouseDrvInUse()) {
        Unpaint();
    }
}

void HideMouse() {
    if (hideDepth == 0) {
        wasVisible = PointerVisible;
        if (PointerVisible) ErasePointer();
    }
    hideDepth++;
}

// The first ShowMouse ends the whole bracket. The depth is reset also when
// the pointer was hidden at the first HideMouse, so it never stays raised
// and a later HideMouse always erases a pointer shown meanwhile.
void ShowMouse() {
    if (wasVisible) DrawPointer();
    hideDepth = 0;
    wasVisible = false;
}

int MouseHideDepth() { return hideDepth; }

bool PointerShown() { return PointerVisible; }

void MouseStart() {
    MousePresent = MouseDrvReset(nullptr) == -1;
    if (!MousePresent) return;
    MouseDrvSetHandler(MouseEventMove, DriverHandler);
    int x = 0, y = 0, buttons = 0;
    MouseDrvGetState(&x, &y, &buttons);
    pointerRow = y >> 3;
    pointerColumn = x >> 3;
    painted = false;
    hideDepth = 0;
    wasVisible = false;
    DrawPointer();
}

void MouseStop() {
    if (!MousePresent) return;
    ErasePointer();
    MouseDrvSetHandler(0, nullptr);
    MouseDrvReset(nullptr);
}

void WarpPointer(int row, int column) {
    if (!MousePresent) return;
    MouseDrvSetPosition(column * 8, row * 8);
    PointerHandler(MouseEventMove, 0, column * 8, row * 8);
}

void SetPointerRange(int rows, int columns) {
    if (!MousePresent) return;
    MouseDrvSetRangeX(0, columns * 8 - 1);
    MouseDrvSetRangeY(0, rows * 8 - 1);
}
