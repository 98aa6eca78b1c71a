// The help viewer's entry point: tavel HELPFILE. Returns only by ending the
// process (PlatformExit) with the viewer's exit code.
#pragma once

int TavelMain(int argc, char** argv);
