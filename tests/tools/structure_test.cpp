// scripts/structure.sh over a small tree made for it: two editor folders
// whose units include each other (the lower one's arrow against the layer
// order, so one loop of four files), a loop inside one folder that does not
// count, code literals among look-alikes in comments, strings and other
// numbers, and --check against limits a little above and below the figures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/harness/removetree.h"
#include "tests/harness/tmux.h"

namespace {

// Each test gets its own scratch copy of kTree, runs the script on it through the shell and looks
// for pieces of the printed report and the exit status. Because SetUp writes the tree afresh, a
// test may overwrite LAYERS or add folders without disturbing the others. Run always passes the
// limits file in the root, so a test writes that file before calling it. The expected numbers are
// worked out by hand from kTree, so a change to a fixture text must be carried into kCounts and
// the folder totals.
struct FixtureFile {
    const char* path;
    const char* text;
};

const FixtureFile kTree[] = {
    {"editor/LAYERS",
     "# highest first\n"
     "top     the folder above\n"
     "bottom  the folder below\n"},
    {"editor/bottom/a.h",
     "#pragma once\n"
     "#include \"editor/top/b.h\"\n"},
    {"editor/bottom/a.cpp",
     "#include \"a.h\"\n"
     "/* 0x150 in a comment\n"
     "   0x151 still in it */ int k = 0x148;\n"},
    {"editor/top/b.h", "#pragma once\nint B();\n"},
    {"editor/top/b.cpp",
     "#include \"editor/top/b.h\"\n"
     "#include \"editor/bottom/a.h\"\n"
     "#include \"editor/bottom/a.h\"\n"
     "#include <cstring>\n"
     "// 0x149 in a comment\n"
     "const char* s = \"0x14A \\\" 0x14B 0x14C\";\n"
     "char c = '\\'', d = '\"'; int e = 0x150;\n"
     "int codes[] = {0x148, 0x0100, 0x100u, 0x24F, 0x41F, 0x8FF, 0x1000, 0x2500, 0x4000};\n"
     "int others[] = {0x14, 0x3FF, 0x1480, 0x4001, 0xFF, 0x10000, name0x150};\n"
     "enum Named {\n"
     "    NamedCode = 0x151,\n"
     "};\n"
     "constexpr int ConstantCode = 0x152;\n"
     "const unsigned short OtherConstant = 0x153;\n"
     "void F(int e) { if (e == 0x154) e = 0x155; }\n"},
    {"editor/top/c.cpp",
     "#include \"editor/top/b.h\"\n"
     "#include \"../bottom/a.h\"\n"},
    {"editor/top/x.h", "#pragma once\n#include \"editor/top/y.h\"\n"},
    {"editor/top/y.h", "#pragma once\n#include \"editor/top/x.h\"\n"},
    {"dirtool/d.cpp", "int k = 0x11C;\n"},
    {"common/e.cpp", "int k = 0x11C;\n"},
};

const char* const kFigures[] = {"arrows", "upward", "loops", "loopfiles", "literals"};
const int kCounts[] = {3, 1, 1, 4, 14};

class StructureScript : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it cannot be a string constant.
        char pattern[] = "/tmp/ko-structure-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const FixtureFile& f : kTree) Write(f.path, f.text);
        const char* source = getenv("KO_SOURCE");
        script = std::string(source ? source : ".") + "/scripts/structure.sh";
    }
    void TearDown() override { RemoveTree(root); }

    // Makes the missing parent folders from the top down: editor/top/b.h needs editor, then
    // editor/top. The search starts past the root, which already exists. An existing file is
    // replaced whole, which is how the tests swap the limits and LAYERS.
    void Write(const std::string& path, const std::string& text) {
        std::string whole = root + "/" + path;
        for (size_t slash = whole.find('/', root.size() + 1); slash != std::string::npos;
             slash = whole.find('/', slash + 1))
            mkdir(whole.substr(0, slash).c_str(), 0755);
        std::ofstream(whole) << text;
    }

    // The limits file: each figure at its count plus its step, and the
    // common file's literals allowed.
    std::string Limits(const int step[5], bool allowCommon = true) {
        std::string text = "# limits\n";
        for (int i = 0; i < 5; i++)
            text += std::string(kFigures[i]) + " " + std::to_string(kCounts[i] + step[i]) + "\n";
        if (allowCommon) text += "allow common/e.cpp\n";
        return text;
    }

    // The script's output (stdout and stderr) and then "status N".
    std::string Run(const std::string& arguments) {
        // Error messages are merged into the output so the tests can match them, and the exit
        // status comes last on a line of its own.
        return ShellOutput("sh " + ShellQuote(script) + " --root " + ShellQuote(root) + " --limits " +
                           ShellQuote(root + "/limits") + " " + arguments + " 2>&1; echo status $?");
    }

    std::string root, script;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StructureScript, CountsArrowsLoopsAndCodeLiterals) {
    const int even[5] = {0, 0, 0, 0, 0};
    Write("limits", Limits(even));
    std::string out = Run("");
    // The newline before and the blank after pin the whole entry, so a count of 14 does not match
    // 140.
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(Has(out, "\n" + std::string(kFigures[i]) + " " + std::to_string(kCounts[i]) + " "))
            << kFigures[i] << "\n"
            << out;
    // The second include of a.h in b.cpp adds nothing: one for b.cpp and one for c.cpp, whose
    // relative path is resolved to the same folder.
    EXPECT_TRUE(Has(out, "  top      -> bottom      2\n")) << out;
    EXPECT_TRUE(Has(out, "  bottom   -> top         1 ^\n")) << out;
    EXPECT_TRUE(Has(out, "  loop 1: 4 files")) << out;
    EXPECT_TRUE(Has(out, "editor/bottom/a.h -> editor/top/b.h  and  editor/top/b.cpp -> editor/bottom/a.h")) << out;
    // In b.cpp, e gives 1, the codes array 9 and F 2. Comments, strings, the others array and the
    // named constants give none.
    EXPECT_TRUE(Has(out, "  editor/top                12\n")) << out;
    EXPECT_TRUE(Has(out, "  editor/bottom              1\n")) << out;
    EXPECT_TRUE(Has(out, "\nstatus 0\n")) << out;

    // Without the allow line the common file's literal counts too.
    Write("limits", Limits(even, false));
    EXPECT_TRUE(Has(Run(""), "\nliterals 15 ")) << Run("");
}

TEST_F(StructureScript, CheckFailsOnlyAboveALimit) {
    const int even[5] = {0, 0, 0, 0, 0};
    Write("limits", Limits(even));
    std::string out = Run("--check");
    EXPECT_TRUE(Has(out, "\nstatus 0\n")) << out;
    // A figure equal to its limit passes without any remark.
    EXPECT_FALSE(Has(out, "limit")) << out;

    const int above[5] = {1, 1, 1, 1, 1};
    Write("limits", Limits(above));
    out = Run("--check");
    EXPECT_TRUE(Has(out, "\nstatus 0\n")) << out;
    // A limit with slack is pointed out, yet the status stays 0.
    EXPECT_TRUE(Has(out, "structure: upward is 1, below its limit 2")) << out;

    // Lowering one limit at a time shows that each figure is checked by itself: at i = 3 loopfiles
    // is 4 against a limit of 3.
    for (int i = 0; i < 5; i++) {
        int step[5] = {0, 0, 0, 0, 0};
        step[i] = -1;
        Write("limits", Limits(step));
        out = Run("--check");
        EXPECT_TRUE(Has(out, "structure: " + std::string(kFigures[i]) + " is " + std::to_string(kCounts[i]) +
                                 ", above its limit " + std::to_string(kCounts[i] - 1)))
            << kFigures[i] << "\n"
            << out;
        EXPECT_TRUE(Has(out, "\nstatus 1\n")) << kFigures[i] << "\n" << out;
    }

    // Leaves out loopfiles: a figure without a limit is reported, not passed over.
    Write("limits", "arrows 3\nupward 1\nloops 1\nliterals 12\n");
    out = Run("--check");
    EXPECT_TRUE(Has(out, "no limit for loopfiles")) << out;
    EXPECT_TRUE(Has(out, "\nstatus 1\n")) << out;
}

// Status 2 marks input the script cannot work with, apart from the 1 for a figure above its limit.
// These runs go without --check, so the input is examined in a plain report too.
TEST_F(StructureScript, RefusesATreeTheLayersDoNotDescribe) {
    const int even[5] = {0, 0, 0, 0, 0};
    Write("limits", Limits(even));
    Write("editor/middle/m.cpp", "int m;\n");
    std::string out = Run("");
    EXPECT_TRUE(Has(out, "folder editor/middle is not in")) << out;
    EXPECT_TRUE(Has(out, "\nstatus 2\n")) << out;

    // The extra folder goes first, so that the listed but absent folder gone is the only mismatch
    // left.
    RemoveTree(root + "/editor/middle");
    Write("editor/LAYERS", "top\ngone\nbottom\n");
    out = Run("");
    EXPECT_TRUE(Has(out, "folder editor/gone of")) << out;
    EXPECT_TRUE(Has(out, "\nstatus 2\n")) << out;

    // LAYERS matches the tree again, leaving the word in place of a number as the only error.
    Write("editor/LAYERS", "top\nbottom\n");
    Write("limits", "arrows many\n");
    out = Run("");
    EXPECT_TRUE(Has(out, "cannot read the line")) << out;
    EXPECT_TRUE(Has(out, "\nstatus 2\n")) << out;
}

}  // namespace
