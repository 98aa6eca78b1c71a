// The recovery file: its name in the state directory and its header. Pure:
// no file is touched here, so both are tested and fuzzed alone.
//
// A recovery file holds, in this order, each line ending in LF:
//   ko recovery 1
//   path <length> <the original's absolute path, that many bytes>
//   time <seconds since 1970 when the copy was written>
//   pid <the writing process>
//   host <length> <its host name>
//   start <the process's start time, DosProcessStartTime>
//   bytes <the text's length>
// and then the text, byte for byte as a save would write it. Numbers are
// decimal without a sign. Anything else (another first line, a field out
// of order, a number too large, a path that is not absolute or holds a
// NUL, a file whose length is not the header's and the text's) is damaged
// or foreign and is never trusted.
//
// The name is made from the original's absolute path: each '/' becomes
// '%', every byte but letters, digits and "._-+," becomes "=XX" (two hex
// digits, capital), and ".kor" follows; a name that would be longer than a
// directory entry may be is "long=<16 hex digits of a hash>.kor" instead
// (the path then is only in the file); a lock's name ends in ".kol"
// instead. Either way no name is "." or "..",
// holds a '/', or starts with '.', the mark of a temporary.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/platform/dos.h"

constexpr int RecoveryHostMax = 256;     // bytes of a host name, NUL included
constexpr int RecoveryHeaderMax = 8192;  // bytes a header can take
constexpr int RecoveryEntryMax = 255;    // bytes of a directory entry's name

struct RecoveryHeader {
    char path[DosPathMax];
    int64_t time;
    long pid;
    char host[RecoveryHostMax];
    int64_t start;
    int64_t bytes;
};

// The header's bytes into out: its length, or -1 when it does not fit (or
// the path is empty, not absolute or too long).
int RecoveryFormatHeader(const RecoveryHeader& header, char* out, int size);
// Reads a header from the first n bytes of a file of fileLength bytes:
// 0 with *textAt the offset of the text, or -1 (damaged or foreign).
int RecoveryParseHeader(const char* data, size_t n, int64_t fileLength, RecoveryHeader* header, size_t* textAt);
// The entry name for an absolute path: its length, or -1 (not absolute,
// or out too small).
int RecoveryNameFor(const char* path, char* out, int size);
// The name of the lock beside that copy: the same with ".kol". A lock is a
// header of no text: which editor has the file changed.
int RecoveryLockNameFor(const char* path, char* out, int size);
// Whether an entry name is a lock's.
bool RecoveryIsLockName(const char* name);
