// What the bounds tests share: a scratch directory removed with all it
// holds (fast enough for a million entries), a check for free disk space,
// files made big cheaply (sparse where the content does not matter,
// written in large blocks where it does), and a wrapper main that records
// the scenario child's peak resident memory (VmHWM) at its exit.
//
// The scenario child runs the program's main through PeakMain; at exit the
// peak goes to the file "peak-kb" in the child's directory (the scenario's
// temporary directory), read back with PeakKb.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/harness/removetree.h"
#include "tests/harness/scenario.h"

// The number after key in a /proc file of "key: number kB" lines, -1 if
// there is none.
inline long ProcFigure(const char* file, const char* key) {
    FILE* f = fopen(file, "r");
    if (!f) return -1;
    char line[256];
    long figure = -1;
    size_t n = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, n) == 0) figure = atol(line + n);
    fclose(f);
    return figure;
}

// Peak resident memory of this process in kB (VmHWM), -1 if unknown.
inline long PeakResidentKb() { return ProcFigure("/proc/self/status", "VmHWM:"); }

// Memory the system can still give (MemAvailable) in MB, -1 if unknown.
inline long AvailableMemoryMb() {
    long kb = ProcFigure("/proc/meminfo", "MemAvailable:");
    return kb < 0 ? -1 : kb / 1024;
}

// A fresh <base>/<prefix>XXXXXX, removed with its contents when the record
// goes.
struct BoundsDir {
    std::string path;
    explicit BoundsDir(const char* prefix, const std::string& base = "/tmp") {
        std::string pattern = base + "/" + prefix + "XXXXXX";
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BoundsDir() {
        if (!path.empty()) RemoveTree(path);
    }
};

// Whether the file system holding path has bytes (and inodes) to spare.
inline bool DiskHasRoom(const std::string& path, uint64_t bytes, uint64_t inodes = 0) {
    struct statvfs v;
    if (statvfs(path.c_str(), &v) != 0) return false;
    if (uint64_t(v.f_bavail) * v.f_frsize < bytes) return false;
    return inodes == 0 || v.f_favail == 0 || uint64_t(v.f_favail) >= inodes || v.f_files == 0;
}

// Where a directory of many entries is made fastest: /dev/shm when it is
// a memory file system with room for them (about 300 bytes an entry) and
// the memory to spare, else /tmp.
inline std::string ManyEntriesBase(long entries) {
    struct statvfs v;
    uint64_t need = uint64_t(entries) * 300;
    if (statvfs("/dev/shm", &v) == 0 && uint64_t(v.f_bavail) * v.f_frsize > 2 * need &&
        (v.f_favail == 0 || uint64_t(v.f_favail) > uint64_t(entries)) &&
        AvailableMemoryMb() > long(4 * (need >> 20)) + 1024)
        return "/dev/shm";
    return "/tmp";
}

// count empty regular files named f0000000.txt ... in dir, all of one
// date (1 June 2020, noon): hard links to a few files (a file system may
// cap links at 65000 a file), which is quicker than making as many files.
// 0 / -1.
inline int MakeManyEntries(const std::string& dir, long count) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -1;
    constexpr long kLinksPerFile = 60000;
    char name[32], first[32] = "";
    for (long i = 0; i < count; i++) {
        snprintf(name, sizeof name, "f%07ld.txt", i);
        int ok;
        if (i % kLinksPerFile == 0) {
            int f = openat(fd, name, O_WRONLY | O_CREAT | O_EXCL, 0644);
            struct timespec times[2] = {{1591012800, 0}, {1591012800, 0}};
            ok = f >= 0 && futimens(f, times) == 0;
            if (f >= 0 && close(f) != 0) ok = 0;
            memcpy(first, name, sizeof name);
        } else {
            ok = linkat(fd, first, fd, name, 0) == 0;
        }
        if (!ok) {
            close(fd);
            return -1;
        }
    }
    return close(fd);
}

// A file of size bytes: the pattern repeated from the start up to written
// bytes (in 1 MB blocks), a hole after that. 0 / -1.
inline int MakeBigFile(const std::string& path, uint64_t size, const std::string& pattern, uint64_t written) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    if (ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        return -1;
    }
    std::string block;
    if (!pattern.empty())
        while (block.size() < (1u << 20)) block += pattern;
    for (uint64_t at = 0; at < written && !block.empty();) {
        size_t n = size_t(written - at < block.size() ? written - at : block.size());
        ssize_t w = write(fd, block.data(), n);
        if (w <= 0) {
            close(fd);
            return -1;
        }
        at += uint64_t(w);
    }
    return close(fd);
}

// The program's main that PeakMain runs.
inline int (*&PeakTarget())(int, char**) {
    static int (*target)(int, char**) = nullptr;
    return target;
}

inline void RecordPeak() {
    FILE* f = fopen("peak-kb", "w");
    if (!f) return;
    fprintf(f, "%ld\n", PeakResidentKb());
    fclose(f);
}

inline int PeakMain(int argc, char** argv) {
    // The directory may change while the program runs: the peak goes
    // where the scenario started.
    static char start[4096];
    if (!getcwd(start, sizeof start)) start[0] = 0;
    atexit([] {
        if (start[0] && chdir(start) != 0) return;
        RecordPeak();
    });
    return PeakTarget()(argc, argv);
}

// The limit a peak is held to. Under AddressSanitizer every allocation
// carries red zones, freed memory waits in a quarantine (256 MB and more),
// and the process has its shadow memory: there the limits are loosened,
// the figures being about our own use.
#if defined(__SANITIZE_ADDRESS__)
inline long PeakLimit(long mb) { return mb * 2 + 512; }
#else
inline long PeakLimit(long mb) { return mb; }
#endif

// The child's peak in MB, -1 when it recorded none.
inline long PeakMb(const ScenarioResult& r) {
    std::string s = r.File("peak-kb");
    return s.empty() ? -1 : atol(s.c_str()) / 1024;
}

// Seconds on a monotonic clock, for the figures the tests print.
inline double BoundsNow() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
