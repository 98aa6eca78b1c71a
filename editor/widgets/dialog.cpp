// OptionDialog with its six item kinds: switch 'b', colour 'x', character
// 'c', integer 'i', choice 'm' and button 0. A number field accepts any
// text; the value stored is what it reads (saturated to 32 bits) and the
// users of each setting bring it into their own range.
#include "editor/widgets/dialog.h"

#include <climits>
#include <cstring>

#include "editor/base/format.h"
#include "editor/screen/screen.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"

namespace {

// Longest number shown or edited, with a minus sign counted as one of the six characters.
constexpr int NumberFieldMax = 6;
constexpr int MaxDialogItems = 64;

// The cast keeps only the low byte, so KeyHome (0x0147) would turn into 'G'; the dialog loop
// rejects codes from 0x80 up before it calls this.
uint8_t Upper(uint16_t k) { return (uint8_t)(k >= 'a' && k <= 'z' ? k - 32 : k); }

// The value text of an item, as the dialog shows it.
void ValueText(const OptionItem& item, char* out, int size) {
    out[0] = 0;
    // The kind also fixes the type behind item.variable: a byte for 'b' and 'x', an int32_t for
    // 'c' and 'i', a ChoiceList for 'm'. A kind-0 item has no value and keeps the empty text.
    switch (item.kind & 0xFF) {
        // "On " is padded to three characters so that it fully overwrites "Off".
        case 'b': FormatIntoSized(out, size, "%s", *(uint8_t*)item.variable ? "On " : "Off"); break;
        case 'x': FormatIntoSized(out, size, "0x%02x", *(uint8_t*)item.variable); break;
        case 'c': FormatIntoSized(out, size, "%c", *(int32_t*)item.variable & 0xFF); break;
        case 'i': {
            char full[16];
            FormatIntoSized(full, (int)sizeof full, "%d", (int)*(int32_t*)item.variable);
            full[NumberFieldMax] = 0;
            FormatIntoSized(out, size, "%s", full);
            break;
        }
        case 'm': {
            const ChoiceList* list = (const ChoiceList*)item.variable;
            int32_t i = *list->index;
            // An index outside the list is shown as the first choice, but the stored index is left
            // as it is.
            if (i < 0 || i >= list->count || i >= ChoiceMax) i = 0;
            FormatIntoSized(out, size, "%s", list->labels[i] ? list->labels[i] : "");
            break;
        }
        default: break;
    }
}

uint8_t HotKeyOf(const char* label) {
    // Gives 0 when the label has no marker or nothing follows it.
    const char* p = strchr(label, (char)HotKeyMarker);
    return p && p[1] ? (uint8_t)p[1] : 0;
}

// Edits a field of up to max characters at (row, column); the text typed.
void EditField(char* field, int max, int row, int column, int labelColumn) {
    // LineEdit starts its field at the hardware cursor, so the cursor must be placed first;
    // afterwards it goes back to the label.
    SetCursor(row, column);
    LineEdit(field, FieldTerminators, max, RoleColour(RoleMenuText));
    SetCursor(row, labelColumn);
}

}  // namespace

int32_t ReadNumber(const char* text, int base) {
    const char* p = text;
    while (*p == ' ') p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t v = 0;
    for (;; p++) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else break;
        v = v * base + d;
        // Clamping after each digit keeps the 64-bit value from overflowing however long the text
        // is. The limit is one above INT32_MAX so that the negative end stays reachable:
        // "-2147483649" is held at 2147483648 and gives -2147483648, while the same digits without
        // the sign end at 2147483647.
        if (v > (int64_t)INT32_MAX + 1) v = (int64_t)INT32_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return (int32_t)v;
}

namespace {

constexpr int NoteMax = 64;

// The note's row, blanked and written anew.
void DrawNote(const PopupBox& box, int row, DialogNote note, uint8_t attr) {
    char text[NoteMax];
    text[0] = 0;
    note(text, (int)sizeof text);
    int width = box.right - box.left - 1;
    // Keeps the terminator at line[width] inside the array when the box is wider than a note can
    // be.
    if (width > NoteMax) width = NoteMax;
    if (width < 0) width = 0;
    char line[NoteMax + 1];
    memset(line, ' ', (size_t)width);
    line[width] = 0;
    size_t n = strlen(text);
    // Copies no terminator: the blanks behind a short note wipe out the rest of a longer earlier
    // one, and a note wider than the box is cut.
    memcpy(line, text, n < (size_t)width ? n : (size_t)width);
    PutText(row, box.left + 1, line, attr);
}

}  // namespace

uint16_t OptionDialog(int count, const char* title, const OptionItem* items) {
    return OptionDialogWithNote(count, title, items, nullptr);
}

// Sizes the box from its contents, draws every row, then loops on ReadEvent. Edits go straight
// into the items' variables, so Esc undoes nothing; the caller can tell it from Enter only by the
// returned key.
uint16_t OptionDialogWithNote(int count, const char* title, const OptionItem* items, DialogNote note) {
    if (count < 0) count = 0;
    if (count > MaxDialogItems) count = MaxDialogItems;
    int w = (int)strlen(title);
    for (int i = 0; i < count; i++) {
        int n = (int)strlen(items[i].label);
        if (n > w) w = n;
    }
    int boxWidth = w + 11;
    // The note is asked once before the box exists, just to measure it. The width then stays
    // fixed, so a longer note later is cut by DrawNote.
    if (note != nullptr) {
        char text[NoteMax];
        text[0] = 0;
        note(text, (int)sizeof text);
        if ((int)strlen(text) + 2 > boxWidth) boxWidth = (int)strlen(text) + 2;
    }
    SaveCursor();
    // With 4 items the rows are top + 2 to top + 5 and a note takes top + 6, hence the one extra
    // row.
    PopupBox box = OpenPopup(boxWidth, count + 3 + (note != nullptr ? 1 : 0), RoleColour(RoleMenu));
    uint8_t menuText = RoleColour(RoleMenuText);
    int noteRow = box.top + 2 + count;
    PutText(box.top, box.left + (boxWidth - (int)strlen(title)) / 2, title, menuText);
    int v = box.left + w + 3;
    uint8_t hot[MaxDialogItems];
    char value[64];
    HideMouse();
    for (int i = 0; i < count; i++) {
        int row = box.top + 2 + i;
        hot[i] = DrawLabel(row, box.left + 1, items[i].label);
        if (!hot[i]) hot[i] = HotKeyOf(items[i].label);
        ValueText(items[i], value, (int)sizeof value);
        PutText(row, v, value, menuText);
    }
    if (note != nullptr) DrawNote(box, noteRow, note, menuText);
    ShowMouse();
    uint16_t k;
    for (;;) {
        k = ReadEvent();
        if (k == LeftRelease) {
            if (MouseColumn > box.left && MouseColumn < box.right && MouseRow > box.top + 1 && MouseRow < box.bottom) {
                // A click on row top + 4 gives item 2 and is then handled as if its hot key had
                // been typed. On the note row i equals count, so k stays LeftRelease and matches
                // no item.
                int i = MouseRow - box.top - 2;
                if (i >= 0 && i < count) k = hot[i];
            } else {
                continue;
            }
        }
        bool ended = false;
        for (int i = 0; i < count && !ended; i++) {
            // The scan goes on after a match, so items sharing a letter would all react to one
            // key; hot keys within a dialog need to differ.
            if (k >= 0x80 || !hot[i] || Upper(k) != Upper(hot[i])) continue;
            const OptionItem& item = items[i];
            int row = box.top + 2 + i;
            char field[NumberFieldMax + 2];
            switch (item.kind & 0xFF) {
                case 'b': {
                    uint8_t* b = (uint8_t*)item.variable;
                    *b = *b ? 0 : 1;
                    PutText(row, v, *b ? "On " : "Off", menuText);
                    break;
                }
                case 'm': {
                    ChoiceList* list = (ChoiceList*)item.variable;
                    int32_t next = *list->index + 1;
                    // Wraps past the last choice, and also brings an index that was out of range
                    // back to 0.
                    if (next >= list->count || next < 0 || next >= ChoiceMax) next = 0;
                    *list->index = next;
                    ValueText(item, value, (int)sizeof value);
                    PutText(row, v, value, menuText);
                    break;
                }
                case 'x': {
                    uint8_t* b = (uint8_t*)item.variable;
                    FormatIntoSized(field, (int)sizeof field, "%02x", *b);
                    // Starts two columns in, behind the "0x" already on the screen, so only the
                    // two digits are edited.
                    EditField(field, 2, row, v + 2, box.left + 1);
                    *b = (uint8_t)(ReadNumber(field, 16) & 0xFF);
                    break;
                }
                case 'c': {
                    int32_t* c = (int32_t*)item.variable;
                    // The character is edited as a one-letter string; an emptied field stores 0.
                    field[0] = (char)(*c & 0xFF);
                    field[1] = 0;
                    EditField(field, 1, row, v, box.left + 1);
                    *c = (uint8_t)field[0];
                    break;
                }
                case 'i': {
                    int32_t* n = (int32_t*)item.variable;
                    char full[16];
                    FormatIntoSized(full, (int)sizeof full, "%d", (int)*n);
                    // A short number brings its own terminator along; the next line ends one that
                    // fills all six places.
                    memcpy(field, full, NumberFieldMax);
                    field[NumberFieldMax] = 0;
                    EditField(field, NumberFieldMax, row, v, box.left + 1);
                    *n = ReadNumber(field, 10);
                    break;
                }
                // Any kind not handled above ends the dialog, with k still holding the hot key
                // that chose it.
                default: ended = true; break;
            }
        }
        if (note != nullptr && !ended) DrawNote(box, noteRow, note, menuText);
        if (ended || k == KeyEnter || k == KeyEsc || k == RightRelease) break;
    }
    // Undoes the opening in reverse: the box went up after SaveCursor, so it closes before
    // RestoreCursor.
    ClosePopup(box);
    RestoreCursor();
    return k;
}
