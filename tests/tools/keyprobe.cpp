// keyprobe: shows what each key and mouse event becomes. One line per
// keystroke, "key XXXX" with the KeyCode the editor's ReadKey gives, and
// one line per mouse event ("mouse press left 12 40 shift", "mouse wheel +1
// 3 7"; row and column from 0). The lines scroll on its own screen, drawn
// through video memory; with KEYPROBE_LOG set each line is also appended to
// that file. Ctrl+C twice in a row ends it.
#include <cstdio>
#include <cstring>

#include "common/platform/platform.h"
#include "editor/widgets/readkey.h"

namespace {

// Keys and mouse events take two paths that meet in Line. OnMouse only stores events in gMouse;
// MouseLines later turns them into text and empties the queue, while main's loop reads and formats
// keys directly. Line puts the text on the bottom row and, when gLog is open, in the log, so main
// opens the log before its first Line call.
constexpr int kLineMax = 80;
constexpr int kMouseQueue = 64;
constexpr uint8_t kTextAttr = 0x07;
constexpr uint8_t kTitleAttr = 0x70;

int gLog = -1;

struct MouseEvent {
    uint16_t events;
    uint16_t buttons;
    int x, y;
};
MouseEvent gMouse[kMouseQueue];
int gMouseCount = 0;

// Called by the mouse driver on every event.
void OnMouse(uint16_t events, uint16_t buttons, int x, int y) {
    // Once 64 events are stored, further ones are dropped until MouseLines sets the count back to
    // 0.
    if (gMouseCount < kMouseQueue) gMouse[gMouseCount++] = MouseEvent{events, buttons, x, y};
}

// Each cell is two bytes, character then attribute: row 24, column 5 of an 80-column screen starts
// at (24 * 80 + 5) * 2 = 3850. Short text is padded with blanks, which clears the rest of the row;
// long text is cut at the last column.
void PutRow(int row, const char* text, uint8_t attr) {
    uint8_t* mem = VideoMemory();
    int columns = VideoColumns();
    for (int c = 0; c < columns; ++c) {
        uint8_t ch = (*text) ? uint8_t(*text++) : ' ';
        mem[(row * columns + c) * 2] = ch;
        mem[(row * columns + c) * 2 + 1] = attr;
    }
}

void Line(const char* text) {
    int rows = VideoRows(), columns = VideoColumns();
    // Scrolling starts at row 1, so the title in row 0 stays put.
    VideoScrollUp(1, kTextAttr, 1, 0, rows - 1, columns - 1);
    PutRow(rows - 1, text, kTextAttr);
    VideoSetCursorPosition(rows - 1, int(std::strlen(text)));
    if (gLog >= 0) {
        DosWrite(gLog, text, long(std::strlen(text)));
        DosWrite(gLog, "\n", 1);
        DosFlush(gLog);
    }
}

// The buffer behind line must hold kLineMax bytes, since the room left is worked out from that
// size.
void AppendModifiers(char* line, uint16_t flags) {
    if (flags & KbdShift) std::strncat(line, " shift", kLineMax - std::strlen(line) - 1);
    if (flags & KbdCtrl) std::strncat(line, " ctrl", kLineMax - std::strlen(line) - 1);
    if (flags & KbdAlt) std::strncat(line, " alt", kLineMax - std::strlen(line) - 1);
}

void MouseLines() {
    static const struct {
        uint16_t event;
        const char* text;
    } kNames[] = {
        {MouseEventLeftDown, "press left"},
        {MouseEventLeftUp, "release left"},
        {MouseEventRightDown, "press right"},
        {MouseEventRightUp, "release right"},
    };
    for (int i = 0; i < gMouseCount; ++i) {
        const MouseEvent& e = gMouse[i];
        char line[kLineMax];
        bool any = false;
        for (const auto& n : kNames) {
            if (!(e.events & n.event)) continue;
            // Dividing by 8 turns coordinates into cells: y 100, x 325 give row 12, column 40. An
            // event with several button bits gives a line for each.
            std::snprintf(line, sizeof line, "mouse %s %d %d", n.text, e.y / 8, e.x / 8);
            AppendModifiers(line, KbdFlags());
            Line(line);
            any = true;
        }
        // A move is shown only if the event gave no button line; with both buttons held it counts
        // as a left drag.
        if (!any && (e.events & MouseEventMove)) {
            const char* held = (e.buttons & 1) ? "drag left" : (e.buttons & 2) ? "drag right" : "move";
            std::snprintf(line, sizeof line, "mouse %s %d %d", held, e.y / 8, e.x / 8);
            AppendModifiers(line, KbdFlags());
            Line(line);
        }
    }
    gMouseCount = 0;
    int wheel = MouseDrvTakeWheel();
    if (wheel) {
        int x, y, buttons;
        MouseDrvGetState(&x, &y, &buttons);
        char line[kLineMax];
        std::snprintf(line, sizeof line, "mouse wheel %+d %d %d", wheel, y / 8, x / 8);
        Line(line);
    }
}

}  // namespace

int main() {
    if (PlatformStart() != 0) return 1;
    const char* logName = DosGetEnv("KEYPROBE_LOG");
    if (logName && *logName) gLog = DosOpen(logName, "ab");
    VideoSetMode(3);
    VideoSetCursorShape(14, 15);
    PutRow(0, " keyprobe: each key and mouse event becomes a line; Ctrl+C twice ends", kTitleAttr);
    int buttons = 0;
    MouseDrvReset(&buttons);
    MouseDrvSetHandler(0x1F, OnMouse);
    Line("ready");
    int ctrlC = 0;
    for (;;) {
        if (KbdKeyWaiting(nullptr)) {
            uint16_t code = ReadKey();
            char line[kLineMax];
            std::snprintf(line, sizeof line, "key %04x", code);
            Line(line);
            if (code == 0x0003) {
                if (++ctrlC == 2) break;
            } else {
                // Only another key resets the count; mouse lines between two Ctrl+C do not.
                ctrlC = 0;
            }
            // Waiting keys are shown before stored mouse events, and the pause is reached only
            // when no key waits.
            continue;
        }
        MouseLines();
        TimerWait(50000);
    }
    Line("bye");
    VideoPresent();
    if (gLog >= 0) DosClose(gLog);
    PlatformStop();
    return 0;
}
