// The macro file at start-up and at exit, each by its switch.
#pragma once

// Start-up, after the option file: when "Read macros at start" is on, reads
// "ko.mac" quietly from the current directory and, when that fails (missing
// or an illegal line), from the configuration directory (ProgramDirectory).
// 0 when a file was read to its end or the switch is off; -1 when neither
// place gave a whole file (a missing file says nothing; an illegal line
// has shown its message).
int ReadMacroFileAtStart();
// Exit: when "Write macros at end" is on, writes "ko.mac" in the current
// directory, whatever directory it was read from; but not over a "ko.mac"
// start-up could not take in whole. 0 when written, skipped or the switch
// is off; -1 when it could not be written (its message shown).
int WriteMacroFileAtExit();
