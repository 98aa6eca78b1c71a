// The macro file: every seed and every crash case kept from fuzzing
// (fuzz/corpus/macrofile_fuzz/) runs through the fuzz target's own checks.
#include "fuzz/macrofile_fuzz.cpp"
#include "fuzz/replay.h"

TEST(MacroFileFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("macrofile_fuzz"); }
