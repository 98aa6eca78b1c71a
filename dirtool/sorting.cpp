// The SortChain and the listing's comparison. Names and extensions compare
// byte for byte (the file system is case-sensitive); dates later first;
// sizes smaller first. Calls nothing of the platform.
#include "dirtool/sorting.h"

#include <algorithm>
#include <cstring>

// A comparison tries the active sort keys from the newest on and stops at the first that tells two
// entries apart; SortListing orders the records in place by that result. The chain starts with the
// name alone and grows as SortChainAdd puts keys in front. It must be reset before first use, as
// both adding and comparing read its slots.
void SortChainReset(SortChain* chain) {
    memset(chain->keys, 0, sizeof chain->keys);
    chain->keys[0] = SortName;
    chain->active = 1;
}

void SortChainAdd(SortChain* chain, uint8_t key) {
    for (int i = SortSlots - 1; i > 0; i--) chain->keys[i] = chain->keys[i - 1];
    chain->keys[0] = key;
    // From Date, Name, adding Name gives Name, Date, Name; counting stops at the older Name, so
    // two keys are active.
    int active = 1;
    while (active < SortSlots && chain->keys[active] != SortNone && chain->keys[active] != key) active++;
    chain->active = active;
}

namespace {

int CompareBytes(const char* a, int aLength, const char* b, int bLength) {
    int n = aLength < bLength ? aLength : bLength;
    int c = memcmp(a, b, (size_t)n);
    if (c != 0) return c;
    // Equal up to the shorter length: the shorter goes first, so AB comes before ABC.
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

int CompareKey(uint8_t key, const DirEntry* a, const DirEntry* b) {
    switch (key) {
        case SortName: return CompareBytes(EntryName(a), EntryBaseLength(a), EntryName(b), EntryBaseLength(b));
        case SortExtension: {
            int al, bl;
            const char* ae = EntryExtension(a, &al);
            const char* be = EntryExtension(b, &bl);
            return CompareBytes(ae, al, be, bl);
        }
        case SortDate:
            if (a->date != b->date) return a->date > b->date ? -1 : 1;
            if (a->time != b->time) return a->time > b->time ? -1 : 1;
            return 0;
        case SortSize: return a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
        default: return 0;
    }
}

}  // namespace

int CompareEntries(const DirListing* listing, const DirEntry* a, const DirEntry* b) {
    for (int i = 0; i < listing->sort.active; i++) {
        int c = CompareKey(listing->sort.keys[i], a, b);
        if (c != 0) return listing->reverse ? -c : c;
    }
    return 0;
}

void SortListing(DirListing* listing) {
    // Stable, so entries equal under every active key keep their order, in reverse too.
    std::stable_sort(listing->entries, listing->entries + listing->count,
                     [listing](const DirEntry& a, const DirEntry& b) { return CompareEntries(listing, &a, &b) < 0; });
}
