// The command-line conventions shared by ko, MOSK and tavel: --help and
// --version, "--" to end the options, and the refusal of any other option.
//
// Every argument before the first "--" that starts with '-' and is not a
// lone "-" is an option; the first option decides (help, version, or a
// refusal when it is unknown). Everything else is an operand, and so is
// every argument after "--": a file named like an option is reached as
// "-- --help" or "./--help". The parse takes the options and that first
// "--" out of argv, keeping the operands in order behind argv[0].
//
// The report goes to plain stdio: it runs before the platform layer has
// started, while the terminal is still cooked and untouched, so nothing
// else writes to it yet. Nothing here calls the platform layer.
#pragma once
#include <cstdio>

// The exit status of a refused command line, and of help or version text
// that could not be written.
constexpr int CommandLineUsageStatus = 2;
constexpr int CommandLineWriteStatus = 1;

enum CommandLineAction {
    CommandLineRun,      // no option: the program goes on with the operands
    CommandLineHelp,     // --help
    CommandLineVersion,  // --version
    CommandLineRefused,  // an unknown option
};

struct CommandLineProgram {
    const char* name;     // as in the messages: "ko"
    const char* usage;    // the synopsis lines, each ending in '\n'
    const char* summary;  // what --help adds below the synopsis
};

struct CommandLineResult {
    CommandLineAction action;
    int argc;             // argv[0] and the operands that are left
    const char* refused;  // the unknown option (CommandLineRefused only)
    int plainOperands;    // of those, how many stood before the first "--"
                          // (argv[1..plainOperands]); a program may give
                          // them a meaning of its own (ko's "+LINE", "-")
};

// The suite's version, as --version and the man pages give it.
const char* SuiteVersion();

// Splits argv into options and operands (argv is rewritten in place and
// stays null-terminated when it was). Pure: prints nothing.
CommandLineResult CommandLineParse(int argc, char** argv);

// Prints what the action asks for: help and version to out, a refusal as
// one line and the synopsis to err. The exit status for it (0,
// CommandLineWriteStatus or CommandLineUsageStatus); -1 for
// CommandLineRun, which prints nothing.
int CommandLineReport(const CommandLineProgram& program, const CommandLineResult& result, FILE* out, FILE* err);

// Both, for a program's entry: -1 when the program goes on (with *argc
// operands left in argv), else the exit status to end with.
int CommandLineHandle(const CommandLineProgram& program, int* argc, char** argv);
