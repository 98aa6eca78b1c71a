// ui: the menus (the menu bar's pull-downs, the option menus, the ASCII
// chart); may use keys, system, search, files, edit, widgets, screen,
// options, text and base, never core.
//
// The pull-down lists of the menu bar: the one list that serves all four
// menus, what each menu's items run (the labels of the command menus are
// their commands' menu labels in the command table), and the commands that
// open them.
#pragma once
#include <cstdint>

enum CommandCode : uint16_t;  // editor/edit/commandcodes.h

// Labels carry the hot-key marker before their letter; a list of them ends
// with an empty text (or a null).
constexpr int MenuItemMax = 32;

// A menu whose items dispatch command codes.
struct CommandMenu {
    int column;                   // the frame's left column; its top is row 1
    const CommandCode* commands;  // in the menu's order
    int count;
};
// A menu whose items run actions directly (the Options menu).
struct ActionMenu {
    int column;
    const char* const* labels;
    void (*const* actions)();
};

extern const CommandMenu FileMenu, EditMenu, WindowMenu;
extern const ActionMenu OptionsMenu;

// Opens the list with its top-left frame corner at (row, column) and lets
// the user pick: the index of the chosen label, or -1 when cancelled (Esc,
// a right click, a click on the top row, the screen saver's wake, a
// terminal resize). A click on the top row leaves the command it stands
// for in PendingCommand. The screen under the list is restored.
int PullDownList(int column, int row, const char* const* labels);

// The number of labels before the end of a list.
int MenuLabelCount(const char* const* labels);

// Opens the menu and runs the chosen item once the list is gone.
void RunCommandMenu(const CommandMenu& menu);
void RunActionMenu(const ActionMenu& menu);

// The commands that open the four menus.
void FileMenuCommand();
void EditMenuCommand();
void WindowMenuCommand();
void OptionsMenuCommand();
