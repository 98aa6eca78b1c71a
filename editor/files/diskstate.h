// What the file commands share of the disk: the buffer every file-name
// prompt edits and leaves filled, the directory of the per-user files and
// the critical-error code of the last failing call. Plain globals.
#pragma once
#include <cstdint>

#include "common/platform/dos.h"

// The DOS critical-error code + 1 of the last failing call, 0 when none
// (set by the handler installed at start-up).
extern uint8_t LastCriticalError;

// Where the per-user files ko.opt and ko.mac live ("" when unknown): the
// configuration directory, ending in '/'.
extern char ProgramDirectory[DosPathMax];

// The buffer every file-name prompt edits and leaves filled.
constexpr int FileNameInputMax = 60;
constexpr int FileNameBufferSize = DosPathMax;
extern char FileNameBuffer[FileNameBufferSize];
