// The tool's screen and input layer over the platform's video memory,
// keyboard, mouse and timer. Invariants: every cell write stays inside the
// 80x25 screen; the output window writes only inside its frame; Ask never
// writes past column 79 nor past the answer's buffer.
#include "dirtool/screen.h"

#include <cstdarg>
#include <cstring>

#include "common/platform/platform.h"
#include "dirtool/format.h"
#include "dirtool/keypanel.h"

namespace {

// Cells are written straight into video memory as character and attribute pairs, through a few
// clipped primitives. NextEvent polls keys and mouse and returns one event code per call; Ask,
// Message and the output window's pause all wait on it. ScreenSetup must run first, since it saves
// the mode ScreenRestore returns to and decides whether the mouse is polled. The output window
// keeps its writing position between calls, so a line can be built from several pieces.
int StartMode = 3;
bool UseMouse = false;
uint16_t LastMouseEvent = EventNone;
int PendingWheel = 0;  // notches not yet turned into Up / Down

struct OutputWindowState {
    bool open;
    int row, column;
};
OutputWindowState Window;

// A longer question shows its end behind a "~", leaving room to type.
constexpr int QuestionColumnsMax = 40;

// Columns 34 and 79 carry the frame, leaving 44 text columns, 35 to 78. Text rows are 1 to 22; row
// 23 is kept for the pause prompt.
constexpr int OutputLeft = 34, OutputRight = 79, OutputTextFirst = 35, OutputTextLast = 78;
constexpr int OutputFirstRow = 1, OutputPauseRow = 23;

// Two bytes a cell, character then attribute: with 80 columns, row 1 column 2 is at byte 164.
// There is no bounds check here, so callers test the position first.
uint8_t* Cell(int row, int column) { return VideoMemory() + ((long)row * VideoColumns() + column) * 2; }

bool OnScreen(int row, int column) { return row >= 0 && row < ScreenHeight && column >= 0 && column < ScreenWidth; }

constexpr uint32_t MicrosPerTick = 54925;

// The key's event code: its character, else 256 + its scan code.
uint16_t KeyEvent(const KeyStroke& k) {
    // Extended keys arrive with character 0 or 0xE0 and are told apart by scan code: Up, scan
    // 0x48, becomes 256 + 72 = 328, clear of the character codes.
    uint16_t code = (k.ascii != 0 && k.ascii != 0xE0) ? k.ascii : (uint16_t)(DirKeyScanBase + k.scan);
    if (code == DirKeyAltPadEnter) code = DirKeyAltEnter;
    return code;
}

// Also blanks the inside and puts the writing position back at the top, so it serves both to open
// the window and to start a new page.
void DrawOutputFrame() {
    for (int r = 0; r < ScreenHeight; r++) {
        FillRow(r, OutputLeft, OutputRight, AttrOutput);
        uint8_t side = 0xBA;
        if (r == 0 || r == ScreenHeight - 1) {
            uint8_t line[OutputRight - OutputLeft + 1];
            memset(line, 0xCD, sizeof line);
            line[0] = r == 0 ? 0xC9 : 0xC8;
            line[sizeof line - 1] = r == 0 ? 0xBB : 0xBC;
            WriteText((const char*)line, r, OutputLeft, AttrOutput, (int)sizeof line);
        } else {
            WriteText((const char*)&side, r, OutputLeft, AttrOutput, 1);
            WriteText((const char*)&side, r, OutputRight, AttrOutput, 1);
        }
    }
    Window.open = true;
    Window.row = OutputFirstRow;
    Window.column = OutputTextFirst;
}

void OutputLineEnd() {
    Window.row++;
    Window.column = OutputTextFirst;
    // Reached once rows 1 to 22 are used. The event that ends the pause is discarded.
    if (Window.row == OutputPauseRow) {
        WriteText("Press any key", OutputPauseRow, OutputTextFirst, AttrOutput);
        NextEvent();
        DrawOutputFrame();
    }
}

}  // namespace

void ScreenSetup() {
    StartMode = VideoGetMode();
    VideoSetModeSizing(VideoSizingFixed);
    VideoSetMode(3);
    VideoSetBlink(0);
    for (int r = 0; r < ScreenHeight; r++) FillRow(r, 0, ScreenWidth - 1, AttrNormal);
    VideoSetCursorShape(0x20, 0x00);
    int buttons = 0;
    // The driver answers -1 when installed; a mouse reporting other than two buttons is left
    // unused.
    UseMouse = MouseDrvReset(&buttons) == -1 && buttons == 2;
    if (UseMouse) {
        // The pointer keeps the cell's character and flips attribute bits by XOR with 0x4F: over
        // 0x17 it shows as 0x58.
        MouseDrvSetTextPointer(0, 0xFFFF, 0x4F00);
        MouseDrvShow();
    }
    Window.open = false;
}

void ScreenRestore() {
    if (UseMouse) MouseDrvHide();
    VideoSetMode(StartMode);
}

bool MousePresent() { return UseMouse; }

void WriteText(const char* text, int row, int column, int attr, int length) {
    if (row < 0 || row >= ScreenHeight) return;
    int n = length < 0 ? (int)strlen(text) : length;
    for (int i = 0; i < n; i++) {
        int c = column + i;
        if (c >= ScreenWidth) break;
        if (c < 0) continue;
        uint8_t* cell = Cell(row, c);
        cell[0] = (uint8_t)text[i];
        if (attr != AttrKeep) cell[1] = (uint8_t)attr;
    }
}

void FillRow(int row, int first, int last, uint8_t attr) {
    for (int c = first; c <= last; c++) {
        if (!OnScreen(row, c)) continue;
        uint8_t* cell = Cell(row, c);
        cell[0] = ' ';
        cell[1] = attr;
    }
}

void PaintRow(int row, int first, int last, uint8_t attr) {
    for (int c = first; c <= last; c++)
        if (OnScreen(row, c)) Cell(row, c)[1] = attr;
}

uint8_t CellChar(int row, int column) { return OnScreen(row, column) ? Cell(row, column)[0] : 0; }
uint8_t CellAttr(int row, int column) { return OnScreen(row, column) ? Cell(row, column)[1] : 0; }

// Polls in a fixed order, keys, wheel, right button, left button, and sleeps a tick when none has
// anything to report.
uint16_t NextEvent() {
    for (;;) {
        if (KbdKeyWaiting(nullptr)) return KeyEvent(KbdReadKey());
        if (UseMouse) {
            // The wheel scrolls as Up and Down do, one event per notch.
            PendingWheel += MouseDrvTakeWheel();
            if (PendingWheel != 0) {
                bool down = PendingWheel > 0;
                // One notch is used up per call, so a count of 3 gives three Down events before a
                // button is looked at.
                PendingWheel += down ? -1 : 1;
                return down ? DirKeyDown : DirKeyUp;
            }
            int status, count, x, y;
            MouseDrvPressData(MouseRight, &status, &count, &x, &y);
            if (count > 0) {
                // Mouse positions are in pixels, 8 to a cell: y 40 is row 5, which returns
                // EventRightRow + 4.
                int row = y / 8, column = x / 8;
                if (column < ListClickColumns && row >= 1 && row <= 22) {
                    // The pointer steps down, so repeated clicks mark successive rows.
                    if (row < 22) MouseDrvSetPosition(x, y + 8);
                    return (uint16_t)(EventRightRow + row - 1);
                }
            }
            MouseDrvPressData(MouseLeft, &status, &count, &x, &y);
            if (count == 0) {
                if (status & 1) {
                    // Holding the left button repeats the last mouse event.
                    TimerWait(MicrosPerTick);
                    return LastMouseEvent;
                }
            } else {
                // A short click is over before this wait of about 0.22 s ends; a longer hold is
                // seen by the next call as a button still down and starts the repeat.
                TimerWait(4 * MicrosPerTick);
                int row = y / 8, column = x / 8;
                int code;
                if (column < ListClickColumns) code = row >= 1 && row <= 22 ? EventLeftRow + row - 1 : EventNone;
                else code = KeyPanelZone(row, column);
                if (code >= 0) {
                    LastMouseEvent = (uint16_t)code;
                    return LastMouseEvent;
                }
            }
        }
        TimerWait(MicrosPerTick);
    }
}

// Does not wait for a key. One that is waiting is taken out of the queue even when it is not Esc.
int EscPressed() {
    if (!KbdKeyWaiting(nullptr)) return 0;
    return KeyEvent(KbdReadKey()) == 0x1B ? 1 : 0;
}

namespace {

// The answer from column start on: its end when it is longer than the row
// holds (a "~" in front shows the rest), the cursor after it.
void DrawAnswer(const char* answer, int length, int start) {
    // With start 20 there is room for 59 characters. An answer of 70 shows the ~ in column 20, its
    // last 58 characters in 21 to 78 and the cursor in 79.
    int room = ScreenWidth - 1 - start;  // the cursor keeps the last column
    FillRow(PromptRow, start, ScreenWidth - 1, AttrNormal);
    if (length <= room) {
        WriteText(answer, PromptRow, start, AttrPrompt, length);
        VideoSetCursorPosition(PromptRow, start + length);
        return;
    }
    WriteText("~", PromptRow, start, AttrPrompt);
    WriteText(answer + length - (room - 1), PromptRow, start + 1, AttrPrompt, room - 1);
    VideoSetCursorPosition(PromptRow, start + room);
}

}  // namespace

int Ask(const char* question, char* answer, int size) {
    if (UseMouse) MouseDrvHide();
    FillRow(PromptRow, 0, ScreenWidth - 1, AttrNormal);
    int start = (int)strlen(question);
    if (start > QuestionColumnsMax) {
        WriteText("~", PromptRow, 0, AttrPrompt);
        // A question of 50 characters shows its last 39, from index 11, in columns 1 to 39; typing
        // starts at column 40.
        WriteText(question + start - (QuestionColumnsMax - 1), PromptRow, 1, AttrPrompt);
        start = QuestionColumnsMax;
    } else {
        WriteText(question, PromptRow, 0, AttrPrompt);
    }
    VideoSetCursorPosition(PromptRow, start);
    VideoSetCursorShape(0x0E, 0x0F);
    if (UseMouse) MouseDrvShow();
    int length = 0;
    answer[0] = 0;
    for (;;) {
        uint16_t e = NextEvent();
        if (e == 0x0D) break;
        if (e == 0x1B) {
            length = 0;
            break;
        }
        if (e == 0x08) {
            if (length == 0) continue;
            length--;
        } else if (e >= 0x20 && e <= 0xFF) {
            // The last byte is kept for the NUL: a size of 13 takes 12 characters, and further
            // ones are ignored until Backspace.
            if (length >= size - 1) continue;
            answer[length++] = (char)e;
        } else {
            continue;
        }
        DrawAnswer(answer, length, start);
    }
    answer[length] = 0;
    VideoSetCursorShape(0x20, 0x00);
    FillRow(PromptRow, 0, ScreenWidth - 1, AttrNormal);
    return length;
}

void Message(const char* text) {
    FillRow(PromptRow, 0, ScreenWidth - 1, AttrNormal);
    WriteText(text, PromptRow, 0, AttrMessage);
    NextEvent();
    FillRow(PromptRow, 0, ScreenWidth - 1, AttrNormal);
}

void MessageF(const char* format, ...) {
    char text[ScreenWidth + 1];
    va_list args;
    va_start(args, format);
    FormatTextV(text, sizeof text, format, args);
    va_end(args);
    Message(text);
}

void Output(const char* text) {
    if (!Window.open) DrawOutputFrame();
    int n = (int)strlen(text);
    bool lineEnd = n > 0 && text[n - 1] == '\n';
    if (lineEnd) n--;
    if (Window.column <= OutputTextLast) {
        int room = OutputTextLast - Window.column + 1;
        int shown = n < room ? n : room;
        WriteText(text, Window.row, Window.column, AttrOutput, shown);
    }
    // Advances by the full length even when the text was cut, so later pieces of the same line
    // stay hidden until the line ends. From column 70, 12 characters show 9 and leave the column
    // at 82.
    Window.column += n;
    if (lineEnd) OutputLineEnd();
}

void OutputF(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    FormatTextV(text, sizeof text, format, args);
    va_end(args);
    Output(text);
}

void OutputClose() { Window.open = false; }
bool OutputIsOpen() { return Window.open; }
