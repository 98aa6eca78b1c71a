// The shared command-line conventions: which argument is an option, which
// one decides, what is left as operands (in order, with the first "--"
// taken out), and what each action prints where, with which status.
#include "common/cmdline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// "prog" and the arguments as a program gets them: writable, null-terminated.
struct ArgumentVector {
    // These strings own the characters and argv only points into them, so the parser can rearrange
    // the pointers while the text stays valid for as long as this object lives.
    std::vector<std::string> storage;
    std::vector<char*> argv;
    explicit ArgumentVector(const std::vector<const char*>& args) : storage{"prog"} {
        for (const char* a : args) storage.push_back(a);
        // Pointers are taken only once storage has its last element. An earlier push_back could
        // reallocate the vector and move short strings, whose characters sit inside the string
        // object, and leave argv dangling.
        for (std::string& s : storage) argv.push_back(s.data());
        // The terminator is not counted by argc(): for "a", "--help", "b" argc() is 4 while argv
        // has 5 entries.
        argv.push_back(nullptr);
    }
    int argc() const { return (int)storage.size(); }
};

struct ParseCase {
    const char* what;
    std::vector<const char*> args;  // after argv[0]
    CommandLineAction action;
    std::vector<const char*> operands;  // what is left after argv[0]
    // Null means that the result must name no refused option either.
    const char* refused;
};

TEST(CommandLine, ParsesOptionsAndOperands) {
    const ParseCase cases[] = {
        {"nothing", {}, CommandLineRun, {}, nullptr},
        {"names only", {"a.txt", "b.txt"}, CommandLineRun, {"a.txt", "b.txt"}, nullptr},
        {"help", {"--help"}, CommandLineHelp, {}, nullptr},
        {"version", {"--version"}, CommandLineVersion, {}, nullptr},
        {"help among names", {"a", "--help", "b"}, CommandLineHelp, {"a", "b"}, nullptr},
        {"the first option decides: help", {"--help", "--frob"}, CommandLineHelp, {}, nullptr},
        {"the first option decides: unknown", {"--frob", "--help"}, CommandLineRefused, {}, "--frob"},
        {"the first option decides: version", {"--version", "--help"}, CommandLineVersion, {}, nullptr},
        {"unknown long", {"a", "--frob"}, CommandLineRefused, {"a"}, "--frob"},
        {"unknown short", {"-h"}, CommandLineRefused, {}, "-h"},
        {"help with a value is unknown", {"--help=all"}, CommandLineRefused, {}, "--help=all"},
        {"a prefix of help is unknown", {"--hel"}, CommandLineRefused, {}, "--hel"},
        {"-- then a name like an option", {"--", "--help"}, CommandLineRun, {"--help"}, nullptr},
        {"-- in the middle", {"a", "--", "-b", "--version"}, CommandLineRun, {"a", "-b", "--version"}, nullptr},
        {"only the first -- ends the options", {"--", "--", "x"}, CommandLineRun, {"--", "x"}, nullptr},
        {"an option after -- is a name", {"--frob", "--", "--help"}, CommandLineRefused, {"--help"}, "--frob"},
        {"a path that starts with ./", {"./--help"}, CommandLineRun, {"./--help"}, nullptr},
        {"a lone - is a name", {"-"}, CommandLineRun, {"-"}, nullptr},
        {"the hand-off argument is a name",
         {"/tmp/", "@0003:0000$00c8"},
         CommandLineRun,
         {"/tmp/", "@0003:0000$00c8"},
         nullptr},
        {"an empty argument is a name", {""}, CommandLineRun, {""}, nullptr},
    };
    for (const ParseCase& c : cases) {
        ArgumentVector v(c.args);
        // The parser edits this array in place, so the checks below read the operands back through
        // the same pointer. For "a", "--", "-b", "--version" argc goes in as 5 and comes back as
        // 4, leaving prog, a, -b, --version and the null at argv[4].
        char** argv = v.argv.data();
        CommandLineResult r = CommandLineParse(v.argc(), argv);
        EXPECT_EQ(r.action, c.action) << c.what;
        // A wrong count ends the test here, because r.argc is used as an index into argv below.
        ASSERT_EQ(r.argc, (int)c.operands.size() + 1) << c.what;
        EXPECT_STREQ(argv[0], "prog") << c.what;
        for (size_t i = 0; i < c.operands.size(); i++) EXPECT_STREQ(argv[i + 1], c.operands[i]) << c.what;
        EXPECT_EQ(argv[r.argc], nullptr) << c.what << ": argv stays null-terminated";
        if (c.refused) {
            EXPECT_STREQ(r.refused, c.refused) << c.what;
        } else {
            EXPECT_EQ(r.refused, nullptr) << c.what;
        }
    }
}

// How many operands stood before the first "--": a program that gives some
// operands a meaning of its own ("+LINE", "-") must treat the others as names.
TEST(CommandLine, CountsTheOperandsBeforeTheEndOfOptions) {
    struct Case {
        const char* what;
        std::vector<const char*> args;
        // Expected count of operands ahead of the first "--". With "+3", "a", "--", "+4", "b" it
        // is 2, so of the four operands left, argv[1] and argv[2] are the plain ones.
        int plain;
    } const cases[] = {
        {"no --", {"+3", "a", "-"}, 3},
        {"all after --", {"--", "+3", "a"}, 0},
        {"some before", {"+3", "a", "--", "+4", "b"}, 2},
        {"options are not counted", {"--frob", "a", "--", "b"}, 1},
        {"a second -- is a name after the first", {"a", "--", "--", "b"}, 1},
    };
    for (const Case& c : cases) {
        ArgumentVector v(c.args);
        CommandLineResult r = CommandLineParse(v.argc(), v.argv.data());
        EXPECT_EQ(r.plainOperands, c.plain) << c.what;
    }
}

TEST(CommandLine, NoArgumentsAtAll) {
    // With argc 0 there is not even a program name, and argv is null, so the parser may neither
    // read argv[0] nor store a terminator. The count stays 0, unlike the 1 left when only the name
    // is given.
    CommandLineResult r = CommandLineParse(0, nullptr);
    EXPECT_EQ(r.action, CommandLineRun);
    EXPECT_EQ(r.argc, 0);
}

// What CommandLineReport writes to each stream, and the status.
struct Printed {
    int status;
    std::string out, err;
};

// Reads back what was written to f and closes it, so the caller must not use f again. The rewind
// is also what allows a stream that was just written to be read.
std::string Slurp(FILE* f) {
    std::string text;
    rewind(f);
    // An int keeps EOF distinct from a byte 0xFF.
    int c;
    while ((c = fgetc(f)) != EOF) text += (char)c;
    fclose(f);
    return text;
}

// The usage text always says "prog" whatever name is passed, which lets the tests tell output
// built from the name from the usage text passed through. The result handed over has an argc of 1,
// the program name alone.
Printed Report(const char* name, CommandLineAction action, const char* refused = nullptr) {
    CommandLineProgram program{name, "Usage: prog [OPTION]... [FILE]...\n", "What it does.\n\n"};
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    Printed p;
    p.status = CommandLineReport(program, CommandLineResult{action, 1, refused, 0}, out, err);
    p.out = Slurp(out);
    p.err = Slurp(err);
    return p;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    Printed help = Report("ko", CommandLineHelp);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(help.out.rfind("Usage: prog [OPTION]... [FILE]...\nWhat it does.\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("See ko(1)."), std::string::npos) << help.out;

    Printed ko = Report("ko", CommandLineVersion);
    EXPECT_EQ(ko.status, 0);
    EXPECT_EQ(ko.out, std::string("ko ") + SuiteVersion() + "\n");
    EXPECT_EQ(ko.err, "");
    Printed mosk = Report("MOSK", CommandLineVersion);
    EXPECT_EQ(mosk.out, std::string("MOSK (ko ") + SuiteVersion() + ")\n");
    // The checks above compare with SuiteVersion() itself and would hold for whatever it returned,
    // so "0" is ruled out separately.
    EXPECT_STRNE(SuiteVersion(), "0") << "the build gives the version";
}

TEST(CommandLine, AnUnknownOptionIsOneLineAndTheUsageOnStandardError) {
    Printed p = Report("tavel", CommandLineRefused, "--frob");
    EXPECT_EQ(p.status, CommandLineUsageStatus);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err.rfind("tavel: unknown option '--frob'\nUsage: prog [OPTION]... [FILE]...\n", 0), 0u) << p.err;

    // Control characters of the argument never reach the terminal as such.
    Printed escape = Report("ko", CommandLineRefused, "-\x1b]2;owned\x07\x7f\xc3\xa9");
    EXPECT_EQ(escape.err.find('\x1b'), std::string::npos) << escape.err;
    // ESC, BEL and DEL each become four visible characters, such as \x1B, while the two bytes C3
    // A9, a valid UTF-8 letter, pass through.
    EXPECT_EQ(escape.err.rfind("ko: unknown option '-\\x1B]2;owned\\x07\\x7F\xc3\xa9'\n", 0), 0u) << escape.err;
    // Nor do C1 controls, raw or as UTF-8 (a terminal may take U+009B as a
    // CSI), nor bytes that are no UTF-8; letters beyond ASCII stay.
    Printed c1 = Report("ko", CommandLineRefused,
                        "-\x9b"
                        "2J\xc2\x9d"
                        "0;x\xc4\x81\xc0\xaf\xe2\x82");
    // The lone 9B is escaped, and so are both bytes of C2 9D, which encode U+009D. C4 81 stays,
    // since it is the letter U+0101 although its second byte lies in the C1 range. C0 AF is an
    // overlong form and E2 82 a cut-off sequence, so neither is valid UTF-8. The input literal is
    // split because a hex escape would otherwise swallow the digit after it.
    EXPECT_EQ(c1.err.rfind("ko: unknown option '-\\x9B2J\\xC2\\x9D0;x\xc4\x81\\xC0\\xAF\\xE2\\x82'\n", 0), 0u)
        << c1.err;
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAFailure) {
    // Writes to this device fail for want of space, but short text first sits in the stream's
    // buffer. The failure shows only on a flush, so the report has to flush before it settles its
    // status.
    FILE* full = fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    CommandLineProgram program{"ko", "Usage: ko\n", ""};
    for (CommandLineAction action : {CommandLineHelp, CommandLineVersion})
        EXPECT_EQ(CommandLineReport(program, CommandLineResult{action, 1, nullptr, 0}, full, stderr),
                  CommandLineWriteStatus);
    fclose(full);
}

TEST(CommandLine, RunPrintsNothing) {
    Printed p = Report("ko", CommandLineRun);
    // -1 cannot be an exit status, which keeps "carry on" apart from the 0 of help and version.
    EXPECT_EQ(p.status, -1);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err, "");
}

}  // namespace
