// Editing commands on a big file: the editor started on the headless
// backend with a file of 1,000,000 lines, then each command run many times
// on line 1 and on line 900,000 (typing, Enter and Backspace, Delete,
// deleting and undeleting a line, cut and paste of a 50-line mark), and a
// 1 MB bracketed paste of 20,000 lines. Prints the time per command at
// each place and their ratio: a command costs what it changes, so the
// ratio stays near 1. The line table keeps its gap where lines last came or
// went, so the worst case, lines split alternately at both places, is shown
// too. Usage: edit_bench [lines]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/headless.h"
#include "common/platform/platform.h"
#include "editor/core/commandtable.h"
#include "editor/core/editor.h"
#include "editor/edit/cutbuffer.h"
#include "editor/edit/typing.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long long Generate(const char* path, long lines) {
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    long long bytes = 0;
    char line[96];
    for (long i = 0; i < lines; i++) {
        int n = snprintf(line, sizeof line, "line %ld of the benchmark file, some words to edit\n", i + 1);
        fwrite(line, 1, (size_t)n, f);
        bytes += n;
    }
    fclose(f);
    return bytes;
}

void Run(CommandCode code) { RunNamedCommand(code); }

// One round of a command mix at the cursor, leaving the text as it was.
struct Mix {
    const char* name;
    int repeat;
    void (*round)();
};

void TypeRound() {
    TypeCharacterCommand('x');
    Run(CmdBackspace);
}
void EnterRound() {
    Run(CmdEnter);
    Run(CmdBackspace);  // joins again
}
void DeleteLineRound() {
    Run(CmdDeleteLine);
    Run(CmdUndelete);
    Run(CmdStartOfLine);
    Run(CmdCursorUp);  // up to where it was
}
void CutPasteRound() {
    for (int i = 0; i < 50; i++) Run(CmdMarkDown);
    Run(CmdCut);
    Run(CmdPaste);
    for (int i = 0; i < 50; i++) Run(CmdCursorUp);
}

const Mix Mixes[] = {
    {"type and backspace", 2000, TypeRound},
    {"Enter and join", 500, EnterRound},
    {"delete and undelete a line", 500, DeleteLineRound},
    {"cut and paste 50 lines", 50, CutPasteRound},
};

double TimeAt(int32_t line, const Mix& m) {
    ShowPosition(line, 5);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < m.repeat; i++) m.round();
    return Seconds(start) / m.repeat;
}

}  // namespace

int main(int argc, char** argv) {
    const char* tiny = getenv("KO_BENCH_TINY");
    long lines = argc > 1 ? atol(argv[1]) : (tiny && tiny[0] == '1' ? 20000 : 1000000);
    if (lines < 100) lines = 100;
    char dir[] = "/tmp/ko_edit_bench_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        fprintf(stderr, "edit_bench: no temporary directory\n");
        return 1;
    }
    long long bytes = Generate("big.txt", lines);
    if (bytes < 0) return 1;
    HeadlessConfig config;
    HeadlessInstall(config);
    char program[] = "ko", name[] = "big.txt";
    char* args[] = {program, name, nullptr};
    auto start = std::chrono::steady_clock::now();
    if (EditorStartUp(2, args) != 0 || CurrentFile->lineCount < lines) {
        fprintf(stderr, "edit_bench: the editor did not start on the file\n");
        return 1;
    }
    printf("edit: %ld lines, %.1f MB, loaded in %.3f s\n", lines, (double)bytes / 1e6, Seconds(start));
    int32_t far = (int32_t)(lines * 9 / 10);
    printf("%-28s %14s %14s %8s\n", "command", "line 1", "line 90%", "ratio");
    for (const Mix& m : Mixes) {
        double near = TimeAt(0, m), deep = TimeAt(far, m);
        printf("%-28s %11.2f us %11.2f us %8.2f\n", m.name, near * 1e6, deep * 1e6, deep / near);
    }
    {
        const int pairs = 200;
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < pairs; i++) {
            ShowPosition(i % 2 == 0 ? 0 : far, 5);
            EnterRound();
        }
        printf("%-28s %11.2f us (the gap moves %d lines each time)\n", "Enter and join, alternating",
               Seconds(begin) / pairs * 1e6, (int)far);
    }
    std::string paste;
    while (paste.size() < 1000000) paste += "pasted text of a line, as a terminal hands it over\r\n";
    for (int32_t at : {0, far}) {
        ShowPosition(at, 0);
        start = std::chrono::steady_clock::now();
        PasteTypedText((const uint8_t*)paste.data(), (long)paste.size());
        printf("bracketed paste of %.1f MB at line %d: %.3f s\n", (double)paste.size() / 1e6, (int)at + 1,
               Seconds(start));
    }
    FreeFileText(CurrentFile);
    unlink("big.txt");
    if (chdir("/") == 0) rmdir(dir);
    PlatformStop();
    return 0;
}
