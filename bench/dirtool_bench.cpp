// Speed of the directory tool on large inputs: a directory of 100,000
// files (reading it, the first screen, each sort key, moving the bar
// through it, re-reading with marks kept) and the viewer paging through a
// 1 GB text file (the time per page at its start, middle and end, and a
// whole pass). Data goes into a temporary directory that is removed at the
// end. KO_BENCH_TINY=1 makes both small. Usage: dirtool_bench [files] [MB]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/dos.h"
#include "dirtool/keycodes.h"
#include "dirtool/listing.h"
#include "dirtool/listview.h"
#include "dirtool/sorting.h"
#include "dirtool/viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock; the per-key and per-page figures multiply this by
// 1000 to print microseconds.
double Millis(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The number in each name is i * 7919 modulo count, which visits every value below count once as
// long as count is no multiple of the prime 7919. With count 100000, i = 1 gives file007919 and i
// = 13 gives file002947, so the files are not created in name order.
void MakeFiles(const std::string& dir, long count) {
    char name[64];
    for (long i = 0; i < count; i++) {
        // Mixed names, extensions and sizes so every key has work to do.
        snprintf(name, sizeof name, "/file%06ld.%s", (i * 7919) % count, i % 3 == 0 ? "txt" : i % 3 == 1 ? "c" : "dat");
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A file that cannot be created is skipped, so the entry count printed later comes from
        // Listing.count and not from count.
        if (fd < 0) continue;
        // Four files in five stay empty; the others get 0, 5, 10 and so on up to 35 bytes (i = 45
        // gives 5). Sorting by size therefore meets long runs of equal keys.
        if (i % 5 == 0) (void)!write(fd, name, (size_t)(i % 40));
        close(fd);
    }
}

// All steps share the global Listing and each starts from the state the one before left, so moving
// a step changes what the later ones measure.
void ListingBench(const std::string& dir, long count) {
    MakeFiles(dir, count);
    ListingInit();
    snprintf(Listing.current, sizeof Listing.current, "%s/", dir.c_str());
    Clock::time_point t = Clock::now();
    ListingRead(false);
    double read = Millis(t);
    t = Clock::now();
    char row[ListRowWidth + 1];
    for (int r = 0; r < ListPageRows && r < Listing.count; r++) ListingRowText(&Listing.entries[r], row);
    // Only the row formatting is timed here; the reading time is added to give the whole wait
    // until the first screen, without the cost of printing.
    double screen = read + Millis(t);
    printf("%-44s %10.1f ms  (%d entries)\n", "read and sort by name", read, Listing.count);
    printf("%-44s %10.1f ms\n", "first screen (read, sort, 22 rows)", screen);
    struct {
        const char* what;
        uint8_t key;
    } keys[] = {{"sort by extension", SortExtension},
                {"sort by size", SortSize},
                {"sort by date", SortDate},
                {"sort by name", SortName}};
    for (const auto& k : keys) {
        // The key joins the chain left by the earlier rounds, which nothing here resets, so the
        // order of the table is part of the measurement. Adding it stays outside the timed part.
        SortChainAdd(&Listing.sort, k.key);
        t = Clock::now();
        SortListing(&Listing);
        printf("%-44s %10.1f ms\n", k.what, Millis(t));
    }
    Listing.reverse = true;
    t = Clock::now();
    SortListing(&Listing);
    printf("%-44s %10.1f ms\n", "reverse", Millis(t));
    // Only the flag is cleared; no sort follows, so the key presses below start on entries in the
    // order the reversed sort gave them.
    Listing.reverse = false;
    bool handled;
    t = Clock::now();
    long moves = 0;
    for (int i = 0; i < Listing.count; i++, moves++) ListingKey(DirKeyDown, &handled);
    printf("%-44s %10.3f us per key\n", "Down through the whole list", Millis(t) * 1000 / (double)moves);
    t = Clock::now();
    // The comma makes both calls the loop body, so 200 rounds are 400 keys, the divisor used
    // below.
    for (int i = 0; i < 200; i++) ListingKey(DirKeyPgUp, &handled), ListingKey(DirKeyPgDn, &handled);
    printf("%-44s %10.3f us per key\n", "PgUp / PgDn", Millis(t) * 1000 / 400);
    t = Clock::now();
    // Marking is inside the timed part together with the re-read; Listing.marked afterwards tells
    // how many marks came through it.
    ListingMarkFiles();
    ListingReread();
    printf("%-44s %10.1f ms  (%d kept marked)\n", "re-read with every file marked", Millis(t), Listing.marked);
}

// One chunk of about 1 MB is formatted once and written again and again, so line numbers repeat
// through the file. The size is rounded up to whole chunks; the result is the bytes written, or -1
// if the file cannot be opened.
long long MakeText(const std::string& path, long long bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return -1;
    static char chunk[1 << 20];
    long n = 0, line = 0;
    // The 200 spare bytes must hold the longest line: 9 for the number and blank, 154 of text, 2
    // for CR LF and the terminating null.
    while (n < (long)sizeof chunk - 200) {
        int length = 20 + (int)(line * 37 % 150);  // some lines run over several rows
        n += snprintf(chunk + n, sizeof chunk - (size_t)n, "%08ld %.*s%s", line, length,
                      "the quick brown fox jumps over the lazy dog, the quick brown fox jumps over the lazy "
                      "dog, the quick brown fox jumps over the lazy dog, the quick brown fox",
                      line % 2 ? "\r\n" : "\n");
        line++;
    }
    long long written = 0;
    while (written < bytes) {
        // A short write, as on a full disk, ends the loop; the partial chunk is not counted in the
        // result.
        if (fwrite(chunk, 1, (size_t)n, f) != (size_t)n) break;
        written += n;
    }
    fclose(f);
    return written;
}

// Microseconds per PgDn-sized page (24 rows) for pages pages from offset.
double PageForward(ViewerFile* f, int64_t offset, int pages, int64_t* end) {
    uint8_t text[ViewerColumns];
    Clock::time_point t = Clock::now();
    for (int p = 0; p < pages && offset >= 0; p++)
        for (int r = 0; r < ViewerRows && offset >= 0; r++) {
            int64_t next = ViewerLineForward(f, offset, text);
            // This leaves only the current page, with offset still at the last good row. The time
            // is divided by all pages even so, so the figure means something only if enough rows
            // follow the starting offset.
            if (next < 0) break;
            offset = next;
        }
    if (end) *end = offset;
    return Millis(t) * 1000 / pages;
}

// Steps back row by row, each result being the start for the next call, and stops at offset 0, the
// top of the file.
double PageBackward(ViewerFile* f, int64_t offset, int pages) {
    Clock::time_point t = Clock::now();
    for (int p = 0; p < pages && offset > 0; p++)
        for (int r = 0; r < ViewerRows && offset > 0; r++) offset = ViewerLineBackward(f, offset);
    return Millis(t) * 1000 / pages;
}

void ViewerBench(const std::string& dir, long long bytes) {
    std::string path = dir + "/big.txt";
    Clock::time_point t = Clock::now();
    long long size = MakeText(path, bytes);
    printf("%-44s %10.1f ms  (%lld MB)\n", "generate the text file", Millis(t), size >> 20);
    static ViewerFile f;
    if (ViewerOpen(&f, path.c_str()) != 0) {
        printf("cannot open %s\n", path.c_str());
        return;
    }
    const int pages = 2000;
    // Half the size can fall anywhere within a line, so one step back gives a row start for both
    // middle runs; the run from the end gets its start the same way from the last byte.
    int64_t middleStart = ViewerLineBackward(&f, f.size / 2);
    int64_t endStart = ViewerLineBackward(&f, f.size - 1);
    printf("%-44s %10.2f us per page\n", "PgDn at the start", PageForward(&f, 0, pages, nullptr));
    printf("%-44s %10.2f us per page\n", "PgDn in the middle", PageForward(&f, middleStart, pages, nullptr));
    printf("%-44s %10.2f us per page\n", "PgUp in the middle", PageBackward(&f, middleStart, pages));
    printf("%-44s %10.2f us per page\n", "PgUp from the end", PageBackward(&f, endStart, pages));
    t = Clock::now();
    int64_t offset = 0;
    long long rows = 0;
    uint8_t text[ViewerColumns];
    // The pass ends when ViewerLineForward returns a negative offset; text is overwritten by every
    // row.
    while (offset >= 0) {
        int64_t next = ViewerLineForward(&f, offset, text);
        if (next < 0) break;
        offset = next;
        rows++;
    }
    double whole = Millis(t);
    // Megabytes here are 2^20 bytes: 1024 of them in 2000 ms print as 512 MB/s.
    printf("%-44s %10.1f ms  (%lld rows, %.0f MB/s)\n", "every row of the file, forward", whole, rows,
           (double)size / 1048576.0 / (whole / 1000.0));
    ViewerClose(&f);
}

}  // namespace

int main(int argc, char** argv) {
    bool tiny = getenv("KO_BENCH_TINY") != nullptr;
    // An argument on the command line wins over the tiny setting, for the file count and the
    // megabytes alike.
    long files = argc > 1 ? atol(argv[1]) : tiny ? 2000 : 100000;
    long long megabytes = argc > 2 ? atoll(argv[2]) : tiny ? 16 : 1024;
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/dirtool_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string dir = pattern;
    // The many files get a directory of their own, so that big.txt does not turn up as an entry in
    // the listing.
    std::string listDir = dir + "/list";
    mkdir(listDir.c_str(), 0755);
    printf("directory tool: %ld files, a %lld MB file\n", files, megabytes);
    ListingBench(listDir, files);
    ViewerBench(dir, megabytes << 20);
    // ViewerBench returns instead of exiting when it cannot open its file, so this removal is
    // still reached.
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
