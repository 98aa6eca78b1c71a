// The directory tool's entry point: MOSK [directory] [@SSSS:OOOO$LLLL].
// Ends through PlatformExit: 0 after Esc, 99 when the start directory
// cannot be read.
#pragma once

int MoskMain(int argc, char** argv);
