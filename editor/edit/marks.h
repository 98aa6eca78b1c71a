// edit: cursor motion, typing, marks, cut and paste, case, bookmarks; may
// use widgets, screen, options, text and base.
//
// The mark: starting and extending it with the marking commands and the
// mouse, removing it, copying and deleting the marked text, and the checks
// around deleting it. The mark state itself (MarkStart, MarkEnd,
// MarkExtending, MarkDefined, BlockMode) and FinishMark, MarkLineCount and
// MarkCharCount are the shared editing state (editor/screen/editstate.h).
//
// A marking command runs anchor, motion, end: the motion is a single motion
// without its epilogue, so the mark stays in the state of being extended
// until a motion's epilogue or a command that uses it finishes it.
#pragma once
#include <cstdint>

#include "editor/screen/editstate.h"
#include "editor/text/linestore.h"

// The text position a left mouse press pointed at.
extern TextPosition DragAnchor;

// The marking commands of the table (0x128 .. 0x12F, 0x15A, 0x15B,
// 0x184 .. 0x188); another code does nothing.
void MarkCommand(uint16_t code);
// Whether a code is one of those.
bool IsMarkingCommand(uint16_t code);

void MouseDragMark();       // 0x153
void ShiftReleaseMark();    // 0x154
void ExtendMarkToCursor();  // 0x19D

// Both flags off and the windows redrawn.
void Unmark();
// (0, 0) to the last character of the last line, defined.
void MarkWholeFile();

// The bytes CopyMark writes for the finished mark, the NUL not counted.
int64_t MarkTextLength();
// The marked text into buffer (size bytes), lines joined by line feeds and
// NUL-terminated; the empty string when nothing is marked. -1 (buffer
// unchanged) when it does not fit.
int CopyMark(char* buffer, int64_t size);
// Deletes the marked text, puts the cursor at the mark's start and removes
// the mark.
void DeleteMark();
// The marked text into the UndeleteBuffer when it fits, then DeleteMark.
void DeleteMarked();
// Whether the cursor stands inside the finished mark or right after it, and
// a large mark was confirmed with "OK to delete %d characters?".
bool MarkDeleteAllowed();
// Up to n characters of the mark's first line from its start (within the
// mark when it is one line) into buffer (n + 1 bytes); the count.
int MarkedTextPrefix(char* buffer, int n);
// The same in the form the line editor's Alt+M takes (size bytes of room).
int MarkedTextForLineEdit(char* out, int size);
