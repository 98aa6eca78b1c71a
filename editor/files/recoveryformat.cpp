// The recovery file's name and header. See recoveryformat.h.
#include "editor/files/recoveryformat.h"

#include <cstdio>
#include <cstring>

namespace {

const char Magic[] = "ko recovery 1\n";
const char Suffix[] = ".kor";
// The cap leaves room above it, so the parser's sum of header length and text length cannot
// overflow int64_t even when the header carries the largest number accepted.
constexpr int64_t NumberMax = (int64_t)1 << 62;

// '%' and '=' are left out because the name uses them as its own marks. In a path they become
// "=25" and "=3D", so two different paths cannot give the same spelled-out name.
bool KeptInName(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '+' || c == ',';
}

uint64_t Hash(const char* text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const unsigned char* p = (const unsigned char*)text; *p; p++) h = (h ^ *p) * 1099511628211ull;
    return h;
}

// A cursor over the header's bytes.
struct Scan {
    const char* at;
    const char* end;
};

// Steps over word only on a full match; otherwise the cursor stays put. The length is compared
// first because the bytes need not end in a NUL.
bool Word(Scan& s, const char* word) {
    size_t n = strlen(word);
    if ((size_t)(s.end - s.at) < n || memcmp(s.at, word, n) != 0) return false;
    s.at += n;
    return true;
}

// Decimal digits, at least one, at most NumberMax.
bool Number(Scan& s, int64_t* value) {
    int64_t v = 0;
    const char* from = s.at;
    while (s.at < s.end && *s.at >= '0' && *s.at <= '9') {
        int digit = *s.at++ - '0';
        // Refused before it could pass NumberMax (and overflow with it).
        if (v > (NumberMax - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *value = v;
    return s.at > from;
}

bool NumberLine(Scan& s, const char* key, int64_t* value) { return Word(s, key) && Number(s, value) && Word(s, "\n"); }

// "<key><length> <bytes>\n" into out (size bytes, NUL added); no NUL inside.
bool CountedLine(Scan& s, const char* key, char* out, int size) {
    // The count, not the LF, decides where the value ends, so a path may itself hold an LF:
    // "/a\nb" is stored with length 4. A length of 0 passes here, which an empty host name needs;
    // the caller turns down an empty path.
    int64_t length;
    if (!Word(s, key) || !Number(s, &length) || !Word(s, " ")) return false;
    // Both bounds come before any byte is looked at: out needs one byte more for its NUL, the
    // input one more for the LF.
    if (length >= size || s.end - s.at < length + 1) return false;
    if (memchr(s.at, 0, (size_t)length) != nullptr || s.at[length] != '\n') return false;
    memcpy(out, s.at, (size_t)length);
    out[length] = 0;
    s.at += length + 1;
    return true;
}

}  // namespace

int RecoveryFormatHeader(const RecoveryHeader& h, char* out, int size) {
    // strnlen gives the full array size for a field without a NUL, which the next check refuses.
    size_t pathLength = strnlen(h.path, sizeof h.path);
    size_t hostLength = strnlen(h.host, sizeof h.host);
    if (pathLength == 0 || pathLength >= sizeof h.path || h.path[0] != '/' || hostLength >= sizeof h.host) return -1;
    // Negative numbers go out as 0, since the parser takes no sign.
    int n = snprintf(out, (size_t)size, "%spath %zu %s\ntime %lld\npid %ld\nhost %zu %s\nstart %lld\nbytes %lld\n",
                     Magic, pathLength, h.path, (long long)(h.time < 0 ? 0 : h.time), h.pid < 0 ? 0 : h.pid, hostLength,
                     h.host, (long long)(h.start < 0 ? 0 : h.start), (long long)(h.bytes < 0 ? 0 : h.bytes));
    return n > 0 && n < size ? n : -1;
}

int RecoveryParseHeader(const char* data, size_t n, int64_t fileLength, RecoveryHeader* h, size_t* textAt) {
    if (data == nullptr || h == nullptr) return -1;
    memset(h, 0, sizeof *h);
    Scan s = {data, data + n};
    int64_t pid = 0;
    // The first mismatch ends the chain, so on -1 the fields read before it stay filled in h and
    // must not be used.
    if (!Word(s, Magic) || !CountedLine(s, "path ", h->path, (int)sizeof h->path) || h->path[0] != '/' ||
        !NumberLine(s, "time ", &h->time) || !NumberLine(s, "pid ", &pid) ||
        !CountedLine(s, "host ", h->host, (int)sizeof h->host) || !NumberLine(s, "start ", &h->start) ||
        !NumberLine(s, "bytes ", &h->bytes))
        return -1;
    h->pid = (long)pid;
    int64_t header = s.at - data;
    // Cut short or with more after the text: not a copy written whole.
    if (fileLength != header + h->bytes) return -1;
    if (textAt) *textAt = (size_t)header;
    return 0;
}

int RecoveryNameFor(const char* path, char* out, int size) {
    if (path == nullptr || path[0] != '/' || out == nullptr) return -1;
    static const char hex[] = "0123456789ABCDEF";
    char name[DosPathMax * 3 + 8];
    int n = 0;
    const unsigned char* p = (const unsigned char*)path;
    // One byte adds at most three characters, so the 8 kept free still hold the last escape and
    // the suffix with its NUL. A path that stops the loop early leaves *p nonzero and gets the
    // hashed name.
    for (; *p && n < (int)sizeof name - 8; p++) {
        if (*p == '/') {
            name[n++] = '%';
        } else if (KeptInName(*p)) {
            name[n++] = (char)*p;
        } else {
            name[n++] = '=';
            name[n++] = hex[*p >> 4];
            name[n++] = hex[*p & 15];
        }
    }
    int length;
    // With the suffix's 4 characters, up to 251 are spelled out: "/home/a b" becomes
    // "%home%a=20b.kor". A hashed name cannot clash with these, as they begin with '%'.
    if (*p == 0 && n + (int)sizeof Suffix - 1 <= RecoveryEntryMax) {
        memcpy(name + n, Suffix, sizeof Suffix);
        length = n + (int)sizeof Suffix - 1;
    } else {
        length = snprintf(name, sizeof name, "long=%016llx%s", (unsigned long long)Hash(path), Suffix);
    }
    if (length >= size) return -1;
    memcpy(out, name, (size_t)length + 1);
    return length;
}

int RecoveryLockNameFor(const char* path, char* out, int size) {
    int n = RecoveryNameFor(path, out, size);
    // Both suffixes have the same length, so changing the last letter is enough, for hashed names
    // too.
    if (n > 0) out[n - 1] = 'l';
    return n;
}

bool RecoveryIsLockName(const char* name) {
    size_t n = name != nullptr ? strlen(name) : 0;
    return n > 4 && strcmp(name + n - 4, ".kol") == 0;
}
