// The option file: every seed and every crash case kept from fuzzing
// (fuzz/corpus/optionfile/) runs through the fuzz target's own checks.
#include "fuzz/optionfile_fuzz.cpp"
#include "fuzz/replay.h"

TEST(OptionFileFuzzCases, CorpusCasesHold) { fuzzreplay::ReplayCorpus("optionfile"); }
