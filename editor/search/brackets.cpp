// Bracket matching. The walk visits the characters of the text one by one
// in the order NextPosition / PreviousPosition would (the places before a
// line's first character and past its end hold none), scanning each line's
// text directly so a long walk costs only the characters it passes.
#include "editor/search/brackets.h"

#include <cstring>

#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"

namespace {

const TextPosition NoPosition = {-1, 0};

// Visits the characters from `from` (included) forward (dir +1) or backward
// (dir -1) until visit says stop; that position, or NoPosition at the end
// of the text.
template <typename Visit>
TextPosition Walk(TextPosition from, int dir, Visit visit) {
    if (CurrentFile == nullptr || CurrentFile->lineTable == nullptr) return NoPosition;
    int32_t count = CurrentFile->lineCount;
    int32_t line = from.line;
    if (line < 0 || line >= count) return NoPosition;
    int32_t column = from.column;
    for (;;) {
        const char* text = LineText(line);
        int32_t length = (int32_t)strlen(text);
        if (dir > 0) {
            for (int32_t c = column < 0 ? 0 : column; c < length; c++)
                if (visit((uint8_t)text[c])) return {line, c};
            if (++line >= count) return NoPosition;
            column = 0;
        } else {
            for (int32_t c = column >= length ? length - 1 : column; c >= 0; c--)
                if (visit((uint8_t)text[c])) return {line, c};
            if (--line < 0) return NoPosition;
            column = INT32_MAX;
        }
    }
}

uint8_t PartnerOf(uint8_t c) {
    switch (c) {
        case '(': return ')';
        case '[': return ']';
        case '{': return '}';
        case ')': return '(';
        case ']': return '[';
        case '}': return '{';
        default: return 0;
    }
}

uint8_t CharAt(TextPosition p) {
    const char* text = LineText(p.line);
    if (text == nullptr || p.column < 0 || p.column >= (int32_t)strlen(text)) return 0;
    return (uint8_t)text[p.column];
}

// Paints the character's cell in the current window, when it is on view.
void PaintBracket(TextPosition p) {
    if (CurrentWindow == nullptr) return;
    EditWindow& w = *CurrentWindow;
    int64_t r = (int64_t)p.line - w.firstLine, c = (int64_t)p.column - w.firstColumn;
    if (r < 0 || r > w.bottom - w.top || c < 0 || c > w.right - w.left) return;
    SetAttributesIn(RectOf(w), (int)r, (int)c, (int)c, BracketHighlight);
}

void Match(TextPosition bracket) {
    if (bracket.line < 0) return;
    HideMouse();
    ShowPosition(bracket.line, bracket.column);
    PaintBracket(bracket);
    TextPosition partner = BracketPartner(bracket);
    if (partner.line >= 0) {
        ShowPosition(partner.line, partner.column);
        PaintBracket(partner);
    }
    ShowMouse();
}

}  // namespace

TextPosition NextOpeningBracket(TextPosition from) {
    return Walk(from, +1, [](uint8_t c) { return c == '(' || c == '[' || c == '{'; });
}

TextPosition PreviousClosingBracket(TextPosition from) {
    return Walk(from, -1, [](uint8_t c) { return c == ')' || c == ']' || c == '}'; });
}

TextPosition BracketPartner(TextPosition at) {
    uint8_t self = CharAt(at), partner = PartnerOf(self);
    if (partner == 0) return NoPosition;
    int dir = self == '(' || self == '[' || self == '{' ? +1 : -1;
    int64_t depth = 0;
    return Walk(at, dir, [&](uint8_t c) {
        if (c == self) depth++;
        else if (c == partner) return --depth == 0;
        return false;
    });
}

void MatchForwardCommand() { Match(NextOpeningBracket(CursorPosition())); }
void MatchBackwardCommand() { Match(PreviousClosingBracket(CursorPosition())); }
