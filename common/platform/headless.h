// The headless backend, for tests: an in-memory screen and a scripted queue
// of input steps. It renders nothing and reads no terminal. Time is virtual:
// it moves only when the program waits (TimerWait, an empty poll) or an
// Idle step runs, so tests of timeouts and the screen saver are exact.
//
// The pump hands over one step per call. A blocking wait with no step left,
// or a long run of empty polls with no step left, means the input ran out
// while the program waited: the layer then reports (HeadlessRanOut) and the
// process ends with HeadlessRanOutStatus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/platform/backend.h"
#include "common/platform/keyboard.h"

enum HeadlessStepKind {
    HeadlessKey,
    HeadlessMouse,
    HeadlessIdle,
    HeadlessResize,
    HeadlessSnap,
};

struct HeadlessStep {
    HeadlessStepKind kind = HeadlessKey;
    KeyStroke key{};            // HeadlessKey
    MouseReport mouse{};        // HeadlessMouse
    int milliseconds = 0;       // HeadlessIdle
    int rows = 0, columns = 0;  // HeadlessResize
    std::string label;          // for messages: the name or text it came from
};

// What the headless backend hands back at each snapshot and at the end.
struct HeadlessFrame {
    int rows = 0, columns = 0;
    std::vector<uint8_t> cells;
    int cursorRow = 0, cursorColumn = 0;
    bool cursorVisible = false;
    int mode = 0;
    bool userScreen = false;
    std::string title;  // the window title last set ("" if none)
    // The text of the too-small notice presented in place of the cells
    // (its rows, trimmed, joined by blanks); "" when the cells were shown.
    std::string notice;
};

struct HeadlessConfig {
    std::vector<HeadlessStep> steps;
    int rows = 25, columns = 80;
    bool mouse = true;
    // Called at every snapshot and at the end with the frame; may be null.
    void (*onSnap)(const HeadlessFrame& frame) = nullptr;
    // Called when the input ran out, with a description; then the process ends.
    void (*onRanOut)(const std::string& where, const HeadlessFrame& last) = nullptr;
    // Called at every pump before a step is handed over, so a test can look
    // at the program's state while it waits for input; may be null.
    void (*onPump)() = nullptr;
};

constexpr int HeadlessRanOutStatus = 97;

// Installs the headless backend with the configuration (before PlatformStart).
void HeadlessInstall(const HeadlessConfig& config);
// The frame last presented.
HeadlessFrame HeadlessLastFrame();
// Index of the next step to hand over.
int HeadlessNextStep();
// The frame as video memory holds it now.
HeadlessFrame HeadlessCurrentFrame();
