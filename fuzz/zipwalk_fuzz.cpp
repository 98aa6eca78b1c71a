// Fuzz target for the ZIP local-header walk: any bytes must end the walk
// with a result, reading nothing outside them.
#include <cstddef>
#include <cstdint>

#include "dirtool/zipwalk.h"

static void Discard(void* context, const char* text) {
    long* total = (long*)context;
    while (*text++) (*total)++;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZipMemory memory{data, (int64_t)size, 0};
    ZipReader reader = ZipMemoryReader(&memory);
    long total = 0;
    ZipWalk(&reader, Discard, &total, nullptr);
    return 0;
}
