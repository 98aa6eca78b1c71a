// Sorting the listing: the SortChain of up to four keys, newest first, and
// the comparison that walks it. Pure: works on the listing's records only.
#pragma once
#include "dirtool/listing.h"

void SortChainReset(SortChain* chain);
// Puts k in front: the slots shift right (the oldest falls out), then the
// active keys are slot 0 and each following slot up to the first that is
// empty or equal to k.
void SortChainAdd(SortChain* chain, uint8_t key);
// <0, 0, >0 under the active keys (negated when reverse).
int CompareEntries(const DirListing* listing, const DirEntry* a, const DirEntry* b);
void SortListing(DirListing* listing);
