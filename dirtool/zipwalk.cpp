// The ZIP local-header walk. Invariants: every header and name read is
// checked for its full length; the name buffer holds ZipNameMax bytes and
// a NUL, longer names are cut and their rest skipped; each step moves the
// position forward by at least a header. Calls only the reader and sink.
#include "dirtool/zipwalk.h"

#include <cstring>

#include "dirtool/format.h"

namespace {

uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Reads exactly count bytes, or fails.
bool ReadFull(const ZipReader* reader, void* buffer, long count) {
    long got = 0;
    while (got < count) {
        long n = reader->read(reader->context, (uint8_t*)buffer + got, count - got);
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

constexpr uint32_t ZipLocalSignature = 0x04034B50;  // "PK\3\4"
constexpr uint16_t ZipFlagDescriptor = 0x0008;
constexpr uint32_t ZipSizeEscape = 0xFFFFFFFFu;  // real size in a zip64 field

long MemoryRead(void* context, void* buffer, long count) {
    ZipMemory* m = (ZipMemory*)context;
    int64_t left = m->size - m->position;
    if (left <= 0) return 0;
    long n = count < left ? count : (long)left;
    memcpy(buffer, m->data + m->position, (size_t)n);
    m->position += n;
    return n;
}

int MemorySkip(void* context, int64_t count) {
    ZipMemory* m = (ZipMemory*)context;
    if (count < 0 || count > m->size - m->position) {
        m->position = m->size;
        return -1;
    }
    m->position += count;
    return 0;
}

}  // namespace

ZipReader ZipMemoryReader(ZipMemory* memory) { return ZipReader{memory, MemoryRead, MemorySkip}; }

ZipResult ZipWalk(const ZipReader* reader, ZipTextSink sink, void* sinkContext, int (*stop)(void* sinkContext)) {
    uint8_t header[ZipHeaderSize];
    char name[ZipNameMax + 1];
    char line[ZipNameMax + 64];
    for (;;) {
        if (!ReadFull(reader, header, ZipHeaderSize)) {
            sink(sinkContext, "...READ ERROR\n");
            return ZipReadError;
        }
        if (Get32(header) != ZipLocalSignature) {
            sink(sinkContext, "\n");
            return ZipEnd;
        }
        uint16_t flags = Get16(header + 6);
        if (flags & ZipFlagDescriptor) {
            sink(sinkContext, "...gpbf abort\n");
            return ZipDescriptor;
        }
        uint16_t time = Get16(header + 10);
        uint16_t date = Get16(header + 12);
        uint32_t packed = Get32(header + 18);
        uint32_t size = Get32(header + 22);
        uint16_t nameLength = Get16(header + 26);
        uint16_t extraLength = Get16(header + 28);
        if (packed == ZipSizeEscape || size == ZipSizeEscape) {
            sink(sinkContext, "...zip64 abort\n");
            return ZipTooLarge;
        }
        int keep = nameLength < ZipNameMax ? nameLength : ZipNameMax;
        if (!ReadFull(reader, name, keep)) {
            sink(sinkContext, "...READ ERROR\n");
            return ZipReadError;
        }
        name[keep] = 0;
        // A NUL inside the name would end it early on screen; show it as a blank.
        for (int i = 0; i < keep; i++)
            if (name[i] == 0) name[i] = ' ';
        int year = (1980 + (date >> 9)) % 100;
        FormatText(line, sizeof line, "%9ld  %2d-%02d-%02d  %2d:%02d   %s\n", (long)size, (date >> 5) & 0x0F,
                   date & 0x1F, year, time >> 11, (time >> 5) & 0x3F, name);
        sink(sinkContext, line);
        int64_t forward = (int64_t)(nameLength - keep) + (int64_t)packed + (int64_t)extraLength;
        if (reader->skip(reader->context, forward) != 0) {
            sink(sinkContext, "...READ ERROR\n");
            return ZipReadError;
        }
        if (stop && stop(sinkContext)) return ZipStopped;
    }
}
