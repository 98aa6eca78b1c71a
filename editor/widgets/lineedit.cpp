// The one-line editor (LineEdit) and the input box around it (InputLine).
// The field starts at the hardware cursor; the buffer holds maxLength + 1
// bytes and never more text than maxLength. Keys come from ReadKey (by way
// of ReadTypedKey, which only hides the pointer cell): no mouse events and
// no screen saver here.
#include <cstring>

#include "editor/text/hooks.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"
#include "editor/widgets/readkey.h"

namespace {

// Room for the marked text with its final NUL, so at most 79 characters are replayed.
constexpr int ReplayMax = 80;

bool IsTerminator(const TerminatorList& list, uint16_t k) {
    for (int i = 0; i < list.count; i++)
        if (list.codes[i] == k) return true;
    return false;
}

// Draws text[from..] and one blank after it (a freed cell).
void Redraw(int row, int col0, const char* text, int from, int len, uint8_t attr) {
    for (int j = from; j < len; j++) PutCell(row, col0 + j, (uint8_t)text[j], attr);
    PutCell(row, col0 + len, ' ', attr);
}

}  // namespace

// Edits buffer in place and returns the key that ended the field. Nothing is restored on Esc, so a
// caller that wants the old text back must keep a copy. Between keys 0 <= i <= len <= maxLength
// and buffer[len] is NUL.
uint16_t LineEdit(char* buffer, const TerminatorList& terminators, int maxLength, uint8_t attr) {
    if (maxLength < 0) maxLength = 0;
    int row0 = CursorRow(), col0 = CursorColumn();
    // Reads no further than the maxLength + 1 bytes the buffer holds, even without a NUL: with
    // maxLength 8 an unterminated buffer gives 9, which is cut to 8.
    int len = (int)strnlen(buffer, (size_t)maxLength + 1);
    if (len > maxLength) len = maxLength;
    buffer[len] = 0;
    for (int j = 0; j < len; j++) EchoKey((uint8_t)buffer[j], attr);
    int i = len;
    // While set, the first character typed replaces the old text: "abc" then x gives "x", but Left
    // first and then x inserts "abxc".
    bool fresh = true;
    char replay[ReplayMax];
    // Index of the next character to replay, or -1 while keys come from the keyboard.
    int replayAt = -1;
    for (;;) {
        uint16_t k;
        if (replayAt >= 0 && replay[replayAt]) {
            // The cast keeps characters from 0x80 up from being sign-extended into key codes.
            k = (uint8_t)replay[replayAt++];
        } else {
            replayAt = -1;
            k = ReadTypedKey();
            if (k == ResizeEvent) {
                // The field ends as Esc would end it (or Enter, where Esc
                // ends nothing); the new size is followed once the box closes.
                ResizePending = true;
                k = KeyEsc;
                if (!IsTerminator(terminators, KeyEsc) && terminators.count > 0) k = terminators.codes[0];
                return k;
            }
        }
        // Must precede the clearing below, so that cursor and delete keys keep the old text. Alt-M
        // is left out because its replayed text should replace the old text as typing does.
        if (k > 0xFF && k != KeyAltM) fresh = false;
        if (IsTerminator(terminators, k)) return k;
        if (k == KeyAltM) {
            if (Hooks.lineEditMarkedText) {
                replay[0] = 0;
                Hooks.lineEditMarkedText(replay, ReplayMax);
                // Bounds the replay whatever the hook wrote.
                replay[ReplayMax - 1] = 0;
                if (replay[0]) replayAt = 0;
            }
            SetCursor(row0, col0 + i);
            continue;
        }
        bool ctrlHome = k == KeyCtrlHome || k == KeyGreyCtrlHome;
        if (ctrlHome || fresh) {
            for (int j = 0; j <= len; j++) PutCell(row0, col0 + j, ' ', attr);
            len = 0;
            i = 0;
            buffer[0] = 0;
        }
        if (k < KeyScanBase) {
            bool insert = (BiosKeyboardFlags() & KbdInsert) != 0;
            bool inserting = insert || i >= len;
            // A full field drops an inserted character but still accepts an overwriting one, which
            // leaves len alone.
            if (!(inserting && len >= maxLength)) {
                if (inserting) {
                    // The count includes the NUL: "abcd" with i = 1 moves 4 bytes.
                    memmove(buffer + i + 1, buffer + i, (size_t)(len - i + 1));
                    buffer[i] = (char)k;
                    len++;
                    Redraw(row0, col0, buffer, i, len, attr);
                } else {
                    buffer[i] = (char)k;
                    PutCell(row0, col0 + i, (uint8_t)k, attr);
                }
                i++;
            }
            fresh = false;
        } else {
            switch (k) {
                case KeyHome:
                case KeyGreyHome: i = 0; break;
                case KeyEnd:
                case KeyGreyEnd: i = len; break;
                case KeyRight:
                case KeyGreyRight:
                    if (i < len) i++;
                    break;
                case KeyLeft:
                case KeyGreyLeft:
                    if (i > 0) i--;
                    break;
                case KeyCtrlRight:
                // Half of what remains, rounded down: with len 10, i goes 4, 7, 8, 9 and stays
                // there.
                case KeyGreyCtrlRight: i += (len - i) / 2; break;
                case KeyCtrlLeft:
                case KeyGreyCtrlLeft: i /= 2; break;
                case KeyTab:
                    // Near the end Tab stops on the last character, not after it: with len 20, i
                    // goes 5, 13, 19.
                    if (len - i > 8) i += 8;
                    else i = len > 0 ? len - 1 : 0;
                    break;
                case KeyShiftTab: i = i > 7 ? i - 8 : 0; break;
                case KeyBackspace:
                    if (i > 0) {
                        memmove(buffer + i - 1, buffer + i, (size_t)(len - i + 1));
                        len--;
                        i--;
                        // len is already the shorter length, so the blank lands on the cell the
                        // last character left.
                        Redraw(row0, col0, buffer, i, len, attr);
                    }
                    break;
                // The grey Del as well: it is the only Del a terminal sends.
                case KeyDel:
                case KeyGreyDel:
                    if (i < len) {
                        memmove(buffer + i, buffer + i + 1, (size_t)(len - i));
                        len--;
                        Redraw(row0, col0, buffer, i, len, attr);
                    }
                    break;
                default: break;
            }
        }
        SetCursor(row0, col0 + i);
    }
}

uint16_t InputLine(int maxLength, const char* prompt, char* buffer) {
    int p = (int)strlen(prompt);
    int w = p > maxLength ? p : maxLength;
    PopupBox box = OpenPopup(w + 6, 4, RoleColour(RoleMenu));
    SaveCursor();
    PutText(box.top + 1, box.left + (w + 6 - p) / 2, prompt, RoleColour(RoleMenu));
    // LineEdit takes its origin from the cursor, so this must come before the call.
    SetCursor(box.top + 2, box.left + 2);
    uint16_t k = LineEdit(buffer, InputTerminators, maxLength, RoleColour(RoleMenuHilight));
    ClosePopup(box);
    RestoreCursor();
    return k;
}
