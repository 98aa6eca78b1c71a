// A real binary in a pseudo-terminal of its own, with every byte it writes
// to the terminal kept, for tests about what reaches the terminal. The same
// bytes feed a libvterm screen, so a test can wait for text on the screen
// without trusting the byte stream to hold it in one piece.
//
//   PtyProgram p;
//   ASSERT_EQ(PtyStart(p, {ko, "notes.txt"}, dir), 0);
//   ASSERT_TRUE(PtyWaitFor(p, "1/1 notes.txt"));
//   PtySend(p, "\x1bq");                 // Alt+Q as the terminal sends it
//   EXPECT_EQ(PtyWaitExit(p), 0);
//   EXPECT_EQ(ForeignOutput(p.output), "");
//
// Nothing here interprets the output for the check: ForeignOutput parses
// the raw bytes itself. Every wait is for a condition, with a deadline of
// seconds (wait.h); the child is killed when the record goes.
#pragma once
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/harness/wait.h"

struct PtyProgram {
    pid_t pid = -1;
    int master = -1;
    std::string output;               // every byte the program wrote, in order
    std::vector<std::string> titles;  // window titles the screen was given
    bool ended = false;
    int exitStatus = -1;       // once ended: the exit status, or 128 + signal
    bool outputEnded = false;  // the terminal's last holder closed it: all output is read
    void* vterm = nullptr;     // the screen model (VTerm*)
    int rows = 0, columns = 0;
    ~PtyProgram();
};

// Starts argv[0] (a path) with its arguments in directory, on a terminal of
// rows x columns, TERM=xterm-256color, HOME and XDG_CONFIG_HOME in the
// directory, plus env. 0 / -1.
int PtyStart(PtyProgram& p, const std::vector<std::string>& argv, const std::string& directory, int rows = 25,
             int columns = 80, const std::vector<std::pair<std::string, std::string>>& env = {});
// Bytes to the program's terminal input, as a terminal sends keys: all in
// one write (more only when the input queue is full), so a key of several
// bytes (ESC and a letter for Alt) is never split by the lone-ESC timeout.
void PtySend(PtyProgram& p, const std::string& bytes);
// Reads what the program has written by now and what comes for
// milliseconds more (less if it ends); 0 waits for nothing.
void PtyPump(PtyProgram& p, int milliseconds);
// The screen's text, one line per row, glyphs as UTF-8, blanks kept.
std::string PtyScreen(const PtyProgram& p);
// Polls until the screen holds text; the last screen goes to *screen.
bool PtyWaitFor(PtyProgram& p, const std::string& text, std::string* screen = nullptr, int milliseconds = WaitMillis);
// Polls until the screen no longer holds text (a box closed, a mark gone).
bool PtyWaitGone(PtyProgram& p, const std::string& text, std::string* screen = nullptr, int milliseconds = WaitMillis);
// Reads until the raw output holds bytes at or after offset from.
bool PtyWaitOutput(PtyProgram& p, const std::string& bytes, size_t from = 0, int milliseconds = WaitMillis);
// Waits for the program to end and its terminal to close, so that all it
// wrote is in output: its exit status, or -1 when it has not ended by the
// deadline. (A child left holding the terminal keeps it open; the status
// still comes at the deadline.)
int PtyWaitExit(PtyProgram& p, int milliseconds = WaitMillis);

// The glyphs of bytes as the renderer shows them (code page 437 in UTF-8).
std::string GlyphsOf(const std::string& bytes);

// The raw output with our own control sequences, CR and LF removed: what
// was drawn, in the order it was drawn, for finding boxes that were shown
// and gone again (cells skipped by cursor motion are missing from it).
std::string OutputText(const std::string& output);

// Checks the raw output of a program: every ESC opens one of the forms
// our terminal layer writes (CSI with digits, ';' and one leading '?', '<'
// or '>' ending in one of H G C D J m q h l u t, or a space and q; ESC =
// and ESC >; OSC 52 with base64 only and OSC 0 / 2 titles with printable
// UTF-8 only, each ended by BEL or ESC \); outside them only CR, LF and
// valid UTF-8 with no C0 or C1 control and no DEL. "" when the output is
// clean, else what the first foreign byte is and where, with context.
std::string ForeignOutput(const std::string& output);

// Hostile bytes for file contents, names and help text: a window title set
// by OSC (7-bit and C1 forms), a colour and a screen clear by CSI (7-bit
// and C1 0x9B), ST and other C1 controls, BEL, BS, SO and SI. Printable
// markers follow each sequence, so a raw one shows in the output by them.
extern const char HostileText[];
// A shorter mix for file names (28 bytes, no '/'): OSC title, CSI, C1 CSI
// and OSC, BEL, BS, CR and LF.
extern const char HostileName[];
// Which of the 7-bit hostile sequences occur raw in output ("" when none);
// a raw C1 byte is no valid UTF-8 and ForeignOutput finds it.
std::string RawHostile(const std::string& output);

// All of the above for a program's whole run: ForeignOutput and RawHostile
// of its output and ForeignOutput of every window title it set, joined;
// "" when all is clean.
std::string HostileReport(const PtyProgram& p);
// The path of one of our programs in the build ($KO_BIN), "" when KO_BIN is
// not set or the program is not there.
std::string ProgramPath(const char* name);
// Whether the program set a window title that starts with start and holds
// part somewhere after it.
bool SawTitle(const PtyProgram& p, const std::string& start, const std::string& part);
