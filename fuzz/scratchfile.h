// For fuzz targets that drive a loader through the platform's file calls:
// one scratch file per process, in memory where there is a memory file
// system (far more runs a second than on a disk), removed after each run
// (a fuzzer may end without running exit handlers); and the
// loader's boxes pointed at a recorder of the last message.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/files/load.h"

namespace fuzzscratch {

inline char Name[96];
inline char LastMessage[512];
inline int Messages;

inline uint16_t Record(const char* text) {
    snprintf(LastMessage, sizeof LastMessage, "%s", text);
    Messages++;
    return 0x101B;
}
inline bool No(const char*) { return false; }
inline int NoBox(const char*, int) { return 0; }
inline int NoPrompt(const char*) { return 0; }

// The boxes recorded, nothing said yet.
inline void QuietBoxes() {
    Hooks.load = LoadBoxes{Record, No, NoBox, NoPrompt};
    LastMessage[0] = '\0';
    Messages = 0;
}

// Writes the bytes to the scratch file (named for what, made on first
// use); its name, or null when it cannot be written.
inline const char* WriteScratch(const char* what, const uint8_t* data, size_t size) {
    if (Name[0] == '\0')
        snprintf(Name, sizeof Name, "%s/ko-%s-fuzz-%d", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", what,
                 int(getpid()));
    FILE* f = fopen(Name, "wb");
    if (f == nullptr) return nullptr;
    bool ok = fwrite(data, 1, size, f) == size;
    if (fclose(f) != 0 || !ok) return nullptr;
    return Name;
}

inline void RemoveScratch() {
    if (Name[0] != '\0') unlink(Name);
}

}  // namespace fuzzscratch
