// The file, shell and printing commands by code. See filecmdtable.h.
#include "editor/files/filecmdtable.h"

#include "editor/files/filecommands.h"
#include "editor/system/child.h"
#include "editor/system/print.h"

const EditCommand FileCommandTable[] = {
    {CmdWrite, WriteCommand},    {CmdOpen, OpenCommand},     {CmdDosShell, DosShellCommand},
    {CmdClose, CloseCommand},    {CmdSave, SaveCommand},     {CmdPrint, PrintCommand},
    {CmdFormFeed, FormFeedCommand}, {CmdSaveAs, SaveAsCommand},
};
// Counted from the table, so a new entry needs no second edit here. This must stay below the
// table's definition, because the header's declaration leaves the array size open.
const int FileCommandCount = sizeof FileCommandTable / sizeof FileCommandTable[0];

const EditCommand* FindFileCommand(uint16_t code) {
    return FindCommandIn(FileCommandTable, FileCommandCount, code);
}
