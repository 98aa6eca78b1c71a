// Case conversion. The range is walked line by line, each line's characters
// changed in place (the length never changes, so no line store call is
// needed beyond reading the line). Redraws through the render operations.
#include "editor/edit/case.h"

#include <cstring>

#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"

uint8_t ConvertedCase(uint8_t c, int mode) {
    bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
    if ((mode == CaseUpper || mode == CaseFlip) && lower) return (uint8_t)(c - 'a' + 'A');
    if ((mode == CaseLower || mode == CaseFlip) && upper) return (uint8_t)(c - 'A' + 'a');
    return c;
}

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
