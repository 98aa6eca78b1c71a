// The terminal input parser: every seed and every crash case kept from fuzzing
// (fuzz/corpus/keyparse/) runs through the fuzz target's own checks.
#include "fuzz/keyparse_fuzz.cpp"
#include "fuzz/replay.h"

TEST(KeyParseFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("keyparse"); }
