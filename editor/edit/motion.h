// Cursor motion and scrolling in the current window: the single motions
// (character, line, word, page, window-relative, file ends), the one-line
// scrolls, horizontal scrolling, the mouse button commands that place the
// cursor, the two motion epilogues with GoalColumn, and showing another
// file in the window at its saved place.
//
// The single motions run without an epilogue: the marking commands reuse
// them and may leave the cursor beyond its line's end. The command table
// adds the epilogue. Nothing here changes text, except
// the Ctrl-click padding of the line.
#pragma once
#include <cstdint>

// The text column vertical motion tries to restore; every horizontal motion
// and every edit sets it to 0. Shared by all windows and files.
extern int32_t GoalColumn;

enum MotionKind : int { MotionVertical = 1, MotionHorizontal = 2 };

// The cursor's row and column in the current window (0 when it is outside).
int WindowRow();
int WindowColumn();

// Moves the cursor to a column of its line, scrolling sideways when needed.
void GoToColumn(int32_t column);

// The character of the current file's line that holds the text column: its
// first column and one past its last. In a PC 437 file every byte is one;
// in a UTF-8 file a character is all the bytes of a grapheme cluster (a
// letter with its combining marks, an emoji with its modifiers), and a byte
// that is not UTF-8 one of its own. Past the line's end every column is one.
void CharacterAround(int32_t line, int32_t column, int32_t* first, int32_t* end);
// Finishes a mark being extended, keeps the cursor within its line and
// keeps GoalColumn (kind 1) or forgets it (kind 2).
void MotionEpilogue(int kind);
void MotionEpilogueVertical();
void MotionEpilogueHorizontal();

// Single motions.
void CursorUp();
void CursorDown();
void CursorLeft();
void CursorRight();
void StartOfLine();
void EndOfLine();
void TopOfWindow();
void BottomOfWindow();
void MiddleOfWindow();
void StartOfFile();
void EndOfFile();
void WordRight();
void WordLeft();
void PageUp();
void PageDown();
void HalfPageUp();
void HalfPageDown();

// One line of scrolling, the cursor keeping its row (so it changes line).
void ScrollDownOneLine();  // the text moves down; only when firstLine > 0
void ScrollUpOneLine();    // the text moves up; only when not on the last line
// 0x106 and 0x107: scroll, the cursor staying on its text line where it can.
void ScrollTextUp();
void ScrollTextDown();
// 0x108 and 0x109: the horizontal scroll offset down or up by one.
void ScrollColumnLeft();
void ScrollColumnRight();

// Mouse: left press (select the window under the pointer, remember the drag
// anchor), moving the cursor to the pointer (left release, without the
// epilogue; false when the pointer is not in the current window or hidden),
// and Ctrl+release padding the line out to the pointer.
void MouseLeftPress();
bool CursorToPointer();
void MouseLeftRelease();
void MouseCtrlRelease();

// The file a window shows: the next or previous loaded file, or file index,
// in the current window at the view it was left with (the mark dropped).
void NextFile();
void PreviousFile();
void ShowFileInWindow(int index);
