// Message boxes, the Yes/No box, the choice prompt and the information box.
// Each box is centred, saves the cells it covers and restores them when it
// closes. Texts are not wrapped; lines longer than the screen are clipped
// by the cell primitives.
#include "editor/widgets/boxes.h"

#include <cstring>

#include "common/platform/platform.h"
#include "editor/widgets/events.h"

namespace {

// Room for 80 characters and the terminator: MessageBox copies a text of 80 here, and one of 81
// goes to the heap.
constexpr int MessageBufferSize = 81;
constexpr int MessageWaitMax = 180;
constexpr int BoxLineMax = 256;  // longest line a box draws
char messageBuffer[MessageBufferSize];

// The information box stays up between two calls of InfoBox, so its edges and saved cells live
// here; they mean something only while infoOpen is true.
PopupBox infoSlot{};
bool infoOpen = false;

// Writes the lines of a text from (row, column) down, one per "\n".
void PutLines(int row, int column, const char* text, uint8_t attr) {
    char line[BoxLineMax + 1];
    const char* p = text;
    for (int i = 0;; i++) {
        const char* end = strchr(p, '\n');
        size_t n = end ? (size_t)(end - p) : strlen(p);
        // Keeps the terminator inside line. The rest of a longer line is dropped, since p moves on
        // from the newline and not from the cut.
        if (n > BoxLineMax) n = BoxLineMax;
        memcpy(line, p, n);
        line[n] = 0;
        PutText(row + i, column, line, attr);
        if (!end) break;
        p = end + 1;
    }
}

// Cuts every line of text, in place, to at most max characters, keeping
// its end behind "...": a long path in a message keeps the file's own name
// and the question after it, and the box stays on the screen.
void FitLines(char* text, int max) {
    // The dots take three characters, so at least one of the line's own must remain.
    if (max < 4) max = 4;
    char* line = text;
    for (;;) {
        char* end = strchr(line, '\n');
        size_t n = end ? (size_t)(end - line) : strlen(line);
        if ((int)n > max) {
            size_t keep = (size_t)max - 3;
            memcpy(line, "...", 3);
            // Moves the kept end and everything after it, later lines and terminator included.
            // With max 10 and a line of 15, keep is 7: characters 8 to 14 land on 3 to 9 and the
            // newline on 10, which is line + max, where end is set next.
            memmove(line + 3, line + n - keep, strlen(line + n - keep) + 1);
            end = end ? line + max : nullptr;
        }
        if (!end) return;
        line = end + 1;
    }
}

// A copy of text fitted to max columns (a heap block the caller frees),
// or null when it fits as it is or no copy can be had.
char* FittedCopy(const char* text, int max) {
    // Null covers both cases because the callers then draw the original text. Fitting only
    // shortens, so a block of the original length is enough.
    int lines, width;
    MeasureText(text, &lines, &width);
    if (width <= max) return nullptr;
    size_t n = strlen(text);
    char* copy = (char*)HeapAlloc(n + 1);
    if (!copy) return nullptr;
    memcpy(copy, text, n + 1);
    FitLines(copy, max);
    return copy;
}

// The cast keeps just the low byte, so callers first check that the code is below KeyScanBase.
uint8_t UpperLetter(uint16_t k) {
    if (k >= 'a' && k <= 'z') return (uint8_t)(k - 32);
    return (uint8_t)k;
}

}  // namespace

const uint16_t inputCodes[] = {KeyEnter, KeyEsc, KeyAltD};
const uint16_t fieldCodes[] = {KeyEnter};
const TerminatorList InputTerminators{3, inputCodes};
const TerminatorList FieldTerminators{1, fieldCodes};

PopupBox OpenPopup(int width, int height, uint8_t attr) {
    PopupBox box;
    // On 80 by 25, a box of 20 by 5 gets columns 30 to 49 and rows 9 to 13, one row above the
    // middle. The cells must be saved before the frame is drawn over them.
    box.left = (ScreenColumns - width) >> 1;
    box.top = ((ScreenRows - height) >> 1) - 1;
    box.right = box.left + width - 1;
    box.bottom = box.top + height - 1;
    box.area = SaveArea(box.left, box.top, box.right, box.bottom);
    DrawBox(box.left, box.top, box.right, box.bottom, attr);
    return box;
}

void ClosePopup(PopupBox& box) {
    RestoreArea(box.area, box.left, box.top, box.right, box.bottom);
    box.area = nullptr;
}

// An empty text counts as one line of width 0, and a trailing newline adds an empty line, matching
// what PutLines draws. "ab\ncdef" gives 2 lines, width 4.
void MeasureText(const char* text, int* lines, int* width) {
    int n = 1, w = 0, cur = 0;
    for (const char* p = text; *p; p++) {
        if (*p == '\n') {
            n++;
            cur = 0;
        } else if (++cur > w) {
            w = cur;
        }
    }
    *lines = n;
    *width = w;
}

uint8_t DrawLabel(int row, int column, const char* label) {
    uint8_t menuText = RoleColour(RoleMenuText);
    int c = column, hotColumn = -1;
    uint8_t hot = 0;
    for (const uint8_t* p = (const uint8_t*)label; *p; p++) {
        // The marker takes no cell, so c is already the column its letter will get. A marker at
        // the very end is ignored.
        if (*p == HotKeyMarker) {
            if (p[1]) {
                hot = p[1];
                hotColumn = c;
            }
            continue;
        }
        PutCell(row, c++, *p, menuText);
    }
    // Coloured after the loop, because drawing the letter sets the plain menu colour. The letter
    // is returned in its own case, or 0 without a marker.
    if (hotColumn >= 0) SetCellAttribute(row, hotColumn, RoleColour(RoleMenuHilight));
    return hot;
}

void EchoKey(uint16_t code, uint8_t attr) {
    int row = CursorRow(), column = CursorColumn();
    if (code == KeyBackspace) {
        SetCursor(row, column - 1);
        PutCell(row, column - 1, ' ', attr);
        return;
    }
    PutCell(row, column, (uint8_t)(code & 0xFF), attr);
    SetCursor(row, column + 1);
}

uint16_t MessageBox(const char* text) {
    size_t n = strlen(text);
    char* heapCopy = nullptr;
    const char* shown = messageBuffer;
    if (n < MessageBufferSize) {
        memcpy(messageBuffer, text, n + 1);
    } else if ((heapCopy = (char*)HeapAlloc(n + 1)) != nullptr) {
        memcpy(heapCopy, text, n + 1);
        shown = heapCopy;
    } else {
        shown = "Out of memory";
    }
    // FitLines writes in place, so it may touch the buffer or the heap copy but not the literal.
    char* own = heapCopy ? heapCopy : (shown == messageBuffer ? messageBuffer : nullptr);
    // The box is 6 wider than its text: on 80 columns a line is cut to 74 and the box fills the
    // width.
    if (own) FitLines(own, ScreenColumns - 6);
    int lines, width;
    MeasureText(shown, &lines, &width);
    uint8_t attr = RoleColour(RoleMessageBox);
    PopupBox box = OpenPopup(width + 6, lines + 2, attr);
    PutLines(box.top + 1, box.left + 3, shown, attr);
    uint16_t k = ReadEvent();
    ClosePopup(box);
    HeapFree(heapCopy);
    return k;
}

uint16_t MessageWait(const char* text) {
    static const char tail[] = "\n(Press any key)";
    // sizeof tail counts the terminator, so the second copy also ends the string. A text of 200
    // loses its last 20 characters, never the tail.
    char copy[MessageWaitMax + sizeof tail];
    size_t n = strlen(text);
    if (n > MessageWaitMax) n = MessageWaitMax;
    memcpy(copy, text, n);
    memcpy(copy + n, tail, sizeof tail);
    return MessageBox(copy);
}

int YesNoBox(const char* text) {
    char* fitted = FittedCopy(text, ScreenColumns - 8);
    if (fitted) text = fitted;
    int n = (int)strlen(text);
    HideMouse();
    PopupBox box = OpenPopup(n + 8, 5, RoleColour(RoleMenu));
    PutText(box.top + 1, box.left + 4, text, RoleColour(RoleMenuText));
    // Both labels show nine cells. With a text of 20 the box is 28 wide, leaving 10 cells before
    // the label and 9 after.
    DrawLabel(box.top + 2, box.left + n / 2, "[  \xAFYes  ]");
    DrawLabel(box.top + 3, box.left + n / 2, "[  \xAFNo   ]");
    ShowMouse();
    int result;
    for (;;) {
        uint16_t k = ReadEvent();
        k = k < KeyScanBase ? UpperLetter(k) : k;
        if (k == KeyEsc || k == RightRelease) {
            result = 2;
            break;
        }
        // The whole row between the side borders counts as the button, not just the bracketed
        // label.
        if (k == LeftRelease && MouseColumn > box.left && MouseColumn < box.right) {
            if (MouseRow == box.top + 2) {
                result = 1;
                break;
            }
            if (MouseRow == box.top + 3) {
                result = 0;
                break;
            }
            continue;
        }
        if (k == 'Y') {
            result = 1;
            break;
        }
        if (k == 'N') {
            result = 0;
            break;
        }
    }
    ClosePopup(box);
    HeapFree(fitted);
    return result;
}

// Esc or a right click gives 2 from YesNoBox, which simply asks again.
bool AskYesNo(const char* text) {
    for (;;) {
        int r = YesNoBox(text);
        if (r == 1) return true;
        if (r == 0) return false;
    }
}

int InfoBox(const char* text, int operation) {
    // Opening twice would overwrite the slot and lose the first box's saved cells, so that returns
    // -1, as does closing when none is open.
    if (operation == 1 && !infoOpen) {
        char* fitted = FittedCopy(text, ScreenColumns - 6);
        if (fitted) text = fitted;
        int lines, width;
        MeasureText(text, &lines, &width);
        int w = width + 6 < 12 ? 12 : width + 6;
        uint8_t attr = RoleColour(RoleInfoBox);
        infoSlot = OpenPopup(w, lines + 2, attr);
        PutLines(infoSlot.top + 1, infoSlot.left + 3, text, attr);
        infoOpen = true;
        HeapFree(fitted);
        // Nothing else presents while the operation runs.
        VideoPresent();
        return 0;
    }
    if (operation == 2 && infoOpen) {
        ClosePopup(infoSlot);
        infoOpen = false;
        return 0;
    }
    return -1;
}

uint8_t ChoicePrompt(const char* text, const char* letters) {
    for (;;) {
        uint16_t k = MessageBox(text);
        // strchr also finds the terminator, so code 0 has to be excluded. The key is compared as
        // typed: letters must list both cases if both are to be accepted, though the result is
        // upper case.
        if (k > 0 && k < KeyScanBase && strchr(letters, (char)k)) return UpperLetter(k);
        Beep(900);
    }
}
