// PullDownList and the four menus. A list lives within one call: it saves
// the cells under its box, draws the labels, moves a highlight by key or
// mouse drag, and puts the cells back before the chosen item runs, so the
// item's own boxes appear on a clean screen. A list longer than the screen
// is cut to the rows there are (the cut items cannot be reached; a fixed
// menu never needs that on the 25 rows every mode has).
//
// The event reader answers Esc for a terminal resize or the screen saver's
// wake while the list is open, so the list closes as Esc would and the main
// loop follows the new size once it is gone.
#include "editor/ui/menu.h"

#include "editor/edit/commandcodes.h"
#include "editor/keys/bindings.h"
#include "editor/screen/screen.h"
#include "editor/text/hooks.h"
#include "editor/ui/optionmenus.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"

namespace {

// The three menus of commands list their codes; each label is the
// command's menu label in the command table.
const CommandCode FileCommands[] = {CmdOpen,  CmdSave,      CmdSaveAs,   CmdClose,       CmdReadInsert,
                                    CmdWrite, CmdDirectory, CmdDosShell, CmdExit,        CmdQuit,
                                    CmdPrint, CmdFormFeed,  CmdNextFile, CmdPreviousFile};
const CommandCode EditCommands[] = {CmdCut,      CmdCopy,       CmdPaste, CmdUndelete, CmdToUpper, CmdToLower,
                                    CmdFlipCase, CmdAsciiChart, CmdMacro, CmdHelp,     CmdAbout};
const CommandCode WindowCommands[] = {CmdSplitVertical, CmdSplitHorizontal, CmdUnsplit,
                                      CmdNextWindow,    CmdPreviousWindow,  CmdVideoMode};

template <int N>
constexpr CommandMenu MenuOf(int column, const CommandCode (&commands)[N]) {
    static_assert(N <= MenuItemMax);
    return {column, commands, N};
}

const char* const OptionsLabels[] = {
    "\xAF"
    "Colours",
    "\xAF"
    "Switches",
    "Se\xAF"
    "ttings",
    "Sa\xAF"
    "ve Options",
    "\xAF"
    "Read Options",
    "",
};
void (*const OptionsActions[])() = {ColoursDialog, SwitchesDialog, SettingsDialog, SaveOptionsCommand,
                                    ReadOptionsCommand};

static_assert(sizeof OptionsLabels / sizeof OptionsLabels[0] == sizeof OptionsActions / sizeof OptionsActions[0] + 1);

int Length(const char* s) {
    int n = 0;
    while (s[n]) n++;
    return n;
}

bool IsLetter(uint16_t k) { return (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z'); }
uint16_t Upper(uint16_t k) { return k >= 'a' && k <= 'z' ? (uint16_t)(k - 32) : k; }

// A mouse event without its Shift, Ctrl and Alt parts.
uint16_t PlainMouse(uint16_t k) {
    if (k >= LeftPress && k < TopRowClick) return (uint16_t)(k & ~(MouseShiftAdd | MouseCtrlAdd | MouseAltAdd));
    return k;
}

void Highlight(int row, int left, int right, bool on) {
    SetCellBackground(row, left, right, RoleColour(on ? RoleMenuBar : RoleMenuText));
}

}  // namespace

const CommandMenu FileMenu = MenuOf(0, FileCommands);
const CommandMenu EditMenu = MenuOf(10, EditCommands);
const CommandMenu WindowMenu = MenuOf(20, WindowCommands);
const ActionMenu OptionsMenu = {30, OptionsLabels, OptionsActions};

int MenuLabelCount(const char* const* labels) {
    int n = 0;
    while (n < MenuItemMax && labels[n] && labels[n][0]) n++;
    return n;
}

int PullDownList(int x, int y, const char* const* labels) {
    int n = MenuLabelCount(labels), w = 0;
    for (int i = 0; i < n; i++)
        if (Length(labels[i]) > w) w = Length(labels[i]);
    if (n > ScreenRows - y - 2) n = ScreenRows - y - 2;
    if (n < 1 || x < 0 || y < 0 || x >= ScreenColumns) return -1;
    int width = w + 4 < ScreenColumns - x ? w + 4 : ScreenColumns - x;
    int right = x + width - 1, bottom = y + n + 1;

    SavedArea* area = SaveArea(x, y, right, bottom);
    DrawBox(x, y, right, bottom, RoleColour(RoleMenu));
    uint8_t hot[MenuItemMax];
    HideMouse();
    for (int i = 0; i < n; i++) hot[i] = DrawLabel(y + 1 + i, x + 2, labels[i]);
    ShowMouse();
    int sel = 0;
    Highlight(y + 1 + sel, x + 1, right - 1, true);
    bool wasOpen = PopupListOpen;
    PopupListOpen = true;

    bool cancelled = false;
    for (;;) {
        uint16_t k = PlainMouse(ReadEvent());
        if (k >= TopRowClick && k < ScrollBarEvent) {
            // Another title or a button: its command runs once this list is gone.
            Hooks.command.runNext(TranslateKey(KeyCode(k)));
            k = KeyEsc;
        }
        if (k == KeyEnter) break;
        if (k == KeyEsc || k == RightRelease) {
            cancelled = true;
            break;
        }
        if (k == LeftRelease) {
            if (MouseColumn > x && MouseColumn < right && MouseRow > y && MouseRow < bottom) {
                sel = MouseRow - y - 1;
                break;
            }
            continue;
        }
        if (k < KeyScanBase) {
            int found = -1;
            for (int i = 0; i < n && found < 0 && IsLetter(k); i++)
                if (IsLetter(hot[i]) && Upper(k) == Upper(hot[i])) found = i;
            if (found >= 0) {
                sel = found;
                break;
            }
            continue;
        }
        Highlight(y + 1 + sel, x + 1, right - 1, false);
        if (k == KeyDown || k == KeyGreyDown) sel = sel + 1 < n ? sel + 1 : 0;
        else if (k == KeyUp || k == KeyGreyUp) sel = sel > 0 ? sel - 1 : n - 1;
        else if (k == LeftDrag && MouseRow > y && MouseRow < bottom) sel = MouseRow - y - 1;
        Highlight(y + 1 + sel, x + 1, right - 1, true);
    }
    RestoreArea(area, x, y, right, bottom);
    PopupListOpen = wasOpen;
    return cancelled ? -1 : sel;
}

void RunCommandMenu(const CommandMenu& menu) {
    const char* labels[MenuItemMax + 1];
    for (int i = 0; i < menu.count; i++) labels[i] = Hooks.command.menuLabel(menu.commands[i]);
    labels[menu.count] = nullptr;
    int i = PullDownList(menu.column, 1, labels);
    if (i >= 0) Hooks.command.run(menu.commands[i]);
}

void RunActionMenu(const ActionMenu& menu) {
    int i = PullDownList(menu.column, 1, menu.labels);
    if (i >= 0) menu.actions[i]();
}

void FileMenuCommand() { RunCommandMenu(FileMenu); }
void EditMenuCommand() { RunCommandMenu(EditMenu); }
void WindowMenuCommand() { RunCommandMenu(WindowMenu); }
void OptionsMenuCommand() { RunActionMenu(OptionsMenu); }
