// The menu commands' table: the File, Edit, Window and Options menus and
// the Video Mode dialog. None needs an epilogue: a menu's chosen command
// runs through the dispatcher with its own.
#include "editor/ui/menucommands.h"

#include "editor/ui/menu.h"
#include "editor/ui/optionmenus.h"

const EditCommand MenuCommandTable[] = {
    {CmdFileMenu, FileMenuCommand},
    {CmdEditMenu, EditMenuCommand},
    {CmdWindowMenu, WindowMenuCommand},
    {CmdOptionsMenu, OptionsMenuCommand},
    {CmdVideoMode, VideoModeDialog},
};
const int MenuCommandCount = (int)(sizeof MenuCommandTable / sizeof MenuCommandTable[0]);

const EditCommand* FindMenuCommand(uint16_t code) {
    return FindCommandIn(MenuCommandTable, MenuCommandCount, code);
}
