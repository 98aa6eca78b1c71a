// Draws the top row: spaces in the Top Line colour, the four menu titles
// from column 3, a separator every ten columns, and the macro buttons'
// labels centred in their nine-column bands in the Macro Buttons colour.
#include "editor/screen/toprow.h"

#include <cstring>

#include "editor/options/macrotable.h"
#include "editor/screen/screen.h"

void DrawTopRow() {
    uint8_t top = RoleColour(RoleTopLine), buttons = RoleColour(RoleMacroButtons);
    HideMouse();
    for (int c = 0; c < ScreenColumns; c++) PutCell(0, c, ' ', top);
    PutText(0, 3, "File      Edit     Window    Options", top);
    for (int c = 10; c < ScreenColumns; c += 10) PutCell(0, c, 0xB3, top);
    for (int i = 0; i < ButtonCount; i++) {
        int n = (int)strnlen(ButtonText[i], ButtonTextMax);
        int start = 41 + 10 * i + (9 - n) / 2;
        for (int k = 0; k < n; k++) PutCell(0, start + k, (uint8_t)ButtonText[i][k], buttons);
    }
    ShowMouse();
}
