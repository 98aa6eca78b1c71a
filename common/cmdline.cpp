// The shared command-line conventions. See cmdline.h. Writes only to the
// streams it is given; the parse itself touches nothing but argv.
#include "common/cmdline.h"

#include <cstring>

#include "common/platform/utf8.h"

#ifndef KO_VERSION
#define KO_VERSION "0"
#endif

namespace {

constexpr const char* SuiteName = "ko";

bool IsOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

// The length of the printable UTF-8 character at text (1 to 4, at most
// available bytes), or 0 for a control (C0, DEL, C1 also in its UTF-8
// form) or bytes that are not UTF-8 (overlong, a surrogate, past U+10FFFF,
// cut off).
int PrintableLength(const unsigned char* text, long available) {
    uint32_t code = 0;
    int n = Utf8Decode(text, available, &code);
    return n > 0 && !UnicodeControl(code) ? n : 0;
}

// An argument as the message shows it: controls and bytes that are not
// UTF-8 as \xNN, so that no byte typed on the command line reaches the
// terminal as a control.
void PutShown(const char* text, FILE* to) {
    const unsigned char* end = (const unsigned char*)text + strlen(text);
    for (const unsigned char* p = (const unsigned char*)text; p < end;) {
        int n = PrintableLength(p, end - p);
        if (n == 0) {
            fprintf(to, "\\x%02X", *p++);
            continue;
        }
        fwrite(p, 1, (size_t)n, to);
        p += n;
    }
}

// 0 when everything written to the stream reached it, else 1 (a full
// disk or a closed pipe must not look like success).
int Flushed(FILE* out) { return fflush(out) == 0 && !ferror(out) ? 0 : CommandLineWriteStatus; }

}  // namespace

const char* SuiteVersion() { return KO_VERSION; }

CommandLineResult CommandLineParse(int argc, char** argv) {
    CommandLineResult result{CommandLineRun, argc > 0 ? 1 : 0, nullptr, 0};
    bool options = true;
    for (int a = 1; a < argc; a++) {
        char* argument = argv[a];
        if (argument == nullptr) continue;
        if (options && strcmp(argument, "--") == 0) {
            options = false;
            continue;
        }
        if (!options || !IsOption(argument)) {
            if (options) result.plainOperands++;
            argv[result.argc++] = argument;
            continue;
        }
        if (result.action != CommandLineRun) continue;  // the first option decides
        if (strcmp(argument, "--help") == 0) {
            result.action = CommandLineHelp;
        } else if (strcmp(argument, "--version") == 0) {
            result.action = CommandLineVersion;
        } else {
            result.action = CommandLineRefused;
            result.refused = argument;
        }
    }
    if (result.argc < argc) argv[result.argc] = nullptr;
    return result;
}

int CommandLineReport(const CommandLineProgram& program, const CommandLineResult& result, FILE* out, FILE* err) {
    switch (result.action) {
        case CommandLineRun: return -1;
        case CommandLineHelp:
            fputs(program.usage, out);
            fputs(program.summary, out);
            fputs(
                "  --help     show this help and exit\n"
                "  --version  show the version and exit\n"
                "  --         end of the options: what follows is a name, even one\n"
                "             that starts with '-' (or write it as ./-name)\n",
                out);
            fprintf(out, "\nSee %s(1).\n", program.name);
            return Flushed(out);
        case CommandLineVersion:
            if (strcmp(program.name, SuiteName) == 0) fprintf(out, "%s %s\n", SuiteName, SuiteVersion());
            else fprintf(out, "%s (%s %s)\n", program.name, SuiteName, SuiteVersion());
            return Flushed(out);
        case CommandLineRefused:
            fprintf(err, "%s: unknown option '", program.name);
            PutShown(result.refused, err);
            fputs("'\n", err);
            fputs(program.usage, err);
            fprintf(err, "Try '%s --help' for more.\n", program.name);
            fflush(err);
            return CommandLineUsageStatus;
    }
    return -1;
}

int CommandLineHandle(const CommandLineProgram& program, int* argc, char** argv) {
    CommandLineResult result = CommandLineParse(*argc, argv);
    *argc = result.argc;
    return CommandLineReport(program, result, stdout, stderr);
}
