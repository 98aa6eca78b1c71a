// The editor against a long random stream of keys, mouse events, pastes,
// pauses and resizes, with four files loaded and the windows split at the
// start of every session. Whenever the main loop waits for the next
// command the line store of every file, the window records and the status
// line are checked against each other.
//
// Nothing is left out of the stream: Exit and Quit end a session (its exit
// status is checked and the next session goes on with the next step), and
// the shell, print, help and directory-tool commands run into the driver's
// fence, where no child program can start, and take their failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "common/platform/mouse.h"
#include "common/platform/video.h"
#include "editor/core/editor.h"
#include "editor/options/macrotable.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/screen.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "editor/widgets/events.h"
#include "tests/soak/soak.h"

namespace {

std::string Lines(const char* prefix, int count, int width) {
    std::string s;
    for (int i = 0; i < count; i++) {
        std::string line = prefix + std::to_string(i);
        while ((int)line.size() < (i * 7) % width) line += " word";
        s += line + "\n";
    }
    return s;
}

const char* const Keys[] = {
    "Up",        "Down",  "Left", "Right", "Home",     "End",      "PgUp",     "PgDn",     "Ins",      "Del",
    "Backspace", "Enter", "Tab",  "Esc",   "Grey Del", "Keypad 5", "Keypad +", "Keypad -", "Keypad *",
};
// The empty string stands here three times in seven, so an unmodified key is the most frequent
// outcome.
const char* const Modifiers[] = {"", "", "", "Shift+", "Ctrl+", "Alt+", "Shift+Ctrl+"};
// The space is listed twice and so comes twice as often as any other character here. Generate
// draws below sizeof - 1, which keeps the terminating zero out of the stream.
const char Typed[] = "abcdefghijklmnopqrstuvwxyz  ABCXYZ0123456789.,;:(){}[]<>\"'-_=+*/\\?!#$%&@~^|`\t";

std::string Combination(const char* modifier, const std::string& key) { return std::string(modifier) + key; }

// Draws names until Key accepts one. A refused combination is dropped whole, and the next try
// draws the kind of key again too, so the shares below are those of the tries and not of the keys
// that get through.
void AddKey(SoakRandom& r, SoakSteps& out) {
    for (;;) {
        int kind = r.Below(100);
        std::string name;
        if (kind < 55) name = Combination(Modifiers[r.Below(7)], Keys[r.Below((int)(sizeof Keys / sizeof *Keys))]);
        else if (kind < 75)
            name = Combination(r.Chance(70) ? "Alt+" : "Shift+Alt+", std::string(1, (char)('A' + r.Below(26))));
        else if (kind < 85) name = Combination("Ctrl+", std::string(1, (char)('A' + r.Below(26))));
        else if (kind < 92) name = Combination(Modifiers[r.Below(7)], "F" + std::to_string(r.Between(1, 12)));
        else name = Combination("Alt+", std::string(1, "0123456789=-"[r.Below(12)]));
        if (out.Key(name.c_str())) return;
    }
}

// Positions are drawn for a screen of 25 rows and 80 columns, also after a resize. Rows 0 and 24
// lie outside the text windows there, which fill rows 1 to 23, and the last column gets an extra
// share of its own.
void AddMouse(SoakRandom& r, SoakSteps& out) {
    int row = r.Chance(15) ? (r.Chance(50) ? 0 : 24) : r.Between(1, 23);
    int column = r.Chance(10) ? 79 : r.Below(80);
    // One event in five carries a modifier, always a single bit: 1, 2 or 4.
    uint8_t mods = r.Chance(80) ? 0 : (uint8_t)(1 << r.Below(3));
    int kind = r.Below(10);
    if (kind < 5) {
        out.Click(row, column, r.Chance(80) ? 0 : 1, mods);
    } else if (kind < 8) {
        // A drag, now and then past the window's edge.
        out.Mouse(row, column, 1, mods);
        // Each move starts from the place the last one reached, so a drag can wander far from
        // where the button went down. The clamp keeps it within 25 by 80.
        for (int i = r.Between(1, 5); i > 0; i--) {
            row = std::clamp(row + r.Between(-6, 6), 0, 24);
            column = std::clamp(column + r.Between(-20, 20), 0, 79);
            out.Mouse(row, column, 1, mods);
        }
        // The release ends the drag where it stopped; without it the button would stay down for
        // the steps that follow.
        out.Mouse(row, column, 0, mods);
    } else {
        out.Mouse(row, column, out.buttons, 0, r.Chance(50) ? r.Between(1, 3) : -r.Between(1, 3));
    }
}

// Shares in a thousand: 300 typed characters, 300 key combinations, 80 Esc, 50 Enter, 230 mouse,
// 15 pastes, 20 pauses and 5 resizes. Esc and Enter come on top of their chance in AddKey. A pause
// is dropped when the step before it was one, so that two of them can't add up; such a call adds
// no step at all.
void Generate(SoakRandom& r, SoakSteps& out) {
    int kind = r.Below(1000);
    if (kind < 300) {
        // y and n answer the questions, so they come often.
        char c = r.Chance(15) ? (r.Chance(50) ? 'y' : 'n') : Typed[r.Below((int)sizeof Typed - 1)];
        out.Char(c);
    } else if (kind < 600) {
        AddKey(r, out);
    } else if (kind < 680) {
        out.Key("Esc");
    } else if (kind < 730) {
        out.Key("Enter");
    } else if (kind < 960) {
        AddMouse(r, out);
    } else if (kind < 975) {
        const char* const pastes[] = {"pasted", "two\nlines", "\n\n", "tab\there", "x"};
        out.Paste(pastes[r.Below(5)]);
    } else if (kind < 995) {
        // Short pauses only: the screen saver needs two seconds without input.
        if (out.steps.empty() || out.steps.back().kind != HeadlessIdle) out.Idle(r.Between(50, 600));
    } else {
        // Rows come first, then columns. With 24 rows the last row is 23, while AddMouse goes on
        // drawing rows up to 24.
        const int sizes[][2] = {{25, 80}, {30, 100}, {43, 80}, {24, 90}, {50, 132}};
        int i = r.Below(5);
        out.Resize(sizes[i][0], sizes[i][1]);
    }
}

// Four files in windows side by side and stacked.
void SessionStart(SoakSteps& out) {
    // The checks don't depend on what these keys achieve: CheckWindows accepts any layout from one
    // window up to MaxWindows, and the random steps may change it at once.
    for (int i = 0; i < 8; i++) out.Key("Down");
    out.Key("Alt+V");
    out.Key("Alt+=");
    for (int i = 0; i < 30; i++) out.Key("Right");
    out.Key("Alt+H");
    out.Key("Alt+=");
    out.Key("Alt+=");
}

// The line store of one file.
std::string CheckFile(int index) {
    // The counts and tables are checked first, because the walk over the lines relies on them. The
    // walk then tallies which read block each packed line lies in and gathers the buffers of the
    // others, and both are compared with the records at the end.
    const FileBuffer& f = FileTable[index];
    // A file without text still has one line. CheckWindows relies on this when it takes lineCount
    // - 1 as the last line.
    if (f.lineCount < 1) return SoakFormat("file %d has %d lines", index, f.lineCount);
    if (!f.lineTable) return SoakFormat("file %d has no line table", index);
    if (f.tableCapacity < f.lineCount || f.tableCapacity % LineTableStep != 0)
        return SoakFormat("file %d: table capacity %d for %d lines", index, f.tableCapacity, f.lineCount);
    // The gap may also stand at lineCount, behind the last line.
    if (f.gapStart < 0 || f.gapStart > f.lineCount)
        return SoakFormat("file %d: gap at %d with %d lines", index, f.gapStart, f.lineCount);
    // CheckStatusLine takes strlen of this name later, so the terminator must be known to lie
    // inside the array.
    if (memchr(f.name, 0, sizeof f.name) == nullptr) return SoakFormat("file %d: name not terminated", index);
    if (f.blockCount < 0 || f.blockCount > f.blockCapacity)
        return SoakFormat("file %d: %d read blocks in room for %d", index, f.blockCount, f.blockCapacity);
    // Base addresses must rise strictly, so the same block listed twice fails as well.
    for (int b = 1; b < f.blockCount; b++)
        if (f.blocks[b - 1].base >= f.blocks[b].base) return SoakFormat("file %d: read blocks out of order", index);
    std::vector<int32_t> live((size_t)f.blockCount, 0);
    std::vector<const char*> own;
    for (int32_t i = 0; i < f.lineCount; i++) {
        const LineEntry* e = LineEntryAt(&f, i);
        const char* text = e ? EntryText(*e) : nullptr;
        if (!text) return SoakFormat("file %d line %d has no text", index, i);
        int32_t capacity = EntryCapacity(*e);
        int32_t length = (int32_t)strlen(text);
        // A length equal to the capacity passes: a line may be full.
        if (length > capacity)
            return SoakFormat("file %d line %d: length %d beyond its capacity %d", index, i, length, capacity);
        // A packed line's text lies inside a read block shared with other lines; any other line
        // must have a heap block of its own.
        if (EntryPacked(*e)) {
            int32_t b = TextBlockIndex(&f, text);
            if (b < 0) return SoakFormat("file %d line %d is packed outside every read block", index, i);
            const TextBlock& block = f.blocks[b];
            // The terminator counts too. In a block of 50 bytes, a text at offset 45 may have 4
            // characters (45 + 4 + 1 = 50), but not 5.
            if (text + length + 1 > block.base + block.size)
                return SoakFormat("file %d line %d runs past the end of its read block", index, i);
            live[(size_t)b]++;
        } else {
            if (HeapBlockSize(text) == 0) return SoakFormat("file %d line %d is not a heap block", index, i);
            own.push_back(text);
        }
    }
    // The block's own count must equal the number of lines still packed in it, so a line that has
    // moved to its own buffer or was deleted must have been taken off. A count too high fails just
    // like one too low.
    for (int b = 0; b < f.blockCount; b++)
        if (live[(size_t)b] != f.blocks[b].live)
            return SoakFormat("file %d read block %d counts %d lines, holds %d", index, b, f.blocks[b].live,
                              live[(size_t)b]);
    // Sorting brings equal pointers together, so comparing neighbours finds any buffer used twice.
    // Packed lines are not in this list.
    std::sort(own.begin(), own.end());
    if (std::adjacent_find(own.begin(), own.end()) != own.end())
        return SoakFormat("file %d: two lines share one buffer", index);
    return "";
}

// The cursor position is the screen's, counted from 0. The bounds of each window are checked
// before its cells are entered in the cover map, then the map shows overlaps and holes, and last
// the current window is compared with the cursor.
std::string CheckWindows(int cursorRow, int cursorColumn) {
    if (WindowCount < 1 || WindowCount > MaxWindows) return SoakFormat("%d windows", WindowCount);
    if (CurrentWindowIndex < 0 || CurrentWindowIndex >= WindowCount ||
        CurrentWindow != &WindowTable[CurrentWindowIndex])
        return SoakFormat("current window %d of %d, record not the table's", CurrentWindowIndex, WindowCount);
    // The bar, when shown, is the column right of the current window.
    const EditWindow& cw = *CurrentWindow;
    bool bar = ScrollBarOn();
    if (bar && (ScrollBarColumn != cw.right + 1 || ScrollBarTop != cw.top || ScrollBarBottom != cw.bottom))
        return SoakFormat("scroll bar in column %d rows %d..%d beside the current window %d..%d, %d..%d",
                          ScrollBarColumn, ScrollBarTop, ScrollBarBottom, cw.top, cw.bottom, cw.left, cw.right);
    if (bar && !OptionSwitch(SwitchScrollBars)) return "a scroll bar is shown with the switch off";
    // One counter for each screen cell, at row * ScreenColumns + column: on 80 columns, cell 2,5
    // is number 165.
    std::vector<int> cover((size_t)ScreenRows * ScreenColumns, 0);
    for (int i = 0; i < WindowCount; i++) {
        const EditWindow& w = WindowTable[i];
        bool current = i == CurrentWindowIndex;
        // The scroll bar's column belongs to no window record, so it is counted with the current
        // window; otherwise it would show up as a hole below.
        int right = w.right + (bar && current ? 1 : 0);
        // Row 0 and the last row are not for windows: on 25 rows a window may use 1 to 23. This
        // test must come before the cover loop, which would index outside the vector with bad
        // bounds.
        if (w.top < 1 || w.bottom > ScreenRows - 2 || w.top > w.bottom || w.left < 0 || right > ScreenColumns - 1 ||
            w.left > w.right)
            return SoakFormat("window %d: rows %d..%d, columns %d..%d on %dx%d", i, w.top, w.bottom, w.left, w.right,
                              ScreenRows, ScreenColumns);
        if (w.fileIndex < 0 || w.fileIndex >= FileCount)
            return SoakFormat("window %d shows file %d of %d", i, w.fileIndex, FileCount);
        int height = w.bottom - w.top + 1;
        const FileBuffer& f = FileTable[w.fileIndex];
        // The last line of the file may be the window's first, with only blanks below it.
        if (w.firstLine < 0 || w.firstLine > f.lineCount - 1 || w.firstColumn < 0)
            return SoakFormat("window %d: first line %d, first column %d, %d lines", i, w.firstLine, w.firstColumn,
                              f.lineCount);
        // A window's remembered column may be one past its width when the
        // bar took the column after it was stored (the current window's
        // cursor itself is checked below, and is remembered anew on leaving).
        int widest = w.right - w.left + 1;
        // Both values count from the window's own corner, and -1 is accepted for either. For
        // columns 0 to 38 the width is 39, so a remembered column of 39 passes and 40 fails.
        if (w.cursorRow < -1 || w.cursorRow >= height || w.cursorColumn < -1 || w.cursorColumn > widest)
            return SoakFormat("window %d%s: cursor row %d column %d in %d rows, %d columns", i,
                              current ? " (current)" : "", w.cursorRow, w.cursorColumn, height, w.right - w.left + 1);
        // The increment yields the old count, so anything but 0 means an earlier window already
        // holds the cell.
        for (int r = w.top; r <= w.bottom; r++)
            for (int c = w.left; c <= right; c++)
                if (cover[(size_t)r * ScreenColumns + c]++)
                    return SoakFormat("window %d overlaps another at %d,%d", i, r, c);
    }
    // There is one divider fewer than there are windows. Their cells are clamped to the window
    // rows and counted without a test, since dividers may meet or cross.
    for (int d = 0; d < WindowCount - 1; d++) {
        const WindowDivider& v = DividerTable[d];
        for (int r = std::max(v.firstRow, 1); r <= std::min(v.lastRow, ScreenRows - 2); r++)
            for (int c = std::max(v.firstColumn, 0); c <= std::min(v.lastColumn, ScreenColumns - 1); c++)
                cover[(size_t)r * ScreenColumns + c]++;
    }
    for (int r = 1; r <= ScreenRows - 2; r++)
        for (int c = 0; c < ScreenColumns; c++)
            if (!cover[(size_t)r * ScreenColumns + c])
                return SoakFormat("cell %d,%d lies in no window and on no divider", r, c);

    const EditWindow& w = *CurrentWindow;
    if (w.fileIndex != CurrentFileIndex)
        return SoakFormat("the current window shows file %d, the current file is %d", w.fileIndex, CurrentFileIndex);
    int height = w.bottom - w.top + 1;
    if (w.cursorLine < w.firstLine || w.cursorLine >= w.firstLine + height)
        return SoakFormat("cursor line %d outside the window's lines %d..%d", w.cursorLine, w.firstLine,
                          w.firstLine + height - 1);
    // A window can reach below the end of its file, so being inside the window's lines does not
    // yet mean that the line exists.
    if (w.cursorLine >= CurrentFile->lineCount)
        return SoakFormat("cursor line %d of a file of %d lines", w.cursorLine, CurrentFile->lineCount);
    // Here the bar's column does not count: the cursor must stand on the text itself.
    if (cursorRow < w.top || cursorRow > w.bottom || cursorColumn < w.left || cursorColumn > w.right)
        return SoakFormat("the cursor at %d,%d lies outside the current window (%d..%d, %d..%d)", cursorRow,
                          cursorColumn, w.top, w.bottom, w.left, w.right);
    if (w.cursorLine != w.firstLine + (cursorRow - w.top))
        return SoakFormat("cursor line %d, but the cursor stands on row %d of a window from line %d", w.cursorLine,
                          cursorRow - w.top, w.firstLine);
    return "";
}

// Each window's cells hold its file's text from firstLine and firstColumn,
// blanks past the ends; a highlighted bookmark on a blank shows its label.
std::string CheckWindowText(const HeadlessFrame& frame) {
    bool labels = OptionSwitch(SwitchHighlightBookmarks);
    for (int i = 0; i < WindowCount; i++) {
        const EditWindow& w = WindowTable[i];
        const FileBuffer* f = &FileTable[w.fileIndex];
        for (int r = 0; r <= w.bottom - w.top; r++) {
            int32_t line = w.firstLine + r;
            // Lines past the end of the file are not looked up but taken as empty, so that every
            // cell of theirs must be blank.
            const char* text = line < f->lineCount ? LineTextOf(f, line) : "";
            int32_t length = (int32_t)strlen(text);
            for (int c = 0; c <= w.right - w.left; c++) {
                int32_t column = w.firstColumn + c;
                char want = column < length ? text[column] : ' ';
                // A cell takes two bytes and the character is the first; the attribute is not
                // compared. On 80 columns, row 1 and column 40 give byte (80 + 40) * 2 = 240.
                char got = (char)frame.cells[((size_t)(w.top + r) * frame.columns + w.left + c) * 2];
                if (got == want) continue;
                bool label = false;
                for (int b = 0; b < BookmarkCount && labels; b++)
                    label |= Bookmarks[b].line == line && Bookmarks[b].column == column &&
                             Bookmarks[b].fileIndex == w.fileIndex && got == BookmarkLabels[b] && want == ' ';
                // Only the current window is highlighted after each command:
                // another keeps the labels it had when it was left, also of
                // a bookmark that has moved since, until it is redrawn.
                if (i != CurrentWindowIndex && want == ' ' && strchr(BookmarkLabels, got)) label = true;
                if (!label)
                    return SoakFormat("window %d row %d column %d shows '%c', line %d column %d holds '%c'", i, r, c,
                                      got, line, column, want);
            }
        }
    }
    return "";
}

std::string ScreenRow(const HeadlessFrame& f, int row) {
    std::string s;
    for (int c = 0; c < f.columns; c++) s += (char)f.cells[((size_t)row * f.columns + c) * 2];
    return s;
}

// Builds the text the line should have from the records and compares it piece by piece. On 80
// columns the head may take columns 0 to 51, the bookmarks start at 52 and the flags at 65.
std::string CheckStatusLine(const HeadlessFrame& frame, int cursorColumn) {
    int k = ScreenColumns;
    std::string row = ScreenRow(frame, StatusRow);
    const char* name = CurrentFile->name;
    int n = std::max(k - 50, 0);
    // A long name keeps its end: on 80 columns n is 30, so a name of 40 characters loses its first
    // 10.
    if ((int)strlen(name) >= n) name += strlen(name) - (size_t)n;
    // From screen column to file column: the cursor at 45 in a window from column 40 that is
    // scrolled by 10 stands on column 15, shown as C:16.
    int32_t column = cursorColumn - CurrentWindow->left + CurrentWindow->firstColumn;
    std::string head = SoakFormat("%d/%d %s   L:%d  C:%d  ", CurrentFileIndex + 1, FileCount, name,
                                  CurrentWindow->cursorLine + 1, column + 1);
    // A head longer than the room before the bookmarks is compared only up to there. Cells between
    // a shorter head and the bookmarks are not looked at.
    int upTo = std::min((int)head.size(), k - 28);
    if (row.compare(0, (size_t)upTo, head, 0, (size_t)upTo) != 0)
        return "the status line reads \"" + row.substr(0, (size_t)upTo) + "\", the records say \"" +
               head.substr(0, (size_t)upTo) + "\"";
    for (int i = 0; i < BookmarkCount; i++) {
        char want = Bookmarks[i].line != -1 ? BookmarkLabels[i] : '.';
        if (row[(size_t)(k - 28 + i)] != want)
            return SoakFormat("bookmark %d shows '%c' on the status line, should be '%c'", i, row[(size_t)(k - 28 + i)],
                              want);
    }
    std::string flags = row.substr((size_t)(k - 15));
    bool modified = flags.compare(8, 4, "Chg ") == 0;
    bool readOnly = flags.compare(0, 2, "O ") == 0;
    // Each flag is tested both ways: shown without being set fails, and so does set without being
    // shown.
    if (modified != (CurrentFile->modified != 0) || readOnly != (CurrentFile->readOnly != 0))
        return "the status line's flags \"" + flags + "\" disagree with the file's modified and read-only flags";
    return "";
}

// The windows and macros, for failure messages (a played macro runs
// commands no key shows).
std::string Macros() {
    std::string s;
    for (int i = 0; i < WindowCount; i++) {
        const EditWindow& w = WindowTable[i];
        s += SoakFormat(
            "\nwindow %d%s: rows %d..%d columns %d..%d cursor %d,%d first line %d column %d, "
            "cursor line %d, file %d of %d lines",
            i, i == CurrentWindowIndex ? " (current)" : "", w.top, w.bottom, w.left, w.right, w.cursorRow,
            w.cursorColumn, w.firstLine, w.firstColumn, w.cursorLine, w.fileIndex, FileTable[w.fileIndex].lineCount);
    }
    for (int i = 0; i < MacroCount; i++) {
        s += SoakFormat("\nmacro %04X:", MacroTable[i].key);
        // The codes pointer is tested along with the count, so a macro without a code table prints
        // only its key.
        for (int j = 0; j < MacroTable[i].count && MacroTable[i].codes; j++)
            s += SoakFormat(" %03X", MacroTable[i].codes[j]);
    }
    return s;
}

// The step of the last check, so that repeated waits at one step are checked once. It starts at -1
// because 0 can be a real step.
int gLastChecked = -1;

// An empty result means either that everything agrees or that there was nothing to compare. The
// order matters: sizes and indexes first, then the files, then the bookmarks and windows that
// refer to them, and the screen text last.
std::string Check() {
    // Only between commands: the main loop waits for the next one.
    if (!MainLoopWaiting || HeadlessNextStep() == gLastChecked) return "";
    // Set before the early returns below, so a step skipped for its screen is not tried again.
    gLastChecked = HeadlessNextStep();
    HeadlessFrame frame = HeadlessCurrentFrame();
    if (frame.userScreen || !frame.notice.empty()) return "";
    int start = 0, end = 0;
    VideoGetCursorShape(&start, &end);
    // Bit 0x20 in the start line hides the cursor on PC text screens. That alone does not prove
    // the screen saver, so the last row must be blank too; otherwise the checks go on.
    if (start & 0x20) {
        // The screen saver: a blank screen, nothing to compare.
        std::string status = ScreenRow(frame, frame.rows - 1);
        if (status.find_first_not_of(' ') == std::string::npos) return "";
    }
    // Counted only from here, so the skipped steps above do not pass for checks.
    SoakCountCheck();
    // The two sizes must agree before anything else, as later checks index the frame by its own
    // columns and the windows by the editor's.
    if (frame.rows != ScreenRows || frame.columns != ScreenColumns)
        return SoakFormat("the screen is %dx%d, the editor thinks %dx%d", frame.rows, frame.columns, ScreenRows,
                          ScreenColumns);
    if (FileCount < 1 || FileCount > FileTableSize) return SoakFormat("%d files loaded", FileCount);
    if (CurrentFileIndex < 0 || CurrentFileIndex >= FileCount || CurrentFile != &FileTable[CurrentFileIndex])
        return SoakFormat("current file %d of %d, record not the table's", CurrentFileIndex, FileCount);
    for (int i = 0; i < FileCount; i++) {
        std::string failure = CheckFile(i);
        if (!failure.empty()) return failure;
    }
    // A line of -1 marks an unset bookmark. Its column may lie past the end of the line, which is
    // why CheckWindowText has to accept a label on a blank.
    for (int i = 0; i < BookmarkCount; i++) {
        const Bookmark& b = Bookmarks[i];
        if (b.line == -1) continue;
        if (b.fileIndex < 0 || b.fileIndex >= FileCount || b.line < 0 || b.line >= FileTable[b.fileIndex].lineCount ||
            b.column < 0)
            return SoakFormat("bookmark %d at file %d line %d column %d", i, b.fileIndex, b.line, b.column);
    }
    int row = 0, column = 0;
    VideoGetCursorPosition(&row, &column);
    // Each check runs only if the one before found nothing, since the later ones use window bounds
    // and file indexes that CheckWindows has confirmed.
    std::string failure = CheckWindows(row, column);
    if (failure.empty()) failure = CheckStatusLine(frame, column);
    if (failure.empty()) failure = CheckWindowText(frame);
    // With KO_SOAK_DUMP set, every check that gets this far prints its state, whether it failed or
    // not.
    if (getenv("KO_SOAK_DUMP")) {
        int x, y, b;
        MouseDrvGetState(&x, &y, &b);
        fprintf(stderr, "state: pending %d recording %d buttons %d at %d,%d\n", PendingWaiting(), Recording, b, y, x);
    }
    return failure.empty() ? failure : failure + Macros();
}

// The files cover different shapes: notes.txt has lines longer than the widest screen of 132
// columns, code.c mixes CR LF and plain LF line ends, and empty.txt has no bytes at all but must
// still count as one line.
SoakProgram Editor() {
    SoakProgram p;
    p.name = "ko";
    p.main = KoMain;
    // The names must match those in the list of files below, as these are what the editor is given
    // to load.
    p.args = {"letter.txt", "notes.txt", "code.c", "empty.txt"};
    p.files = {
        {"letter.txt", "Dear Sir\n\nThank you for your letter of the 3rd.\n\tYours,\n\tA. Writer\n"},
        {"notes.txt", Lines("note ", 300, 140)},
        {"code.c", "int main(void)\r\n{\r\n    return (1 + [2] * {3});\r\n}\r\n" + Lines("// line ", 60, 90)},
        {"empty.txt", ""},
    };
    p.sessionStart = SessionStart;
    p.generate = Generate;
    p.check = Check;
    return p;
}

TEST(EditorSoak, RandomCommandsKeepTheRecordsWhole) { ExpectSoakClean("ko", Editor(), 1, 20000); }

}  // namespace
