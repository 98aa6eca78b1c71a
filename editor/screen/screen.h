// screen: the cells and modes of the screen, the windows with their cursors,
// the mark and bookmarks, drawing the text, the top row and the status line;
// may use options, text and base.
//
// Screen geometry, the text modes, the cell and rectangle primitives, saved
// areas under pop-ups, the user screen, the hardware cursor, the software
// mouse pointer and the sixteen colour roles.
//
// Everything draws straight into the platform's video memory. The cell
// primitives never write outside that memory (a smaller terminal clips);
// within it they follow the PC layout exactly (PutText runs on into the next
// row). This file reaches the OS only through common/platform.
#pragma once
#include <cstdint>

// Text modes the editor knows (anything else is a plain BIOS mode, 80x25).
enum : int {
    VideoModeText = 3,
    VideoMode8028 = 8028,
    VideoMode8050 = 8050,
    // The VESA text modes, by their VESA mode numbers.
    VideoModeVesa8060 = 0x108,
    VideoModeVesa13225 = 0x109,
    VideoModeVesa13243 = 0x10A,
    VideoModeVesa13250 = 0x10B,
    VideoModeVesa13260 = 0x10C,
    VideoModeVesaFirst = VideoModeVesa8060,
    VideoModeVesaLast = VideoModeVesa13260,
};
constexpr int VesaModeCount = 5;

extern int ScreenRows, ScreenColumns;           // set by SetVideoMode
extern int ScreenBottomRow, ScreenRightColumn;  // frame bounds for DrawFrame
extern int StatusRow;                           // row of the status line
extern int VideoMode;                           // the mode code last set
extern int StartupVideoMode;                    // the BIOS mode found at start
extern bool VesaModeAvailable[VesaModeCount];   // 0x108 .. 0x10C

// Inclusive rectangle: top row, bottom row, left column, right column.
struct ScreenRect {
    int top, bottom, left, right;
};

// The colour roles, in the order of the option table's colour group.
enum ColourRole : int {
    RoleText,
    RoleTopLine,
    RoleMacroButtons,
    RoleStatusBar,
    RoleScrollBar,
    RoleMark,
    RoleMenu,
    RoleMenuText,
    RoleMenuBar,
    RoleMenuHilight,
    RoleDivider,
    RoleBookmark,
    RoleMessageBox,
    RoleInfoBox,
    RoleAsciiChart,
    RoleMouse,
    RoleCount
};
// The attribute byte of a role, as the option table holds it now.
uint8_t RoleColour(ColourRole role);

// Modes and the screen cursor. The screen cursor is where the boxes put
// their fields and what the saver and the user screen keep; the text
// cursor is each window's own record (windows.h), put onto the screen from
// there and never read back from it.
void SetVideoMode(int code);
void ProbeVesaModes();
int ReadBiosVideoMode();
int CurrentVideoMode();
void EnableBrightBackgrounds();
void SetCursorShape();
void SetCursor(int row, int column);
int CursorRow();
int CursorColumn();
void SaveCursor();
void RestoreCursor();
// Sets ScreenBottomRow, ScreenRightColumn and StatusRow from the geometry
// (after a mode change).
void SetScreenBounds();

// Cells.
void ClearScreen();
void PutCell(int row, int column, uint8_t ch, uint8_t attr);
void SetCellAttribute(int row, int column, uint8_t attr);
void SetCellBackground(int row, int firstColumn, int lastColumn, uint8_t colour);
void PutText(int row, int column, const char* text, uint8_t attr);
// What a cell holds now (0 outside the screen).
uint8_t CellChar(int row, int column);
uint8_t CellAttr(int row, int column);

// Areas under pop-ups and the user screen.
struct SavedArea;
SavedArea* SaveArea(int left, int top, int right, int bottom);  // null when short
void RestoreArea(SavedArea* area, int left, int top, int right, int bottom);
void SaveUserScreen();
void RestoreUserScreen();

// Rectangles (coordinates relative to the rectangle's top-left cell).
void PutCellIn(const ScreenRect& rect, int r, int c, uint8_t ch, uint8_t attr);
void SetAttributesIn(const ScreenRect& rect, int r, int c1, int c2, uint8_t attr);
void PutTextIn(const ScreenRect& rect, int r, int c, const char* text, uint8_t attr);
void ClearRect(const ScreenRect& rect, uint8_t attr);
void DrawFrame(const ScreenRect& rect, uint8_t attr);
void DrawBox(int left, int top, int right, int bottom, uint8_t attr);
void ScrollRegionUp(const ScreenRect& rect);
void ScrollRegionDown(const ScreenRect& rect);

// The software mouse pointer: an attribute painted on the cell under the
// mouse by PointerHandler, which the driver calls on every movement. The
// cell is painted only while the mouse is in use (MouseDrvInUse).
extern bool MousePresent;
extern bool PointerVisible;
extern volatile bool PointerMoved;
void MouseStart();
void MouseStop();
void HideMouse();
void ShowMouse();
void DrawPointer();
void ErasePointer();
bool PointerShown();
void WarpPointer(int row, int column);
void SetPointerRange(int rows, int columns);
void PointerHandler(uint16_t events, uint16_t buttons, int x, int y);
// Brings the cell in step with the driver: painted when the pointer is
// shown and the mouse in use (a button without a movement), given back
// when a key was typed. The input readers call it as they take input.
void PointerFollowUse();
// The hide depth, for tests of the bracket.
int MouseHideDepth();
