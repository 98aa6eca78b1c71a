// The editor's entry point and spine: start-up in its fixed order, the
// endless main loop (refresh, one command, dispatch, critical-error
// report), the exit sequence, PendingCommand and the critical-error
// handler. Reaches the OS only through common/platform.
#include <cstring>

#include "common/cmdline.h"
#include "common/platform/platform.h"
#include "editor/base/format.h"
#include "editor/core/dispatch.h"
#include "editor/core/editor.h"
#include "editor/edit/typing.h"
#include "editor/files/diskstate.h"
#include "editor/files/filecommands.h"
#include "editor/files/load.h"
#include "editor/files/optionfile.h"
#include "editor/files/recovery.h"
#include "editor/files/startload.h"
#include "editor/keys/bindings.h"
#include "editor/keys/macrocommands.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/toprow.h"
#include "editor/screen/videomode.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/widgets/boxes.h"
#include "editor/widgets/events.h"
#include "editor/widgets/readkey.h"

namespace {

// There is one slot and no queue: a second PendingPut before the main loop takes the first
// replaces it.
struct PendingSlot {
    CommandCode command;
    bool waiting;
};
PendingSlot pending{NullCommand, false};

int CriticalErrorHandler(int code) {
    // Stored plus one so that 0 can mean no error: code 0 is kept as 1, and ReportCriticalError
    // subtracts the one again before showing it.
    LastCriticalError = (uint8_t)(code + 1);
    return DosCritFail;
}

// The per-user configuration directory: $XDG_CONFIG_HOME/ko/, else
// ~/.config/ko/; empty when neither can be named.
void FindProgramDirectory() {
    const char* xdg = DosGetEnv("XDG_CONFIG_HOME");
    const char* home = DosGetEnv("HOME");
    int n = -1;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME. The result ends in a slash, so
    // a file name can be appended directly.
    if (xdg && xdg[0] == '/') n = FormatIntoSized(ProgramDirectory, DosPathMax, "%s/ko/", xdg);
    else if (home && home[0]) n = FormatIntoSized(ProgramDirectory, DosPathMax, "%s/.config/ko/", home);
    // A path that did not fit is emptied as well, rather than used cut short.
    if (n < 0 || n >= DosPathMax) ProgramDirectory[0] = 0;
}

void ReportCriticalError() {
    if (!LastCriticalError) return;
    char text[64];
    FormatIntoSized(text, (int)sizeof text, "Last operation caused error %d", LastCriticalError - 1);
    MessageWait(text);
    LastCriticalError = 0;
}

}  // namespace

void PendingPut(CommandCode command) {
    pending.command = command;
    pending.waiting = true;
}

bool PendingWaiting() { return pending.waiting; }

CommandCode PendingTake() {
    // An empty slot gives NullCommand, even though the last command taken is still stored in it.
    CommandCode c = pending.waiting ? pending.command : NullCommand;
    pending.waiting = false;
    return c;
}

void WheelCommand(int notches) {
    CommandCode code = notches > 0 ? CmdScrollTextUp : CmdScrollTextDown;
    // Widened to 64 bits before the sign is turned, so even the lowest int has a positive
    // counterpart. With notches at -2 this gives 6 lines, hence six dispatches of
    // CmdScrollTextDown.
    int64_t lines = (int64_t)(notches > 0 ? notches : -(int64_t)notches) * WheelLinesPerNotch;
    for (int64_t i = 0; i < lines; i++) Dispatch(code);
}

void ExitEditorStatus(int status) {
    RecoveryRemoveAll();
    if (MousePresent) MouseStop();
    SetVideoMode(StartupVideoMode);
    RestoreUserScreen();
    PlatformExit(status);
}

// Does what ExitEditorStatus does, with the macro and option files written before the screen is
// given back. PlatformExit must stay last, as nothing after it runs.
void ExitEditor() {
    RecoveryRemoveAll();
    if (MousePresent) MouseStop();
    WriteMacroFileAtExit();
    if (OptionSwitch(SwitchWriteOptionsAtEnd)) WriteOptionFile("ko.opt");
    SetVideoMode(StartupVideoMode);
    RestoreUserScreen();
    PlatformExit(0);
}

int EditorStartUp(int argc, char** argv, int plainOperands) {
    if (PlatformStart() != 0) return -1;
    VideoSetModeSizing(VideoSizingTerminal);
    KbdSetResizeKey(1);
    FindProgramDirectory();

    // The mode and the user's screen are taken before the first drawing, because both exit
    // routines put them back, including the out-of-memory exit below.
    StartupVideoMode = ReadBiosVideoMode();
    SaveUserScreen();
    ProbeVesaModes();
    SetScreenBounds();

    MouseStart();
    if (!MousePresent) SetOptionSwitch(SwitchScrollBars, false);
    SetPointerRange(ScreenRows, ScreenColumns);

    DosSetCriticalHandler(CriticalErrorHandler);
    DrawTopRow();

    CutBuffer = (char*)HeapAlloc(CutBufferPreferredSize);
    UndeleteBuffer = (char*)HeapAlloc(UndeleteBufferSize);
    if (!CutBuffer || !UndeleteBuffer) {
        MessageWait("Out of memory");
        ExitEditorStatus(1);
    }
    // The size is set only once both buffers exist; each then starts as an empty string.
    CutBufferSize = CutBufferPreferredSize;
    CutBuffer[0] = 0;
    UndeleteBuffer[0] = 0;

    SetInsertOn();
    ReadStartupOptions();
    ReadMacroFileAtStart();
    // The top row again, in the colours and with the button labels just read.
    DrawTopRow();
    InstallFileSaving();
    InstallEmergencySave();

    InstallDefaultWindow();
    ClearRect(RectOf(*CurrentWindow), CurrentWindow->fillAttribute);
    // Entry 0 is cleared and made current while the count is still 0, so there is a current file
    // before any has been loaded.
    FileCount = 0;
    ClearFileBuffer(&FileTable[0]);
    SetCurrentFile(0);

    // A start load that fails leaves through the ordinary exit, with status 0 and the macro and
    // option files handled as usual.
    if (LoadStartFiles(argc, argv, plainOperands) != 0) ExitEditor();

    EditWindow& w = *CurrentWindow;
    // The view is reset to the top left before ShowStartPlaces runs; the other way round, the
    // reset would wipe any place set there.
    w.cursorRow = w.cursorColumn = 0;
    w.firstColumn = w.firstLine = w.cursorLine = 0;
    w.fileIndex = CurrentFileIndex;
    RedrawFileWindows();
    if (OptionSwitch(SwitchScrollBars)) DrawScrollBar();
    SetCursorInWindow(0, 0);
    ShowStartPlaces();
    return 0;
}

// A bracketed paste is one command: the keystroke just read and every
// pasted one after it go in as they stand.
static void PasteFromTerminal() {
    // The buffer is kept between pastes and only grows, from 4096 bytes to 8192, 16384 and so on,
    // so later pastes reuse it.
    static uint8_t* bytes = nullptr;
    static long capacity = 0;
    long n = 0;
    KeyStroke k = LastKeyStroke;
    // The flag is cleared after the stroke is copied, so the same stroke is not taken for the
    // start of another paste.
    LastKeyStroke.pasted = 0;
    for (;;) {
        if (n == capacity) {
            long grown = capacity ? capacity * 2 : 4096;
            uint8_t* more = (uint8_t*)HeapResize(bytes, (size_t)grown);
            if (!more) break;  // what fits goes in
            bytes = more;
            capacity = grown;
        }
        bytes[n++] = k.ascii;
        KeyStroke peek;
        // The next key is looked at before it is read, so the first one that was not pasted stays
        // waiting for the main loop.
        if (!KbdKeyWaiting(&peek) || !peek.pasted) break;
        k = KbdReadKey();
    }
    PasteTypedText(bytes, n);
}

void EditorMainLoop() {
    for (;;) {
        // Stands at the top of the loop so that passes ended by continue (resize, wheel, paste)
        // reach it too, before the loop waits for input again.
        RecoveryAfterCommand(BiosTicks());
        RefreshScreen();
        CommandCode command;
        // A pending command goes ahead of the keyboard and is already a command code, so it skips
        // TranslateKey.
        if (PendingWaiting()) {
            command = PendingTake();
        } else {
            MainLoopWaiting = true;
            KeyCode key = ReadEvent();
            MainLoopWaiting = false;
            if (key == ResizeEvent) {
                // Cleared here because this pass handles the resize; left set, it would be handled
                // again after the next command.
                ResizePending = false;
                HandleTerminalResize();
                continue;
            }
            if (key == WheelEvent) {
                WheelCommand(WheelNotches);
                continue;
            }
            // Codes from LeftPress up are kept out, as LastKeyStroke may then still describe an
            // earlier key.
            if (key < LeftPress && LastKeyStroke.pasted) {
                PasteFromTerminal();
                continue;
            }
            command = TranslateKey(key);
        }
        Dispatch(command);
        ReportCriticalError();
        // Catches a resize noted while the command ran, when ReadEvent in this loop was not there
        // to return it.
        if (ResizePending) {
            ResizePending = false;
            HandleTerminalResize();
        }
    }
}

int KoMain(int argc, char** argv) {
    static const CommandLineProgram program = {
        "ko",
        "Usage: ko [OPTION]... [FILE]...\n"
        "       ko [+LINE[:COLUMN]] FILE...\n"
        "       command | ko -\n",
        "Edit up to four files, each in a window of its own. A FILE may hold the\n"
        "wildcards * and ?; without one, ko asks which file to edit.\n\n"
        "  +LINE      put the cursor of the FILE after it on that line (from 1);\n"
        "             +LINE:COLUMN or +LINE,COLUMN also on that column; + alone:\n"
        "             on the last line\n"
        "  -          edit what standard input holds (keys then come from the\n"
        "             terminal); saving it asks for a name\n"
        "  --recover  list the recovery copies of unsaved changes, then exit\n"};
    // Answered before EditorStartUp, so the listing goes to plain standard output and the terminal
    // is left alone. It counts only as the sole argument.
    if (argc == 2 && strcmp(argv[1], "--recover") == 0) return RecoveryList(stdout, stderr);
    CommandLineResult line = CommandLineParse(argc, argv);
    int status = CommandLineReport(program, line, stdout, stderr);
    // A status of 0 or more ends the program here; a negative one means the editor should start.
    if (status >= 0) return status;
    if (EditorStartUp(line.argc, argv, line.plainOperands) != 0) return 1;
    EditorMainLoop();
}
