// The macro data the key translation, the dispatcher's recorder and the
// top row read: up to 40 macros (key and code list), the 100-code record
// buffer, the recording flag and the four button labels. Recording, playing
// and the macro file (editor/keys) build on these records; they sit here,
// below the screen, as the option table does, because the top row and the
// status line show them.
#pragma once
#include <cstdint>

constexpr int MaxMacros = 40;
constexpr int RecordBufferSize = 100;
constexpr int ButtonTextMax = 8;
constexpr int ButtonCount = 4;

struct MacroEntry {
    uint16_t key;
    uint16_t* codes;  // heap block, count codes
    int count;
};
extern MacroEntry MacroTable[MaxMacros];
extern int MacroCount;

extern bool Recording;
extern uint16_t RecordBuffer[RecordBufferSize];
extern int RecordCount;

extern char ButtonText[ButtonCount][ButtonTextMax + 1];

// Index of the macro for the key, or -1.
int FindMacro(uint16_t key);
