// Replaying a fuzz target's corpus in the ordinary test suite: a test
// program includes the target's source (which defines
// LLVMFuzzerTestOneInput) and this file, and runs every file of
// fuzz/corpus/<folder>/ (the seeds and the crash-<what> cases kept from
// fuzzing) through it, so a fault found once is caught again without clang.
// A target reports a fault by aborting: the name of the file being run is
// written first, so the failure says which case it was.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzreplay {

inline char Current[1024];

inline void SayCurrent(int signal) {
    const char text[] = "fuzz case that failed: ";
    ssize_t ignored = write(2, text, sizeof text - 1);
    ignored = write(2, Current, strlen(Current));
    ignored = write(2, "\n", 1);
    (void)ignored;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Every case of the folder, by name; at least one must be there.
inline void ReplayCorpus(const char* folder) {
    const char* source = getenv("KO_SOURCE");
    ASSERT_NE(source, nullptr) << "KO_SOURCE is not set";
    std::string dir = std::string(source) + "/fuzz/corpus/" + folder;
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    ASSERT_FALSE(names.empty()) << "no cases in " << dir;
    std::sort(names.begin(), names.end());
    std::signal(SIGABRT, SayCurrent);
    std::signal(SIGSEGV, SayCurrent);
    for (const std::string& name : names) {
        std::string path = dir + "/" + name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        snprintf(Current, sizeof Current, "%s", path.c_str());
        // An exact-size copy, so the sanitizer builds see a read past the end.
        uint8_t* copy = static_cast<uint8_t*>(malloc(bytes.size() + (bytes.empty() ? 1 : 0)));
        if (!bytes.empty()) memcpy(copy, bytes.data(), bytes.size());
        EXPECT_EQ(LLVMFuzzerTestOneInput(copy, bytes.size()), 0) << path;
        free(copy);
    }
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGSEGV, SIG_DFL);
}

}  // namespace fuzzreplay
