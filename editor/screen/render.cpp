// Drawing the files' lines into their windows, the mark and bookmark
// colours, the current window's scroll bar and the status line. Every
// byte of a line is drawn as its glyph; nothing is expanded. The window
// title follows the current file. Drawing and removing the scroll bar are
// idempotent; its geometry is scrollbar.cpp's.
#include "editor/screen/render.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/options/macrotable.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

// The first and last screen row, both included, that file text must not draw over; a negative
// first row means no protection.
int ProtectedFirstRow = -1, ProtectedLastRow = -1;

namespace {

bool RowProtected(int row) { return ProtectedFirstRow >= 0 && row >= ProtectedFirstRow && row <= ProtectedLastRow; }

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

// Redraws the windows that show the current file and leaves the others alone. A window whose top
// or bottom row is protected is skipped whole, not drawn in part.
void RedrawFileWindows() {
    HideMouse();
    uint8_t text = RoleColour(RoleText);
    for (int i = 0; i < WindowCount; i++) {
        EditWindow& w = WindowTable[i];
        if (w.fileIndex != CurrentFileIndex) continue;
        if (RowProtected(w.top) || RowProtected(w.bottom)) continue;
        const FileBuffer* file = &FileTable[w.fileIndex];
        // A top line equal to lineCount passes: the window is then cleared and no line is drawn.
        if (w.firstLine > file->lineCount) continue;
        ScreenRect rect = RectOf(w);
        ClearRect(rect, w.fillAttribute);
        for (int r = 0; r <= w.bottom - w.top && w.firstLine + r < file->lineCount; r++) {
            int32_t line = w.firstLine + r;
            // A line that ends at or before firstColumn has nothing to show, and adding
            // firstColumn to its text could point past its end. Its row stays blank from
            // ClearRect.
            if (LineLengthOf(file, line) > w.firstColumn)
                PutTextIn(rect, r, 0, LineTextOf(file, line) + w.firstColumn, text);
        }
    }
    ShowMouse();
}

// Draws only the line's text and does not blank the rest of the row; a caller whose line may have
// become shorter must do that, as RedrawCursorLine does.
void DrawLineInWindow(int fileIndex, int32_t line, EditWindow& w, int r) {
    if (RowProtected(w.top + r)) return;
    if (fileIndex < 0 || fileIndex >= FileTableSize) return;
    const FileBuffer* file = &FileTable[fileIndex];
    HideMouse();
    if (line >= w.firstLine && line <= w.firstLine + (w.bottom - w.top) && line < file->lineCount &&
        LineLengthOf(file, line) > w.firstColumn)
        PutTextIn(RectOf(w), r, 0, LineTextOf(file, line) + w.firstColumn, RoleColour(RoleText));
    ShowMouse();
}

// Updates the line in each window on the current file without clearing first: the text is drawn
// over the old, then the cells behind it are blanked.
void RedrawCursorLine() {
    int32_t line = CurrentWindow->cursorLine;
    uint8_t text = RoleColour(RoleText);
    for (int i = 0; i < WindowCount; i++) {
        EditWindow& w = WindowTable[i];
        if (w.fileIndex != CurrentFileIndex) continue;
        int32_t r = line - w.firstLine;
        if (r < 0 || r > w.bottom - w.top || RowProtected(w.top + (int)r)) continue;
        DrawLineInWindow(CurrentFileIndex, line, w, (int)r);
        // The first cell behind the text: a line of 12 characters with firstColumn 4 blanks from
        // cell 8. A line ending left of the window gives a negative number, raised to 0 to blank
        // the whole row.
        int32_t c = LineLength(line) - w.firstColumn;
        if (c < 0) c = 0;
        for (int32_t k = c; k <= w.right - w.left; k++) PutCellIn(RectOf(w), (int)r, (int)k, ' ', text);
    }
}

void ColourMark() {
    EditWindow& w = *CurrentWindow;
    ScreenRect rect = RectOf(w);
    // Orders copies of the ends, not the globals: while the mark is being extended, MarkStart and
    // MarkEnd must keep their roles.
    EditPosition s = MarkStart, e = MarkEnd;
    if (e.line < s.line || (e.line == s.line && e.column < s.column)) {
        EditPosition t = s;
        s = e;
        e = t;
    }
    // Ordering by line can leave a block's columns reversed, so its left and right edges are found
    // separately.
    int32_t lo = Min32(s.column, e.column), hi = s.column > e.column ? s.column : e.column;
    uint8_t text = RoleColour(RoleText), mark = RoleColour(RoleMark);
    int32_t width = w.right - w.left + 1;
    int32_t rows = Min32(CurrentFile->lineCount - w.firstLine - 1, w.bottom - w.top);
    HideMouse();
    for (int32_t r = 0; r <= rows; r++) {
        int32_t line = w.firstLine + r;
        // A block is coloured over the full width, so it shows past the line ends; an ordinary
        // mark covers only cells that hold text.
        int32_t vis = BlockMode ? width : Min32(LineLength(line) - w.firstColumn, width);
        if (line < s.line || line > e.line) {
            // Lines outside the mark get the text colour back, which removes what an earlier,
            // larger mark left there.
            SetAttributesIn(rect, (int)r, 0, (int)vis - 1, text);
            continue;
        }
        for (int32_t c = 0; c < vis; c++) {
            int32_t t = w.firstColumn + c;
            bool in;
            if (BlockMode) in = lo <= t && t <= hi;
            else if (line > s.line && line < e.line) in = true;
            else if (s.line == e.line) in = s.column <= t && t <= e.column;
            else if (line == s.line) in = t >= s.column;
            else in = t <= e.column;
            SetCellAttribute(w.top + (int)r, w.left + (int)c, in ? mark : text);
        }
    }
    ShowMouse();
}

void HighlightBookmarks() {
    EditWindow& w = *CurrentWindow;
    int32_t first = w.firstLine, last = first + (w.bottom - w.top);
    int32_t from = w.firstColumn, to = w.firstColumn + (w.right - w.left);
    uint8_t colour = RoleColour(RoleBookmark);
    HideMouse();
    for (int i = 0; i < BookmarkCount; i++) {
        const Bookmark& b = Bookmarks[i];
        if (b.line < 0 || b.fileIndex != CurrentFileIndex) continue;
        if (b.line < first || b.line > last || b.column < from || b.column > to) continue;
        int r = (int)(b.line - first), c = (int)(b.column - w.firstColumn);
        const char* text = LineText(b.line);
        // On a blank or past the line's end the bookmark shows its label; on other text only the
        // colour changes and the character stays readable. The length is tested before the
        // character is read.
        if (!text || b.column >= LineLength(b.line) || text[b.column] == ' ')
            PutCellIn(RectOf(w), r, c, (uint8_t)BookmarkLabels[i], colour);
        else SetAttributesIn(RectOf(w), r, c, c, colour);
    }
    ShowMouse();
}

void DrawScrollBar() {
    // Only one window has the bar at a time, so it is taken from its old window, which gets its
    // column back, before the current one gives up a column.
    if (ScrollBarOn() && ScrollBarWindow() != CurrentWindowIndex) RemoveScrollBar();
    EditWindow& w = *CurrentWindow;
    if (ScrollBarWindow() != CurrentWindowIndex) {
        ScreenRect area = RectOf(w);
        // The bar takes its column from a copy of the rectangle, so on failure the window keeps
        // its width.
        if (ScrollBarTake(&area, CurrentWindowIndex) != 0) return;  // no column to give up
        w.right = area.right;
        // A cursor on the column just given to the bar steps back into the
        // text, onto the window's last column.
        if (w.cursorColumn > w.right - w.left && RowInWindow(w) >= 0) SetCursorInWindow(w.cursorRow, w.right - w.left);
    }
    uint8_t attr = RoleColour(RoleScrollBar);
    uint8_t track = (uint8_t)OptionSetting(SettingScrollBarChar);
    PutCell(ScrollBarTop, ScrollBarColumn, 0x1E, attr);
    PutCell(ScrollBarBottom, ScrollBarColumn, 0x1F, attr);
    for (int r = ScrollBarTop + 1; r <= ScrollBarBottom - 1; r++) PutCell(r, ScrollBarColumn, track, attr);
    UpdateScrollThumb();
}

// Moves the thumb by painting track over its old cell and then drawing the new one. The erasing
// must come before ScrollBarSetThumb, after which the old row is no longer known.
void UpdateScrollThumb() {
    if (!ScrollBarOn()) return;
    uint8_t attr = RoleColour(RoleScrollBar);
    int trackCells = ScrollBarTrackCells(ScrollBarTop, ScrollBarBottom);
    if (trackCells < 1) return;
    // An old offset that lies beyond the present track is not erased.
    if (ThumbOffset < trackCells)
        PutCell(ScrollBarThumbRow(), ScrollBarColumn, (uint8_t)OptionSetting(SettingScrollBarChar), attr);
    ScrollBarSetThumb(CurrentWindow->cursorLine, CurrentFile->lineCount);
    PutCell(ScrollBarThumbRow(), ScrollBarColumn, 0xDB, attr);
}

void RemoveScrollBar() {
    if (!ScrollBarOn()) return;
    // The window's right edge is passed for the bar to restore; the redraw must follow, as it
    // draws to the new width.
    ScrollBarGiveBack(&WindowTable[ScrollBarWindow()].right);
    RedrawFileWindows();
}

void ToggleScrollBars() {
    bool on = !OptionSwitch(SwitchScrollBars);
    SetOptionSwitch(SwitchScrollBars, on);
    if (on) DrawScrollBar();
    else RemoveScrollBar();
}

// Divides by 1024, so 5000000 gives 4882, and caps the result to fit the status line's int.
int32_t FreeMemoryFigure() {
    uint64_t k = HeapFreeTotal() >> 10;
    return k > (uint64_t)INT32_MAX ? INT32_MAX : (int32_t)k;
}

// Writes width characters and a closing zero, so out needs width + 1 bytes. At width 80 the
// bookmarks take columns 52 to 63, the U column 64 and the flags 65 to 79, each written over the
// left part.
void ComposeStatusLine(char* out, int width) {
    if (width > StatusLineMax) width = StatusLineMax;
    if (width < 0) width = 0;
    memset(out, ' ', (size_t)width);
    out[width] = 0;
    const char* name = CurrentFile ? CurrentFile->name : "";
    int line = (int)(CurrentWindow->cursorLine + 1), column = (int)(CursorTextColumn() + 1);
    // The name keeps width - 50 characters, fewer when long line and column
    // numbers would otherwise run into the bookmark labels.
    char numbers[64];
    // Measures the left part without the name, with the same number of blanks as the real format
    // below.
    int prefix = FormatIntoSized(numbers, (int)sizeof numbers, "%d/%d    L:%d  C:%d", CurrentFileIndex + 1, FileCount,
                                 line, column);
    int n = width - 50;
    // Leaves a blank before the bookmarks: at width 80 a prefix of 25 allows 80 - 29 - 25 = 26
    // characters instead of 30.
    if (n > width - 29 - prefix) n = width - 29 - prefix;
    if (n < 0) n = 0;
    size_t len = strlen(name);
    // Keeps the end of a long name, where the file's own name is: with n = 30, a name of 40
    // characters loses its first 10.
    if ((int)len >= n) name += len - (size_t)n;
    char first[StatusLineMax * 2 + 64];
    int k = FormatIntoSized(first, (int)sizeof first, "%d/%d %s   L:%d  C:%d  %dK %s", CurrentFileIndex + 1, FileCount,
                            name, line, column, (int)FreeMemoryFigure(), Recording ? "Rec" : "   ");
    // The formatter's result can exceed what fitted, so it is cut to the buffer before memcpy
    // reads that many bytes.
    if (k > (int)sizeof first - 1) k = (int)sizeof first - 1;
    memcpy(out, first, (size_t)(k < width ? k : width));
    for (int i = 0; i < BookmarkCount; i++) {
        int c = width - 28 + i;
        if (c >= 0 && c < width) out[c] = Bookmarks[i].line != -1 ? BookmarkLabels[i] : '.';
    }
    char flags[32];
    bool readOnly = CurrentFile && CurrentFile->readOnly;
    bool modified = CurrentFile && CurrentFile->modified;
    // Each flag has a blank form of the same width, so the others keep their columns when one goes
    // off.
    int f = FormatIntoSized(flags, (int)sizeof flags, "%s%s%s%s%s%s", readOnly ? "O " : "  ", BlockMode ? "B " : "  ",
                            OptionSwitch(SwitchWordWrap) ? "W " : "  ", OptionSwitch(SwitchAutoIndent) ? "A " : "  ",
                            modified ? "Chg " : "    ", (KbdFlags() & KbdInsert) ? "Ins" : "Ovr");
    for (int i = 0; i < f; i++) {
        int c = width - 15 + i;
        if (c >= 0 && c < width) out[c] = flags[i];
    }
    // The cell between the bookmarks and the flags: U for a UTF-8 file.
    if (CurrentFile && CurrentFile->charset == CharsetUtf8 && width >= 16) out[width - 16] = 'U';
}

void DrawStatusLine() {
    char line[StatusLineMax + 1];
    int width = ScreenColumns;
    ComposeStatusLine(line, width);
    PutText(StatusRow, 0, line, RoleColour(RoleStatusBar));
    for (int i = 0; i < BookmarkCount; i++) {
        const Bookmark& b = Bookmarks[i];
        if (b.line >= 0 && b.fileIndex == CurrentFileIndex && b.line == CurrentWindow->cursorLine) {
            // The column must match the width - 28 + i of ComposeStatusLine. Only the first
            // bookmark on the cursor's line is coloured.
            SetCellAttribute(StatusRow, width - 28 + i, RoleColour(RoleBookmark));
            break;
        }
    }
}

// The window title names the current file ("ko - letter.txt"; "ko" with
// no name). Set only when it changes: a switch, a load, a close, Save As.
static void UpdateWindowTitle() {
    static char shown[FileNameMax + 8] = "";
    static bool set = false;
    char title[FileNameMax + 8];
    const char* name = CurrentFile ? CurrentFile->name : "";
    const char* base = strrchr(name, '/');
    base = base ? base + 1 : name;
    if (*base) snprintf(title, sizeof title, "ko - %s", base);
    else snprintf(title, sizeof title, "ko");
    // The first call sets the title in any case; later ones do so only when the text differs from
    // the one kept in shown.
    if (set && strcmp(title, shown) == 0) return;
    memcpy(shown, title, sizeof title);
    set = true;
    PlatformSetTitle(title);
}

// The order matters: ColourMark repaints the attributes of the window's text, so the bookmarks
// must be coloured after it or they would vanish. It needs a current window, which the status line
// reads unchecked.
void RefreshScreen() {
    UpdateWindowTitle();
    DrawStatusLine();
    if (MarkDefined || MarkExtending) ColourMark();
    if (OptionSwitch(SwitchHighlightBookmarks)) HighlightBookmarks();
    if (OptionSwitch(SwitchScrollBars)) UpdateScrollThumb();
    PlaceCursor();
}
