// tavel, the help viewer: start-up (screen, mouse, loading and indexing the
// help file named on the command line) and the navigation loop between
// pages with the back history. Ends through PlatformExit: 0 when the user
// quits, 1 without a help file, 2..8 for a bad help file. Only when no
// terminal can be had does it return, with 9, before showing anything.
#include "helpview/tavel.h"

#include <cstdio>
#include <cstring>

#include "common/cmdline.h"
#include "common/platform/platform.h"
#include "helpview/viewer.h"

namespace {

ViewerState State;

// Display combination codes of monochrome displays (MDA, EGA, VGA, MCGA);
// every other answer, a terminal's included, is a colour screen.
bool MonochromeDisplay(int active) { return active == 0x01 || active == 0x05 || active == 0x07 || active == 0x0B; }

[[noreturn]] void FaultExit(int code) {
    if (State.mouse) MouseDrvReset(nullptr);
    PlatformExit(code);
}

void StartScreen() {
    int active = 0;
    bool colour = VideoDisplayCombination(&active) != 0x1A || !MonochromeDisplay(active);
    State.mode = colour ? 3 : 7;
    VideoSetModeSizing(VideoSizingFixed);
    VideoSetMode(State.mode);
    VideoSetCursorShape(0x20, 0);
    DrawViewerFrame(VideoMemory(), VideoColumns());
}

void StartMouse() {
    State.mouse = MouseDrvReset(nullptr) == -1;
    State.wheel = 0;
    if (!State.mouse) return;
    MouseDrvSetTextPointer(0, 0x0000, 0x1B01);
    MouseDrvSetSpeed(6, 12);
    MouseDrvShow();
}

// The window title names the help file shown ("tavel - ko.hlp").
void SetTitle(const char* path) {
    const char* base = strrchr(path, '/');
    char title[DosPathMax + 8];
    snprintf(title, sizeof title, "tavel - %s", base ? base + 1 : path);
    PlatformSetTitle(title);
}

}  // namespace

int TavelMain(int argc, char** argv) {
    static const CommandLineProgram program = {
        "tavel", "Usage: tavel [OPTION]... HELPFILE\n",
        "Show the hypertext help file HELPFILE (ko.hlp is the suite's own help):\n"
        "Tab and Shift+Tab choose a link, Enter follows it, F9 goes back, Esc ends.\n\n"};
    int status = CommandLineHandle(program, &argc, argv);
    if (status >= 0) return status;
    if (PlatformStart() != 0) return HelpExitNoScreen;
    StartScreen();
    StartMouse();
    if (argc < 2 || !argv[1]) FaultExit(HelpExitNoFile);
    HelpFile* help = &State.help;
    if (LoadHelpFile(help, argv[1]) != 0 || IndexHelpTopics(help) != 0) FaultExit(help->fault);
    SetTitle(argv[1]);
    HistoryClear(&State.history);

    HelpPlace place{0, 0};
    for (;;) {
        ViewerLeave leave = ViewerLeaveQuit;
        HelpPlace target{0, 0};
        if (ShowHelpPage(&State, place, &leave, &target) != 0) FaultExit(help->fault);
        if (leave == ViewerLeaveQuit) break;
        HelpPlace next = leave == ViewerLeaveIndex  ? HelpPlace{0, 0}
                         : leave == ViewerLeaveBack ? HistoryPop(&State.history)
                                                    : target;
        if (next.page < 0 || next.page >= help->pageCount) next = HelpPlace{place.page, 0};
        if (leave != ViewerLeaveBack) { HistoryPush(&State.history, HelpPlace{place.page, State.view.topLine}); }
        place = next;
    }
    VideoSetMode(State.mode);
    MouseDrvReset(nullptr);
    PlatformExit(HelpExitQuit);
}
