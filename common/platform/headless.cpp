// The headless backend: an in-memory screen and a scripted queue of input
// steps, for tests. Nothing is rendered and no terminal is read. Time is
// virtual: it moves when the program waits, so timeouts are exact and fast.
//
// pump() hands over at most one key, mouse or resize step per call (a
// snapshot step is taken on the way). With no step left, a blocking wait, or
// five virtual seconds of waiting, means the input ran out.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "common/platform/headless.h"
#include "common/platform/platform.h"
#include "common/platform/platform_internal.h"

namespace {

HeadlessConfig gConfig;
size_t gNext = 0;
uint64_t gNow = 1000000;  // virtual microseconds
uint64_t gIdleUntil = 0;
uint64_t gLastStepAt = 0;
HeadlessFrame gLast;
std::string gTitle;
std::string gNotice;  // text of the notice last presented, if any

constexpr uint64_t PollMicros = 10;
constexpr uint64_t RanOutAfterMicros = 5000000;

HeadlessFrame Capture() {
    HeadlessFrame f;
    PresentFrame p;
    VideoBuildFrame(&p);
    f.rows = p.rows;
    f.columns = p.columns;
    f.cells.assign(p.cells, p.cells + (size_t)p.rows * p.columns * 2);
    f.cursorRow = p.cursorRow;
    f.cursorColumn = p.cursorColumn;
    f.cursorVisible = p.cursorVisible != 0;
    f.mode = VideoGetMode();
    f.userScreen = p.userScreen != 0;
    f.title = gTitle;
    f.notice = gNotice;
    return f;
}

std::string Describe(bool blocking) {
    char buf[600];
    if (gConfig.steps.empty())
        snprintf(buf, sizeof buf, "input ran out (the script was empty) while the program %s",
                 blocking ? "waited for a key" : "polled for input");
    else
        snprintf(buf, sizeof buf, "input ran out after step %zu (%s) while the program %s", gNext,
                 gConfig.steps[gNext - 1].label.c_str(), blocking ? "waited for a key" : "polled for input");
    return buf;
}

[[noreturn]] void RanOut(bool blocking) {
    gLast = Capture();
    std::string where = Describe(blocking);
    if (gConfig.onRanOut) gConfig.onRanOut(where, gLast);
    else fprintf(stderr, "%s\n", where.c_str());
    _exit(HeadlessRanOutStatus);
}

int Start() { return 0; }
void Stop() {}
void Suspend() {}
void Resume() {}
// Keeps only whether a notice stood in for the cells, and its text.
void Present(const PresentFrame* frame) {
    gNotice.clear();
    if (!frame || !frame->notice) return;
    for (int r = 0; r < frame->rows; r++) {
        std::string row;
        for (int c = 0; c < frame->columns; c++) row += (char)frame->cells[((size_t)r * frame->columns + c) * 2];
        size_t first = row.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        size_t last = row.find_last_not_of(' ');
        if (!gNotice.empty()) gNotice += ' ';
        gNotice += row.substr(first, last - first + 1);
    }
}

void SetTitle(const char* text) { gTitle = text ? text : ""; }

void TerminalSize(int* rows, int* columns) {
    *rows = gConfig.rows;
    *columns = gConfig.columns;
}

uint64_t NowMicros() { return gNow; }

void Advance(int64_t timeout, uint64_t cap) {
    uint64_t step = timeout < 0 ? cap : (timeout == 0 ? PollMicros : (uint64_t)timeout);
    if (step > cap) step = cap;
    gNow += step;
}

int Pump(int64_t timeout) {
    if (gConfig.onPump) gConfig.onPump();
    gLast = Capture();
    while (gNext < gConfig.steps.size()) {
        HeadlessStep& s = gConfig.steps[gNext];
        switch (s.kind) {
            case HeadlessSnap:
                if (gConfig.onSnap) gConfig.onSnap(gLast);
                gNext++;
                continue;
            case HeadlessIdle: {
                if (gIdleUntil == 0) gIdleUntil = gNow + (uint64_t)s.milliseconds * 1000;
                if (gNow >= gIdleUntil) {
                    gIdleUntil = 0;
                    gLastStepAt = gNow;
                    gNext++;
                    continue;
                }
                Advance(timeout, gIdleUntil - gNow);
                return 0;
            }
            case HeadlessKey:
                if (PlatformKeyRoom() == 0) return 0;
                PlatformFeedKey(&s.key);
                break;
            case HeadlessMouse: PlatformFeedMouse(&s.mouse); break;
            case HeadlessResize:
                gConfig.rows = s.rows;
                gConfig.columns = s.columns;
                PlatformFeedResize(s.rows, s.columns);
                break;
        }
        gNext++;
        gLastStepAt = gNow;
        gNow += PollMicros;
        return 1;
    }
    if (timeout < 0) RanOut(true);
    Advance(timeout, 1000000);
    if (gNow - gLastStepAt > RanOutAfterMicros) RanOut(false);
    return 0;
}

const PlatformBackend gHeadless = {
    "headless", Start, Stop, Suspend, Resume, Present, Pump, TerminalSize, NowMicros, nullptr, nullptr, SetTitle,
};

}  // namespace

void HeadlessInstall(const HeadlessConfig& config) {
    gConfig = config;
    gNext = 0;
    gIdleUntil = 0;
    gLastStepAt = gNow;
    gTitle.clear();
    gNotice.clear();
    PlatformUseBackend(&gHeadless);
    MouseDrvInit(config.mouse ? 1 : 0);
}

HeadlessFrame HeadlessLastFrame() { return gLast; }
int HeadlessNextStep() { return (int)gNext; }
HeadlessFrame HeadlessCurrentFrame() { return Capture(); }
