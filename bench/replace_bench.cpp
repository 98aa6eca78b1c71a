// Replace All against sed: a deterministic file of 1,000,000 lines, each
// holding the search string once, in a fresh temporary directory. sed -i
// runs on a copy; the editor reads the file as at start-up and runs the
// Replace All engine over it (the command's work without its boxes). Two
// replacements: one of the same length and one that makes every line grow.
// Prints the times and the ratio to sed. Usage: replace_bench [lines]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/files/load.h"
#include "editor/search/search.h"
#include "editor/text/filebuffer.h"

extern char** environ;

namespace {

uint16_t Quiet(const char*) { return 0; }
bool Yes(const char*) { return true; }
int NoBox(const char*, int) { return 0; }
int NoPrompt(const char*) { return 0; }

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Lines of 30 to 89 characters with "=OLD" somewhere after column 10.
long long Generate(const char* path, long lines) {
    FILE* f = fopen(path, "wb");
    if (f == nullptr) return -1;
    static char buffer[1 << 16];
    setvbuf(f, buffer, _IOFBF, sizeof buffer);
    uint32_t seed = 4711;
    long long bytes = 0;
    char line[128];
    for (long i = 0; i < lines; i++) {
        seed = seed * 1103515245u + 12345u;
        int length = 30 + (int)((seed >> 16) % 60);
        int at = 10 + (int)((seed >> 8) % (uint32_t)(length - 14));
        for (int c = 0; c < length; c++) line[c] = (char)('a' + (c * 5 + i) % 26);
        memcpy(line + at, "=OLD", 4);
        line[length] = '\n';
        fwrite(line, 1, (size_t)length + 1, f);
        bytes += length + 1;
    }
    fclose(f);
    return bytes;
}

// Runs argv to its end; its exit status, or -1.
int Run(const char* const* argv) {
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, (char* const*)argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Variant {
    const char* name;
    const char* replace;
};

}  // namespace

int main(int argc, char** argv) {
    const char* tiny = getenv("KO_BENCH_TINY");
    long lines = argc > 1 ? atol(argv[1]) : (tiny != nullptr && tiny[0] == '1' ? 20000 : 1000000);
    char dir[] = "/tmp/ko_replace_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        fprintf(stderr, "replace_bench: no temporary directory\n");
        return 1;
    }
    std::string source = std::string(dir) + "/text.txt", copy = std::string(dir) + "/copy.txt";
    long long bytes = Generate(source.c_str(), lines);
    if (bytes < 0) {
        fprintf(stderr, "replace_bench: cannot write %s\n", source.c_str());
        return 1;
    }
    Hooks.load = LoadBoxes{Quiet, Yes, NoBox, NoPrompt};
    Hooks.lineStoreMessage = Quiet;
    Hooks.lineStoreWait = Quiet;
    printf("replace: %ld lines, %.1f MB, one \"=OLD\" on each\n", lines, (double)bytes / 1e6);
    const Variant variants[] = {{"same length", "=NEW"}, {"growing", "=NEWER+"}};
    int failures = 0;
    for (const Variant& v : variants) {
        const char* cp[] = {"cp", source.c_str(), copy.c_str(), nullptr};
        std::string expression = std::string("s/=OLD/") + v.replace + "/";
        const char* sed[] = {"sed", "-i", expression.c_str(), copy.c_str(), nullptr};
        double sedSeconds = -1;
        if (Run(cp) == 0) {
            auto start = std::chrono::steady_clock::now();
            if (Run(sed) == 0) sedSeconds = Seconds(start);
        }

        FileBuffer* file = &FileTable[0];
        ClearFileBuffer(file);
        auto start = std::chrono::steady_clock::now();
        int read = ReadFile(source.c_str(), file);
        double loadSeconds = Seconds(start);
        FileCount = 1;
        SetCurrentFile(0);
        strcpy(SearchString, "=OLD");
        strcpy(ReplaceString, v.replace);
        SearchLoop = 1;
        SearchCaseSensitive = 0;
        start = std::chrono::steady_clock::now();
        ReplaceAllResult r = ReplaceAllMatches({0, 0}, true);
        double replaceSeconds = Seconds(start);
        bool right = read == 0 && r.count == lines && strstr(LineText(lines - 1), v.replace) != nullptr;
        if (!right) failures++;
        printf("replace (%s): ko %lld replacements%s\n", v.name, (long long)r.count, right ? "" : " WRONG");
        printf("replace (%s): ko Replace All %.3f s, ko load %.3f s; sed -i %.3f s\n", v.name, replaceSeconds,
               loadSeconds, sedSeconds);
        if (sedSeconds > 0)
            printf("replace (%s): Replace All / sed = %.2f, load + Replace All / sed = %.2f\n", v.name,
                   replaceSeconds / sedSeconds, (loadSeconds + replaceSeconds) / sedSeconds);
        else printf("replace (%s): sed did not run\n", v.name);
        FreeFileText(file);
        remove(copy.c_str());
    }
    remove(source.c_str());
    rmdir(dir);
    return failures == 0 ? 0 : 1;
}
