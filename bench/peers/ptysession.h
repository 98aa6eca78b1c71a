// A program in a pseudo-terminal of ScreenRows x ScreenCols, its output fed
// to a libvterm screen so that the harness sees what a user would see. All
// waits take a deadline; a program that hangs or dies ends the wait with -1.
// The session owns its child: EndSession kills and reaps it.
#pragma once
#include <cstdint>
#include <sys/types.h>

struct VTerm;
struct VTermScreen;
struct VTermState;

constexpr int ScreenRows = 25, ScreenCols = 80;
constexpr int ArgMax = 8;

struct PtySession {
    pid_t pid;
    int fd;
    VTerm* vt;
    VTermScreen* screen;
    VTermState* state;
    uint64_t bytesIn;   // program output read so far
    double lastOutput;  // when output last arrived (Now())
    bool ended;
    char rows[ScreenRows][ScreenCols + 1];  // ASCII view, refreshed by ReadScreen
    int cursorRow, cursorCol;
};

struct SpawnRequest {
    const char* argv[ArgMax + 1];  // argv[0] is a full path
    const char* cwd;
    const char* home;
};

double Now();  // monotonic seconds

// Starts the program; 0, or -1 with the session cleared.
int StartSession(PtySession& s, const SpawnRequest& request);
void EndSession(PtySession& s);

// Sends the bytes; {Up}, {Down}, {PgUp}, {PgDn}, {Enter}, {F2}, {F4} and {F9}
// are sent as the terminal would send those keys now.
int SendKeys(PtySession& s, const char* keys);

// Reads what is there (waiting up to timeoutMs for the first byte) and
// refreshes rows and cursor. Returns bytes read, 0 on timeout, -1 at end.
int Pump(PtySession& s, int timeoutMs);

// Pumps until pred(s) holds; when it does, *at is the time it was seen.
// Returns 0, or -1 at the deadline or when the program ended.
template <class Pred>
int WaitUntil(PtySession& s, double deadline, Pred pred, double* at) {
    if (pred(s)) {
        *at = Now();
        return 0;
    }
    for (;;) {
        double left = deadline - Now();
        if (left <= 0) return -1;
        int n = Pump(s, (int)(left * 1000) + 1);
        if (n < 0) return -1;
        if (n > 0 && pred(s)) {
            *at = Now();
            return 0;
        }
    }
}

// Waits until no output came for quietMs. 0, or -1 at the deadline or end.
int WaitQuiet(PtySession& s, int quietMs, double deadline);

bool ScreenHas(const PtySession& s, const char* text);
// Peak resident size of the process in kB, or -1.
long PeakKb(pid_t pid);
