// The help viewer's window arithmetic and link movement rules. Pure.
// Links are in text order (by line, then column); the rules rely on it.
#include "helpview/navigation.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

bool Within(int column, const LinkEntry& range) { return column >= range.firstColumn && column <= range.lastColumn; }

void FitLastLine(PageView* view) { view->lastLine = Min(view->topLine + HelpPageStep, view->lineCount - 1); }

}  // namespace

void ViewOpen(PageView* view, int page, int lineCount, int topLine) {
    view->page = page;
    // At least one line, so that lastLine cannot fall to -1, below topLine.
    view->lineCount = lineCount < 1 ? 1 : lineCount;
    view->topLine = (topLine < 0 || topLine >= view->lineCount) ? 0 : topLine;
    FitLastLine(view);
    view->selected = -1;
}

int ViewRowOfLine(const PageView* view, int line) { return line + 1 - view->topLine; }

int LinkVisible(const LinkTable* links, const PageView* view, int index) {
    // An index outside the table gives 0, so the rules may probe one step past either end.
    if (index < 0 || index >= links->count) return 0;
    int row = ViewRowOfLine(view, links->links[index].line);
    return row >= HelpWindowFirstRow && row <= HelpWindowLastRow;
}

int LinkShown(const LinkTable* links, const PageView* view, int index) {
    // firstColumn counts from 0 and window columns from 1: a link starting at 77 is shown, one at
    // 78 is not.
    return LinkVisible(links, view, index) && links->links[index].firstColumn + 1 <= HelpWindowColumns;
}

namespace {

// A link on a row of the window whose text lies past its last column.
bool OffToTheRight(const LinkTable* links, const PageView* view, int index) {
    return LinkVisible(links, view, index) && !LinkShown(links, view, index);
}

}  // namespace

// Next and previous step over links on the window's rows whose text lies
// past its right edge: the selection is always a link the user can see.
int RuleNext(const LinkTable* links, const PageView* view) {
    int next = view->selected < 0 ? 0 : view->selected + 1;
    while (OffToTheRight(links, view, next)) next++;
    if (LinkShown(links, view, next)) return next;
    // The next link is outside the window or past the table, so start over with the first one
    // shown; this may be the current selection again.
    for (int i = 0; i < links->count; i++) {
        int line = links->links[i].line;
        if (line >= view->topLine && line <= view->lastLine && LinkShown(links, view, i)) return i;
    }
    return -1;
}

int RulePrevious(const LinkTable* links, const PageView* view) {
    if (view->selected < 0) return view->selected;
    int previous = view->selected - 1;
    while (previous >= 0 && OffToTheRight(links, view, previous)) previous--;
    // previous may be -1 here, which LinkShown refuses; without a wrap the selection then stays.
    if (LinkShown(links, view, previous)) return previous;
    return view->selected;
}

int RuleBelow(const LinkTable* links, const PageView* view) {
    int s = view->selected;
    if (!LinkVisible(links, view, s)) return -1;
    const LinkEntry& from = links->links[s];
    // From the bottom row, the line below is outside the window.
    if (from.line == view->topLine + HelpPageStep) return -1;
    for (int i = s + 1; i < links->count; i++) {
        const LinkEntry& to = links->links[i];
        if (to.line == from.line) continue;
        // Text order ends the search: only the adjacent line counts, even if it holds no link.
        if (to.line > from.line + 1) break;
        if (!LinkShown(links, view, i)) continue;
        // One end of the target must lie within the selected link's columns: from 10..20, a link
        // at 5..12 matches, one at 21..25 does not.
        if (Within(to.firstColumn, from) || Within(to.lastColumn, from)) return i;
    }
    return -1;
}

int RuleAbove(const LinkTable* links, const PageView* view) {
    int s = view->selected;
    if (!LinkVisible(links, view, s)) return -1;
    const LinkEntry& from = links->links[s];
    if (from.line == view->topLine) return -1;
    // Walking backwards makes the rightmost match on the line above win, where RuleBelow takes the
    // leftmost.
    for (int i = s - 1; i >= 0; i--) {
        const LinkEntry& to = links->links[i];
        if (to.line == from.line) continue;
        if (to.line < from.line - 1) break;
        if (!LinkShown(links, view, i)) continue;
        if (Within(to.firstColumn, from) || Within(to.lastColumn, from)) return i;
    }
    return -1;
}

int ViewLineForward(PageView* view) {
    if (view->lastLine >= view->lineCount - 1) return 0;
    view->topLine++;
    view->lastLine++;
    return 1;
}

int ViewLineBack(PageView* view) {
    if (view->topLine <= 0) return 0;
    // A full window moves both ends; a shorter one at the page's end grows instead, 21..29
    // becoming 20..29.
    if (view->lastLine == view->topLine + HelpPageStep) view->lastLine--;
    view->topLine--;
    return 1;
}

int ViewPageForward(PageView* view) {
    if (view->lastLine >= view->lineCount - 1) return 0;
    // The old bottom line becomes the new top: 50 lines are shown as 0..21, 21..42, 42..49.
    view->topLine = view->lastLine;
    FitLastLine(view);
    return 1;
}

int ViewPageBack(PageView* view) {
    if (view->topLine <= 0) return 0;
    view->topLine = Max(view->topLine - HelpPageStep, 0);
    FitLastLine(view);
    return 1;
}

int LinkAtCell(const LinkTable* links, const PageView* view, int row, int column) {
    if (row < HelpWindowFirstRow || row > HelpWindowLastRow) return -1;
    if (column < 1 || column > HelpWindowColumns) return -1;
    for (int i = 0; i < links->count; i++) {
        const LinkEntry& link = links->links[i];
        // Cell columns count from 1, link columns from 0.
        if (ViewRowOfLine(view, link.line) == row && Within(column - 1, link)) return i;
    }
    return -1;
}
