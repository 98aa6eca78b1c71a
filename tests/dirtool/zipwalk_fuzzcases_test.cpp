// The ZIP walk: every seed and every crash case kept from fuzzing
// (fuzz/corpus/zipwalk_fuzz/) runs through the fuzz target's own checks.
#include "fuzz/zipwalk_fuzz.cpp"
#include "fuzz/replay.h"

TEST(ZipWalkFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("zipwalk_fuzz"); }
