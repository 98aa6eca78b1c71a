// Fuzz target for the help file: any bytes must end loading or indexing
// with an exit code, or load, and then every page must scan, draw and
// navigate without reading or writing outside its tables and the screen;
// the build's checks of the file describe each problem within its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "helpview/helpcheck.h"
#include "helpview/helpfile.h"
#include "helpview/navigation.h"
#include "helpview/viewer.h"

// Takes each input through load, index, page walk and problem report, aborting only if the report
// breaks its own limits; other failures are left to crash or to a sanitizer. The walk and the
// check share Help, and the check loads the bytes into it again, so the walk has to come first.
// Links holds one page at a time.
static HelpFile Help;
static LinkTable Links;
static HelpCheck Check;

static void WalkPage(int page, std::vector<uint8_t>& cells) {
    if (ScanHelpLinks(&Help, page, &Links) != 0) return;
    for (int i = 0; i < Links.count; i++) FindHelpTopic(&Help, Links.links[i].name);
    int lines = HelpLineCount(&Help, page);
    // Top, middle and last line: a page of 40 lines opens at 0, 20 and 39.
    for (int top : {0, lines / 2, lines - 1}) {
        PageView view{};
        ViewOpen(&view, page, lines, top);
        DrawHelpLines(&Help, page, view.topLine, view.lastLine, HelpWindowFirstRow, cells.data(), ViewerColumns);
        // The two extra steps make a page with no links still ask the rules once in each
        // direction.
        for (int step = 0; step < Links.count + 2; step++) {
            int below = RuleBelow(&Links, &view);
            int above = RuleAbove(&Links, &view);
            // Odd steps move down and even steps up; a negative answer means no link that way, so
            // RuleNext chooses instead.
            view.selected = step % 2 ? (below >= 0 ? below : RuleNext(&Links, &view))
                                     : (above >= 0 ? above : RuleNext(&Links, &view));
            PaintLinkCells(&Links, &view, view.selected, ViewerSelected, cells.data(), ViewerColumns);
        }
        for (int i = 0; i < Links.count; i++) {
            const LinkEntry& link = Links.links[i];
            int row = ViewRowOfLine(&view, link.line);
            // Links outside the view are asked about too, so rows above and below the window reach
            // LinkAtCell.
            for (int r = row - 1; r <= row + 1; r++) {
                LinkAtCell(&Links, &view, r, link.firstColumn + 1);
                LinkAtCell(&Links, &view, r, link.lastColumn + 1);
                LinkAtCell(&Links, &view, r, ViewerColumns - 1);
            }
        }
        // After scrolling by one line only the new bottom line is drawn, hence lastLine as both
        // first and last.
        if (ViewLineForward(&view)) {
            DrawHelpLines(&Help, page, view.lastLine, view.lastLine, ViewRowOfLine(&view, view.lastLine), cells.data(),
                          ViewerColumns);
        }
        ViewPageForward(&view);
        ViewPageBack(&view);
        ViewLineBack(&view);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> cells(ViewerRows * ViewerColumns * 2);
    DrawViewerFrame(cells.data(), ViewerColumns);
    if (LoadHelpBytes(&Help, data, long(size)) == 0 && IndexHelpTopics(&Help) == 0) {
        for (int page = 0; page < Help.pageCount; page++) WalkPage(page, cells);
    }
    CheckHelpBytes(&Help, data, long(size), &Check);
    // count stops at HelpProblemMax while total goes on, so count may be smaller but never larger.
    if (Check.count < 0 || Check.count > HelpProblemMax || Check.count > Check.total) abort();
    for (int i = 0; i < Check.count; i++) {
        char line[96];
        DescribeHelpProblem(&Check.problems[i], line, int(sizeof line));
        if (strnlen(line, sizeof line) >= sizeof line) abort();
    }
    FreeHelpFile(&Help);
    return 0;
}
