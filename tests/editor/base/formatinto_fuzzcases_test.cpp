// FormatInto: every seed and every crash case kept from fuzzing
// (fuzz/corpus/formatinto/) runs through the fuzz target's own checks.
#include "fuzz/formatinto_fuzz.cpp"
#include "fuzz/replay.h"

TEST(FormatIntoFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("formatinto"); }
