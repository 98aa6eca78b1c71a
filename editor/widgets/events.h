// The one event reader every interactive part waits in: keyboard, mouse
// poll and classification, and the screen saver; plus the BIOS keyboard
// flags, ticks, sleep and beep as the editor uses them.
#pragma once
#include <cstdint>

#include "editor/widgets/keycodes.h"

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
extern bool MainLoopWaiting;
extern bool ResizePending;
extern int WheelNotches;

// The next KeyCode; never returns without an event.
KeyCode ReadEvent();
// ReadKey, and the pointer cell follows: a typed key puts the mouse out of
// use, so the painted pointer goes (a terminal shows its own).
KeyCode ReadTypedKey();
// One step of the screen saver's position sequence from SaverSeed: the
// row and column of the next picture.
void SaverNextPlace(int* row, int* column);

uint16_t BiosKeyboardFlags();
void SetInsertOn();
uint32_t BiosTicks();
void Sleep(int milliseconds);
uint32_t SleepMicros(int milliseconds);  // what Sleep waits
void Beep(int frequency);
