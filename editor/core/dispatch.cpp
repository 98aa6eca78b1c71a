// The dispatcher: the recorder hook, the code ranges, and the table of the
// 158 named commands with the epilogue each runs. The editing commands
// (motion, typing, marks, cut and paste), those of search, brackets, case,
// the ASCII chart and inserting a file, the file, macro and menu commands
// come whole, epilogue included, from their own tables (FindEditCommand,
// FindSearchCommand, FindFileCommand, FindMacroCommand, FindMenuCommand,
// FindSystemCommand) and are not repeated here. A code with no action in
// any table does nothing, and neither does its epilogue.
#include "editor/core/dispatch.h"

#include "editor/core/editor.h"
#include "editor/core/editstate.h"
#include "editor/edit/bookmarks.h"
#include "editor/edit/editcommands.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"
#include "editor/files/filecmdtable.h"
#include "editor/files/reload.h"
#include "editor/search/searchcommands.h"
#include "editor/system/systemcommands.h"
#include "editor/options/options.h"
#include "editor/keys/macrocommands.h"
#include "editor/keys/macrotable.h"
#include "editor/screen/windows.h"
#include "editor/ui/menucommands.h"

namespace {

enum Epilogue : uint8_t { EpNone, EpHorizontal, EpVertical, EpEdit };
typedef void (*CommandAction)();

struct CommandEntry {
    CommandAction action;
    Epilogue epilogue;
};

// The epilogues of the dispatcher's own commands: horizontal and vertical
// motion (cursor kept within the line, goal column kept or forgotten) and
// the edit epilogue (modified, goal column forgotten, mark removed).
const CommandAction EpilogueActions[] = {nullptr, MotionEpilogueHorizontal, MotionEpilogueVertical,
                                         EditEpilogue};

void ShowFileNumber(int index) { ShowFileInWindow(index); }

// Codes that carry a number: first..last run action(code - first).
struct RangeEntry {
    uint16_t first, last;
    void (*action)(int);
};
const RangeEntry RangeTable[] = {
    {FirstMacroCommand, LastMacroCommand, PlayMacro},
    {CmdSetBookmarkFirst, CmdSetBookmarkLast, SetBookmark},
    {CmdGoToBookmarkFirst, CmdGoToBookmarkLast, GoToBookmark},
    {CmdMarkToBookmarkFirst, CmdMarkToBookmarkLast, MarkToBookmark},
    {CmdShowFileFirst, CmdShowFileLast, ShowFileNumber},
};

void SplitSideBySide() { SplitWindow('h'); }
void SplitStacked() { SplitWindow('v'); }
void ToggleAutoIndent() { SetOptionSwitch(SwitchAutoIndent, !OptionSwitch(SwitchAutoIndent)); }
void ToggleWordWrap() { SetOptionSwitch(SwitchWordWrap, !OptionSwitch(SwitchWordWrap)); }
void ToggleBlockMode() { BlockMode = !BlockMode; }
void TogglePointer() {
    if (PointerVisible) ErasePointer();
    else DrawPointer();
}

const CommandEntry CommandTable[] = {
    {QuitCommand, EpNone},                 // 0x100 AskYesNo "Quit without saving?"; on Yes run the exit se...
    {ExitCommand, EpNone},                 // 0x101 AskYesNo "Save all files, and exit?"; on Yes save every...
    {nullptr, EpHorizontal},               // 0x102 cursor right
    {nullptr, EpHorizontal},               // 0x103 cursor left
    {nullptr, EpVertical},                 // 0x104 cursor up
    {nullptr, EpVertical},                 // 0x105 cursor down
    {nullptr, EpVertical},                 // 0x106 scroll the text up one line, cursor staying on its line
    {nullptr, EpVertical},                 // 0x107 scroll the text down one line, cursor staying on its line
    {nullptr, EpHorizontal},               // 0x108 horizontal scroll offset − 1
    {nullptr, EpHorizontal},               // 0x109 horizontal scroll offset + 1
    {nullptr, EpNone},                     // 0x10a nothing (the keyboard's own insert toggle switches Inse...
    {nullptr, EpHorizontal},               // 0x10b start of line
    {nullptr, EpHorizontal},               // 0x10c end of line
    {nullptr, EpVertical},                 // 0x10d top row of the window
    {nullptr, EpVertical},                 // 0x10e bottom row of the window
    {nullptr, EpHorizontal},               // 0x10f start of file
    {nullptr, EpHorizontal},               // 0x110 end of file
    {nullptr, EpVertical},                 // 0x111 middle row of the window
    {nullptr, EpVertical},                 // 0x112 page up
    {nullptr, EpVertical},                 // 0x113 page down
    {nullptr, EpVertical},                 // 0x114 half page up
    {nullptr, EpVertical},                 // 0x115 half page down
    {nullptr, EpHorizontal},               // 0x116 word right
    {nullptr, EpHorizontal},               // 0x117 word left
    {GoToLineCommand, EpHorizontal},       // 0x118 go to line
    {GoBackCommand, EpHorizontal},         // 0x119 go back
    {nullptr, EpEdit},                     // 0x11a delete the character under the cursor, or the marked text
    {nullptr, EpEdit},                     // 0x11b backspace
    {nullptr, EpEdit},                     // 0x11c delete the whole line
    {nullptr, EpEdit},                     // 0x11d delete to the end of the line
    {nullptr, EpEdit},                     // 0x11e tab
    {nullptr, EpEdit},                     // 0x11f back tab
    {TabSpacingCommand, EpNone},           // 0x120 tab spacing
    {nullptr, EpNone},                     // 0x121 if nothing is marked, mark the whole file; write the ma...
    {nullptr, EpEdit},                     // 0x122 Enter: split the line
    {nullptr, EpNone},                     // 0x123 open the File menu (PullDownList)
    {nullptr, EpNone},                     // 0x124 open a further file
    {NextFile, EpNone},                    // 0x125 NextFile: show the next loaded file in the current window
    {PreviousFile, EpNone},                // 0x126 PreviousFile
    {nullptr, EpNone},                     // 0x127 AskYesNo "Shell to DOS?"; on Yes run the DOS command shell
    {nullptr, EpNone},                     // 0x128 mark while moving right
    {nullptr, EpNone},                     // 0x129 mark while moving left
    {nullptr, EpNone},                     // 0x12a mark while moving up
    {nullptr, EpNone},                     // 0x12b mark while moving down
    {nullptr, EpNone},                     // 0x12c mark to the end of the line
    {nullptr, EpNone},                     // 0x12d mark to the start of the line
    {nullptr, EpNone},                     // 0x12e mark a word left
    {nullptr, EpNone},                     // 0x12f mark a word right
    {nullptr, EpNone},                     // 0x130 remove the mark and redraw the window
    {nullptr, EpEdit},                     // 0x131 copy the marked text into the CutBuffer, delete it; rem...
    {nullptr, EpNone},                     // 0x132 copy the marked text into the CutBuffer; remove the mark
    {nullptr, EpEdit},                     // 0x133 insert the CutBuffer at the cursor
    {nullptr, EpNone},                     // 0x134 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x135 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x136 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x137 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x138 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x139 set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13a set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13b set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13c set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13d set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13e set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x13f set bookmark 0 to 11
    {nullptr, EpNone},                     // 0x140 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x141 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x142 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x143 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x144 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x145 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x146 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x147 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x148 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x149 go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x14a go to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x14b go to bookmark 0 to 11
    {ToggleAutoIndent, EpNone},            // 0x14c toggle the switch "Auto indent"
    {nullptr, EpNone},                     // 0x14d stop recording and assign, or open the Macro menu
    {nullptr, EpNone},                     // 0x14e search and replace dialog
    {nullptr, EpNone},                     // 0x14f find next
    {nullptr, EpNone},                     // 0x150 find previous
    {nullptr, EpNone},                     // 0x151 find next and replace it
    {nullptr, EpNone},                     // 0x152 mouse left press: activate the window under the pointer...
    {nullptr, EpNone},                     // 0x153 mouse left drag: mark from the pressed position to the...
    {nullptr, EpNone},                     // 0x154 Shift with left release: extend the mark to the pointer
    {TogglePointer, EpNone},               // 0x155 Alt with right release: hide the mouse pointer when it...
    {nullptr, EpHorizontal},               // 0x156 mouse left release: cursor to the pointer
    {InformationBoxCommand, EpNone},       // 0x157 information box on the mark
    {nullptr, EpNone},                     // 0x158 NullCommand: nothing
    {nullptr, EpNone},                     // 0x159 open the Edit menu (PullDownList)
    {nullptr, EpNone},                     // 0x15a mark a page up
    {nullptr, EpNone},                     // 0x15b mark a page down
    {nullptr, EpNone},                     // 0x15c lower-case the marked text or the character under the c...
    {nullptr, EpNone},                     // 0x15d upper-case likewise
    {nullptr, EpNone},                     // 0x15e invert the case likewise
    {SplitSideBySide, EpNone},             // 0x15f SplitWindow kind "h": two windows side by side
    {SplitStacked, EpNone},                // 0x160 SplitWindow kind "v": two windows one above the other
    {Unsplit, EpNone},                     // 0x161 Unsplit: back to one window
    {NextWindow, EpNone},                  // 0x162 NextWindow
    {PreviousWindow, EpNone},              // 0x163 PreviousWindow
    {nullptr, EpNone},                     // 0x164 open the Window menu (PullDownList)
    {nullptr, EpNone},                     // 0x165 open the Options menu (PullDownList, then the chosen op...
    {UserScreenCommand, EpNone},           // 0x166 show the saved DOS screen (UserScreen) until the next i...
    {nullptr, EpNone},                     // 0x167 AsciiChart
    {nullptr, EpEdit},                     // 0x168 insert the UndeleteBuffer at the cursor
    {nullptr, EpNone},                     // 0x169 run the help viewer
    {nullptr, EpNone},                     // 0x16a AskYesNo "Delete all macros? "; on Yes delete all macros
    {nullptr, EpNone},                     // 0x16b VideoModeDialog
    {nullptr, EpNone},                     // 0x16c run the directory tool
    {nullptr, EpNone},                     // 0x16d close the current file
    {ToggleWordWrap, EpNone},              // 0x16e toggle the switch "Word wrap"
    {nullptr, EpEdit},                     // 0x16f delete to the start of the line
    {nullptr, EpEdit},                     // 0x170 delete a word right
    {nullptr, EpEdit},                     // 0x171 delete a word left
    {nullptr, EpNone},                     // 0x172 save the current file if it is modified
    {nullptr, EpNone},                     // 0x173 if nothing is marked, mark the whole file; print the ma...
    {nullptr, EpNone},                     // 0x174 send a form feed to the printer
    {nullptr, EpNone},                     // 0x175 insert a file at the cursor, then mark the current file...
    {ToggleBlockMode, EpNone},             // 0x176 toggle BlockMode
    {nullptr, EpNone},                     // 0x177 save under a new name
    {nullptr, EpNone},                     // 0x178 go to the bracket matching the next opening bracket
    {nullptr, EpNone},                     // 0x179 go to the bracket matching the previous closing bracket
    {nullptr, EpNone},                     // 0x17a ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x17b ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x17c ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x17d ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x17e ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x17f ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x180 ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x181 ShowFileInWindow 0 to 8, if that file is loaded
    {nullptr, EpNone},                     // 0x182 ShowFileInWindow 0 to 8, if that file is loaded
    {ReadOnlyToggleCommand, EpNone},       // 0x183 read-only toggle
    {nullptr, EpNone},                     // 0x184 mark to the start of the file
    {nullptr, EpNone},                     // 0x185 mark to the end of the file
    {nullptr, EpNone},                     // 0x186 mark to the window's top row
    {nullptr, EpNone},                     // 0x187 mark to the window's bottom row
    {nullptr, EpNone},                     // 0x188 mark to the window's middle row
    {ScrollBarClick, EpNone},              // 0x189 ScrollBarClick
    {ToggleScrollBars, EpNone},            // 0x18a ToggleScrollBars
    {DragBelowCommand, EpNone},            // 0x18b drag past the window's bottom while marking
    {DragAboveCommand, EpNone},            // 0x18c drag past the window's top while marking
    {nullptr, EpHorizontal},               // 0x18d Ctrl with left release: cursor to the pointer even beyo...
    {AboutCommand, EpNone},                // 0x18e About box
    {nullptr, EpNone},                     // 0x18f mark from the cursor to the next match
    {nullptr, EpNone},                     // 0x190 mark from the cursor back to the previous match
    {nullptr, EpNone},                     // 0x191 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x192 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x193 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x194 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x195 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x196 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x197 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x198 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x199 mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x19a mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x19b mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x19c mark from the cursor to bookmark 0 to 11
    {nullptr, EpNone},                     // 0x19d extend the mark to the cursor
    {ReloadCommand, EpNone},               // 0x19e read the file again from disk
};
static_assert(sizeof CommandTable / sizeof CommandTable[0] == NamedCommandCount);

bool Recordable(uint16_t code) {
    return code < FirstMacroCommand && code != CmdMacro && code != CmdDeleteAllMacros &&
           code != CmdFileMenu && code != CmdEditMenu && code != CmdWindowMenu &&
           code != CmdOptionsMenu;
}

void RunEpilogue(Epilogue e) {
    if (EpilogueActions[e]) EpilogueActions[e]();
}

// The tables of the commands that come whole from their own parts, in the
// order they are asked.
const EditCommand* (*const OtherCommandFinders[])(uint16_t) = {
    FindEditCommand, FindSearchCommand, FindFileCommand,
    FindMacroCommand, FindMenuCommand, FindSystemCommand,
};

const EditCommand* FindOtherCommand(uint16_t code) {
    for (auto find : OtherCommandFinders)
        if (const EditCommand* e = find(code)) return e;
    return nullptr;
}

}  // namespace

bool CommandHasAction(uint16_t code) {
    if (code < FirstNamedCommand || code > LastNamedCommand) return false;
    return CommandTable[code - FirstNamedCommand].action != nullptr || FindOtherCommand(code) != nullptr;
}

void RecordCode(uint16_t code) {
    if (Recording && RecordCount < RecordBufferSize && Recordable(code))
        RecordBuffer[RecordCount++] = code;
}

void Dispatch(CommandCode code) {
    RecordCode(code);
    if (code < FirstNamedCommand) {
        TypeCharacterCommand((uint8_t)code);
        return;
    }
    for (const RangeEntry& r : RangeTable) {
        if (code < r.first || code > r.last) continue;
        if (r.action) r.action(code - r.first);
        return;
    }
    if (code < FirstNamedCommand || code > LastNamedCommand) return;
    const CommandEntry& entry = CommandTable[code - FirstNamedCommand];
    if (entry.action) {
        entry.action();
        RunEpilogue(entry.epilogue);
        return;
    }
    if (const EditCommand* other = FindOtherCommand(code)) other->run();
}

// The drag action continued by dragging past the window (0x153's).
void ContinueDragMarking() {
    if (const EditCommand* drag = FindEditCommand(CmdMouseDragMark)) drag->run();
}
