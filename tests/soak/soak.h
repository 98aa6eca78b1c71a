// The soak driver: runs a whole program on the headless backend in forked
// children against one long seeded stream of random keys, mouse events and
// pauses, with a check of the program's own records run inside the child
// each time the program asks for input.
//
// A run is a chain of sessions in one scratch directory: when the program
// ends by itself (a confirmed Exit, Esc in a tool) its exit status is
// checked and the next session starts with the next step, the files left
// as the last one left them. A failing check, a crash, an unexpected exit
// status, a hang or a LeakSanitizer report ends the run with the seed and
// the step, so that KO_SOAK_SEED / KO_SOAK_STEPS reproduce it.
//
// The children are fenced in: in a mount namespace of its own every file
// system but the scratch directory is read-only to a child (so delete,
// move and rename change nothing outside it), and a seccomp filter makes
// every start of a child program fail, so the shell, print, help and
// directory-tool commands run their failure paths instead of starting
// anything. Where neither can be had the run is skipped.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/headless.h"

// A small seeded generator (splitmix64): the same seed, the same stream.
struct SoakRandom {
    uint64_t state;
    uint64_t Next();
    int Below(int n);                // 0 .. n - 1
    int Between(int low, int high);  // low .. high
    bool Chance(int percent);
};

struct SoakSteps {
    std::vector<HeadlessStep> steps;
    uint8_t buttons = 0;  // mouse buttons held so far

    // A key name as KeyStrokeFromName reads it; false (nothing added) for a
    // combination the keyboard cannot give.
    bool Key(const char* name);
    void Char(char c);             // one typed character
    void Paste(const char* text);  // bracketed: one pasted stroke per byte
    void Mouse(int row, int column, uint8_t buttons, uint8_t modifiers = 0, int wheel = 0);
    void Click(int row, int column, int button = 0, uint8_t modifiers = 0);
    void Idle(int milliseconds);
    void Resize(int rows, int columns);
};

struct SoakProgram {
    const char* name = "";  // argv[0], and for messages
    int (*main)(int argc, char** argv) = nullptr;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;  // made in the scratch directory
    std::vector<std::string> directories;
    int rows = 25, columns = 80;
    // Steps every session starts with (say, splitting the windows).
    void (*sessionStart)(SoakSteps& out) = nullptr;
    // Appends one random action (one step or a few) to the stream.
    void (*generate)(SoakRandom& random, SoakSteps& out) = nullptr;
    // In the child, at each pump: "" when all holds (or nothing was due:
    // each check that runs calls SoakCountCheck), else what failed.
    std::string (*check)() = nullptr;
    // In the child, when the session ends (by the program's own exit or
    // when the stream is used up): "" or what failed.
    std::string (*checkEnd)() = nullptr;
    // Exit statuses the program may end a session with.
    std::vector<int> exitStatuses = {0};
};

struct SoakResult {
    bool ok = false;
    bool skipped = false;  // the child could not be fenced in
    std::string failure;   // with seed, step and how to rerun
    int sessions = 0;
    long checks = 0;  // checks run, all sessions together
    long steps = 0;
};

// The seed and step count of a run: KO_SOAK_SEED and KO_SOAK_STEPS when
// set, else the defaults.
uint64_t SoakSeed(uint64_t fallback);
long SoakStepCount(long fallback);

SoakResult RunSoak(const SoakProgram& program, uint64_t seed, long steps);
// The body of a soak test: runs the program (the seed and step count
// through SoakSeed and SoakStepCount), fails the test with the run's report
// or skips it when the child could not be fenced in, and prints the figures.
void ExpectSoakClean(const char* name, const SoakProgram& program, uint64_t seed, long steps);

// For checks: formats like printf into a std::string.
std::string SoakFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The current frame, every row, for failure messages.
std::string SoakScreenDump();
// Counts one check run (for the report).
void SoakCountCheck();
// The scratch directory of the run, ending in "/" (in the child).
const std::string& SoakScratchDirectory();
// The label of a step of the run's stream ("" past its end).
std::string SoakStepLabel(long step);
// The step being handed over next, counted over the whole run.
long SoakCurrentStep();
