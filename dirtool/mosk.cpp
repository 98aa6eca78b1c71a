// MOSK, the directory tool: start-up, the main loop that turns each event
// into its listing key or operation with the partial redraws it needs,
// and the two ways out (Esc with the hand-off, the fatal read error).
#include "dirtool/mosk.h"

#include <cstring>

#include "common/cmdline.h"
#include "common/platform/platform.h"
#include "dirtool/directory.h"
#include "dirtool/fileops.h"
#include "dirtool/handback.h"
#include "dirtool/keypanel.h"
#include "dirtool/listing.h"
#include "dirtool/listview.h"
#include "dirtool/screen.h"
#include "dirtool/sorting.h"
#include "dirtool/viewer.h"
#include "dirtool/ziplist.h"

namespace {

constexpr int FatalStatus = 99;

// Shared end of both exits once the screen is set up; it returns to the start directory, wherever
// browsing has led.
[[noreturn]] void Leave(int status) {
    ScreenRestore();
    DosChangeDirectory(Listing.start);
    PlatformExit(status);
}

[[noreturn]] void FatalReadError() {
    for (int r = 0; r < ScreenHeight; r++) FillRow(r, 0, ScreenWidth - 1, AttrNormal);
    WriteText("Error reading directory", 1, 0, AttrFatal);
    WriteText("Press any key", 3, 0, AttrNormal);
    // Waits before Leave, which restores the screen, so that the message can be read.
    NextEvent();
    Leave(FatalStatus);
}

// The window title names the directory listed ("MOSK - /home/me/"); set
// only when it changes.
void UpdateTitle() {
    // Holds the last title set; being empty at first, it lets the first call through. The 8 extra
    // bytes take the 7-character prefix and a final NUL.
    static char shown[sizeof Listing.current + 8] = "";
    char title[sizeof Listing.current + 8];
    memcpy(title, "MOSK - ", 7);
    memcpy(title + 7, Listing.current, strnlen(Listing.current, sizeof Listing.current - 1) + 1);
    title[sizeof title - 1] = 0;
    if (strcmp(title, shown) == 0) return;
    memcpy(shown, title, sizeof title);
    PlatformSetTitle(title);
}

// The switch is copied before sorting so the new order follows it. Only top is reset: the bar
// keeps its row, which stays valid because the count is unchanged, but may now be on another
// entry.
void Resort() {
    Listing.reverse = Switches.reverse != 0;
    SortListing(&Listing);
    Listing.top = 0;
}

// The keys of the main loop beyond the page keys. Returns what to redraw.
OpRedraw Command(uint16_t code) {
    switch (code) {
        case DirKeyEnter: {
            const DirEntry* e = ListingBarEntry();
            char path[DosPathMax];
            if (!e) return OpRedrawNone;
            // A path that does not fit is never passed to the viewer. Either failure redraws just
            // the listing, while a finished view needs the key panel back as well.
            if (EntryPath(e, path) == 0 && ViewFile(path) == 0) return OpRedrawAll;
            return OpRedrawList;
        }
        case DirKeyAltEnter:
        case DirKeyCtrlEnter: EnterBarDirectory(); return OpRedrawList;
        case DirKeyAltF7: PreviousDirectory(); return OpRedrawList;
        case DirKeyAltF8: NewPath(); return OpRedrawList;
        case DirKeyAltF9: Reread(); return OpRedrawList;
        case DirKeyF7:
            SortChainAdd(&Listing.sort, SortName);
            Resort();
            return OpRedrawList;
        case DirKeyF8:
            SortChainAdd(&Listing.sort, SortExtension);
            Resort();
            return OpRedrawList;
        case DirKeyF9:
            SortChainAdd(&Listing.sort, SortSize);
            Resort();
            return OpRedrawList;
        case DirKeyF10:
            SortChainAdd(&Listing.sort, SortDate);
            Resort();
            return OpRedrawList;
        case DirKeyAltF4:
            // The one switch that affects the order, hence the sort; the other three need no
            // redraw here because the main loop repaints the highlights before the next event.
            Switches.reverse = !Switches.reverse;
            Resort();
            return OpRedrawList;
        case DirKeyAltF1: Switches.verify = !Switches.verify; return OpRedrawNone;
        case DirKeyAltF2: Switches.confirm = !Switches.confirm; return OpRedrawNone;
        case DirKeyAltF3: Switches.protect = !Switches.protect; return OpRedrawNone;
        case DirKeyF1: return CopyFiles();
        case DirKeyF2: return DeleteFiles();
        case DirKeyF3: return RenameFile();
        case DirKeyF4: return MoveFiles();
        case DirKeyAltF5: return CompareFiles();
        case DirKeyAltF6: return SetAttributes();
        case DirKeyAltF10: ZipListFiles(); return OpRedrawAll;
        default: return OpRedrawNone;
    }
}

}  // namespace

int MoskMain(int argc, char** argv) {
    static const CommandLineProgram program = {
        "MOSK", "Usage: MOSK [OPTION]... [DIRECTORY]\n",
        "Browse, sort, mark, copy, move, delete, rename and compare files, view\n"
        "them and list ZIP archives, starting in DIRECTORY (else the current one).\n"
        "The editor runs it with a hand-off argument of its own (@...) to pick files.\n\n"};
    // A status of 0 or more ends the program here, before the platform and screen are started, so
    // there is nothing to restore. A negative one means carry on.
    int status = CommandLineHandle(program, &argc, argv);
    if (status >= 0) return status;
    if (PlatformStart() != 0) return 1;
    ScreenSetup();
    KeyPanelDraw();
    DosSetCriticalHandler(ToolCriticalHandler);
    // Zeroes the whole listing, paths included, so it must run before the current directory is
    // read into it.
    ListingInit();
    Switches = ToolSwitches{0, 1, 1, 0};
    bool known = ReadCurrentDirectory(Listing.current, sizeof Listing.current) == 0;
    // Leave goes back to start; previous gets the same path so that it is filled before any change
    // of directory.
    memcpy(Listing.start, Listing.current, sizeof Listing.start);
    memcpy(Listing.previous, Listing.current, sizeof Listing.previous);
    SetCriticalSubject(Listing.current);

    // MOSK [dir] [@SSSS:OOOO$LLLL]
    const char* directory = nullptr;
    // With two arguments the second is the hand-off whatever it begins with; a single one is the
    // hand-off only if it begins with "@".
    if (argc >= 3) {
        directory = argv[1];
        HandbackSetArgument(argv[2]);
    } else if (argc == 2) {
        if (argv[1][0] == '@') HandbackSetArgument(argv[1]);
        else directory = argv[1];
    }
    // Reached with two arguments when the first also begins with "@"; the current directory is
    // then listed instead.
    if (directory && directory[0] == '@') directory = nullptr;
    // Shows the screen with an empty listing before the first read; the second draw below adds the
    // entries.
    DrawToolScreen();
    if (directory) {
        // A failed change to the named directory leaves an empty listing and the tool running,
        // whereas failing to read the current directory is fatal. A read cut short by memory only
        // shows its message.
        if (ChangeDirectory(directory) != 0) ListingClear();
    } else {
        int read = known ? ListingRead(false) : -1;
        if (read < 0) FatalReadError();
        ListingReadMessage(read);
    }

    DrawToolScreen();
    for (;;) {
        // Done on each pass before waiting, so switches and directory changed by the last key show
        // up at once.
        KeyPanelHighlights(&Switches);
        UpdateTitle();
        uint16_t code = NextEvent();
        if (code == 0x1B) break;
        bool handled;
        // Saved before ListingKey moves the bar, as DrawBarMove needs the old row to remove its
        // colour.
        int oldBar = Listing.bar;
        // The listing gets each key first, and Command sees only those it refuses; a key that is
        // handled without changing anything draws nothing.
        ListChange change = ListingKey(code, &handled);
        if (handled) {
            if (change == ListBarMoved) DrawBarMove(oldBar);
            else if (change == ListPageChanged) DrawListing();
            continue;
        }
        OpRedraw redraw = Command(code);
        if (redraw == OpRedrawAll) DrawToolScreen();
        else if (redraw == OpRedrawList) DrawListing();
        else DrawStatusRow();  // a question or message may have used its row
    }
    // Must precede Leave, which does not return. Only the Esc exit gets here; the fatal one writes
    // no hand-off.
    HandbackWrite();
    Leave(0);
}
