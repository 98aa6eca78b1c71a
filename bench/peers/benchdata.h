// Deterministic data for the side-by-side benchmark: text files of tagged
// lines and a directory of many files with distinct sizes. The same
// parameters always give the same bytes, so every run and every machine
// measures the same work. A stamp file beside the data says what was made,
// so a second run reuses it.
#pragma once
#include <cstdint>

// Every line is "%07d|" (its 1-based number) and printable ASCII without
// '|' and 'Z', 40 to 80 characters in all. Lines whose index modulo 20 is
// below 3 hold the word BenchWord once, between blanks.
constexpr const char* BenchWord = "Zebra";
constexpr const char* BenchOther = "Camel";
constexpr int LineTagLength = 8;

struct TextFileShape {
    const char* path;
    int64_t lines;
};

// Writes the file unless its stamp matches. Returns 0, or -1 with a message.
int MakeTextFile(const TextFileShape& shape);
// Lines of a file of n lines that hold BenchWord.
int64_t WordLines(int64_t lines);
// The first line's first count characters into out (count + 1 bytes).
void FirstLinePrefix(char* out, int count);

// Files "f%06d.dat" for 0 <= i < count, file i holding FileSizeOf(i, count)
// bytes (a permutation of 0 .. count-1, written as sparse files).
int MakeFileDirectory(const char* dir, int count);
int64_t FileSizeOf(int index, int count);

// Copies a file (for runs that change it). Returns 0 or -1.
int CopyFile(const char* from, const char* to);
// Removes a directory tree (our own scratch only). Returns 0 or -1.
int RemoveTree(const char* path);
// Creates the directory and its parents. Returns 0 or -1.
int MakeDirs(const char* path);
