// The record of function pointers behind the platform layer, and the calls
// a backend makes to feed input into the layer. Two backends exist: the
// terminal (terminal.cpp) and the headless one for tests (headless.cpp).
// Programs never include this header.
#pragma once
#include <cstdint>

// One frame as the program left video memory, handed to present().
struct PresentFrame {
    const uint8_t* cells;  // rows * columns cells: character, attribute
    int rows, columns;
    int cursorRow, cursorColumn;
    int cursorVisible;  // 0 when the shape is hidden (start line bit 5)
    int cursorStart, cursorEnd;
    int brightBackgrounds;  // 0: attribute bit 7 is blink (shown as dark bg)
    int userScreen;         // 1: show the user's own screen, not the cells
    // The driver's text pointer (function 0Ah) when shown, applied to the
    // cell at (pointerRow, pointerColumn): cell = (cell & screenMask) ^ cursorMask.
    int pointerShown;
    int pointerRow, pointerColumn;
    uint16_t screenMask, cursorMask;
    // 1: the terminal is too small and the cells are the platform's notice
    // saying so, not the program's screen.
    int notice;
};

// A keystroke as the BIOS keyboard buffer holds it.
struct KeyStroke;

// One mouse report: absolute state, as a terminal reports it.
struct MouseReport {
    int row, column;    // cell, from 0
    uint8_t buttons;    // bit 0 left, bit 1 right, bit 2 middle: held now
    uint8_t modifiers;  // KbdShift / KbdCtrl / KbdAlt bits of keyboard.h
    int wheel;          // notches: + toward the user (down), - away
};

struct PlatformBackend {
    const char* name;
    int (*start)();     // 0 or -1
    void (*stop)();     // restore everything
    void (*suspend)();  // hand the terminal to a child
    void (*resume)();   // take it back, repaint all
    void (*present)(const PresentFrame* frame);
    // Waits up to timeoutMicros (0: just look, -1: until something comes)
    // for input, feeding it through PlatformFeed*; returns 1 when anything
    // was fed.
    int (*pump)(int64_t timeoutMicros);
    void (*terminalSize)(int* rows, int* columns);
    uint64_t (*nowMicros)();  // monotonic clock
    // Optional: writes bytes to the terminal's clipboard (OSC 52); may be null.
    void (*setClipboard)(const char* bytes, long length);
    // Async-signal-safe restore of the terminal, for a crash; may be null.
    void (*emergencyRestore)();
    // Optional: the window title (any bytes; the backend makes them safe);
    // the title from before start comes back at stop. May be null.
    void (*setTitle)(const char* text);
};

// Calls a backend makes from pump():
void PlatformFeedKey(const KeyStroke* key);         // queued for the program
void PlatformFeedMouse(const MouseReport* report);  // driver state, handler
void PlatformFeedResize(int rows, int columns);     // terminal changed size
// Room left in the keyboard queue; a backend stops feeding at 0.
int PlatformKeyRoom();
