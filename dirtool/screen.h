// The directory tool's screen, input and output services: set-up and
// restore of the 80x25 text screen, text written straight into video
// memory, one stream of event codes from keys and mouse, the prompt row
// (Ask), the message row (Message) and the framed output window (Output).
// Everything else of the tool draws and reads through these.
#pragma once
#include <cstdint>

#include "dirtool/keycodes.h"

constexpr int ScreenWidth = 80;
constexpr int ScreenHeight = 25;
constexpr int PromptRow = 23;  // questions and messages

enum : uint8_t {
    AttrNormal = 0x17,
    AttrBar = 0x71,
    AttrSwitchOn = 0x3F,
    AttrPrompt = 0x0A,
    AttrMessage = 0x0E,
    AttrStatusName = 0x1C,
    AttrOutput = 0x30,
    AttrViewerTitle = 0x4F,
    AttrFatal = 0x4E,
};
constexpr int AttrKeep = -1;  // WriteText leaves the attributes

constexpr int ListClickColumns = 43;  // mouse columns 0-42 belong to the list

void ScreenSetup();
void ScreenRestore();
bool MousePresent();

// Text into cells: length bytes (or up to the NUL when length < 0), cut at
// the right edge. attr AttrKeep keeps the cells' attributes.
void WriteText(const char* text, int row, int column, int attr, int length = -1);
void FillRow(int row, int first, int last, uint8_t attr);
void PaintRow(int row, int first, int last, uint8_t attr);
uint8_t CellChar(int row, int column);
uint8_t CellAttr(int row, int column);

// Waits for and returns one event code.
uint16_t NextEvent();
// A key is waiting (1) or not (0); the Esc check reads it: 1 for Esc.
int EscPressed();

// Asks on the prompt row; answer keeps its case (names are case-sensitive);
// empty after Esc. An answer longer than the row shows its end. Returns
// the answer's length (at most size - 1).
int Ask(const char* question, char* answer, int size);
// Shows the text on the message row and waits for any event.
void Message(const char* text);
// Formats and shows a message.
void MessageF(const char* format, ...);

// The output window over columns 34-79; pauses with "Press any key" after
// 22 lines. OutputClose marks it closed (the caller redraws the screen).
void Output(const char* text);
void OutputF(const char* format, ...);
void OutputClose();
bool OutputIsOpen();
