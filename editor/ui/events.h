// The one event reader every interactive part waits in: keyboard, mouse
// poll and classification, and the screen saver; plus the BIOS keyboard
// flags, ticks, sleep and beep as the editor uses them.
#pragma once
#include <cstdint>

// Mouse event KeyCodes.
enum : uint16_t {
    LeftPress = 0x2000, LeftRelease = 0x2001, LeftDrag = 0x2002,
    RightPress = 0x2003, RightRelease = 0x2004, RightDrag = 0x2005,
    MouseShiftAdd = 0x80, MouseCtrlAdd = 0x100, MouseAltAdd = 0x200,
    LeftHeld = 0x4000,
    TopRowClick = 0x2400,
    ScrollBarEvent = 0x2420, DragBelowWindow = 0x2421, DragAboveWindow = 0x2422,
};
// Key codes the event and input code compares with.
enum : uint16_t {
    KeyBackspace = 0x1008, KeyTab = 0x1009, KeyCtrlEnter = 0x100A,
    KeyEnter = 0x100D, KeyEsc = 0x101B, KeyAltD = 0x0120,
};
// The editing keys of the line editor: the keypad form and the grey one
// (a terminal sends only the grey navigation keys).
enum : uint16_t {
    KeyHome = 0x0147, KeyGreyHome = 0x0247, KeyEnd = 0x014F, KeyGreyEnd = 0x024F,
    KeyRight = 0x014D, KeyGreyRight = 0x024D, KeyLeft = 0x014B, KeyGreyLeft = 0x024B,
    KeyCtrlRight = 0x0174, KeyGreyCtrlRight = 0x0274, KeyCtrlLeft = 0x0173, KeyGreyCtrlLeft = 0x0273,
    KeyCtrlHome = 0x0177, KeyGreyCtrlHome = 0x0277,
    KeyDel = 0x0153, KeyGreyDel = 0x0253,
    KeyShiftTab = 0x010F, KeyAltM = 0x0132,
};

extern int LastMouseX, LastMouseY;
extern int MouseRow, MouseColumn;
extern int RepeatDelay;
extern uint16_t SaverSeed;
extern bool PopupListOpen;

// A terminal resize arrives as the keystroke ResizeEvent. ReadEvent returns
// it only while MainLoopWaiting is set (the main loop's own wait); inside a
// box it sets ResizePending, for the main loop to follow afterwards, and
// returns Esc once, so the box waiting closes as Esc would.
// The same wait returns WheelEvent for turns of the mouse wheel, their
// notches (+ toward the user) in WheelNotches; boxes leave the wheel alone.
constexpr uint16_t ResizeEvent = 0x01FF;
constexpr uint16_t WheelEvent = 0x2430;
extern bool MainLoopWaiting;
extern bool ResizePending;
extern int WheelNotches;

// The next KeyCode; never returns without an event.
uint16_t ReadEvent();
// ReadKey, and the pointer cell follows: a typed key puts the mouse out of
// use, so the painted pointer goes (a terminal shows its own).
uint16_t ReadTypedKey();
// One step of the screen saver's position sequence from SaverSeed: the
// row and column of the next picture.
void SaverNextPlace(int* row, int* column);

uint16_t BiosKeyboardFlags();
void SetInsertOn();
uint32_t BiosTicks();
void Sleep(int milliseconds);
uint32_t SleepMicros(int milliseconds);     // what Sleep waits
void Beep(int frequency);
