// The file reader: every seed and every crash case kept from fuzzing
// (fuzz/corpus/loader/) runs through the fuzz target's own checks.
#include "fuzz/loader_fuzz.cpp"
#include "fuzz/replay.h"

TEST(LoaderFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("loader"); }
