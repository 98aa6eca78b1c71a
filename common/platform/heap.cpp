// The budgeted heap: every block carries a 16-byte header in front of it
// holding the size asked and a check word. Invariant: used is the sum over
// live blocks of size + HeapBlockOverhead and never passes the budget
// through an allocation or a resize (lowering the budget below it only
// makes later requests fail). Not thread-safe; the programs are single
// threaded. Nothing here prints or aborts.
#include "common/platform/heap.h"

#include "common/platform/dos.h"
#include "common/platform/dosinternal.h"

#include <unistd.h>

#include <cstdlib>

namespace {

struct BlockHeader {
    uint64_t size;
    uint64_t check;  // BlockCheck while the block is live
};
static_assert(sizeof(BlockHeader) == HeapBlockOverhead, "header must match the overhead");

constexpr uint64_t BlockCheck = 0x6b6f48656170426bull;

// Until first asked for or set: then the machine's memory, so the free figure
// the editor shows means something.
uint64_t budget = 0;
bool budgetSet = false;

uint64_t DefaultBudget() {
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return HeapDefaultBudget;
    uint64_t bytes = (uint64_t)pages * (uint64_t)size;
    return bytes < HeapDefaultBudget ? bytes : HeapDefaultBudget;
}

uint64_t& Budget() {
    if (!budgetSet) {
        budget = DefaultBudget();
        budgetSet = true;
    }
    return budget;
}
uint64_t used = 0;
long blockCount = 0;

BlockHeader* HeaderOf(const void* block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

// Whether a block of `size` bytes fits beside what is used, after taking
// back `released` bytes.
bool Fits(size_t size, uint64_t released) {
    if (size > (size_t)-1 - sizeof(BlockHeader)) return false;
    uint64_t need = (uint64_t)size + HeapBlockOverhead;
    uint64_t inUse = used - released;
    return inUse <= Budget() && need <= Budget() - inUse;
}

}  // namespace

void HeapSetBudget(uint64_t bytes) {
    budget = bytes;
    budgetSet = true;
}
uint64_t HeapBudget() { return Budget(); }

void* HeapAlloc(size_t size) {
    if (DosTakeFault(DosFaultAlloc) != 0 || !Fits(size, 0)) return nullptr;
    BlockHeader* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (h == nullptr) return nullptr;
    h->size = size;
    h->check = BlockCheck;
    used += size + HeapBlockOverhead;
    blockCount++;
    return h + 1;
}

void* HeapResize(void* block, size_t size) {
    if (block == nullptr) return HeapAlloc(size);
    if (DosTakeFault(DosFaultAlloc) != 0) return nullptr;
    BlockHeader* h = HeaderOf(block);
    if (h->check != BlockCheck) return nullptr;
    uint64_t old = h->size + HeapBlockOverhead;
    if (!Fits(size, old)) return nullptr;
    // realloc leaves the old block as it was when it fails.
    BlockHeader* moved = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + size));
    if (moved == nullptr) return nullptr;
    used = used - old + size + HeapBlockOverhead;
    moved->size = size;
    return moved + 1;
}

void HeapFree(void* block) {
    if (block == nullptr) return;
    BlockHeader* h = HeaderOf(block);
    if (h->check != BlockCheck) return;  // not a block of this heap: leave it
    h->check = 0;
    used -= h->size + HeapBlockOverhead;
    blockCount--;
    std::free(h);
}

size_t HeapBlockSize(const void* block) {
    if (block == nullptr) return 0;
    const BlockHeader* h = HeaderOf(block);
    return h->check == BlockCheck ? (size_t)h->size : 0;
}

uint64_t HeapFreeTotal() { return used < Budget() ? Budget() - used : 0; }
uint64_t HeapUsed() { return used; }
long HeapBlockCount() { return blockCount; }
