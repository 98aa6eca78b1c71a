// Search and replace: the primitives over the current file's lines, the
// Replace All engine, and the commands with their dialogs. The primitives
// and the engine draw nothing and ask nothing; only the commands below
// them talk to the user. Text changes go through the line store.
#include "editor/search/search.h"

#include <climits>
#include <cstring>

#include "common/platform/utf8.h"
#include "common/textcase.h"

#include "editor/base/format.h"
#include "editor/edit/marks.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/dialog.h"
#include "editor/widgets/events.h"

char SearchString[SearchStringMax + 1] = " ";
char ReplaceString[SearchStringMax + 1] = " ";
uint8_t SearchForward = 1, SearchCaseSensitive = 0, SearchLoop = 1, SearchNoSearch = 0;

namespace {

constexpr int LoopedMilliseconds = 500;

inline uint8_t Fold(uint8_t c) { return c >= 'a' && c <= 'z' ? (uint8_t)(c - 'a' + 'A') : c; }

// Ignoring case in UTF-8: character by character, each of the pattern's
// length in bytes; a byte that is not UTF-8 is compared as in a PC 437 file.
bool MatchesUtf8At(const uint8_t* text, const uint8_t* pattern, int32_t count) {
    for (int32_t i = 0; i < count;) {
        uint32_t t = 0, p = 0;
        int n = Utf8Decode(pattern + i, count - i, &p);
        if (n <= 1 || Utf8Decode(text + i, count - i, &t) != n) {
            if (Fold(text[i]) != Fold(pattern[i])) return false;
            i++;
            continue;
        }
        if (t != p && TextFoldCase(t) != TextFoldCase(p)) return false;
        i += n;
    }
    return true;
}

bool MatchesAt(const char* text, const char* pattern, int32_t count, bool caseSensitive, bool utf8) {
    if (caseSensitive) return memcmp(text, pattern, (size_t)count) == 0;
    if (utf8) return MatchesUtf8At((const uint8_t*)text, (const uint8_t*)pattern, count);
    for (int32_t i = 0; i < count; i++)
        if (Fold((uint8_t)text[i]) != Fold((uint8_t)pattern[i])) return false;
    return true;
}

bool Utf8File() { return CurrentFile != nullptr && CurrentFile->charset == CharsetUtf8; }

int32_t PatternLength() { return (int32_t)strlen(SearchString); }

bool HaveText() { return CurrentFile != nullptr && CurrentFile->lineTable != nullptr && CurrentFile->lineCount > 0; }

int32_t FirstInLine(int32_t line, int32_t from) {
    const char* text = LineText(line);
    if (text == nullptr) return -1;
    return FindFirstIn(text, (int32_t)strlen(text), from, SearchString, PatternLength(), SearchCaseSensitive != 0,
                       Utf8File());
}

int32_t LastInLine(int32_t line, int32_t limit) {
    const char* text = LineText(line);
    if (text == nullptr) return -1;
    return FindLastBefore(text, (int32_t)strlen(text), limit, SearchString, PatternLength(), SearchCaseSensitive != 0,
                          Utf8File());
}

const SearchHit NoHit = {{-1, 0}, false};

}  // namespace

int32_t FindFirstIn(const char* text, int32_t length, int32_t from, const char* pattern, int32_t count,
                    bool caseSensitive, bool utf8) {
    if (count <= 0 || text == nullptr || length < count) return -1;
    if (from < 0) from = 0;
    uint8_t first = (uint8_t)pattern[0];
    uint8_t firstFolded = Fold(first);
    // The two cases of a letter beyond ASCII may differ in their first byte.
    bool filter = caseSensitive || !utf8 || first < 0x80;
    for (int32_t s = from; s <= length - count; s++) {
        uint8_t c = (uint8_t)text[s];
        if (filter && (caseSensitive ? c != first : Fold(c) != firstFolded)) continue;
        if (MatchesAt(text + s, pattern, count, caseSensitive, utf8)) return s;
    }
    return -1;
}

int32_t FindLastBefore(const char* text, int32_t length, int32_t limit, const char* pattern, int32_t count,
                       bool caseSensitive, bool utf8) {
    if (count <= 0 || text == nullptr) return -1;
    if (limit > length) limit = length;
    for (int32_t s = limit - count; s >= 0; s--)
        if (MatchesAt(text + s, pattern, count, caseSensitive, utf8)) return s;
    return -1;
}

SearchHit SearchForwardFrom(TextPosition from) {
    if (!HaveText() || PatternLength() == 0) return NoHit;
    int32_t last = CurrentFile->lineCount - 1;
    int32_t line = from.line < 0 ? 0 : (from.line > last ? last : from.line);
    int32_t column = from.column < -1 ? -1 : from.column;
    int32_t at = column == INT32_MAX ? -1 : FirstInLine(line, column + 1);
    if (at >= 0) return {{line, at}, false};
    for (int32_t l = line + 1; l <= last; l++)
        if ((at = FirstInLine(l, 0)) >= 0) return {{l, at}, false};
    if (SearchLoop)
        for (int32_t l = 0; l <= line; l++)
            if ((at = FirstInLine(l, 0)) >= 0) return {{l, at}, true};
    return NoHit;
}

SearchHit SearchForwardFromCursor() { return SearchForwardFrom(CursorPosition()); }

SearchHit SearchBackwardFrom(TextPosition from, bool skipRule) {
    if (!HaveText() || PatternLength() == 0) return NoHit;
    int32_t last = CurrentFile->lineCount - 1;
    int32_t line = from.line < 0 ? 0 : (from.line > last ? last : from.line);
    int64_t limit = from.column < 0 ? 0 : from.column;
    if (skipRule && limit < PatternLength()) {
        // No occurrence fits before the cursor: the previous line, or the
        // last one from line 0 whatever "Loop" says.
        line = line == 0 ? last : line - 1;
        limit = LineLength(line);
    }
    int32_t at = LastInLine(line, (int32_t)limit);
    if (at >= 0) return {{line, at}, false};
    for (int32_t l = line - 1; l >= 0; l--)
        if ((at = LastInLine(l, INT32_MAX)) >= 0) return {{l, at}, false};
    if (SearchLoop)
        for (int32_t l = last; l >= line; l--)
            if ((at = LastInLine(l, INT32_MAX)) >= 0) return {{l, at}, true};
    return NoHit;
}

SearchHit SearchBackwardFromCursor(bool skipRule) { return SearchBackwardFrom(CursorPosition(), skipRule); }

namespace {

// Removes the match's characters and inserts the replacement: 0, or -1
// when the insertion failed (the line store has said so; the match stays
// removed).
int ReplaceAt(TextPosition at, int32_t matchLength) {
    DeleteChars(at.line, at.column, matchLength);
    if (CurrentFile != nullptr) CurrentFile->modified = 1;
    return InsertText(ReplaceString, (int32_t)strlen(ReplaceString), at.column, at.line);
}

}  // namespace

ReplaceAllResult ReplaceAllMatches(TextPosition start, bool forward) {
    ReplaceAllResult result = {0, 0, start, false};
    int32_t n = PatternLength();
    int32_t m = (int32_t)strlen(ReplaceString);
    if (n == 0 || !HaveText()) return result;
    // The starting point on its line: forward, the first column the first
    // pass looks at; backward, the column the first pass ends before.
    int64_t boundary = forward ? (int64_t)start.column + 1 : start.column;
    bool wrapped = false;
    TextPosition from = start;
    for (;;) {
        SearchHit hit = forward ? SearchForwardFrom(from) : SearchBackwardFrom(from, false);
        if (hit.at.line < 0) break;
        if (hit.looped) {
            if (wrapped) break;
            wrapped = result.looped = true;
        }
        TextPosition at = hit.at;
        bool onStartLine = at.line == start.line;
        if (wrapped) {
            bool past = forward ? at.line > start.line || (onStartLine && at.column >= boundary)
                                : at.line < start.line || (onStartLine && at.column + n <= boundary);
            if (past) break;
        }
        bool inserted = ReplaceAt(at, n) == 0;
        result.removed++;
        if (inserted) result.count++;
        int32_t grown = inserted ? m : 0;
        // Keep the starting point on the same text when its line changes
        // before it; a match across it (forward) moves it past the insertion.
        if (onStartLine) {
            if (at.column + n <= boundary) boundary += grown - n;
            else if (forward && at.column < boundary) boundary = at.column + grown;
        }
        from = forward ? TextPosition{at.line, at.column + grown - 1} : at;
        result.nextStart = from;
    }
    return result;
}

// ---------------------------------------------------------------------------
// The commands.

namespace {

OptionItem SearchSettingsItems[] = {
    {"\xAF"
     "Forward",
     &SearchForward, 'b'},
    {"\xAF"
     "Case sensitive",
     &SearchCaseSensitive, 'b'},
    {"\xAF"
     "Loop",
     &SearchLoop, 'b'},
    {"\xAF"
     "No search",
     &SearchNoSearch, 'b'},
    {"\xAF"
     "Replace...",
     nullptr, 0},
};
OptionItem ReplaceOptionItems[] = {
    {"Replace \xAF"
     "Once",
     nullptr, 0},
    {"Replace \xAF"
     "All",
     nullptr, 0},
    {"\xAF"
     "Prompt",
     nullptr, 0},
};
constexpr int SearchSettingsCount = sizeof SearchSettingsItems / sizeof SearchSettingsItems[0];
constexpr int ReplaceOptionCount = sizeof ReplaceOptionItems / sizeof ReplaceOptionItems[0];

uint8_t UpperKey(uint16_t k) {
    if (k >= 0x80) return 0;
    return Fold((uint8_t)k);
}

void AnnounceLooped() {
    InfoBox("Looped", 1);
    Sleep(LoopedMilliseconds);
    InfoBox("Looped", 2);
}

void NotFound() { MessageBox("Not found."); }

// The match becomes the mark, drawn highlighted at once.
void MarkMatch(TextPosition at) {
    MarkStart = at;
    MarkEnd = {at.line, at.column + PatternLength() - 1};
    MarkExtending = false;
    MarkDefined = true;
    if (CurrentWindow != nullptr) ColourMark();
}

// Cursor to the match, marked and highlighted; "Looped" when it wrapped.
void ShowMatch(const SearchHit& hit) {
    ShowPosition(hit.at.line, hit.at.column);
    MarkMatch(hit.at);
    if (hit.looped) AnnounceLooped();
}

// Replaces the marked match and redraws: the cursor stays on its start.
void ReplaceShown(TextPosition at) {
    ReplaceAt(at, PatternLength());
    ShowPosition(at.line, at.column);
    Unmark();
}

enum ReplaceMode : uint8_t { PlainSearch, ReplaceOnce, ReplaceAll, ReplacePrompt, ReplaceCancelled };

ReplaceMode AskReplaceMode() {
    if (InputLine(SearchStringMax, "Enter replace string", ReplaceString) == KeyEsc) return ReplaceCancelled;
    switch (UpperKey(OptionDialog(ReplaceOptionCount, "Replace Options", ReplaceOptionItems))) {
        case 'O': return ReplaceOnce;
        case 'A': return ReplaceAll;
        case 'P': return ReplacePrompt;
        default: return PlainSearch;
    }
}

SearchHit SearchOnce() { return SearchForward ? SearchForwardFromCursor() : SearchBackwardFromCursor(false); }

void ReportReplacements(int64_t count) {
    char text[64];
    FormatIntoSized(text, sizeof text, "%d replacements", (int)(count > INT_MAX ? INT_MAX : count));
    MessageBox(text);
}

void RunReplaceAll() {
    ReplaceAllResult r = ReplaceAllMatches(CursorPosition(), SearchForward != 0);
    if (r.removed == 0) {
        NotFound();
        return;
    }
    MarkDefined = MarkExtending = false;
    if (r.looped) AnnounceLooped();
    ShowPosition(r.nextStart.line, r.nextStart.column);
    RedrawFileWindows();
    DrawStatusLine();
    ReportReplacements(r.count);
}

void RunPrompt() {
    for (;;) {
        SearchHit hit = SearchOnce();
        if (hit.at.line < 0) break;
        ShowMatch(hit);
        DrawStatusLine();  // where the match is, while the question waits
        uint8_t answer = ChoicePrompt("Replace ? (Y/N/Q to quit)", "YyNnQq");
        if (answer == 'Q') return;
        if (answer == 'Y') ReplaceShown(hit.at);
    }
    NotFound();
}

}  // namespace

void SearchReplaceCommand() {
    SearchNoSearch = 0;
    if (InputLine(SearchStringMax, "Enter search string", SearchString) == KeyEsc) return;
    ReplaceMode mode = PlainSearch;
    if (UpperKey(OptionDialog(SearchSettingsCount, "Search Settings", SearchSettingsItems)) == 'R') {
        mode = AskReplaceMode();
        if (mode == ReplaceCancelled) return;
    }
    if (SearchNoSearch) return;
    if (mode == ReplaceAll) {
        RunReplaceAll();
        return;
    }
    if (mode == ReplacePrompt) {
        RunPrompt();
        return;
    }
    SearchHit hit = SearchOnce();
    if (hit.at.line < 0) {
        NotFound();
        return;
    }
    ShowMatch(hit);
    if (mode == ReplaceOnce) ReplaceShown(hit.at);
}

void FindNextCommand() {
    SearchHit hit = SearchForwardFromCursor();
    if (hit.at.line < 0) NotFound();
    else ShowMatch(hit);
}

void FindPreviousCommand() {
    SearchHit hit = SearchBackwardFromCursor(true);
    if (hit.at.line < 0) NotFound();
    else ShowMatch(hit);
}

void ReplaceNextCommand() {
    SearchHit hit = SearchForwardFromCursor();
    if (hit.at.line < 0) {
        NotFound();
        return;
    }
    ShowMatch(hit);
    ReplaceShown(hit.at);
}

namespace {

// Marks from the cursor to a match found with "Loop" off; no mark (and the
// old one taken off the screen) when there is none.
void MarkToMatch(bool forward) {
    uint8_t loop = SearchLoop;
    SearchLoop = 0;
    TextPosition cursor = CursorPosition();
    SearchHit hit = forward ? SearchForwardFrom(cursor) : SearchBackwardFrom(cursor, false);
    SearchLoop = loop;
    if (hit.at.line < 0) {
        bool shown = MarkDefined || MarkExtending;
        MarkDefined = MarkExtending = false;
        if (shown) RedrawFileWindows();
        return;
    }
    MarkStart = cursor;
    MarkEnd = forward ? TextPosition{hit.at.line, hit.at.column - 1} : hit.at;
    MarkExtending = false;
    MarkDefined = true;
    FinishMark();
    ShowPosition(hit.at.line, hit.at.column);
}

}  // namespace

void MarkToNextMatchCommand() { MarkToMatch(true); }
void MarkToPreviousMatchCommand() { MarkToMatch(false); }
