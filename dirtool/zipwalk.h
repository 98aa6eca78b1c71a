// The ZIP listing walk: reads the local file headers of an archive in
// sequence (never the central directory) and produces one output line per
// member, or the result text that ends the archive's listing. Archives are
// outside input: every read is checked, the position only moves forward,
// so a truncated or hostile archive ends with its text and never loops.
// Pure: reads only through the ZipReader it is given.
#pragma once
#include <cstdint>

constexpr int ZipHeaderSize = 30;
constexpr int ZipNameMax = 201;  // member name characters kept

struct ZipReader {
    void* context;
    // Reads up to count bytes: the number read, less at the end, -1 on error.
    long (*read)(void* context, void* buffer, long count);
    // Moves forward by count bytes: 0, or -1 when that is not possible.
    int (*skip)(void* context, int64_t count);
};

// Called with each piece of text the walk writes (ends with "\n" where it
// ends a line).
typedef void (*ZipTextSink)(void* context, const char* text);

enum ZipResult {
    ZipEnd = 0,     // no further header signature: an empty line
    ZipReadError,   // "...READ ERROR"
    ZipDescriptor,  // sizes after the data: "...gpbf abort"
    ZipTooLarge,    // sizes too large for the local header: "...zip64 abort"
    ZipStopped,     // the caller's stop test said so
};

// Walks the archive, writing the member lines and the closing text. stop
// (may be null) is asked between members. Returns how the walk ended.
ZipResult ZipWalk(const ZipReader* reader, ZipTextSink sink, void* sinkContext, int (*stop)(void* sinkContext));

// A reader over bytes in memory (tests, fuzzing).
struct ZipMemory {
    const uint8_t* data;
    int64_t size;
    int64_t position;
};
ZipReader ZipMemoryReader(ZipMemory* memory);
