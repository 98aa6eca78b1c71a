// A private tmux server for terminal end-to-end tests: the real binaries
// in a real pseudo-terminal, driven with tmux key names or raw bytes and
// read back from the pane.
//
//   TmuxTerminal t;
//   ASSERT_EQ(TmuxStart(t, "ko-help", ko + " notes.txt", dir), 0);
//   ASSERT_TRUE(TmuxWaitFor(t, "1/1 notes.txt"));
//   TmuxKeys(t, "F1");
//   std::string row = TmuxRow(TmuxScreen(t), 24);
//
// The server's options are set before its first pane starts (extended keys
// always, a short escape time): set afterwards, Ctrl+Enter and the other
// extended keys never reach the pane. The command runs in a shell that
// writes its exit status to a file when it ends; the pane stays
// (remain-on-exit) but tmux replaces its screen with a notice, so a test
// that wants the screen a program leaves runs "program; sleep 60".
// Each terminal has a server of its own (name, process id and a counter),
// killed when the record goes. Every wait is for a condition, with a
// deadline of seconds (wait.h): what a test asserts on the screen it waits
// for, since a frame may reach the pane in pieces.
#pragma once
#include <string>
#include <vector>

#include "tests/harness/wait.h"

struct TmuxTerminal {
    std::string server;      // the -L socket name; empty until started
    std::string statusFile;  // where the program's exit status is written
    std::string stateHome;   // XDG_STATE_HOME of the pane: the editor's recovery copies, not the user's
    ~TmuxTerminal();
};

// Whether tmux can be run at all (tests skip without it).
bool TmuxAvailable();
// A text quoted for /bin/sh.
std::string ShellQuote(const std::string& text);
// Runs a command line through /bin/sh and returns what it wrote to stdout.
std::string ShellOutput(const std::string& command);

// Starts the server and one pane of rows x columns running command (a
// shell command line) in directory (empty: the current one). 0 / -1.
int TmuxStart(TmuxTerminal& t, const std::string& name, const std::string& command, const std::string& directory = "",
              int rows = 25, int columns = 80);
// Key names as tmux's send-keys takes them, blank-separated: "Tab Enter",
// "F1", "M-d", "C-Enter", "Escape".
void TmuxKeys(const TmuxTerminal& t, const std::string& keys);
// Text typed literally, character by character.
void TmuxText(const TmuxTerminal& t, const std::string& text);
// Bytes written to the pane's input exactly as given (escape sequences,
// mouse reports, anything).
void TmuxBytes(const TmuxTerminal& t, const std::string& bytes);

// The pane's text, one line per row (no colours).
std::string TmuxScreen(const TmuxTerminal& t);
// Row n of a screen, "" past its end.
std::string TmuxRow(const std::string& screen, int row);
// Polls until the screen holds text (anywhere, or on the row given when
// row >= 0) or the deadline passes; the last screen goes to *screen.
bool TmuxWaitFor(const TmuxTerminal& t, const std::string& text, std::string* screen = nullptr, int row = -1,
                 int milliseconds = WaitMillis);
// Polls until the screen no longer holds text.
bool TmuxWaitGone(const TmuxTerminal& t, const std::string& text, int milliseconds = WaitMillis);
// tmux's own view of the pane through a format ("#{pane_title}",
// "#{cursor_y} #{cursor_x}", "#{alternate_on}"), without its line end.
std::string TmuxDisplay(const TmuxTerminal& t, const std::string& format);
// Polls until the format gives expected; the last value goes to *got.
bool TmuxWaitDisplay(const TmuxTerminal& t, const std::string& format, const std::string& expected,
                     std::string* got = nullptr, int milliseconds = WaitMillis);

// Whether the pane's program still runs; once it has ended, *status gets
// its exit status.
bool TmuxPaneAlive(const TmuxTerminal& t, int* status = nullptr);
// Waits for the program to end: its exit status, or -1 at the deadline.
int TmuxWaitExit(const TmuxTerminal& t, int milliseconds = WaitMillis);

// Kills the server (also done when the record goes).
void TmuxKill(TmuxTerminal& t);

// A fresh directory for a test's files, removed with all it holds when the
// record goes (also when an assertion ends the test early).
struct TmuxScratch {
    std::string path;  // empty when it could not be made
    ~TmuxScratch();
};
// Makes /tmp/<prefix>XXXXXX. 0 / -1.
int TmuxMakeScratch(TmuxScratch& s, const std::string& prefix);
