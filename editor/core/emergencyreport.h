// What became of each modified buffer when the editor had to end at once:
// noted while the emergency copies are written, said on standard error
// once the terminal is given back ("ko: NAME: changes saved in COPY" or
// "ko: NAME: changes could not be written"). Async-signal-safe: fixed
// tables, no formatting library, written with DosCrashWrite.
#pragma once

// savedAs null: the buffer's changes could not be written anywhere.
void EmergencyNote(const char* name, const char* savedAs);
void EmergencyReportNow();
