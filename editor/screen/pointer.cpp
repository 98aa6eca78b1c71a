// The software mouse pointer: the editor paints the Mouse colour on the
// attribute of the cell under the mouse and keeps the attribute it covers.
// PointerHandler runs from the driver on every movement (between two steps
// of the program, as an interrupt would); the main program's own changes to
// the pointer cell are short and never interleave with it on this platform.
// HideMouse / ShowMouse bracket drawing with a depth count.
#include <cstdint>

#include "common/platform/platform.h"
#include "editor/screen/screen.h"

bool MousePresent = false;
bool PointerVisible = false;
volatile bool PointerMoved = false;

namespace {

int pointerRow = 0, pointerColumn = 0;
uint8_t savedAttribute = 0;
int hideDepth = 0;
bool wasVisible = false;

bool CellOnScreen(int row, int column) {
    return row >= 0 && column >= 0 && row < ScreenRows && column < ScreenColumns &&
           ((long)row * ScreenColumns + column) * 2 + 1 < VideoMemorySize();
}

void DriverHandler(uint16_t events, uint16_t buttons, int x, int y) {
    PointerHandler(events, buttons, x, y);
}

}  // namespace

void PointerHandler(uint16_t, uint16_t, int x, int y) {
    if (PointerVisible && CellOnScreen(pointerRow, pointerColumn))
        SetCellAttribute(pointerRow, pointerColumn, savedAttribute);
    pointerRow = (int)((unsigned)y >> 3);
    pointerColumn = (int)((unsigned)x >> 3);
    savedAttribute = CellAttr(pointerRow, pointerColumn);
    if (PointerVisible && CellOnScreen(pointerRow, pointerColumn))
        SetCellAttribute(pointerRow, pointerColumn, RoleColour(RoleMouse));
    PointerMoved = true;
}

void DrawPointer() {
    if (!MousePresent) return;
    savedAttribute = CellAttr(pointerRow, pointerColumn);
    if (CellOnScreen(pointerRow, pointerColumn))
        SetCellAttribute(pointerRow, pointerColumn, RoleColour(RoleMouse));
    PointerVisible = true;
}

void ErasePointer() {
    if (!MousePresent) return;
    if (CellOnScreen(pointerRow, pointerColumn))
        SetCellAttribute(pointerRow, pointerColumn, savedAttribute);
    PointerVisible = false;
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
