// The hand-off argument and path list: every seed and every crash case kept from fuzzing
// (fuzz/corpus/handoff/) runs through the fuzz target's own checks.
#include "fuzz/handoff_fuzz.cpp"
#include "fuzz/replay.h"

TEST(HandoffFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("handoff"); }
