// Case conversion of the marked text, or of the character under the cursor
// when nothing is marked: upper, lower or flipped. In a PC 437 file only the
// letters a-z and A-Z change; every other byte, those above 127 included,
// stays. In a UTF-8 file every letter changes, by whole characters (a
// character partly in the range is taken whole), and a line grows or
// shrinks where a new case takes other bytes; bytes that are not UTF-8 stay.
#pragma once
#include <cstdint>

#include "editor/text/linestore.h"

enum CaseMode : int { CaseUpper = 0, CaseLower = 1, CaseFlip = 2 };

// One byte converted.
uint8_t ConvertedCase(uint8_t c, int mode);
// Converts the characters of the current file from start to end inclusive
// (start before end), or, with block, those of the rectangle the two
// positions span. Places that hold no character are passed over.
void ConvertRange(TextPosition start, TextPosition end, bool block, int mode);

// The whole operation: the mark (finished first) or the character under the
// cursor, which then moves one column right; then the edit epilogue.
void ConvertCase(int mode);
void ToLowerCommand();   // 0x15C
void ToUpperCommand();   // 0x15D
void FlipCaseCommand();  // 0x15E
