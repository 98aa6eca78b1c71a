// Data generation for the side-by-side benchmark. See benchdata.h.
// Everything is written from a fixed-seed generator; nothing reads the
// clock or the environment.
#include "benchdata.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int PathMax = 4096;
constexpr int WriteChunk = 1 << 20;
// MakeLine needs the shortest line to hold the tag and the word with its two blanks: 8 + 7 = 15 of
// 40 characters.
constexpr int LineMin = 40, LineMax = 80;
constexpr int WordEvery = 20, WordPer = 3;

struct Random {
    uint64_t state;
};

// A xorshift step. The state must not start at zero, because zero would stay zero for good.
uint64_t Next(Random& r) {
    r.state ^= r.state << 13;
    r.state ^= r.state >> 7;
    r.state ^= r.state << 17;
    return r.state;
}

// Gives 0 to n - 1 for n above 0. Each call advances the state, so one call more or less anywhere
// changes all the bytes generated after it.
int Below(Random& r, int n) { return (int)(Next(r) % (uint64_t)n); }

// Printable ASCII without '|' (ends the tag) and 'Z' (starts the word).
char BodyChar(Random& r) {
    static const char table[] =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXY[\\]^_`abcdefghijklmnopqrstuvwxyz{}~";
    // sizeof counts the terminating null, which must not be drawn, hence the - 1.
    return table[Below(r, (int)sizeof table - 1)];
}

// One line without its line end into out; returns its length.
int MakeLine(Random& r, int64_t index, char* out) {
    int length = LineMin + Below(r, LineMax - LineMin + 1);
    // The tag wraps to stay at 7 digits: index 9999999 gives 0000000. The null that snprintf puts
    // after it is overwritten by the first body character, and the finished line has no
    // terminator.
    snprintf(out, LineTagLength + 1, "%07llu|", (unsigned long long)(index + 1) % 10000000u);
    for (int i = LineTagLength; i < length; i++) out[i] = BodyChar(r);
    if (index % WordEvery < WordPer) {
        int word = (int)strlen(BenchWord);
        int span = word + 2;
        // The + 1 lets the word end exactly at the line's end: with length 40 the offset is 8 to
        // 33, and from 33 the closing blank lands on character 39, the last.
        int at = LineTagLength + Below(r, length - LineTagLength - span + 1);
        out[at] = ' ';
        memcpy(out + at + 1, BenchWord, (size_t)word);
        out[at + 1 + word] = ' ';
    }
    return length;
}

// A stamp that is missing or differs in any character counts as no match, which makes the callers
// generate the data again.
bool StampMatches(const char* stamp, const char* want) {
    char have[256] = {0};
    FILE* f = fopen(stamp, "r");
    if (f == nullptr) return false;
    size_t n = fread(have, 1, sizeof have - 1, f);
    fclose(f);
    have[n] = 0;
    return strcmp(have, want) == 0;
}

int WriteStamp(const char* stamp, const char* text) {
    FILE* f = fopen(stamp, "w");
    if (f == nullptr) return -1;
    fputs(text, f);
    // The text may still sit in the stdio buffer, so a failed write can show up only when the file
    // is closed.
    return fclose(f) == 0 ? 0 : -1;
}

// write may take only part of the data, so the loop carries on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning.
int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        data += n;
        size -= (size_t)n;
    }
    return 0;
}

}  // namespace

// Counts by formula what MakeLine places, so both must keep the same rule: 45 lines are 2 full
// groups with 3 each, plus 3 of the remaining 5, giving 9.
int64_t WordLines(int64_t lines) {
    return lines / WordEvery * WordPer + (lines % WordEvery < WordPer ? lines % WordEvery : WordPer);
}

void FirstLinePrefix(char* out, int count) {
    Random r = {0x9E3779B97F4A7C15ull};
    char line[LineMax + 1];
    int length = MakeLine(r, 0, line);
    if (count > length) count = length;
    memcpy(out, line, (size_t)count);
    out[count] = 0;
}

int MakeTextFile(const TextFileShape& shape) {
    char stamp[PathMax], want[128];
    // The stamp text holds only a version and the line count. A change to the generator needs a
    // new version here, or files made by the old rules are reused.
    snprintf(stamp, sizeof stamp, "%s.stamp", shape.path);
    snprintf(want, sizeof want, "text v1 %lld lines\n", (long long)shape.lines);
    struct stat st;
    // The stamp is a separate file and can outlast the data, so the data file must exist as well.
    if (stat(shape.path, &st) == 0 && StampMatches(stamp, want)) return 0;
    int fd = open(shape.path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        fprintf(stderr, "cannot write %s: %s\n", shape.path, strerror(errno));
        return -1;
    }
    // A line is started only while used is below WriteChunk, so the buffer needs room for one
    // longest line and its newline beyond that.
    char* buffer = (char*)malloc(WriteChunk + LineMax + 2);
    if (buffer == nullptr) {
        close(fd);
        return -1;
    }
    Random r = {0x9E3779B97F4A7C15ull};
    size_t used = 0;
    int result = 0;
    for (int64_t i = 0; i < shape.lines && result == 0; i++) {
        used += (size_t)MakeLine(r, i, buffer + used);
        buffer[used++] = '\n';
        if (used >= WriteChunk) {
            result = WriteAll(fd, buffer, used);
            used = 0;
        }
    }
    if (result == 0) result = WriteAll(fd, buffer, used);
    free(buffer);
    if (close(fd) != 0) result = -1;
    if (result != 0) {
        fprintf(stderr, "cannot write %s\n", shape.path);
        return -1;
    }
    // Written only after every write and the close succeeded, so a failed run adds no stamp.
    return WriteStamp(stamp, want);
}

int64_t FileSizeOf(int index, int count) {
    // 7919 is prime and not a factor of any count used, so this permutes.
    return (int64_t)index * 7919 % count;
}

int MakeFileDirectory(const char* dir, int count) {
    char stamp[PathMax], want[128];
    snprintf(stamp, sizeof stamp, "%s.stamp", dir);
    snprintf(want, sizeof want, "dir v1 %d files\n", count);
    if (StampMatches(stamp, want)) return 0;
    // Clears files left by an earlier, larger count. The stamp lies beside the directory, so it is
    // neither removed here nor one of the counted entries.
    RemoveTree(dir);
    if (MakeDirs(dir) != 0) return -1;
    char path[PathMax];
    for (int i = 0; i < count; i++) {
        snprintf(path, sizeof path, "%s/f%06d.dat", dir, i);
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // ftruncate extends the new file to its size without any data being written. It is skipped
        // if open failed, which is why the error branch tests fd before closing.
        if (fd < 0 || ftruncate(fd, (off_t)FileSizeOf(i, count)) != 0) {
            fprintf(stderr, "cannot make %s: %s\n", path, strerror(errno));
            if (fd >= 0) close(fd);
            return -1;
        }
        close(fd);
    }
    return WriteStamp(stamp, want);
}

int CopyFile(const char* from, const char* to) {
    int in = open(from, O_RDONLY);
    if (in < 0) return -1;
    int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
        close(in);
        return -1;
    }
    char* buffer = (char*)malloc(WriteChunk);
    int result = buffer == nullptr ? -1 : 0;
    while (result == 0) {
        ssize_t n = read(in, buffer, WriteChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = -1;
        // End of file leaves the loop with result still 0, a read error with -1; a failed WriteAll
        // ends it through the loop condition.
        if (n <= 0) break;
        result = WriteAll(out, buffer, (size_t)n);
    }
    free(buffer);
    close(in);
    if (close(out) != 0) result = -1;
    return result;
}

int RemoveTree(const char* path) {
    struct stat st;
    // lstat does not follow links, so a link to a directory is itself unlinked and its target
    // stays. A path that does not exist counts as removed.
    if (lstat(path, &st) != 0) return errno == ENOENT ? 0 : -1;
    if (!S_ISDIR(st.st_mode)) return unlink(path);
    DIR* d = opendir(path);
    if (d == nullptr) return -1;
    char child[PathMax];
    int result = 0;
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        snprintf(child, sizeof child, "%s/%s", path, e->d_name);
        // A failure is remembered but the other children are still tried; rmdir comes last because
        // it takes only an empty directory.
        if (RemoveTree(child) != 0) result = -1;
    }
    closedir(d);
    if (rmdir(path) != 0) result = -1;
    return result;
}

int MakeDirs(const char* path) {
    char buffer[PathMax];
    snprintf(buffer, sizeof buffer, "%s", path);
    // Starts past the first character so that a leading slash is not cut to an empty path. For
    // /tmp/a/b the loop makes /tmp and /tmp/a, and the last mkdir makes the full path.
    for (char* p = buffer + 1; *p; p++) {
        if (*p != '/') continue;
        *p = 0;
        if (mkdir(buffer, 0755) != 0 && errno != EEXIST) return -1;
        *p = '/';
    }
    return mkdir(buffer, 0755) == 0 || errno == EEXIST ? 0 : -1;
}
