// Reading and writing the option file "ko.opt" (its text: options.h).
#pragma once

// Reads an option file: 0 read to the end; -1 not opened (quiet: no
// message, else "Can't open %s"), a read error ("Error reading\n%s") or a
// bad line ("Error in option file"), both always shown; earlier lines stay
// in effect.
int ReadOptionFile(const char* name, bool quiet);
// Writes the option file (lines ending in CR LF) through a temporary file
// beside it, as a save does: 0, or -1 with "Can't open %s" or the write's
// failure and its reason; a failure leaves the old file as it was.
int WriteOptionFile(const char* name);
// Start-up: "ko.opt" in the current directory, then in ProgramDirectory,
// both quietly. When "ko.opt" is there but was not read to its end, "Write
// options at end" is turned off, so the exit leaves that file as it is.
void ReadStartupOptions();
