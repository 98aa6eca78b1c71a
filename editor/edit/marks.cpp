// The marking commands and the mouse marking, copying, deleting and
// counting the marked text. Marks hold positions of the current file; a
// position may have column -1 (before the first character) or a column
// beyond its line's end, which hold no character and contribute nothing to
// the copied or deleted text. Copying and deleting cost time in the marked
// lines only.
#include "editor/edit/marks.h"

#include <cstring>

#include "editor/base/format.h"
#include "editor/edit/commandcodes.h"
#include "editor/edit/motion.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/widgets/boxes.h"

TextPosition DragAnchor{0, 0};

namespace {

enum PositionRule : uint8_t { AtCursor, BeforeCursor, Adaptive };

struct MarkRule {
    uint16_t code;
    PositionRule anchor;
    void (*motion)();
    PositionRule end;
};

const MarkRule MarkRules[] = {
    {CmdMarkRight, AtCursor, CursorRight, Adaptive},
    {CmdMarkLeft, BeforeCursor, CursorLeft, Adaptive},
    {CmdMarkUp, BeforeCursor, CursorUp, AtCursor},
    {CmdMarkDown, AtCursor, CursorDown, BeforeCursor},
    {CmdMarkToEndOfLine, AtCursor, EndOfLine, AtCursor},
    {CmdMarkToStartOfLine, BeforeCursor, StartOfLine, AtCursor},
    {CmdMarkWordLeft, BeforeCursor, WordLeft, AtCursor},
    {CmdMarkWordRight, AtCursor, WordRight, BeforeCursor},
    {CmdMarkPageUp, BeforeCursor, PageUp, AtCursor},
    {CmdMarkPageDown, AtCursor, PageDown, BeforeCursor},
    {CmdMarkToStartOfFile, BeforeCursor, StartOfFile, AtCursor},
    {CmdMarkToEndOfFile, AtCursor, EndOfFile, BeforeCursor},
    {CmdMarkToTopOfWindow, BeforeCursor, TopOfWindow, AtCursor},
    {CmdMarkToBottomOfWindow, AtCursor, BottomOfWindow, BeforeCursor},
    {CmdMarkToMiddleOfWindow, AtCursor, MiddleOfWindow, AtCursor},
};

const MarkRule* FindRule(uint16_t code) {
    for (const MarkRule& r : MarkRules)
        if (r.code == code) return &r;
    return nullptr;
}

TextPosition ByRule(PositionRule rule) {
    TextPosition c = CursorPosition();
    if (rule == AtCursor) return c;
    if (rule == BeforeCursor) return PreviousPosition(c);
    return PositionBefore(MarkStart, c) ? PreviousPosition(c) : c;
}

// The cursor before MarkStart moves the start there, else the end follows
// to just before the cursor (Shift+release and extend to cursor).
void ExtendTo() {
    TextPosition c = CursorPosition();
    if (PositionBefore(c, MarkStart)) MarkStart = c;
    else MarkEnd = PreviousPosition(c);
}

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }

// Keeps the mark's lines within the file (a mark outlives no edit, but a
// stale one must never reach past the last line).
void ClampMarkLines() {
    int32_t last = CurrentFile->lineCount - 1;
    MarkStart.line = Max32(0, Min32(MarkStart.line, last));
    MarkEnd.line = Max32(0, Min32(MarkEnd.line, last));
}

// Appends count bytes (or blanks when from is null) to out within limit;
// always counts them.
struct Emitter {
    char* out;
    int64_t limit;
    int64_t length;
};

void Emit(Emitter& e, const char* from, int64_t count) {
    if (count <= 0) return;
    if (e.out) {
        int64_t room = e.limit - e.length;
        int64_t n = count < room ? count : room;
        if (n > 0) {
            if (from) memcpy(e.out + e.length, from, (size_t)n);
            else memset(e.out + e.length, ' ', (size_t)n);
        }
    }
    e.length += count;
}

// The characters of columns from..to that exist on a line.
void EmitColumns(Emitter& e, int32_t line, int32_t from, int32_t to) {
    int32_t len = LineLength(line);
    from = Max32(from, 0);
    to = Min32(to, len - 1);
    if (to >= from) Emit(e, LineText(line) + from, (int64_t)to - from + 1);
}

// Writes (or only measures) the finished mark's text.
void EmitMark(Emitter& e) {
    TextPosition s = MarkStart, f = MarkEnd;
    if (BlockMode) {
        int32_t lo = Min32(s.column, f.column), hi = Max32(s.column, f.column);
        for (int32_t line = s.line; line <= f.line; line++) {
            int32_t len = LineLength(line), from = Max32(lo, 0);
            EmitColumns(e, line, from, hi);
            int32_t have = Max32(Min32(hi, len - 1) - from + 1, 0);
            Emit(e, nullptr, (int64_t)hi - from + 1 - have);
            if (line < f.line) Emit(e, "\n", 1);
        }
        return;
    }
    if (s.line == f.line) {
        if (s.column != -1) EmitColumns(e, s.line, s.column, f.column);
        return;
    }
    if (s.column != -1) EmitColumns(e, s.line, s.column, INT32_MAX - 1);
    Emit(e, "\n", 1);
    for (int32_t line = s.line + 1; line < f.line; line++) {
        Emit(e, LineText(line), LineLength(line));
        Emit(e, "\n", 1);
    }
    EmitColumns(e, f.line, 0, f.column);
}

}  // namespace

bool IsMarkingCommand(uint16_t code) { return FindRule(code) != nullptr; }

void MarkCommand(uint16_t code) {
    const MarkRule* rule = FindRule(code);
    if (!rule) return;
    if (!MarkExtending) {
        MarkExtending = true;
        MarkStart = ByRule(rule->anchor);
    }
    rule->motion();
    MarkEnd = ByRule(rule->end);
}

void MouseDragMark() {
    if (!MarkExtending) {
        MarkExtending = true;
        MarkStart = DragAnchor;
    }
    CursorToPointer();
    MarkEnd = ByRule(Adaptive);
}

void ShiftReleaseMark() {
    if (!MarkExtending && !MarkDefined) {
        MarkStart = MarkEnd = CursorPosition();
        MarkExtending = true;
    }
    CursorToPointer();
    ExtendTo();
}

void ExtendMarkToCursor() {
    if (MarkExtending || MarkDefined) ExtendTo();
}

void Unmark() {
    MarkExtending = false;
    MarkDefined = false;
    RedrawFileWindows();
}

void MarkWholeFile() {
    int32_t last = CurrentFile->lineCount - 1;
    MarkStart = {0, 0};
    MarkEnd = {last, LineLength(last) - 1};
    MarkDefined = true;
}

int64_t MarkTextLength() {
    FinishMark();
    if (!MarkDefined) return 0;
    ClampMarkLines();
    Emitter e{nullptr, 0, 0};
    EmitMark(e);
    return e.length;
}

int CopyMark(char* buffer, int64_t size) {
    FinishMark();
    if (!MarkDefined) {
        if (size > 0) buffer[0] = 0;
        return 0;
    }
    ClampMarkLines();
    // The counted size first; then the exact one, which a column beyond the
    // end of the first line can make larger than the count.
    if (MarkCharCount() + MarkLineCount() > size) return -1;
    if (MarkTextLength() + 1 > size) return -1;
    Emitter e{buffer, size - 1, 0};
    EmitMark(e);
    buffer[e.length] = 0;
    return 0;
}

void DeleteMark() {
    FinishMark();
    if (!MarkDefined) return;
    ClampMarkLines();
    TextPosition s = MarkStart, f = MarkEnd;
    if (BlockMode) {
        int32_t lo = Max32(Min32(s.column, f.column), 0), hi = Max32(s.column, f.column);
        for (int32_t line = s.line; line <= f.line; line++) DeleteChars(line, lo, hi - lo + 1);
    } else if (s.line == f.line) {
        if (s.column != -1) DeleteChars(s.line, s.column, f.column - s.column + 1);
    } else {
        DeleteChars(f.line, 0, f.column + 1);
        if (s.column != -1) DeleteChars(s.line, s.column, LineLength(s.line) - s.column);
        if (f.line - s.line > 1) DeleteLines(s.line + 1, f.line - 1);
        JoinLines(s.line);
    }
    ShowPosition(s.line, s.column);
    Unmark();
}

void DeleteMarked() {
    FinishMark();
    if (!MarkDefined) return;
    TextPosition s = MarkStart;
    CopyMark(UndeleteBuffer, UndeleteBufferSize);
    DeleteMark();
    ShowPosition(s.line, s.column);
}

bool MarkDeleteAllowed() {
    FinishMark();
    if (!MarkDefined) return false;
    TextPosition c = CursorPosition();
    if (!(PositionBeforeOrEqual(MarkStart, c) && PositionBeforeOrEqual(PreviousPosition(c), MarkEnd))) return false;
    // The counted size, or the text's own when a column beyond a line's end
    // makes the count fall short of it: a deletion that cannot be undone is
    // always asked about.
    int64_t n = MarkCharCount() + MarkLineCount();
    int64_t exact = MarkTextLength() + 1;
    if (exact > n) n = exact;
    if (n > UndeleteBufferSize) {
        char question[64];
        FormatIntoSized(question, (int)sizeof question, "OK to delete %d characters?",
                        (int)(n > INT32_MAX ? INT32_MAX : n));
        if (!AskYesNo(question)) return false;
    }
    return true;
}

int MarkedTextPrefix(char* buffer, int n) {
    FinishMark();
    buffer[0] = 0;
    if (!MarkDefined || n <= 0) return 0;
    ClampMarkLines();
    TextPosition s = MarkStart;
    if (s.column < 0) return 0;
    int64_t count = (int64_t)LineLength(s.line) - s.column;
    if (count > n) count = n;
    if (MarkEnd.line == s.line && count > (int64_t)MarkEnd.column - s.column + 1)
        count = (int64_t)MarkEnd.column - s.column + 1;
    if (count <= 0) return 0;
    memcpy(buffer, LineText(s.line) + s.column, (size_t)count);
    buffer[count] = 0;
    return (int)count;
}

int MarkedTextForLineEdit(char* out, int size) {
    if (!out || size <= 0) return 0;
    return MarkedTextPrefix(out, size - 1);
}
