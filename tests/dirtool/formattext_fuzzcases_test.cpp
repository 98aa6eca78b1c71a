// FormatText: every seed and every crash case kept from fuzzing
// (fuzz/corpus/formattext/) runs through the fuzz target's own checks.
#include "fuzz/formattext_fuzz.cpp"
#include "fuzz/replay.h"

TEST(FormatTextFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("formattext"); }
