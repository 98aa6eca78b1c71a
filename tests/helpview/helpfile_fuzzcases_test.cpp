// The help file: every seed and every crash case kept from fuzzing
// (fuzz/corpus/helpfile_fuzz/) runs through the fuzz target's own checks.
#include "fuzz/helpfile_fuzz.cpp"
#include "fuzz/replay.h"

TEST(HelpFileFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("helpfile_fuzz"); }
