// The files of the editor's command line, loaded at start: each name as the
// loader reads it (wildcards, "... Create it?"), "-" as standard input read
// to its end into an unnamed, modified buffer, and the cursor of each file
// at the "+LINE[:COLUMN]" given before it (startargs.h).
#pragma once

struct FileBuffer;

// Fills the FileTable from argv[1..argc) (plainOperands as in
// CommandLineResult); without a file asks "File to edit ? ". A bad place is
// reported and its file opens at its start. 0 when at least one file is
// loaded, -1 when none.
int LoadStartFiles(int argc, char** argv, int plainOperands);

// Puts the cursor of each file loaded by LoadStartFiles at its place,
// clamped to the text: the current window's file at once (scrolled into
// view as Go to line does), the others for when they are shown.
void ShowStartPlaces();

// Reads standard input into file (cleared) as an unnamed, modified buffer.
// Text that stopped at the memory limit is kept, read-only. 0, or -1 with
// its message (nothing to read from a terminal, a read error).
int ReadStandardInput(FileBuffer* file);
