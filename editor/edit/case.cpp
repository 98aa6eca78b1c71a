// Case conversion. The range is walked line by line, each line's characters
// changed through the line store: in place in a PC 437 file (the length
// never changes); in a UTF-8 file by whole characters, a piece at a time,
// the line growing or shrinking where a character's new case has another
// byte length. Redraws through the render operations.
#include "editor/edit/case.h"

#include <cstring>

#include "common/platform/utf8.h"
#include "common/textcase.h"

#include "editor/screen/editstate.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"

uint8_t ConvertedCase(uint8_t c, int mode) {
    bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
    if ((mode == CaseUpper || mode == CaseFlip) && lower) return (uint8_t)(c - 'a' + 'A');
    if ((mode == CaseLower || mode == CaseFlip) && upper) return (uint8_t)(c - 'A' + 'a');
    return c;
}

namespace {

constexpr int32_t CasePiece = 256;  // bytes converted at a time

// The first and one past the last byte of the UTF-8 character that holds
// byte at (the byte alone when it is not part of one).
void CharacterAround(const uint8_t* text, int32_t length, int32_t at, int32_t* first, int32_t* end) {
    for (int back = 0; back < Utf8LongestForm && at - back >= 0; ++back) {
        uint32_t code = 0;
        int n = Utf8Decode(text + at - back, length - (at - back), &code);
        if (n > back) {
            *first = at - back;
            *end = at - back + n;
            return;
        }
    }
    *first = at;
    *end = at + 1;
}

// Converts bytes from .. to (inclusive) of a line of a UTF-8 file, taken
// out to whole characters.
void ConvertUtf8Run(int32_t line, int32_t from, int32_t to, int mode) {
    const uint8_t* text = reinterpret_cast<const uint8_t*>(LineText(line));
    int32_t length = LineLength(line);
    int32_t first, end, ignored;
    CharacterAround(text, length, from, &first, &ignored);
    CharacterAround(text, length, to, &ignored, &end);
    char out[TextCaseRoom(CasePiece)];
    for (int32_t c = first; c < end;) {
        text = reinterpret_cast<const uint8_t*>(LineText(line));
        int32_t n = end - c < CasePiece ? end - c : CasePiece;
        // A piece ends between characters: never inside one.
        if (c + n < end) {
            int32_t pieceFirst, pieceEnd;
            CharacterAround(text, LineLength(line), c + n, &pieceFirst, &pieceEnd);
            if (pieceFirst > c) n = pieceFirst - c;
        }
        int32_t m = TextConvertCase(reinterpret_cast<const char*>(text + c), n, mode, out, (int32_t)sizeof out);
        if (m < 0) return;
        if (m == n) {
            OverwriteChars(line, c, out, m);
        } else {
            if (InsertText(out, m, c, line) != 0) return;  // out of memory: the rest stays
            DeleteChars(line, c + m, n);
            end += m - n;
        }
        c += m;
    }
}

}  // namespace

void ConvertRange(TextPosition start, TextPosition end, bool block, int mode) {
    if (CurrentFile == nullptr || CurrentFile->lineTable == nullptr) return;
    int32_t last = end.line < CurrentFile->lineCount ? end.line : CurrentFile->lineCount - 1;
    int32_t left = start.column < end.column ? start.column : end.column;
    int32_t right = start.column < end.column ? end.column : start.column;
    for (int32_t line = start.line < 0 ? 0 : start.line; line <= last; line++) {
        const char* text = LineText(line);
        int32_t length = (int32_t)strlen(text);
        int32_t from = 0, to = length - 1;
        if (block) {
            from = left;
            to = right;
        } else {
            if (line == start.line) from = start.column;
            if (line == end.line) to = end.column;
        }
        if (from < 0) from = 0;
        if (to > length - 1) to = length - 1;
        if (from > to) continue;
        if (CurrentFile->charset == CharsetUtf8) {
            ConvertUtf8Run(line, from, to, mode);
            continue;
        }
        // Converted a piece at a time into the store.
        char piece[256];
        for (int32_t c = from; c <= to;) {
            int32_t n = to - c + 1 < (int32_t)sizeof piece ? to - c + 1 : (int32_t)sizeof piece;
            for (int32_t i = 0; i < n; i++) piece[i] = (char)ConvertedCase((uint8_t)text[c + i], mode);
            OverwriteChars(line, c, piece, n);
            c += n;
        }
    }
}

void ConvertCase(int mode) {
    FinishMark();
    if (MarkDefined) {
        ConvertRange(MarkStart, MarkEnd, BlockMode, mode);
        Unmark();
    } else {
        TextPosition p = CursorPosition();
        ConvertRange(p, p, false, mode);
        RedrawCursorLine();
        CursorRight();
        MotionEpilogueHorizontal();
    }
    EditEpilogue();
}

void ToLowerCommand() { ConvertCase(CaseLower); }
void ToUpperCommand() { ConvertCase(CaseUpper); }
void FlipCaseCommand() { ConvertCase(CaseFlip); }
