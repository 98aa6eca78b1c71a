// The command table of search, brackets, case, the ASCII chart, inserting a
// file and bookmarks. Plain data: the functions named here do all the work.
#include "editor/search/searchcommands.h"

#include "editor/edit/bookmarks.h"
#include "editor/edit/case.h"
#include "editor/files/insertfile.h"
#include "editor/search/brackets.h"
#include "editor/search/search.h"
#include "editor/ui/asciichart.h"

const EditCommand SearchCommandTable[] = {
    {0x14E, SearchReplaceCommand},
    {0x14F, FindNextCommand},
    {0x150, FindPreviousCommand},
    {0x151, ReplaceNextCommand},
    {0x15C, ToLowerCommand},
    {0x15D, ToUpperCommand},
    {0x15E, FlipCaseCommand},
    {0x167, AsciiChart},
    {0x175, InsertFileCommand},
    {0x178, MatchForwardCommand},
    {0x179, MatchBackwardCommand},
    {0x18F, MarkToNextMatchCommand},
    {0x190, MarkToPreviousMatchCommand},
};
const int SearchCommandCount = sizeof SearchCommandTable / sizeof SearchCommandTable[0];

const SearchCommandRange SearchCommandRanges[] = {
    {0x134, 0x13F, SetBookmark},
    {0x140, 0x14B, GoToBookmark},
    {0x191, 0x19C, MarkToBookmark},
};
const int SearchCommandRangeCount = sizeof SearchCommandRanges / sizeof SearchCommandRanges[0];

const EditCommand* FindSearchCommand(uint16_t code) {
    return FindCommandIn(SearchCommandTable, SearchCommandCount, code);
}
