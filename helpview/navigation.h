// What the help viewer's window shows of a page and how the selection and
// the window move: the link rules next, previous, below and above, line and
// page scrolling, and the link under a cell. Pure: no screen, no input.
//
// Invariants of a PageView: 0 <= topLine <= lastLine < lineCount and
// lastLine = min(topLine + 21, lineCount - 1) after every full redraw; a
// line scroll keeps lastLine - topLine <= 21. selected is -1 or an index of
// the page's LinkTable.
#pragma once

#include "helpview/helpfile.h"

constexpr int HelpWindowLines = 22;  // text rows 1..22
constexpr int HelpWindowFirstRow = 1;
constexpr int HelpWindowLastRow = 22;
constexpr int HelpWindowColumns = HelpTextColumns;  // text columns 1..78
constexpr int HelpPageStep = 21;                    // PgDn/PgUp keep one line of overlap

struct PageView {
    int page;
    int topLine;
    int lastLine;
    int lineCount;
    int selected;
};

// Starts the view of a page of lineCount lines at the requested top line
// (0 when it lies beyond the page); nothing selected.
void ViewOpen(PageView* view, int page, int lineCount, int topLine);
// Screen row of a page line (may lie outside the window).
int ViewRowOfLine(const PageView* view, int line);
int LinkVisible(const LinkTable* links, const PageView* view, int index);
// Visible, and the first character of its text lies within the window's
// columns (a link further right on a long line shows nothing to select).
int LinkShown(const LinkTable* links, const PageView* view, int index);

// Each returns the link to select: RuleNext and RulePrevious the new
// selection (RuleNext may give -1, RulePrevious keeps the old one);
// RuleBelow and RuleAbove an answer or -1. Every link they give is shown.
int RuleNext(const LinkTable* links, const PageView* view);
int RulePrevious(const LinkTable* links, const PageView* view);
int RuleBelow(const LinkTable* links, const PageView* view);
int RuleAbove(const LinkTable* links, const PageView* view);

// The text moves up one line (the plus key): 1 when it moved.
int ViewLineForward(PageView* view);
// The text moves down one line (the minus key): 1 when it moved.
int ViewLineBack(PageView* view);
// PgDn and PgUp: 1 when the window moved (then it is redrawn whole).
int ViewPageForward(PageView* view);
int ViewPageBack(PageView* view);

// The link whose text lies under the cell (rows of the window only), or -1.
int LinkAtCell(const LinkTable* links, const PageView* view, int row, int column);
