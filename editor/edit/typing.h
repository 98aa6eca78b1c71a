// Typing and deleting at the cursor: TypeChar in insert and overtype state
// (the keyboard's Insert bit) with word wrap and the replacement of marked
// text, Delete, Backspace, Enter with auto indent, Tab and back tab, the
// five delete commands built on marking, text pasted through the terminal,
// and the edit epilogue.
//
// The commands here run without the edit epilogue; the command table
// (editor/core/commandtable.cpp) adds it. Text changes go through the line
// store only.
#pragma once
#include <cstdint>

// Marks the current file modified, forgets GoalColumn and removes a mark.
void EditEpilogue();

// Whether typing inserts (the keyboard's Insert bit) or overwrites.
bool InsertState();

// Typing one character at the cursor.
void TypeChar(uint8_t c);
// Typing a character as a command: TypeChar, then the edit epilogue.
void TypeCharacterCommand(uint8_t c);
// Typing the character whose code page 437 glyph is byte c (the ASCII
// chart): that byte in a PC 437 file; in a UTF-8 file the glyph's
// character in UTF-8 (its bytes typed one after another), ASCII as itself.
void TypeGlyphCommand(uint8_t c);
// Typing's first step: a mark being extended is finished, and a defined
// mark that holds the cursor (or ends right before it) is deleted when
// MarkDeleteAllowed agrees. True when the mark was replaced.
bool ReplaceMarkAtCursor();

// Whether the Tab key types a tab byte: "Tab key types a tab", or a file
// named Makefile, makefile, GNUmakefile or *.mk. Else it types blanks to
// the next multiple of "Tab spacing" (see Tab).
bool TabKeyTypesTab();

void DeleteAtCursor();  // Delete: the character under the cursor or the mark
void Backspace();
void Enter();
void Tab();
void BackTab();
void DeleteLineCommand();    // 0x11C
void DeleteToEndOfLine();    // 0x11D
void DeleteToStartOfLine();  // 0x16F
void DeleteWordRight();      // 0x170
void DeleteWordLeft();       // 0x171

// Text pasted through the terminal, inserted as it stands as one command:
// no auto indent, no word wrap; CR LF, LF and CR each end a line; a mark
// under the cursor is replaced as typing would replace it. Runs the edit
// epilogue itself.
void PasteTypedText(const uint8_t* bytes, long n);
