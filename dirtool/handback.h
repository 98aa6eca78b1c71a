// The tool's side of the hand-off: the argument taken from the command
// line and, on the way out through Esc, the chosen paths written into the
// block it names (only when it is a real hand-off block).
#pragma once

// Takes the "@SSSS:OOOO$LLLL" argument (a missing part means no hand-off).
void HandbackSetArgument(const char* text);
bool HandbackWanted();
// Writes the marked entries (or the entry under the bar) in listing order
// under the capacity rule, then the final NUL. 0, or -1 when nothing could
// be written (no hand-off, or not a hand-off block).
int HandbackWrite();
