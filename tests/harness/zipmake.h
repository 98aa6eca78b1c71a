// ZIP archives built in memory for tests, with no zip program: stored
// members (no compression), each a local header and its data, then the
// central directory and its end record (with the zip64 end records when
// there are more than 65535 members). Names and contents are bytes as
// given, so a test can put any byte into a member name.
//
//   ZipBuilder z;
//   ZipAdd(z, "a.txt", "text");
//   std::string archive = ZipFinish(z);
#pragma once
#include <cstdint>
#include <string>

struct ZipBuilder {
    std::string data;     // local headers and member data so far
    std::string central;  // central directory records so far
    uint64_t count = 0;
};

namespace zipmake_detail {

inline void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
inline void Put64(std::string& s, uint64_t v) {
    Put32(s, uint32_t(v));
    Put32(s, uint32_t(v >> 32));
}

inline uint32_t Crc32(const std::string& bytes) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (char b : bytes) c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// What a local header and a central record both hold, from the version
// needed to the extra field's length: a stored member, no flags.
inline void PutFields(std::string& s, uint32_t time, uint32_t date, uint32_t crc, uint32_t size, uint32_t nameLength) {
    Put16(s, 10);  // version needed
    Put16(s, 0);   // flags
    Put16(s, 0);   // stored
    Put16(s, time);
    Put16(s, date);
    Put32(s, crc);
    Put32(s, size);  // compressed
    Put32(s, size);
    Put16(s, nameLength);
    Put16(s, 0);  // extra field
}

}  // namespace zipmake_detail

// One stored member, dated 3 June 1995 14:04.
inline void ZipAdd(ZipBuilder& z, const std::string& name, const std::string& content) {
    using namespace zipmake_detail;
    const uint32_t time = (14 << 11) | (4 << 5), date = ((1995 - 1980) << 9) | (6 << 5) | 3;
    uint32_t crc = Crc32(content), offset = uint32_t(z.data.size());
    Put32(z.data, 0x04034B50);
    PutFields(z.data, time, date, crc, uint32_t(content.size()), uint32_t(name.size()));
    z.data += name;
    z.data += content;

    Put32(z.central, 0x02014B50);
    Put16(z.central, 0x031E);  // made by: Unix, 3.0
    PutFields(z.central, time, date, crc, uint32_t(content.size()), uint32_t(name.size()));
    Put16(z.central, 0);            // comment
    Put16(z.central, 0);            // disk
    Put16(z.central, 0);            // internal attributes
    Put32(z.central, 0644u << 16);  // external attributes: a plain file
    Put32(z.central, offset);
    z.central += name;
    z.count++;
}

// The whole archive (the builder is left as it was).
inline std::string ZipFinish(const ZipBuilder& z) {
    using namespace zipmake_detail;
    std::string out = z.data + z.central;
    uint64_t centralAt = z.data.size(), centralSize = z.central.size();
    bool zip64 = z.count > 0xFFFF;
    if (zip64) {
        uint64_t recordAt = out.size();
        Put32(out, 0x06064B50);
        Put64(out, 44);
        Put16(out, 0x031E);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, z.count);
        Put64(out, z.count);
        Put64(out, centralSize);
        Put64(out, centralAt);
        Put32(out, 0x07064B50);
        Put32(out, 0);
        Put64(out, recordAt);
        Put32(out, 1);
    }
    uint32_t shortCount = zip64 ? 0xFFFF : uint32_t(z.count);
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, shortCount);
    Put16(out, shortCount);
    Put32(out, uint32_t(centralSize));
    Put32(out, uint32_t(centralAt));
    Put16(out, 0);  // comment
    return out;
}
