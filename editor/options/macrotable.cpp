// The macro records: the table the key translation searches first, the
// recorder's buffer and the four button labels. Empty at start.
#include "editor/options/macrotable.h"

MacroEntry MacroTable[MaxMacros];
int MacroCount = 0;
bool Recording = false;
uint16_t RecordBuffer[RecordBufferSize];
int RecordCount = 0;
char ButtonText[ButtonCount][ButtonTextMax + 1];

int FindMacro(uint16_t key) {
    for (int i = 0; i < MacroCount && i < MaxMacros; i++)
        if (MacroTable[i].key == key) return i;
    return -1;
}
