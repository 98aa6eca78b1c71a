// A fresh temporary directory that a test works in: entered on Enter,
// left and removed on Leave; Write puts a file there byte for byte.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct WorkDirectory {
    std::string dir, home;

    void Enter() {
        char pattern[] = "/tmp/ko-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home = cwd;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void Leave() {
        EXPECT_EQ(chdir(home.c_str()), 0);
        EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    static void Write(const std::string& name, const std::string& bytes) {
        FILE* f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};
