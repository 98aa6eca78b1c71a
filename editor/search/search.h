// search: search and replace, bracket matching; may use files, edit,
// widgets, screen, options, text and base.
//
// Literal search and replace in the current file: the search and replace
// strings with their switches, the search primitives (forward, backward
// with or without the skip rule, each with the loop rule), the Replace All
// engine, and the commands built on them (the search / replace dialogue,
// find next and previous, replace next, mark to the next or previous match).
//
// Invariants: a match lies within one line; an empty search string matches
// nothing; case folding touches only the letters a-z / A-Z, and in a UTF-8
// file every letter whose other case has as many bytes (é and É, Ж and ж;
// a match is always as long as the search string). The primitives
// and the engine only read and change text through the line store and draw
// nothing; the commands show their boxes through editor/widgets.
#pragma once
#include <cstdint>

#include "editor/text/linestore.h"

constexpr int SearchStringMax = 40;  // characters of either string

extern char SearchString[SearchStringMax + 1];   // starts as one blank
extern char ReplaceString[SearchStringMax + 1];  // starts as one blank
// The switches of "Search Settings" (0 or 1, edited by the option dialog).
extern uint8_t SearchForward, SearchCaseSensitive, SearchLoop, SearchNoSearch;

// A search result: at.line is -1 when nothing was found; looped says the
// match was found in the pass that wrapped round the file ("Loop").
struct SearchHit {
    TextPosition at;
    bool looped;
};

// Within one line of length bytes: the leftmost occurrence starting at or
// after column from, or the rightmost one lying wholly before column limit
// (the whole line when limit is beyond it). -1 when none. With utf8 the
// text and pattern are UTF-8 and case folds every letter (see above).
int32_t FindFirstIn(const char* text, int32_t length, int32_t from, const char* pattern, int32_t count,
                    bool caseSensitive, bool utf8 = false);
int32_t FindLastBefore(const char* text, int32_t length, int32_t limit, const char* pattern, int32_t count,
                       bool caseSensitive, bool utf8 = false);

// The primitives, with SearchString, "Case sensitive" and "Loop" as they
// stand. Forward from (line, column) looks from column + 1 on.
SearchHit SearchForwardFrom(TextPosition from);
SearchHit SearchForwardFromCursor();
// Backward from a position: occurrences wholly before its column, then the
// earlier lines. With the skip rule, when the column is less than the
// string's length (nothing can fit before it), the search starts on the
// previous line instead (on the last line from line 0). The column itself
// stays the limit: moving it back by the length would pass over the
// occurrence right before the cursor (after Find next, the previous match).
SearchHit SearchBackwardFrom(TextPosition from, bool skipRule);
SearchHit SearchBackwardFromCursor(bool skipRule);

// Replace All from start, forward or backward, without drawing: every
// replacement removes the match and inserts ReplaceString. Forward, each
// search begins after the text just inserted; backward, before the match
// just replaced. It ends at the first search that finds nothing, or, once a
// search has wrapped round the file, at a match that lies past the starting
// point again (so a replacement containing the search string is never
// replaced a second time) or at a second wrap.
struct ReplaceAllResult {
    int64_t count;           // replacements made
    int64_t removed;         // matches removed (more than count when an insertion failed)
    TextPosition nextStart;  // where the cursor goes afterwards
    bool looped;             // a search wrapped round the file
};
ReplaceAllResult ReplaceAllMatches(TextPosition start, bool forward);

// The commands (each complete: no epilogue follows them).
void SearchReplaceCommand();        // 0x14E
void FindNextCommand();             // 0x14F
void FindPreviousCommand();         // 0x150
void ReplaceNextCommand();          // 0x151
void MarkToNextMatchCommand();      // 0x18F
void MarkToPreviousMatchCommand();  // 0x190
