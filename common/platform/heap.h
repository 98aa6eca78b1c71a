// The heap of the program's data area: allocate, resize, free and the sum
// of free memory, within a byte budget. Every allocation that can fail in
// the programs goes through here, so a test can set a small budget and walk
// every out-of-memory path. Failures are ordinary results (a null pointer,
// -1), never an abort. A test may also fail any one call by its number
// (DosInjectFault with DosFaultAlloc, common/platform/dos.h).
#pragma once
#include <cstddef>
#include <cstdint>

// The default budget is the machine's physical memory, at most this.
constexpr uint64_t HeapDefaultBudget = 1ull << 40;

// Sets the budget in bytes (counted in block sizes as asked, plus a fixed
// per-block overhead of HeapBlockOverhead).
void HeapSetBudget(uint64_t bytes);
uint64_t HeapBudget();
constexpr uint64_t HeapBlockOverhead = 16;

// A block of size bytes (size 0 gives a valid, empty block), or null.
void* HeapAlloc(size_t size);
// Resizes the block keeping its bytes; returns the new place, or null with
// the block untouched. A null block allocates.
void* HeapResize(void* block, size_t size);
// Releases the block; null does nothing.
void HeapFree(void* block);
// The size asked for the block.
size_t HeapBlockSize(const void* block);
// What is left of the budget.
uint64_t HeapFreeTotal();
// Bytes in use (sizes plus overhead) and the number of live blocks.
uint64_t HeapUsed();
long HeapBlockCount();
