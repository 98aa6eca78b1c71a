// The scenario harness: runs a whole program on the headless backend in a
// forked child, inside a fresh temporary directory, feeding it scripted
// input, and hands back the screen and the exit status.
//
//   Scenario s;
//   s.main = KoMain;
//   s.args = {"letter.txt"};
//   s.files = {{"letter.txt", "Dear Sir\n"}};
//   s.steps = {Key("End"), Text(" or Madam"), Snap(), Key("Alt+Q"), Text("y")};
//   ScenarioResult r = RunScenario(s);
//   EXPECT_SCENARIO_OK(r);                // exited, did not run out of input
//   EXPECT_EQ(r.snaps[0].Text(1, 0, 17), "Dear Sir or Madam");
//
// Faults (common/platform/dos.h) are armed in the child, before the start
// or at a Snap(); the calls of each kind come back with every snap, so a
// test counts what one step does and then fails or kills each call in turn:
//   s.faults = {{DosFaultWrite, n, ENOSPC, 0}};   // the nth write after snap 0
//   long writes = CallsBetween(clean, DosFaultWrite, 0, 1);
//
// Input that runs out while the program still waits ends the child; the
// result then says so (ranOut, where). The screen of a result is the frame
// last presented, i.e. what the user saw when the program last waited for
// input; Snap() records the frame at that point of the script.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/dos.h"
#include "common/platform/headless.h"

// Script steps. Key names: "Alt+F", "Shift+Ctrl+Left", "F1", "Esc", "Enter",
// "Tab", "Backspace", "Del", "Grey Del", "Keypad 5", "Keypad +", "Ctrl+A",
// "Alt+=", "Shift+Alt+1" ... (KeyStrokeFromName). Text is typed character
// by character. Mouse cells are (row, column) from 0.
HeadlessStep Key(const char* name);
HeadlessStep Text(const char* text);
HeadlessStep Paste(const char* text);
HeadlessStep Press(int row, int column, int button = 0, const char* modifiers = "");
HeadlessStep Release(int row, int column, int button = 0, const char* modifiers = "");
HeadlessStep Move(int row, int column);                // buttons as they are
HeadlessStep Wheel(int row, int column, int notches);  // + down
HeadlessStep Idle(int milliseconds);                   // no input meanwhile
HeadlessStep Resize(int rows, int columns);
HeadlessStep Snap();
// A mouse step with every field given, held buttons and modifier bits as
// the backend takes them; labelled "<label> at row,column".
HeadlessStep MouseStep(int row, int column, uint8_t buttons, uint8_t mods, int wheel, const char* label);
// A press and a release at the cell (two steps).
void Click(std::vector<HeadlessStep>& steps, int row, int column, int button = 0, const char* modifiers = "");
// Key names and text mixed: each entry that is a key name is a Key, any other
// a Text. Use Text() for text that happens to be a key name.
std::vector<HeadlessStep> Keys(std::initializer_list<const char*> names);

struct ScreenShot {
    int rows = 0, columns = 0;
    std::vector<uint8_t> cells;  // character, attribute
    int cursorRow = 0, cursorColumn = 0;
    bool cursorVisible = false;
    int mode = 0;
    bool userScreen = false;
    std::string title;   // the window title the program set
    std::string notice;  // the too-small notice shown instead, if any

    uint8_t Char(int row, int column) const;
    uint8_t Attr(int row, int column) const;
    std::string Text(int row, int column, int length) const;
    std::string Row(int row) const;  // the whole row, trailing blanks kept
    std::string Dump() const;        // every row, for failure messages
    bool Contains(const std::string& text) const;
};

// A fault armed in the child (DosInjectFault, common/platform/dos.h):
// before the program starts (atSnap -1), or when the script reaches its
// Snap() number atSnap (from 0), that is while the program waits for the
// input after it. nth counts from that moment.
struct ScenarioFault {
    int kind = DosFaultWrite;
    long nth = 1;
    int err = 5;  // EIO; or DosFaultDie
    int atSnap = -1;
};

// The calls of each fault kind the program had made so far (DosFaultCount).
struct FaultCounts {
    long calls[DosFaultKindCount] = {};
    long operator[](int kind) const { return calls[kind]; }
};

struct ScenarioResult {
    bool exited = false;  // ended through exit with a status
    int exitStatus = -1;
    int signal = 0;         // killed by this signal (a crash)
    bool ranOut = false;    // input ran out while the program waited
    bool timedOut = false;  // did not end within the time limit
    std::string where;      // where it ran out, or what went wrong
    ScreenShot screen;      // the frame last presented
    std::vector<ScreenShot> snaps;
    std::vector<FaultCounts> snapCounts;  // at each Snap()
    FaultCounts counts;                   // at the end (exit or input run out)
    std::string dir;                      // the temporary directory, removed with the last copy of the result
    std::shared_ptr<void> dirKeeper;
    std::string errorOutput;  // what the program wrote to stderr

    std::string File(const std::string& name) const;  // contents, "" if none
    bool HasFile(const std::string& name) const;
};

struct Scenario {
    int (*main)(int argc, char** argv) = nullptr;
    std::string program = "ko";                              // argv[0]
    std::vector<std::string> args;                           // argv[1..]
    std::vector<std::pair<std::string, std::string>> files;  // made before start
    std::vector<HeadlessStep> steps;
    int rows = 25, columns = 80;  // the terminal's size
    bool mouse = true;
    uint64_t heapBudget = 0;  // 0: the default
    std::vector<std::pair<std::string, std::string>> env;
    std::string inputCommand;  // a shell command whose output is
                               // standard input ("": /dev/null)
    std::vector<ScenarioFault> faults;
    int timeLimitSeconds = 30;
};

ScenarioResult RunScenario(const Scenario& scenario);
// The calls of the kind the program made between Snap() number fromSnap
// and Snap() number toSnap (-1: the end of the run), for a sweep over
// every call one step of a script makes.
long CallsBetween(const ScenarioResult& r, int kind, int fromSnap, int toSnap);
// A fault kind's name for the messages of a sweep: "open", "read", ...
// "any"; "?" for no kind.
const char* FaultKindName(int kind);

// gtest helpers: the program ended by itself, with no crash and no input left over.
#define EXPECT_SCENARIO_OK(r)                                                                                       \
    EXPECT_TRUE((r).exited && !(r).ranOut && !(r).timedOut && (r).signal == 0) << "scenario: " << (r).where << "\n" \
                                                                               << (r).screen.Dump()
#define ASSERT_SCENARIO_OK(r)                                                                                       \
    ASSERT_TRUE((r).exited && !(r).ranOut && !(r).timedOut && (r).signal == 0) << "scenario: " << (r).where << "\n" \
                                                                               << (r).screen.Dump()
