// Load speed and memory of the editor's reader on three files: "lines", of
// 1,000,000 lines and about 60 MB (lengths 20 to 99, every terminator style
// in runs); "oneline", 100 MB that are one line; "random", 100 MB of random
// bytes (a binary file). Each is read into a FileBuffer as the editor does
// at start-up, in a process of its own, which prints the time, MB/s, the
// heap the text takes and the peak resident memory (VmHWM); then the two
// large files are set beside the lines file (time and memory per byte).
// Usage: load_bench [KIND [file] [size]] (size: lines for "lines", bytes
// otherwise); KO_BENCH_TINY=1 makes every file fifty times smaller.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/options/options.h"
#include "editor/text/filebuffer.h"

namespace {

uint16_t Quiet(const char*) { return 0; }
bool Yes(const char*) { return true; }
int NoBox(const char*, int) { return 0; }
int NoPrompt(const char*) { return 0; }

long StatusKilobytes(const char* field) {
    FILE* f = fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long value = -1;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f) != nullptr)
        if (strncmp(line, field, n) == 0) value = atol(line + n + 1);
    fclose(f);
    return value;
}

// A deterministic file: average line of 59 characters and its terminator.
long long Generate(const char* path, long lines) {
    FILE* f = fopen(path, "wb");
    if (f == nullptr) return -1;
    static char buffer[1 << 16];
    setvbuf(f, buffer, _IOFBF, sizeof buffer);
    uint32_t seed = 12345;
    long long bytes = 0;
    char line[128];
    for (long i = 0; i < lines; i++) {
        seed = seed * 1103515245u + 12345u;
        int length = 20 + static_cast<int>((seed >> 16) % 80);
        for (int c = 0; c < length; c++) line[c] = static_cast<char>('a' + (c * 7 + i) % 26);
        if (length > 30) line[length / 2] = ' ';
        fwrite(line, 1, static_cast<size_t>(length), f);
        bytes += length;
        // Mostly LF, with a run of CR LF lines in every 1000.
        if (i % 1000 < 50) {
            fputs("\r\n", f);
            bytes += 2;
        } else {
            fputc('\n', f);
            bytes += 1;
        }
    }
    fclose(f);
    return bytes;
}

// bytes of one line with no terminator (fill 0) or of random bytes.
long long GenerateBytes(const char* path, long long bytes, bool random) {
    FILE* f = fopen(path, "wb");
    if (f == nullptr) return -1;
    static char block[1 << 16];
    uint64_t seed = 88172645463325252ull;
    for (long long done = 0; done < bytes;) {
        size_t n =
            static_cast<size_t>(bytes - done < static_cast<long long>(sizeof block) ? bytes - done : sizeof block);
        for (size_t i = 0; i < n; i++) {
            if (random) {
                seed ^= seed << 13;
                seed ^= seed >> 7;
                seed ^= seed << 17;
                block[i] = static_cast<char>(seed >> 56);
            } else {
                block[i] = static_cast<char>('a' + (done + static_cast<long long>(i)) % 26);
            }
        }
        if (fwrite(block, 1, n, f) != n) {
            fclose(f);
            return -1;
        }
        done += static_cast<long long>(n);
    }
    return fclose(f) == 0 ? bytes : -1;
}

// What one run measured, handed from the child to the parent.
struct Figures {
    double seconds;
    double bytes;
    double peakBytes;
};

int LoadOne(const char* kind, const char* path, long long size, int figuresFd);

// Each kind in a child of its own (VmHWM is per process), then the ratios.
int LoadAll(bool tiny) {
    const char* kinds[] = {"lines", "oneline", "random"};
    long long sizes[] = {tiny ? 20000 : 1000000, tiny ? 2000000 : 100000000, tiny ? 2000000 : 100000000};
    Figures figures[3] = {};
    int status = 0;
    for (int k = 0; k < 3; k++) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 1;
        pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            char path[64];
            snprintf(path, sizeof path, "/tmp/ko_load_bench_%ld_%s", static_cast<long>(getpid()), kinds[k]);
            int r = LoadOne(kinds[k], path, sizes[k], pipeFds[1]);
            fflush(stdout);
            _exit(r);
        }
        close(pipeFds[1]);
        if (read(pipeFds[0], &figures[k], sizeof figures[k]) != static_cast<ssize_t>(sizeof figures[k])) status = 1;
        close(pipeFds[0]);
        int childStatus = 0;
        if (child < 0 || waitpid(child, &childStatus, 0) != child || childStatus != 0) status = 1;
        fflush(stdout);
    }
    if (status != 0 || figures[0].bytes <= 0) return 1;
    double lineTime = figures[0].seconds / figures[0].bytes, lineMemory = figures[0].peakBytes / figures[0].bytes;
    for (int k = 1; k < 3; k++)
        printf("ko load: %s against lines: time per byte %.2f x, peak memory per byte %.2f x\n", kinds[k],
               figures[k].seconds / figures[k].bytes / lineTime, figures[k].peakBytes / figures[k].bytes / lineMemory);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* tiny = getenv("KO_BENCH_TINY");
    bool small = tiny != nullptr && tiny[0] == '1';
    if (argc < 2) return LoadAll(small);
    const char* kind = argv[1];
    char defaultPath[64];
    snprintf(defaultPath, sizeof defaultPath, "/tmp/ko_load_bench_%ld.txt", static_cast<long>(getpid()));
    const char* path = argc > 2 ? argv[2] : defaultPath;
    long long size = argc > 3                     ? atoll(argv[3])
                     : strcmp(kind, "lines") == 0 ? (small ? 20000 : 1000000)
                                                  : (small ? 2000000 : 100000000);
    return LoadOne(kind, path, size, -1);
}

namespace {

int LoadOne(const char* kind, const char* path, long long size, int figuresFd) {
    long lines = strcmp(kind, "lines") == 0 ? static_cast<long>(size) : 0;
    long long bytes = lines > 0 ? Generate(path, lines)
                      : strcmp(kind, "oneline") == 0 || strcmp(kind, "random") == 0
                          ? GenerateBytes(path, size, strcmp(kind, "random") == 0)
                          : -2;
    if (bytes == -2) {
        fprintf(stderr, "load_bench: the kinds are lines, oneline and random\n");
        return 2;
    }
    if (bytes < 0) {
        fprintf(stderr, "load_bench: cannot write %s\n", path);
        return 1;
    }
    Hooks.load = LoadBoxes{Quiet, Yes, NoBox, NoPrompt};
    long baseline = StatusKilobytes("VmRSS");
    uint64_t heapBefore = HeapUsed();
    FileBuffer* file = &FileTable[0];
    ClearFileBuffer(file);
    auto start = std::chrono::steady_clock::now();
    int result = ReadFile(path, file);
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - start).count();
    double megabytes = static_cast<double>(bytes) / 1e6;
    uint64_t heap = HeapUsed() - heapBefore;
    long peak = StatusKilobytes("VmHWM");
    printf("ko load: %s: %s, %.1f MB, read as %d lines (result %d)\n", kind, path, megabytes, file->lineCount, result);
    printf("ko load: %.3f s, %.0f MB/s\n", seconds, megabytes / seconds);
    // VmHWM counts kibibytes; every figure here is in MB of 10^6 bytes.
    double peakBytes = static_cast<double>(peak) * 1024.0;
    printf(
        "ko load: text heap %.1f MB (%.1f bytes per line, %.2f x the file), "
        "peak resident %.1f MB = %.2f x the file (VmHWM; %.1f MB before loading)\n",
        static_cast<double>(heap) / 1e6, static_cast<double>(heap) / (file->lineCount > 0 ? file->lineCount : 1),
        static_cast<double>(heap) / static_cast<double>(bytes), peakBytes / 1e6, peakBytes / static_cast<double>(bytes),
        static_cast<double>(baseline) * 1024.0 / 1e6);
    uint64_t blocks = 0;
    for (int32_t b = 0; b < file->blockCount; b++) blocks += file->blocks[b].size;
    printf("ko load: line table %.1f MB (%d entries of %zu bytes), read blocks %.1f MB in %d\n",
           static_cast<double>(file->tableCapacity) * sizeof(LineEntry) / 1e6, file->tableCapacity, sizeof(LineEntry),
           static_cast<double>(blocks) / 1e6, file->blockCount);
    FreeFileText(file);
    remove(path);
    if (figuresFd >= 0) {
        Figures f{seconds, static_cast<double>(bytes), peakBytes};
        if (write(figuresFd, &f, sizeof f) != static_cast<ssize_t>(sizeof f)) return 1;
    }
    return result == 0 ? 0 : 1;
}

}  // namespace
