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

template <void (*Motion)()>
void Vertical() {
    Motion();
    MotionEpilogue(MotionVertical);
}

template <void (*Motion)()>
void Horizontal() {
    Motion();
    MotionEpilogue(MotionHorizontal);
}

template <void (*Change)()>
void Edited() {
    Change();
    EditEpilogue();
}

template <uint16_t Code>
void Marking() {
    MarkCommand(Code);
}

// Ins: the keyboard layer flips the Insert state itself; the command has
// nothing left to do.
void InsertToggle() {}

void RemoveMark() { Unmark(); }

}  // namespace

const EditCommand EditCommandTable[] = {
    {0x102, Horizontal<CursorRight>},
    {0x103, Horizontal<CursorLeft>},
    {0x104, Vertical<CursorUp>},
    {0x105, Vertical<CursorDown>},
    {0x106, Vertical<ScrollTextUp>},
    {0x107, Vertical<ScrollTextDown>},
    {0x108, Horizontal<ScrollColumnLeft>},
    {0x109, Horizontal<ScrollColumnRight>},
    {0x10A, InsertToggle},
    {0x10B, Horizontal<StartOfLine>},
    {0x10C, Horizontal<EndOfLine>},
    {0x10D, Vertical<TopOfWindow>},
    {0x10E, Vertical<BottomOfWindow>},
    {0x10F, Horizontal<StartOfFile>},
    {0x110, Horizontal<EndOfFile>},
    {0x111, Vertical<MiddleOfWindow>},
    {0x112, Vertical<PageUp>},
    {0x113, Vertical<PageDown>},
    {0x114, Vertical<HalfPageUp>},
    {0x115, Vertical<HalfPageDown>},
    {0x116, Horizontal<WordRight>},
    {0x117, Horizontal<WordLeft>},
    {0x11A, Edited<DeleteAtCursor>},
    {0x11B, Edited<Backspace>},
    {0x11C, Edited<DeleteLineCommand>},
    {0x11D, Edited<DeleteToEndOfLine>},
    {0x11E, Edited<Tab>},
    {0x11F, Edited<BackTab>},
    {0x122, Edited<Enter>},
    {0x128, Marking<0x128>},
    {0x129, Marking<0x129>},
    {0x12A, Marking<0x12A>},
    {0x12B, Marking<0x12B>},
    {0x12C, Marking<0x12C>},
    {0x12D, Marking<0x12D>},
    {0x12E, Marking<0x12E>},
    {0x12F, Marking<0x12F>},
    {0x130, RemoveMark},
    {0x131, CutCommand},
    {0x132, CopyCommand},
    {0x133, Edited<PasteCommand>},
    {0x152, MouseLeftPress},
    {0x153, MouseDragMark},
    {0x154, ShiftReleaseMark},
    {0x156, Horizontal<MouseLeftRelease>},
    {0x15A, Marking<0x15A>},
    {0x15B, Marking<0x15B>},
    {0x168, Edited<UndeleteCommand>},
    {0x16F, Edited<DeleteToStartOfLine>},
    {0x170, Edited<DeleteWordRight>},
    {0x171, Edited<DeleteWordLeft>},
    {0x184, Marking<0x184>},
    {0x185, Marking<0x185>},
    {0x186, Marking<0x186>},
    {0x187, Marking<0x187>},
    {0x188, Marking<0x188>},
    {0x18D, Horizontal<MouseCtrlRelease>},
    {0x19D, ExtendMarkToCursor},
};
const int EditCommandCount = (int)(sizeof EditCommandTable / sizeof EditCommandTable[0]);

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
