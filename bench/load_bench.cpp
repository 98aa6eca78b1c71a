// Load speed and memory of the editor's reader: generates a file of
// 1,000,000 lines and about 60 MB (lengths 20 to 99, every terminator style
// in runs), reads it into a FileBuffer as the editor does at start-up, and
// prints the time, MB/s, the heap the text takes and the peak resident
// memory of the process (VmHWM). Usage: load_bench [file] [lines];
// KO_BENCH_TINY=1 reads 20,000 lines only.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    char defaultPath[64];
    snprintf(defaultPath, sizeof defaultPath, "/tmp/ko_load_bench_%ld.txt", static_cast<long>(getpid()));
    const char* path = argc > 1 ? argv[1] : defaultPath;
    const char* tiny = getenv("KO_BENCH_TINY");
    long lines = argc > 2 ? atol(argv[2]) : (tiny != nullptr && tiny[0] == '1' ? 20000 : 1000000);
    long long bytes = Generate(path, lines);
    if (bytes < 0) {
        fprintf(stderr, "load_bench: cannot write %s\n", path);
        return 1;
    }
    LoadBoxCalls = LoadBoxes{Quiet, Yes, NoBox, NoPrompt};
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
    printf("ko load: %s, %.1f MB, %ld lines read as %d (result %d)\n", path, megabytes, lines,
           file->lineCount, result);
    printf("ko load: %.3f s, %.0f MB/s\n", seconds, megabytes / seconds);
    // VmHWM counts kibibytes; every figure here is in MB of 10^6 bytes.
    double peakBytes = static_cast<double>(peak) * 1024.0;
    printf("ko load: text heap %.1f MB (%.1f bytes per line, %.2f x the file), "
           "peak resident %.1f MB = %.2f x the file (VmHWM; %.1f MB before loading)\n",
           static_cast<double>(heap) / 1e6, static_cast<double>(heap) / static_cast<double>(lines),
           static_cast<double>(heap) / static_cast<double>(bytes), peakBytes / 1e6,
           peakBytes / static_cast<double>(bytes), static_cast<double>(baseline) * 1024.0 / 1e6);
    uint64_t blocks = 0;
    for (int32_t b = 0; b < file->blockCount; b++) blocks += file->blocks[b].size;
    printf("ko load: line table %.1f MB (%d entries of %zu bytes), read blocks %.1f MB in %d\n",
           static_cast<double>(file->tableCapacity) * sizeof(LineEntry) / 1e6, file->tableCapacity,
           sizeof(LineEntry), static_cast<double>(blocks) / 1e6, file->blockCount);
    FreeFileText(file);
    remove(path);
    return result == 0 ? 0 : 1;
}
