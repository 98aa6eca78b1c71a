// The help viewer and directory tool commands by code. See systemcommands.h.
#include "editor/system/systemcommands.h"

#include "editor/system/directory.h"
#include "editor/system/help.h"

const EditCommand SystemCommandTable[] = {
    {CmdHelp, HelpCommand},
    {CmdDirectory, DirectoryCommand},
};
const int SystemCommandCount = sizeof SystemCommandTable / sizeof SystemCommandTable[0];

const EditCommand* FindSystemCommand(uint16_t code) {
    return FindCommandIn(SystemCommandTable, SystemCommandCount, code);
}
