// The manual pages of docs/man as the build makes them (with the version
// put in): each formats without a warning from groff (when it is
// installed), carries the suite's version in its title line (the version
// the programs print for --version) and names its options, files and exit
// statuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/tmux.h"

namespace {

// KO_BIN's sibling man/.
std::string Page(const std::string& name) {
    const char* bin = getenv("KO_BIN");
    return std::string(bin ? bin : "bin") + "/../man/" + name + ".1";
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManPages, CarryTheVersionAndTheSectionsThatMatter) {
    for (const char* name : {"ko", "MOSK", "tavel"}) {
        std::string text = Read(Page(name));
        ASSERT_FALSE(text.empty()) << Page(name);
        std::string upper = name;
        for (char& c : upper) c = (char)toupper((unsigned char)c);
        std::string title = ".TH " + upper + " 1 ";
        size_t th = text.find(title);
        ASSERT_NE(th, std::string::npos) << name;
        std::string line = text.substr(th, text.find('\n', th) - th);
        EXPECT_NE(line.find(std::string("\"ko ") + KO_VERSION + "\""), std::string::npos)
            << name << ": the title line names another version than the programs: " << line;
        for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH KEYS",
                                    ".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH SEE ALSO"})
            EXPECT_NE(text.find(section), std::string::npos) << name << ": " << section;
        EXPECT_NE(text.find("\\-\\-help"), std::string::npos) << name;
        EXPECT_NE(text.find("\\-\\-version"), std::string::npos) << name;
    }
}

TEST(ManPages, FormatWithoutWarnings) {
    if (system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    for (const char* name : {"ko", "MOSK", "tavel"}) {
        std::string warnings = ShellOutput("groff -man -ww -z " + ShellQuote(Page(name)) + " 2>&1; echo status $?");
        EXPECT_EQ(warnings, "status 0\n") << name;
    }
}

}  // namespace
