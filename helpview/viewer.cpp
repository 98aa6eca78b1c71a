// The help viewer's screen and input. Drawing is pure over a cell array;
// the poll and the page loop reach the keyboard, the mouse, the timer and
// video memory only through the platform layer.
//
// Clipping: nothing of a page is drawn outside the window, not even a link
// bracket (the window's frame stays whole whatever the file holds).
#include "helpview/viewer.h"

#include "common/platform/platform.h"

namespace {

constexpr char KeyLineText[] =
    " Esc: quit     F10: index    F9: back    PgDn    PgUp    +\x19\x19\x19+    -\x18\x18\x18-         ";
// The minus 1 leaves out the terminating zero. DrawViewerFrame reads exactly ViewerColumns
// characters, so a shorter text would be read past its end.
static_assert(sizeof KeyLineText - 1 == ViewerColumns, "the key line fills the row");

// Both columns belong to the zone. They are counted by hand from KeyLineText: "F10: index" starts
// at column 15 and is 10 long, so it ends at 24. A change to the text has to move the zones with
// it.
struct KeyLineZone {
    int key;
    int firstColumn, lastColumn;
};
constexpr KeyLineZone KeyLineZones[] = {
    {ViewerKeyEsc, 1, 9},    {ViewerKeyIndex, 15, 24}, {ViewerKeyBack, 29, 36},  {ViewerKeyPgDn, 41, 44},
    {ViewerKeyPgUp, 49, 52}, {ViewerKeyPlus, 57, 61},  {ViewerKeyMinus, 66, 70},
};

// Waits of the mouse poll: before a key-line click acts, and between the
// repeats while the button stays down there.
constexpr uint32_t ClickDelayMicros = 150000;
constexpr uint32_t RepeatDelayMicros = 50000;
// How long one empty poll sleeps (any input ends it at once).
constexpr uint32_t IdleMicros = 20000;

// Two bytes a cell, character first; columns is the width of the array's rows, which may exceed
// the viewer's 80. At 80 columns, row 24, column 79 is byte 3998. Nothing is checked here: callers
// clip first.
void PutCell(uint8_t* cells, int columns, int row, int column, uint8_t ch, uint8_t attr) {
    uint8_t* cell = cells + (row * columns + column) * 2;
    cell[0] = ch;
    cell[1] = attr;
}

// Leaves the character alone, so a highlight can change without drawing the text again.
void SetAttr(uint8_t* cells, int columns, int row, int column, uint8_t attr) {
    cells[(row * columns + column) * 2 + 1] = attr;
}

// A word with a zero low byte has no character, so its high byte is offset by ViewerKeyScanBase to
// keep it apart from characters: 0x011B gives 0x1B, 0x4800 gives the base plus 0x48.
int KeyOf(uint16_t word) {
    int ch = word & 0xFF;
    return ch != 0 ? ch : ViewerKeyScanBase + (word >> 8);
}

}  // namespace

void ClearViewerWindow(uint8_t* cells, int columns) {
    for (int row = HelpWindowFirstRow; row <= HelpWindowLastRow; row++) {
        for (int column = 1; column <= HelpWindowColumns; column++) {
            PutCell(cells, columns, row, column, ' ', ViewerNormal);
        }
    }
}

void DrawViewerFrame(uint8_t* cells, int columns) {
    // Column 79 and row 23, which leaves row 24 to the key line.
    const int right = ViewerColumns - 1, bottom = HelpWindowLastRow + 1;
    PutCell(cells, columns, 0, 0, 0xC9, ViewerNormal);
    PutCell(cells, columns, 0, right, 0xBB, ViewerNormal);
    PutCell(cells, columns, bottom, 0, 0xC8, ViewerNormal);
    PutCell(cells, columns, bottom, right, 0xBC, ViewerNormal);
    for (int row = 1; row < bottom; row++) {
        PutCell(cells, columns, row, 0, 0xBA, ViewerNormal);
        PutCell(cells, columns, row, right, 0xBA, ViewerNormal);
    }
    for (int column = 1; column < right; column++) {
        PutCell(cells, columns, 0, column, 0xCD, ViewerNormal);
        PutCell(cells, columns, bottom, column, 0xCD, ViewerNormal);
    }
    for (int column = 0; column < ViewerColumns; column++) {
        PutCell(cells, columns, ViewerKeyRow, column, uint8_t(KeyLineText[column]), ViewerKeyLine);
    }
    ClearViewerWindow(cells, columns);
}

// Walks the page's bytes from the start of line first, toggling link, emphasis and hidden state at
// their marker bytes. All start off, even in mid page; that fits the markup compiler's output,
// where no marker stays open over a line end. Cells it does not write keep their old content, so
// the caller must have blanked the rows.
void DrawHelpLines(const HelpFile* help, int page, int first, int last, int row, uint8_t* cells, int columns) {
    if (row < HelpWindowFirstRow) return;
    int at = HelpLineStart(help, page, first);
    int line = first, column = 1;
    uint8_t colour = ViewerNormal;
    bool emphasis = false, inLink = false, hidden = false;
    for (; at < help->length && row <= HelpWindowLastRow; at++) {
        uint8_t b = help->text[at];
        if (b == HelpBytePageBreak) break;
        switch (b) {
            // Line start only resets the column and line break only moves down; a new line of text
            // needs both.
            case HelpByteLineStart: column = 1; break;
            case HelpByteLineBreak:
                row++;
                line++;
                break;
            case HelpByteLink:
                // A clipped bracket still advances the column below, so the text after it stays
                // clipped too.
                if (column <= HelpWindowColumns) {
                    PutCell(cells, columns, row, column, inLink ? ']' : '[', ViewerLink);
                }
                colour = inLink ? ViewerNormal : ViewerLink;
                inLink = !inLink;
                column++;
                break;
            case HelpByteEmphasis:
                colour = emphasis ? ViewerNormal : ViewerEmphasis;
                emphasis = !emphasis;
                break;
            case HelpByteTopic: hidden = !hidden; break;
            default:
                // Hidden topic names take up no column, so the visible text closes up over them.
                if (column <= HelpWindowColumns && !hidden) {
                    PutCell(cells, columns, row, column, b, colour);
                    column++;
                }
                break;
        }
        if (line > last) break;
    }
}

void PaintLinkCells(const LinkTable* links, const PageView* view, int index, uint8_t attr, uint8_t* cells,
                    int columns) {
    if (!LinkVisible(links, view, index)) return;
    const LinkEntry& link = links->links[index];
    int row = ViewRowOfLine(view, link.line);
    // Link columns count from 0 while the window's text starts at cell column 1, hence the shift:
    // columns 4 to 8 paint cells 5 to 9.
    for (int column = link.firstColumn + 1; column <= link.lastColumn + 1; column++) {
        if (column >= 1 && column <= HelpWindowColumns) SetAttr(cells, columns, row, column, attr);
    }
}

// Column 15 gives ViewerKeyIndex; column 12 lies in the gap between two zones and gives 0.
int KeyLineKey(int column) {
    for (const KeyLineZone& zone : KeyLineZones) {
        if (column >= zone.firstColumn && column <= zone.lastColumn) return zone.key;
    }
    return 0;
}

namespace {

// One input event: a key, or a left click at a cell.
struct ViewerEvent {
    int key;  // 0 for a click
    int row, column;
};

// The mouse's part of the poll: 1 with an event. Reads the driver's state
// only, so nothing new arrives while it looks.
int MouseEvent(ViewerState* state, ViewerEvent* event) {
    if (!state->mouse) return 0;
    int status = 0, count = 0, px = 0, py = 0, x = 0, y = 0, buttons = 0;
    MouseDrvPressData(MouseLeft, &status, &count, &px, &py);
    MouseDrvGetState(&x, &y, &buttons);
    // The driver counts 8 units to a cell in both directions, so y 192 is row 24, the key line.
    int row = y / 8, column = x / 8;
    // A new press is looked for before a held button, so the first click gets the longer delay and
    // only the repeats the shorter one.
    if (count > 0) {
        if (row == ViewerKeyRow) TimerWait(ClickDelayMicros);
        *event = ViewerEvent{0, row, column};
        return 1;
    }
    // Only the key line repeats. Holding the button on a link gives no further events.
    if ((buttons & 1) && row == ViewerKeyRow) {
        TimerWait(RepeatDelayMicros);
        *event = ViewerEvent{0, row, column};
        return 1;
    }
    MouseDrvPressData(MouseRight, &status, &count, &px, &py);
    if (count > 0) {
        *event = ViewerEvent{ViewerKeyBack, 0, 0};
        return 1;
    }
    state->wheel += MouseDrvTakeWheel();
    if (state->wheel == 0) return 0;
    *event = ViewerEvent{state->wheel > 0 ? ViewerKeyPlus : ViewerKeyMinus, 0, 0};
    // One notch is used up for each event: a count of 3 gives three ViewerKeyPlus events over
    // three polls. Turning the wheel back cancels notches still waiting.
    state->wheel += state->wheel > 0 ? -1 : 1;
    return 1;
}

// Waits for the next event. The mouse is looked at again after every call
// that may take in input, so events are handled in the order they came.
ViewerEvent PollEvent(ViewerState* state) {
    ViewerEvent event{};
    for (;;) {
        if (MouseEvent(state, &event)) return event;
        if (KbdKeyWaiting(nullptr)) return ViewerEvent{KeyOf(KbdReadKeyStandard()), 0, 0};
        if (MouseEvent(state, &event)) return event;
        TimerWait(IdleMicros);
    }
}

uint8_t* Cells() { return VideoMemory(); }
int Columns() { return VideoColumns(); }

// The old link is painted back while view.selected still names it. If index is the same link, the
// second paint restores its highlight.
void Select(ViewerState* state, int index) {
    PaintLinkCells(&state->links, &state->view, state->view.selected, ViewerLink, Cells(), Columns());
    state->view.selected = index;
    PaintLinkCells(&state->links, &state->view, index, ViewerSelected, Cells(), Columns());
}

// Draws one page line on its row; the selected link keeps its highlight.
void DrawOneLine(ViewerState* state, int line) {
    const PageView& view = state->view;
    DrawHelpLines(&state->help, view.page, line, line, ViewRowOfLine(&view, line), Cells(), Columns());
    int s = view.selected;
    // DrawHelpLines has just drawn the link in its plain colour, so the highlight must be put
    // back.
    if (s >= 0 && s < state->links.count && state->links.links[s].line == line) {
        PaintLinkCells(&state->links, &view, s, ViewerSelected, Cells(), Columns());
    }
}

void RedrawWindow(ViewerState* state) {
    const PageView& view = state->view;
    // The pointer is hidden while the cells under it change. ShowHelpPage's first drawing happens
    // before its loop hides the pointer, so this function needs its own pair.
    MouseDrvHide();
    ClearViewerWindow(Cells(), Columns());
    DrawHelpLines(&state->help, view.page, view.topLine, view.lastLine, HelpWindowFirstRow, Cells(), Columns());
    PaintLinkCells(&state->links, &view, view.selected, ViewerSelected, Cells(), Columns());
    MouseDrvShow();
}

// Follows link index when its name leads to a topic: 1 and the target.
int FollowLink(ViewerState* state, int index, HelpPlace* target) {
    // Callers pass the selection or LinkAtCell's answer unchecked, so an index that is no link
    // ends here. On 0 the target is left untouched.
    if (index < 0 || index >= state->links.count) return 0;
    const TopicEntry* topic = FindHelpTopic(&state->help, state->links.links[index].name);
    if (!topic) return 0;
    *target = HelpPlace{topic->page, topic->line};
    return 1;
}

// Handles one key; 1 when it leaves the page.
int HandleKey(ViewerState* state, int key, ViewerLeave* leave, HelpPlace* target) {
    PageView& view = state->view;
    const LinkTable* links = &state->links;
    switch (key) {
        case ViewerKeyEsc: *leave = ViewerLeaveQuit; return 1;
        case ViewerKeyIndex: *leave = ViewerLeaveIndex; return 1;
        case ViewerKeyBack: *leave = ViewerLeaveBack; return 1;
        case ViewerKeyEnter:
            if (FollowLink(state, view.selected, target)) {
                *leave = ViewerLeaveLink;
                return 1;
            }
            return 0;
        case ViewerKeyTab:
        case ViewerKeyRight: Select(state, RuleNext(links, &view)); return 0;
        case ViewerKeyBackTab:
        case ViewerKeyLeft: Select(state, RulePrevious(links, &view)); return 0;
        case ViewerKeyDown: {
            int below = RuleBelow(links, &view);
            // With no link below, Down falls back to the next link in order; Up does the same with
            // the previous one.
            Select(state, below >= 0 ? below : RuleNext(links, &view));
            return 0;
        }
        case ViewerKeyUp: {
            int above = RuleAbove(links, &view);
            Select(state, above >= 0 ? above : RulePrevious(links, &view));
            return 0;
        }
        case ViewerKeyPlus: {
            // Taken before ViewLineForward, which changes the view this row is worked out from.
            int bottom = ViewRowOfLine(&view, view.lastLine);
            if (!ViewLineForward(&view)) return 0;
            // Only the window's columns scroll, so the frame stays in place. The row freed at the
            // bottom is then filled with the new last line, without redrawing the rest.
            VideoScrollUp(1, ViewerNormal, HelpWindowFirstRow, 1, bottom, HelpWindowColumns);
            DrawOneLine(state, view.lastLine);
            return 0;
        }
        case ViewerKeyMinus:
            if (!ViewLineBack(&view)) return 0;
            VideoScrollDown(1, ViewerNormal, HelpWindowFirstRow, 1, HelpWindowLastRow, HelpWindowColumns);
            // Scrolling down frees the top row, which the new top line fills.
            DrawOneLine(state, view.topLine);
            return 0;
        case ViewerKeyPgDn:
            if (ViewPageForward(&view)) RedrawWindow(state);
            return 0;
        case ViewerKeyPgUp:
            if (ViewPageBack(&view)) RedrawWindow(state);
            return 0;
        default: return 0;
    }
}

}  // namespace

int ShowHelpPage(ViewerState* state, HelpPlace place, ViewerLeave* leave, HelpPlace* target) {
    // Done before anything is drawn, so a failure leaves the screen as it was. The links must also
    // be in place before RedrawWindow paints the selected one.
    if (ScanHelpLinks(&state->help, place.page, &state->links) != 0) return -1;
    ViewOpen(&state->view, place.page, HelpLineCount(&state->help, place.page), place.topLine);
    RedrawWindow(state);
    for (;;) {
        ViewerEvent event = PollEvent(state);
        // The pointer shows while PollEvent waits and is hidden while the event may change cells.
        // The loop returns only after MouseDrvShow, so a page is never left with the pointer
        // hidden by this call.
        MouseDrvHide();
        int left = 0;
        if (event.key != 0) {
            left = HandleKey(state, event.key, leave, target);
        } else if (event.row == ViewerKeyRow) {
            int key = KeyLineKey(event.column);
            // A click on the key line takes the same path as the key itself; one in a gap does
            // nothing.
            if (key) left = HandleKey(state, key, leave, target);
        } else {
            // A clicked link is followed at once, without becoming the selected one first.
            int index = LinkAtCell(&state->links, &state->view, event.row, event.column);
            if (FollowLink(state, index, target)) {
                *leave = ViewerLeaveLink;
                left = 1;
            }
        }
        MouseDrvShow();
        if (left) return 0;
    }
}
