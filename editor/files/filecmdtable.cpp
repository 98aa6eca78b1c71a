// The file, shell and printing commands by code. See filecmdtable.h.
#include "editor/files/filecmdtable.h"

#include "editor/files/filecommands.h"
#include "editor/system/child.h"
#include "editor/system/print.h"

const EditCommand FileCommandTable[] = {
    {0x121, WriteCommand},    {0x124, OpenCommand},     {0x127, DosShellCommand},
    {0x16D, CloseCommand},    {0x172, SaveCommand},     {0x173, PrintCommand},
    {0x174, FormFeedCommand}, {0x177, SaveAsCommand},
};
const int FileCommandCount = sizeof FileCommandTable / sizeof FileCommandTable[0];

const EditCommand* FindFileCommand(uint16_t code) {
    return FindCommandIn(FileCommandTable, FileCommandCount, code);
}
