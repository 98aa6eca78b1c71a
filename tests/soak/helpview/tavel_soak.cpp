// tavel on the suite's own ko.hlp against a long random stream of keys,
// clicks on links and on the key line, right clicks and the wheel.
// Whenever it waits for input the screen must show a page of the file: the
// window's rows are lines topLine .. lastLine of one valid page (blank
// below its end), with 0 <= topLine <= lastLine < the page's line count and
// lastLine = min(topLine + 21, count - 1), and the frame and key line are
// intact. The back history is checked from outside: a Back (F9 or a right
// click) that changes the place must land on a place shown before.
//
// Esc ends a session (exit status 0) and the next one starts at the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform/mouse.h"
#include "common/platform/video.h"
#include "helpview/helpfile.h"
#include "helpview/tavel.h"
#include "helpview/viewer.h"
#include "tests/soak/soak.h"

namespace {

HelpFile gHelp;
// Each page line as the window shows it (78 characters), by page.
std::vector<std::vector<std::string>> gLines;
// Where each text (of a window row) occurs: (page, line).
std::map<std::string, std::vector<std::pair<int, int>>> gWhere;
std::vector<uint8_t> gFrame;  // an empty frame with its key line

std::string Row(const uint8_t* cells, int row) {
    std::string s;
    for (int c = 1; c <= HelpWindowColumns; c++) s += (char)cells[(row * ViewerColumns + c) * 2];
    return s;
}

bool LoadReference(const std::string& path) {
    if (LoadHelpFile(&gHelp, path.c_str()) != 0 || IndexHelpTopics(&gHelp) != 0) return false;
    gFrame.assign(ViewerRows * ViewerColumns * 2, 0);
    DrawViewerFrame(gFrame.data(), ViewerColumns);
    gLines.assign((size_t)gHelp.pageCount, {});
    for (int p = 0; p < gHelp.pageCount; p++) {
        int n = HelpLineCount(&gHelp, p);
        for (int i = 0; i < n; i++) {
            std::vector<uint8_t> cells = gFrame;
            DrawHelpLines(&gHelp, p, i, i, HelpWindowFirstRow, cells.data(), ViewerColumns);
            std::string text = Row(cells.data(), HelpWindowFirstRow);
            gLines[(size_t)p].push_back(text);
            gWhere[text].push_back({p, i});
        }
    }
    return true;
}

// The steps: mostly the viewer's keys, then clicks anywhere (links, the
// key line), right clicks (back) and the wheel, now and then a pause.
void Generate(SoakRandom& r, SoakSteps& out) {
    static const char* const keys[] = {"Tab",   "Shift+Tab", "Enter", "Enter", "Up", "Down", "Left",
                                       "Right", "PgUp",      "PgDn",  "+",     "-",  "F9",   "F10",
                                       "Home",  "End",       "a",     "x",     "F1"};
    int kind = r.Below(100);
    if (kind < 62) {
        // Esc ends the session, and each session costs a fork and, under
        // the sanitizers, a leak check: seldom.
        if (r.Below(1000) < 4) {
            out.Key("Esc");
            return;
        }
        const char* k = keys[r.Below((int)(sizeof keys / sizeof *keys))];
        if (strlen(k) == 1) out.Char(k[0]);
        else out.Key(k);
    } else if (kind < 90) {
        int row = r.Chance(10) ? ViewerKeyRow : r.Between(0, 24);
        out.Click(row, r.Below(80), r.Chance(85) ? 0 : 1);
    } else if (kind < 97) {
        out.Mouse(r.Between(1, 22), r.Below(80), 0, 0, r.Chance(50) ? r.Between(1, 2) : -r.Between(1, 2));
    } else {
        out.Idle(r.Between(20, 400));
    }
}

struct Place {
    int page = -1, top = -1;
    bool operator<(const Place& o) const { return page != o.page ? page < o.page : top < o.top; }
    bool operator==(const Place& o) const { return page == o.page && top == o.top; }
};

Place gShown;           // the place last seen
std::set<Place> gSeen;  // every place shown in this session
int gLastChecked = -1;
long gCheckedStep = -1;

// The place the window shows, or page -1 when it shows no page of the file.
Place Shown(const uint8_t* cells) {
    std::string first = Row(cells, HelpWindowFirstRow);
    auto it = gWhere.find(first);
    if (it == gWhere.end()) return {};
    for (auto [page, top] : it->second) {
        const std::vector<std::string>& lines = gLines[(size_t)page];
        int n = (int)lines.size();
        int last = std::min(top + HelpWindowLines - 1, n - 1);
        bool match = true;
        for (int row = HelpWindowFirstRow; row <= HelpWindowLastRow && match; row++) {
            int line = top + row - HelpWindowFirstRow;
            std::string want = line <= last ? lines[(size_t)line] : std::string(HelpWindowColumns, ' ');
            match = Row(cells, row) == want;
        }
        if (match) return {page, top};
    }
    return {};
}

std::string Check() {
    if (HeadlessNextStep() == gLastChecked) return "";
    int handed = HeadlessNextStep();
    gLastChecked = handed;
    SoakCountCheck();
    std::vector<uint8_t> cells(VideoMemory(), VideoMemory() + ViewerRows * ViewerColumns * 2);
    // The pointer's cell may show the pointer; take the frame's own cell there.
    if (MouseDrvPointerShown()) {
        int x = 0, y = 0, b = 0;
        MouseDrvGetState(&x, &y, &b);
        size_t at = ((size_t)(y / 8) * ViewerColumns + x / 8) * 2;
        if (at + 1 < cells.size() && (y / 8 == 0 || y / 8 >= 23 || x / 8 == 0 || x / 8 == 79)) cells[at] = gFrame[at];
    }
    for (int row : {0, 23, 24})
        for (int c = 0; c < ViewerColumns; c++) {
            size_t at = ((size_t)row * ViewerColumns + c) * 2;
            if (cells[at] != gFrame[at]) return SoakFormat("the frame or key line differs at %d,%d", row, c);
        }
    Place p = Shown(cells.data());
    if (p.page < 0) {
        // The pointer may stand on a text cell: try again without that cell.
        int x = 0, y = 0, b = 0;
        MouseDrvGetState(&x, &y, &b);
        int row = y / 8, column = x / 8;
        if (MouseDrvPointerShown() && row >= 1 && row <= 22 && column >= 1 && column <= 78) {
            for (uint8_t ch = 0x20; ch < 0x7F && p.page < 0; ch++) {
                cells[((size_t)row * ViewerColumns + column) * 2] = ch;
                p = Shown(cells.data());
            }
        }
        if (p.page < 0) return "the window shows no page of the help file";
    }
    // A Back that moved lands on a place shown before, or on the index
    // when the history was empty.
    long step = SoakCurrentStep();
    std::string last = SoakStepLabel(step - 1);
    bool back = step == gCheckedStep + 1 && (last == "F9" || last.find("buttons 2") != std::string::npos);
    gCheckedStep = step;
    if (back && !(p == gShown) && !(p == Place{0, 0}) && !gSeen.count(p))
        return SoakFormat("Back went to page %d line %d, a place not shown before", p.page, p.top);
    if (!(p == gShown) && gShown.page >= 0) gSeen.insert(gShown);
    gShown = p;
    return "";
}

SoakProgram Tavel(const std::string& helpFile) {
    SoakProgram p;
    p.name = "tavel";
    p.main = TavelMain;
    p.args = {"ko.hlp"};
    std::ifstream in(helpFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    p.files = {{"ko.hlp", s.str()}};
    p.generate = Generate;
    p.check = Check;
    return p;
}

TEST(TavelSoak, RandomKeysAndClicksAlwaysShowAPageOfKoHlp) {
    const char* bin = getenv("KO_BIN");
    std::string path = std::string(bin ? bin : "bin") + "/ko.hlp";
    if (!LoadReference(path)) GTEST_SKIP() << "no help file at " << path;
    ExpectSoakClean("tavel", Tavel(path), 1, 12000);
}

}  // namespace
