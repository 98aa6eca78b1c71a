// The table of the named commands and the table of the numbered ranges.
// Each row's action is the function that carries the command out; the
// epilogue column is what follows it. Commands whose function settles its
// own ending (the marking commands leave the mark being extended, Cut ends
// with the edit epilogue only when it deleted, a replacement sets the
// modified flag itself) have none.
#include "editor/core/commandtable.h"

#include "editor/core/dispatch.h"
#include "editor/core/editor.h"
#include "editor/screen/editstate.h"
#include "editor/edit/bookmarks.h"
#include "editor/edit/case.h"
#include "editor/edit/cutbuffer.h"
#include "editor/edit/marks.h"
#include "editor/edit/motion.h"
#include "editor/edit/typing.h"
#include "editor/system/directory.h"
#include "editor/files/filecommands.h"
#include "editor/files/insertfile.h"
#include "editor/files/reload.h"
#include "editor/keys/macros.h"
#include "editor/options/options.h"
#include "editor/screen/render.h"
#include "editor/screen/screen.h"
#include "editor/screen/videomode.h"
#include "editor/screen/windows.h"
#include "editor/search/brackets.h"
#include "editor/search/search.h"
#include "editor/system/child.h"
#include "editor/system/help.h"
#include "editor/system/print.h"
#include "editor/ui/asciichart.h"
#include "editor/ui/menu.h"
#include "editor/ui/optionmenus.h"

namespace {

// The marking commands share one function that takes the code.
template <uint16_t Code>
void Marking() {
    // A row's action takes no argument, so the code is fixed as a template argument. Each code
    // used in the table gets its own function, whose address fits the action column.
    MarkCommand(Code);
}

// The letter follows the command's name, not the look of the dividing line: CmdSplitHorizontal
// passes 'h' and puts the windows side by side, CmdSplitVertical passes 'v' and stacks them.
void SplitSideBySide() { SplitWindow('h'); }
void SplitStacked() { SplitWindow('v'); }
// The option switches are read and written through the options calls, never as variables. The row
// has no epilogue, so nothing else runs after the switch is set.
void ToggleAutoIndent() { SetOptionSwitch(SwitchAutoIndent, !OptionSwitch(SwitchAutoIndent)); }
void ToggleWordWrap() { SetOptionSwitch(SwitchWordWrap, !OptionSwitch(SwitchWordWrap)); }
// Unlike the two toggles above, this one flips a plain global directly, without going through the
// option calls.
void ToggleBlockMode() { BlockMode = !BlockMode; }
// Chooses by PointerVisible but does not change it here. The flag has to follow from DrawPointer
// and ErasePointer, or the toggle would repeat the same half.
void TogglePointer() {
    if (PointerVisible) ErasePointer();
    else DrawPointer();
}

// Short names that keep each row on one line. They are private to this source, so the header's
// longer names remain the ones other code uses.
constexpr CommandEpilogue None = EpilogueNone, Horizontal = EpilogueHorizontal, Vertical = EpilogueVertical,
                          Edit = EpilogueEdit;
// Typed as a string pointer, to match the menuLabel column it fills.
constexpr const char* NoMenu = nullptr;
// Converts to a null action. RunNamedCommand returns early on such a row, so its epilogue column
// has no effect and is given as None.
constexpr auto Nothing = nullptr;

}  // namespace

// A row's index is its code minus FirstNamedCommand, so a row goes where its code falls, not at
// the end by habit. Codes that carry a number still need rows, with no action, to keep the indexes
// unbroken. In a label, byte AF stands before the hot letter. The label is split after it because
// a hex escape takes in every hex digit that follows: written in one piece, the C of "Cut" would
// become part of the escape. The table is constexpr so that the order check can read it at compile
// time.
constexpr CommandRow CommandTable[] = {
    {CmdQuit, "quit", QuitCommand, None,
     "\xAF"
     "Quit"},
    {CmdExit, "exit", ExitCommand, None,
     "E\xAF"
     "xit"},
    {CmdCursorRight, "cursor right", CursorRight, Horizontal, NoMenu},
    {CmdCursorLeft, "cursor left", CursorLeft, Horizontal, NoMenu},
    {CmdCursorUp, "cursor up", CursorUp, Vertical, NoMenu},
    {CmdCursorDown, "cursor down", CursorDown, Vertical, NoMenu},
    {CmdScrollTextUp, "scroll text up", ScrollTextUp, Vertical, NoMenu},
    {CmdScrollTextDown, "scroll text down", ScrollTextDown, Vertical, NoMenu},
    {CmdScrollColumnLeft, "scroll column left", ScrollColumnLeft, Horizontal, NoMenu},
    {CmdScrollColumnRight, "scroll column right", ScrollColumnRight, Horizontal, NoMenu},
    // The keyboard layer flips the Insert state itself.
    {CmdInsertToggle, "insert toggle", Nothing, None, NoMenu},
    {CmdStartOfLine, "start of line", StartOfLine, Horizontal, NoMenu},
    {CmdEndOfLine, "end of line", EndOfLine, Horizontal, NoMenu},
    {CmdTopOfWindow, "top of window", TopOfWindow, Vertical, NoMenu},
    {CmdBottomOfWindow, "bottom of window", BottomOfWindow, Vertical, NoMenu},
    {CmdStartOfFile, "start of file", StartOfFile, Horizontal, NoMenu},
    {CmdEndOfFile, "end of file", EndOfFile, Horizontal, NoMenu},
    {CmdMiddleOfWindow, "middle of window", MiddleOfWindow, Vertical, NoMenu},
    {CmdPageUp, "page up", PageUp, Vertical, NoMenu},
    {CmdPageDown, "page down", PageDown, Vertical, NoMenu},
    {CmdHalfPageUp, "half page up", HalfPageUp, Vertical, NoMenu},
    {CmdHalfPageDown, "half page down", HalfPageDown, Vertical, NoMenu},
    {CmdWordRight, "word right", WordRight, Horizontal, NoMenu},
    {CmdWordLeft, "word left", WordLeft, Horizontal, NoMenu},
    {CmdGoToLine, "go to line", GoToLineCommand, Horizontal, NoMenu},
    {CmdGoBack, "go back", GoBackCommand, Horizontal, NoMenu},
    {CmdDeleteAtCursor, "delete at cursor", DeleteAtCursor, Edit, NoMenu},
    {CmdBackspace, "backspace", Backspace, Edit, NoMenu},
    {CmdDeleteLine, "delete line", DeleteLineCommand, Edit, NoMenu},
    {CmdDeleteToEndOfLine, "delete to end of line", DeleteToEndOfLine, Edit, NoMenu},
    {CmdTab, "tab", Tab, Edit, NoMenu},
    {CmdBackTab, "back tab", BackTab, Edit, NoMenu},
    {CmdTabSpacing, "tab spacing", TabSpacingCommand, None, NoMenu},
    {CmdWrite, "write marked text", WriteCommand, None,
     "\xAF"
     "Write"},
    {CmdEnter, "enter", Enter, Edit, NoMenu},
    {CmdFileMenu, "file menu", FileMenuCommand, None, NoMenu},
    {CmdOpen, "open file", OpenCommand, None,
     "\xAF"
     "Open"},
    {CmdNextFile, "next file", NextFile, None,
     "\xAF"
     "Next"},
    {CmdPreviousFile, "previous file", PreviousFile, None,
     "Pre\xAF"
     "vious"},
    {CmdDosShell, "dos shell", DosShellCommand, None,
     "\xAF"
     "Dos Shell"},
    {CmdMarkRight, "mark right", Marking<CmdMarkRight>, None, NoMenu},
    {CmdMarkLeft, "mark left", Marking<CmdMarkLeft>, None, NoMenu},
    {CmdMarkUp, "mark up", Marking<CmdMarkUp>, None, NoMenu},
    {CmdMarkDown, "mark down", Marking<CmdMarkDown>, None, NoMenu},
    {CmdMarkToEndOfLine, "mark to end of line", Marking<CmdMarkToEndOfLine>, None, NoMenu},
    {CmdMarkToStartOfLine, "mark to start of line", Marking<CmdMarkToStartOfLine>, None, NoMenu},
    {CmdMarkWordLeft, "mark word left", Marking<CmdMarkWordLeft>, None, NoMenu},
    {CmdMarkWordRight, "mark word right", Marking<CmdMarkWordRight>, None, NoMenu},
    {CmdRemoveMark, "remove mark", Unmark, None, NoMenu},
    {CmdCut, "cut", CutCommand, None,
     "\xAF"
     "Cut"},
    {CmdCopy, "copy", CopyCommand, None,
     "C\xAF"
     "opy"},
    {CmdPaste, "paste", PasteCommand, Edit,
     "\xAF"
     "Paste"},
    // 0x134 .. 0x14B: the bookmark ranges (CommandRanges).
    {CmdSetBookmarkFirst + 0, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 1, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 2, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 3, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 4, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 5, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 6, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 7, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 8, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 9, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkFirst + 10, "set bookmark", Nothing, None, NoMenu},
    {CmdSetBookmarkLast, "set bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 0, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 1, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 2, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 3, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 4, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 5, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 6, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 7, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 8, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 9, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkFirst + 10, "go to bookmark", Nothing, None, NoMenu},
    {CmdGoToBookmarkLast, "go to bookmark", Nothing, None, NoMenu},
    {CmdAutoIndentToggle, "auto indent toggle", ToggleAutoIndent, None, NoMenu},
    {CmdMacro, "macro", MacroCommand, None,
     "\xAF"
     "Macro"},
    {CmdSearchReplace, "search and replace", SearchReplaceCommand, None, NoMenu},
    {CmdFindNext, "find next", FindNextCommand, None, NoMenu},
    {CmdFindPrevious, "find previous", FindPreviousCommand, None, NoMenu},
    {CmdReplaceNext, "replace next", ReplaceNextCommand, None, NoMenu},
    {CmdMouseLeftPress, "mouse left press", MouseLeftPress, None, NoMenu},
    {CmdMouseDragMark, "mouse drag mark", MouseDragMark, None, NoMenu},
    {CmdShiftReleaseMark, "shift release mark", ShiftReleaseMark, None, NoMenu},
    {CmdPointerToggle, "pointer toggle", TogglePointer, None, NoMenu},
    {CmdMouseLeftRelease, "mouse left release", MouseLeftRelease, Horizontal, NoMenu},
    {CmdInformationBox, "information box", InformationBoxCommand, None, NoMenu},
    {NullCommand, "null command", Nothing, None, NoMenu},
    {CmdEditMenu, "edit menu", EditMenuCommand, None, NoMenu},
    {CmdMarkPageUp, "mark page up", Marking<CmdMarkPageUp>, None, NoMenu},
    {CmdMarkPageDown, "mark page down", Marking<CmdMarkPageDown>, None, NoMenu},
    {CmdToLower, "to lower case", ToLowerCommand, None,
     "To \xAF"
     "Lower"},
    {CmdToUpper, "to upper case", ToUpperCommand, None,
     "To \xAF"
     "Uppper"},
    {CmdFlipCase, "flip case", FlipCaseCommand, None,
     "\xAF"
     "Flip case"},
    {CmdSplitHorizontal, "split side by side", SplitSideBySide, None,
     "Split \xAF"
     "Hor"},
    {CmdSplitVertical, "split stacked", SplitStacked, None,
     "Split \xAF"
     "Ver."},
    {CmdUnsplit, "unsplit", Unsplit, None,
     "\xAF"
     "Unsplit"},
    {CmdNextWindow, "next window", NextWindow, None,
     "\xAF"
     "Next"},
    {CmdPreviousWindow, "previous window", PreviousWindow, None,
     "\xAF"
     "Previous"},
    {CmdWindowMenu, "window menu", WindowMenuCommand, None, NoMenu},
    {CmdOptionsMenu, "options menu", OptionsMenuCommand, None, NoMenu},
    {CmdUserScreen, "user screen", UserScreenCommand, None, NoMenu},
    {CmdAsciiChart, "ascii chart", AsciiChart, None,
     "\xAF"
     "Ascii chart"},
    {CmdUndelete, "undelete", UndeleteCommand, Edit,
     "Und\xAF"
     "elete"},
    {CmdHelp, "help", HelpCommand, None,
     "\xAF"
     "Help"},
    {CmdDeleteAllMacros, "delete all macros", DeleteAllMacrosCommand, None, NoMenu},
    {CmdVideoMode, "video mode", VideoModeDialog, None,
     "Video \xAF"
     "Mode"},
    {CmdDirectory, "directory", DirectoryCommand, None,
     "Director\xAF"
     "y"},
    {CmdClose, "close file", CloseCommand, None,
     "\xAF"
     "Close"},
    {CmdWordWrapToggle, "word wrap toggle", ToggleWordWrap, None, NoMenu},
    {CmdDeleteToStartOfLine, "delete to start of line", DeleteToStartOfLine, Edit, NoMenu},
    {CmdDeleteWordRight, "delete word right", DeleteWordRight, Edit, NoMenu},
    {CmdDeleteWordLeft, "delete word left", DeleteWordLeft, Edit, NoMenu},
    {CmdSave, "save", SaveCommand, None,
     "\xAF"
     "Save"},
    {CmdPrint, "print", PrintCommand, None,
     "\xAF"
     "Print"},
    {CmdFormFeed, "form feed", FormFeedCommand, None,
     "\xAF"
     "Form feed"},
    {CmdReadInsert, "insert file", InsertFileCommand, None,
     "\xAF"
     "Read/insert"},
    {CmdBlockModeToggle, "block mode toggle", ToggleBlockMode, None, NoMenu},
    {CmdSaveAs, "save as", SaveAsCommand, None,
     "Save \xAF"
     "As"},
    {CmdBracketForward, "bracket forward", MatchForwardCommand, None, NoMenu},
    {CmdBracketBackward, "bracket backward", MatchBackwardCommand, None, NoMenu},
    // 0x17A .. 0x182: the show file range (CommandRanges).
    {CmdShowFileFirst + 0, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 1, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 2, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 3, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 4, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 5, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 6, "show file", Nothing, None, NoMenu},
    {CmdShowFileFirst + 7, "show file", Nothing, None, NoMenu},
    {CmdShowFileLast, "show file", Nothing, None, NoMenu},
    {CmdReadOnlyToggle, "read-only toggle", ReadOnlyToggleCommand, None, NoMenu},
    {CmdMarkToStartOfFile, "mark to start of file", Marking<CmdMarkToStartOfFile>, None, NoMenu},
    {CmdMarkToEndOfFile, "mark to end of file", Marking<CmdMarkToEndOfFile>, None, NoMenu},
    {CmdMarkToTopOfWindow, "mark to top of window", Marking<CmdMarkToTopOfWindow>, None, NoMenu},
    {CmdMarkToBottomOfWindow, "mark to bottom of window", Marking<CmdMarkToBottomOfWindow>, None, NoMenu},
    {CmdMarkToMiddleOfWindow, "mark to middle of window", Marking<CmdMarkToMiddleOfWindow>, None, NoMenu},
    {CmdScrollBarClick, "scroll bar click", ScrollBarClick, None, NoMenu},
    {CmdToggleScrollBars, "scroll bars toggle", ToggleScrollBars, None, NoMenu},
    {CmdDragBelow, "drag below", DragBelowCommand, None, NoMenu},
    {CmdDragAbove, "drag above", DragAboveCommand, None, NoMenu},
    {CmdMouseCtrlRelease, "mouse ctrl release", MouseCtrlRelease, Horizontal, NoMenu},
    {CmdAbout, "about", AboutCommand, None,
     "A\xAF"
     "bout"},
    {CmdMarkToNextMatch, "mark to next match", MarkToNextMatchCommand, None, NoMenu},
    {CmdMarkToPreviousMatch, "mark to previous match", MarkToPreviousMatchCommand, None, NoMenu},
    // 0x191 .. 0x19C: the mark to bookmark range (CommandRanges).
    {CmdMarkToBookmarkFirst + 0, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 1, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 2, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 3, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 4, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 5, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 6, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 7, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 8, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 9, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkFirst + 10, "mark to bookmark", Nothing, None, NoMenu},
    {CmdMarkToBookmarkLast, "mark to bookmark", Nothing, None, NoMenu},
    {CmdExtendMarkToCursor, "extend mark to cursor", ExtendMarkToCursor, None, NoMenu},
    {CmdReloadFile, "reload the file from disk", ReloadCommand, None, NoMenu},
    {CmdUndo, "undo", Nothing, None, NoMenu},
    {CmdRedo, "redo", Nothing, None, NoMenu},
    {CmdSwitchCharacterSet, "switch the character set", SwitchCharacterSetCommand, None, NoMenu},
};

namespace {

// Runs in the compiler only, through the assertion below, and costs nothing at run time. If the
// rows of cursor up and cursor down changed places, the test would fail at index 4 and the build
// would stop. FindCommandRow depends on this, since it indexes without comparing codes.
constexpr bool RowsInCodeOrder() {
    // The bound is the header's NamedCommandCount, the same constant that sizes the table, so the
    // loop covers the whole array and cannot read past it.
    for (int i = 0; i < NamedCommandCount; i++)
        if (CommandTable[i].code != FirstNamedCommand + i) return false;
    return true;
}
// The header gives the table its size, so a missing row would be a zero
// row at the end: the order check catches it as it catches a misplaced one.
static_assert(RowsInCodeOrder(), "one row per named command, in code order");

// What each CommandEpilogue runs.
void (*const EpilogueActions[])() = {nullptr, MotionEpilogueHorizontal, MotionEpilogueVertical, EditEpilogue};
// The array is indexed by the enum's value, 0 to 3, so it needs four entries in the enum's order.
// The assertion compares the count alone, and takes EpilogueEdit as the last value: a new epilogue
// needs an entry here and a changed assertion.
static_assert(sizeof EpilogueActions / sizeof EpilogueActions[0] == EpilogueEdit + 1);

}  // namespace

// The action receives the distance from first, so numbers start at 0: CmdSetBookmarkFirst + 3
// calls SetBookmark(3). The bookmark ranges have twelve codes each, giving 0 to 11, and the show
// file range has nine, giving 0 to 8. Those codes also have rows in CommandTable, but with a null
// action, so the work is done from this table alone. A handler must accept every number its range
// can produce, which matters when a range is widened.
const CommandRange CommandRanges[] = {
    {FirstMacroCommand, LastMacroCommand, PlayMacro},
    {CmdSetBookmarkFirst, CmdSetBookmarkLast, SetBookmark},
    {CmdGoToBookmarkFirst, CmdGoToBookmarkLast, GoToBookmark},
    {CmdMarkToBookmarkFirst, CmdMarkToBookmarkLast, MarkToBookmark},
    {CmdShowFileFirst, CmdShowFileLast, ShowFileInWindow},
};
// Counted from the initializer, so a new range needs no second edit. It is exported because the
// header declares the array without a size, and code that sees only the header cannot use sizeof
// on it.
const int CommandRangeCount = (int)(sizeof CommandRanges / sizeof CommandRanges[0]);

// A direct index instead of a search, valid because the assertion above has proved the order. The
// pointer leads into the constant table, so the caller neither frees nor changes it.
const CommandRow* FindCommandRow(uint16_t code) {
    // Both ends are tested before the subtraction, as a code below the first would give a negative
    // index. LastNamedCommand has to agree with NamedCommandCount, or a code near the end would be
    // refused or would index past the table.
    if (code < FirstNamedCommand || code > LastNamedCommand) return nullptr;
    // CmdExit, the second code, gives index 1.
    return &CommandTable[code - FirstNamedCommand];
}

// A linear search with both ends included; if ranges ever overlapped, the earlier entry would win.
// It returns the range and not the number, so the caller subtracts first itself before calling the
// action.
const CommandRange* FindCommandRange(uint16_t code) {
    for (const CommandRange& r : CommandRanges)
        if (code >= r.first && code <= r.last) return &r;
    // Null means that the code carries no number. It says nothing about whether the code is a
    // named command, which FindCommandRow answers.
    return nullptr;
}

// Handles the codes of CommandTable alone. A bookmark or show file code passed here does nothing,
// because its row has no action; such codes have to be run through their CommandRange.
void RunNamedCommand(uint16_t code) {
    const CommandRow* row = FindCommandRow(code);
    // Two cases end here: a code outside the table, and a row without an action, such as the
    // insert toggle. Neither runs an epilogue.
    if (!row || !row->action) return;
    // The action comes first because the epilogue settles the state it leaves behind. An action
    // may dispatch another command, as ScrollBarClick does; that command then brings its own
    // epilogue, which is why the outer row has none.
    row->action();
    // EpilogueNone selects the null entry at index 0, hence the test before the call. Actions
    // return nothing, so the epilogue also follows one that gave up early: go to line runs the
    // horizontal epilogue even after Esc. An action that must avoid this needs None in its row and
    // has to call the epilogue itself.
    if (EpilogueActions[row->epilogue]) EpilogueActions[row->epilogue]();
}
