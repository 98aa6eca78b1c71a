// Typing, deleting, splitting and joining lines at the cursor. Each command
// touches the cursor line (and its neighbour for a split or a join) only.
// The indent blanks that Enter types are typed without word wrap, so Enter
// on a line indented past the wrap column still makes one new line.
#include "editor/edit/typing.h"

#include <cstring>

#include "common/platform/cp437.h"
#include "common/platform/keyboard.h"
#include "common/platform/utf8.h"
#include "editor/screen/editstate.h"
#include "editor/edit/commandcodes.h"
#include "editor/edit/lineinsert.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"

namespace {

bool typingIndent = false;  // Enter is typing its indent blanks

EditWindow& Win() { return *CurrentWindow; }
int Row() { return WindowRow(); }
int Column() { return WindowColumn(); }

// Moves the cursor one column right after a character was typed: at the
// window's last column the view scrolls and the cursor keeps its cell.
void Advance() {
    EditWindow& w = Win();
    if (Column() >= w.right - w.left) {
        w.firstColumn++;
        RedrawFileWindows();
    } else {
        SetCursorInWindow(Row(), Column() + 1);
        RedrawCursorLine();
    }
}

// After a wrap: Enter at the cursor and on to the end of the new line.
void WrapAtCursor() {
    Enter();
    GoToColumn(CurrentLineLength());
}

// TypeChar after its mark step.
void TypeCharPlain(uint8_t c) {
    int32_t line = Win().cursorLine;
    int32_t len = LineLength(line), col = CursorTextColumn();
    // Beyond the line's end (a bookmark on a line that has since become
    // shorter): the line is padded with blanks out to the cursor, so the
    // character goes where it was typed instead of being dropped.
    while (len < col) {
        if (AppendChar(' ', line) != 0) return;
        len++;
    }
    if (col == len) {
        AppendChar((char)c, line);
        if (!typingIndent && OptionSwitch(SwitchWordWrap) && LineLength(line) >= OptionSetting(SettingWrapColumn)) {
            if (c == ' ') {
                DeleteChar(line, len);
                WrapAtCursor();
                return;
            }
            const char* text = LineText(line);
            if (col > 0 && text[col - 1] != ' ') WordLeft();
            WrapAtCursor();
            return;
        }
    } else if (col < len) {
        char typed = (char)c;
        if (InsertState()) {
            InsertChar(typed, col, line);
        } else if (CurrentFile->charset == CharsetUtf8) {
            // A character arrives a byte at a time: its first byte takes the
            // place of the whole character under the cursor, the bytes that
            // continue it go in after that first byte.
            if ((c & 0xC0) != 0x80) {
                int32_t first, end;
                CharacterAround(line, col, &first, &end);
                DeleteChars(line, col, end - col);
            }
            InsertChar(typed, col, line);
        } else {
            OverwriteChars(line, col, &typed, 1);
        }
    }
    Advance();
}

// A delete command built on marking: the mark as the marking command makes
// it, then deleted into the UndeleteBuffer without a question. A motion
// that did not move, on a mark started by this command, leaves an empty
// mark (the anchor after the end): nothing is deleted then.
void DeleteByMarking(uint16_t markingCode, bool emptyWhenStill) {
    bool extending = MarkExtending;
    TextPosition before = CursorPosition();
    MarkCommand(markingCode);
    if (emptyWhenStill && !extending && PositionEqual(before, CursorPosition())) {
        Unmark();
        return;
    }
    DeleteMarked();
}

}  // namespace

void EditEpilogue() {
    if (CurrentFile) CurrentFile->modified = 1;
    GoalColumn = 0;
    if (MarkExtending || MarkDefined) Unmark();
}

void TypeCharacterCommand(uint8_t c) {
    TypeChar(c);
    EditEpilogue();
}

void TypeGlyphCommand(uint8_t c) {
    bool ascii = c >= 0x20 && c < 0x7F;
    if (CurrentFile == nullptr || CurrentFile->charset != CharsetUtf8 || ascii) {
        TypeCharacterCommand(c);
        return;
    }
    uint8_t form[Utf8LongestForm];
    int n = Utf8Encode(Cp437ToUnicode(c), form);
    for (int i = 0; i < n; i++) TypeCharacterCommand(form[i]);
}

bool InsertState() { return (BiosKeyboardFlags() & KbdInsert) != 0; }

bool ReplaceMarkAtCursor() {
    if (MarkExtending) FinishMark();
    if (!MarkDefined || !MarkDeleteAllowed()) return false;
    DeleteMarked();
    Unmark();
    return true;
}

void TypeChar(uint8_t c) {
    ReplaceMarkAtCursor();
    TypeCharPlain(c);
}

void DeleteAtCursor() {
    if (MarkExtending) FinishMark();
    if (MarkDefined) {
        if (MarkDeleteAllowed()) DeleteMarked();
        return;
    }
    int32_t line = Win().cursorLine;
    int32_t len = LineLength(line), col = CursorTextColumn();
    if (col == len) {
        JoinLines(line);
        RedrawFileWindows();
    } else {
        // The whole character under the cursor, which stands at its start.
        int32_t first, end;
        CharacterAround(line, col, &first, &end);
        DeleteChars(line, first, end - first);
        if (first != col) GoToColumn(first);
        RedrawCursorLine();
    }
}

void Backspace() {
    int32_t line = Win().cursorLine;
    int32_t len = LineLength(line), col = CursorTextColumn();
    if (col > len) return;
    if (col > 0) {
        CursorLeft();
        DeleteAtCursor();
        return;
    }
    if (line == 0) return;
    int32_t p = LineLength(line - 1);
    if (JoinLines(line - 1) != 0) return;
    RedrawFileWindows();
    ShowPosition(line - 1, p);
}

void Enter() {
    EditWindow& w = Win();
    int32_t line = w.cursorLine;
    int32_t len = LineLength(line), col = CursorTextColumn();
    int32_t indent = 0;
    if (OptionSwitch(SwitchAutoIndent) && col != 0) {
        const char* text = LineText(line);
        while (indent < len && text[indent] == ' ') indent++;
    }
    if (SplitLine(line, col > len ? len : col) != 0) return;
    bool lastRow = Row() >= w.bottom - w.top;
    w.cursorLine = line + 1;
    w.firstColumn = 0;
    if (lastRow) w.firstLine++;
    SetCursorInWindow((int)(w.cursorLine - w.firstLine), 0);
    bool outer = typingIndent;
    typingIndent = true;
    for (int32_t i = 0; i < indent; i++) TypeCharPlain(' ');
    typingIndent = outer;
    RedrawFileWindows();
}

namespace {

// A file whose tabs mean something (a makefile): the Tab key types a tab
// there whatever the switch says.
bool TabsMatter(const char* name) {
    const char* slash = strrchr(name, '/');
    const char* base = slash != nullptr ? slash + 1 : name;
    size_t n = strlen(base);
    return strcmp(base, "Makefile") == 0 || strcmp(base, "makefile") == 0 || strcmp(base, "GNUmakefile") == 0 ||
           (n > 3 && strcmp(base + n - 3, ".mk") == 0);
}

}  // namespace

bool TabKeyTypesTab() {
    return OptionSwitch(SwitchTabKeyTypesTab) || (CurrentFile != nullptr && TabsMatter(CurrentFile->name));
}

void Tab() {
    if (TabKeyTypesTab()) {
        TypeChar('\t');
        return;
    }
    int32_t col = CursorTextColumn(), t = OptionSetting(SettingTabSpacing);
    int32_t n = t - col % t;
    if (InsertState()) {
        for (int32_t i = 0; i < n; i++) TypeChar(' ');
        return;
    }
    int32_t len = CurrentLineLength();
    if (col + n <= len) {
        GoToColumn(col + n);
        return;
    }
    GoToColumn(len);
    // A count, not "until the column is reached": a wrap may move the
    // cursor to a new line on the way.
    for (int32_t i = CursorTextColumn(); i < col + n; i++) TypeChar(' ');
}

void BackTab() {
    int32_t col = CursorTextColumn(), t = OptionSetting(SettingTabSpacing);
    int32_t r = col % t;
    if (r == 0 && col >= t) r = t;
    if (InsertState()) {
        for (int32_t i = 0; i < r; i++) Backspace();
    } else {
        GoToColumn(col - r);
    }
}

void DeleteLineCommand() {
    StartOfLine();
    DeleteByMarking(CmdMarkDown, false);
}

void DeleteToEndOfLine() {
    MarkCommand(CmdMarkToEndOfLine);
    StartOfLine();
    DeleteMarked();
}

void DeleteToStartOfLine() { DeleteByMarking(CmdMarkToStartOfLine, false); }
void DeleteWordRight() { DeleteByMarking(CmdMarkWordRight, true); }
void DeleteWordLeft() { DeleteByMarking(CmdMarkWordLeft, false); }

void PasteTypedText(const uint8_t* bytes, long n) {
    if (!bytes || n <= 0 || !CurrentFile) return;
    ReplaceMarkAtCursor();
    int32_t line = Win().cursorLine;
    int32_t len = LineLength(line), col = CursorTextColumn();
    if (col > len) col = len;
    TextPosition end;
    if (InsertLinesAt(line, col, (const char*)bytes, n, BreakAny, &end) != 0) MessageWait("Unable to complete paste");
    RedrawFileWindows();
    ShowPosition(end.line, end.column);
    EditEpilogue();
}
