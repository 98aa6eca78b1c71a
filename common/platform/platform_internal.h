// What the parts of the platform core share among themselves: the backend in
// use, the waits, and the state that presenting needs. Not for programs.
#pragma once
#include <cstdint>

#include "common/platform/backend.h"

extern const PlatformBackend* gPlatformBackend;

// Presents the frame unless one was presented less than a frame ago.
void VideoPresentIfDue();
// Builds the frame record of video memory as it stands.
void VideoBuildFrame(PresentFrame* frame);
// Lays video memory out for a new geometry (blanks in attribute 0x07).
void VideoResetGeometry(int rows, int columns);
// The terminal's size as the backend last reported it.
void VideoNoteTerminalSize(int rows, int columns);

// One wait for input: pumps the backend for up to timeoutMicros (0 looks,
// -1 blocks) and runs signal work. Returns 1 when input was fed.
int PlatformWaitInput(int64_t timeoutMicros);
// The read end of the pipe a signal writes a byte to (-1 when none): a
// backend's wait watches it too and returns when it is readable, so the
// signal's work runs; PlatformPoll empties it.
int PlatformWakeFd();
// 1 once a stop signal waits or the emergency exit has begun: a backend
// blocked on a stalled terminal gives up its write.
int PlatformStopPending();
// Whether any keystroke waits in the queue.
int KbdQueueLength();
// Whether mouse reports arrived since the last call.
int MouseTakeActivity();
// Resets the driver's state at start (present or not).
void MouseDrvInit(int present);
// A key was typed: the mouse is no longer in use (its pointer hides).
void MouseNoteKeyTyped();
// Sets the modifier bits of the flags word (Shift, Ctrl, Alt).
void KbdNoteModifiers(uint8_t modifiers);
// Queues the resize keystroke when programs asked for it.
void KbdQueueResize();
// The driver's text pointer masks (screen, cursor).
void MouseDrvTextPointerMasks(uint16_t* screenMask, uint16_t* cursorMask);
