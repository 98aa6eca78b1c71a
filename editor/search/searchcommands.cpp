// The command table of search, brackets, case, the ASCII chart, inserting a
// file and bookmarks. Plain data: the functions named here do all the work.
#include "editor/search/searchcommands.h"

#include "editor/edit/bookmarks.h"
#include "editor/edit/case.h"
#include "editor/files/insertfile.h"
#include "editor/search/brackets.h"
#include "editor/search/search.h"
#include "editor/ui/asciichart.h"

// Maps command codes to the functions that carry them out, in two tables. Single codes pair with
// functions that take no argument, and FindSearchCommand looks them up through FindCommandIn.
// Bookmark codes come in runs whose functions take a number, so they have a table of their own.
// FindSearchCommand does not look there, and a caller must search the ranges itself.
const EditCommand SearchCommandTable[] = {
    {CmdSearchReplace, SearchReplaceCommand},
    {CmdFindNext, FindNextCommand},
    {CmdFindPrevious, FindPreviousCommand},
    {CmdReplaceNext, ReplaceNextCommand},
    {CmdToLower, ToLowerCommand},
    {CmdToUpper, ToUpperCommand},
    {CmdFlipCase, FlipCaseCommand},
    {CmdAsciiChart, AsciiChart},
    {CmdReadInsert, InsertFileCommand},
    {CmdBracketForward, MatchForwardCommand},
    {CmdBracketBackward, MatchBackwardCommand},
    {CmdMarkToNextMatch, MarkToNextMatchCommand},
    {CmdMarkToPreviousMatch, MarkToPreviousMatchCommand},
};
// The size must be taken here, where the array is complete: the header declares it without bounds,
// so sizeof would not compile elsewhere.
const int SearchCommandCount = sizeof SearchCommandTable / sizeof SearchCommandTable[0];

// With go to starting at 0x140, code 0x142 runs GoToBookmark(2).
const SearchCommandRange SearchCommandRanges[] = {
    {CmdSetBookmarkFirst, CmdSetBookmarkLast, SetBookmark},
    {CmdGoToBookmarkFirst, CmdGoToBookmarkLast, GoToBookmark},
    {CmdMarkToBookmarkFirst, CmdMarkToBookmarkLast, MarkToBookmark},
};
const int SearchCommandRangeCount = sizeof SearchCommandRanges / sizeof SearchCommandRanges[0];

const EditCommand* FindSearchCommand(uint16_t code) {
    return FindCommandIn(SearchCommandTable, SearchCommandCount, code);
}
