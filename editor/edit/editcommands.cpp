// The table of editing commands. Each entry's function runs the command
// and the epilogue that follows it: a motion its vertical or horizontal
// motion epilogue, a change the edit epilogue; marking commands run none,
// so the mark stays in the state of being extended.
#include "editor/edit/editcommands.h"

#include "editor/edit/cutbuffer.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"

namespace {

// The motion is a template argument, so each instance is a plain function without parameters that
// fits EditCommand's run. The epilogue must come second because it reads the cursor where the
// motion left it. Leaving column 40 for a line of length 10 puts the cursor at 10 and GoalColumn
// at 40; the next vertical motion, onto a line of length 60, returns it to 40.
template <void (*Motion)()>
void Vertical() {
    Motion();
    MotionEpilogue(MotionVertical);
}

// This epilogue sets GoalColumn back to 0, so a later vertical motion keeps the column chosen
// here. StartOfFile and EndOfFile use it too, although they change the line, because they also
// choose the column.
template <void (*Motion)()>
void Horizontal() {
    Motion();
    MotionEpilogue(MotionHorizontal);
}

// For functions that leave the epilogue to their caller, as PasteCommand does. It runs even when
// the change did nothing, such as a paste with no CutBuffer.
template <void (*Change)()>
void Edited() {
    Change();
    EditEpilogue();
}

// MarkCommand finds its rule by code, and run takes no argument, so the code is fixed here. A
// motion epilogue would finish the mark, and the next marking command would then set a new
// MarkStart instead of extending.
template <uint16_t Code>
void Marking() {
    MarkCommand(Code);
}

// Ins: the keyboard layer flips the Insert state itself; the command has
// nothing left to do.
void InsertToggle() {}

void RemoveMark() { Unmark(); }

}  // namespace

// CutCommand stands bare because it runs the edit epilogue itself. A Marking entry names its code
// twice, and the two must agree.
const EditCommand EditCommandTable[] = {
    {CmdCursorRight, Horizontal<CursorRight>},
    {CmdCursorLeft, Horizontal<CursorLeft>},
    {CmdCursorUp, Vertical<CursorUp>},
    {CmdCursorDown, Vertical<CursorDown>},
    {CmdScrollTextUp, Vertical<ScrollTextUp>},
    {CmdScrollTextDown, Vertical<ScrollTextDown>},
    {CmdScrollColumnLeft, Horizontal<ScrollColumnLeft>},
    {CmdScrollColumnRight, Horizontal<ScrollColumnRight>},
    {CmdInsertToggle, InsertToggle},
    {CmdStartOfLine, Horizontal<StartOfLine>},
    {CmdEndOfLine, Horizontal<EndOfLine>},
    {CmdTopOfWindow, Vertical<TopOfWindow>},
    {CmdBottomOfWindow, Vertical<BottomOfWindow>},
    {CmdStartOfFile, Horizontal<StartOfFile>},
    {CmdEndOfFile, Horizontal<EndOfFile>},
    {CmdMiddleOfWindow, Vertical<MiddleOfWindow>},
    {CmdPageUp, Vertical<PageUp>},
    {CmdPageDown, Vertical<PageDown>},
    {CmdHalfPageUp, Vertical<HalfPageUp>},
    {CmdHalfPageDown, Vertical<HalfPageDown>},
    {CmdWordRight, Horizontal<WordRight>},
    {CmdWordLeft, Horizontal<WordLeft>},
    {CmdDeleteAtCursor, Edited<DeleteAtCursor>},
    {CmdBackspace, Edited<Backspace>},
    {CmdDeleteLine, Edited<DeleteLineCommand>},
    {CmdDeleteToEndOfLine, Edited<DeleteToEndOfLine>},
    {CmdTab, Edited<Tab>},
    {CmdBackTab, Edited<BackTab>},
    {CmdEnter, Edited<Enter>},
    {CmdMarkRight, Marking<CmdMarkRight>},
    {CmdMarkLeft, Marking<CmdMarkLeft>},
    {CmdMarkUp, Marking<CmdMarkUp>},
    {CmdMarkDown, Marking<CmdMarkDown>},
    {CmdMarkToEndOfLine, Marking<CmdMarkToEndOfLine>},
    {CmdMarkToStartOfLine, Marking<CmdMarkToStartOfLine>},
    {CmdMarkWordLeft, Marking<CmdMarkWordLeft>},
    {CmdMarkWordRight, Marking<CmdMarkWordRight>},
    {CmdRemoveMark, RemoveMark},
    {CmdCut, CutCommand},
    {CmdCopy, CopyCommand},
    {CmdPaste, Edited<PasteCommand>},
    {CmdMouseLeftPress, MouseLeftPress},
    {CmdMouseDragMark, MouseDragMark},
    {CmdShiftReleaseMark, ShiftReleaseMark},
    {CmdMouseLeftRelease, Horizontal<MouseLeftRelease>},
    {CmdMarkPageUp, Marking<CmdMarkPageUp>},
    {CmdMarkPageDown, Marking<CmdMarkPageDown>},
    {CmdUndelete, Edited<UndeleteCommand>},
    {CmdDeleteToStartOfLine, Edited<DeleteToStartOfLine>},
    {CmdDeleteWordRight, Edited<DeleteWordRight>},
    {CmdDeleteWordLeft, Edited<DeleteWordLeft>},
    {CmdMarkToStartOfFile, Marking<CmdMarkToStartOfFile>},
    {CmdMarkToEndOfFile, Marking<CmdMarkToEndOfFile>},
    {CmdMarkToTopOfWindow, Marking<CmdMarkToTopOfWindow>},
    {CmdMarkToBottomOfWindow, Marking<CmdMarkToBottomOfWindow>},
    {CmdMarkToMiddleOfWindow, Marking<CmdMarkToMiddleOfWindow>},
    {CmdMouseCtrlRelease, Horizontal<MouseCtrlRelease>},
    {CmdExtendMarkToCursor, ExtendMarkToCursor},
};
const int EditCommandCount = (int)(sizeof EditCommandTable / sizeof EditCommandTable[0]);

// A linear search: with duplicate codes the first entry wins, and a count of 0 gives null without
// reading the table. The result points into the caller's table.
const EditCommand* FindCommandIn(const EditCommand* table, int count, uint16_t code) {
    for (int i = 0; i < count; i++)
        if (table[i].code == code) return &table[i];
    return nullptr;
}

const EditCommand* FindEditCommand(uint16_t code) {
    return FindCommandIn(EditCommandTable, EditCommandCount, code);
}

void TypeCharacterCommand(uint8_t c) {
    TypeChar(c);
    EditEpilogue();
}
