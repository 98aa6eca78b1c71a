// The bytes of a file on disk, for tests of what the editor wrote ("" when
// it cannot be read).
#pragma once
#include <cstdio>
#include <string>

inline std::string FileBytes(const std::string& name) {
    std::string s;
    if (FILE* f = fopen(name.c_str(), "rb")) {
        char b[4096];
        for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
        fclose(f);
    }
    return s;
}
