// Timer services: BIOS ticks (INT 1Ah AH=00h) at 18.2 a second from a
// monotonic clock, and the system wait (INT 15h AH=86h). Every wait presents
// the frame first and ends early when input arrives.
#pragma once
#include <cstdint>

// Ticks since the program started, about 18.2 a second.
uint32_t TimerTicks();
// Microseconds of the monotonic clock (the backend's; virtual when headless).
uint64_t TimerMicros();
// Waits the microseconds or until input (a key, a mouse report) arrives.
void TimerWait(uint32_t micros);
