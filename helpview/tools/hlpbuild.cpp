// hlpbuild: the build's help compiler. Compiles the markup sources, in the
// order given, into a help file and checks the result with the viewer's own
// loader; any error or failed check fails the build.
//
//   hlpbuild -o ko.hlp SOURCE...     compile, write and check
//   hlpbuild --check FILE            check an existing help file
//
// A host build tool: it reads and writes its files with stdio.
#include <cstdio>
#include <cstring>
#include <string>

#include "helpview/helpcheck.h"
#include "helpview/tools/markup.h"

namespace {

HelpFile Help;
HelpCheck Check;

int ReadAll(const char* path, std::string* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
    int bad = ferror(f);
    fclose(f);
    return bad ? -1 : 0;
}

int WriteAll(const char* path, const std::string& bytes) {
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = fclose(f) == 0 && ok;
    return ok ? 0 : -1;
}

int CheckFile(const char* path) {
    std::string bytes;
    if (ReadAll(path, &bytes) != 0) {
        fprintf(stderr, "hlpbuild: cannot read %s\n", path);
        return 1;
    }
    int result = CheckHelpBytes(&Help, reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size()), &Check);
    for (int i = 0; i < Check.count; i++) {
        char text[200];
        DescribeHelpProblem(&Check.problems[i], text, sizeof text);
        fprintf(stderr, "%s: %s\n", path, text);
    }
    if (Check.total > Check.count) { fprintf(stderr, "%s: and %d more problems\n", path, Check.total - Check.count); }
    if (result != 0) return 1;
    printf("%s: %ld bytes, %d pages, %d topics\n", path, long(bytes.size()), Help.pageCount, Help.topicCount);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--check") == 0) return CheckFile(argv[2]);
    if (argc < 4 || strcmp(argv[1], "-o") != 0) {
        fprintf(stderr, "usage: hlpbuild -o OUTPUT SOURCE... | hlpbuild --check FILE\n");
        return 2;
    }
    std::string out;
    for (int i = 3; i < argc; i++) {
        std::string source;
        if (ReadAll(argv[i], &source) != 0) {
            fprintf(stderr, "hlpbuild: cannot read %s\n", argv[i]);
            return 1;
        }
        MarkupError error;
        if (CompileHelpMarkup(argv[i], source, &out, &error) != 0) {
            fprintf(stderr, "%s:%d: %s\n", error.file.c_str(), error.line, error.message.c_str());
            return 1;
        }
    }
    FinishHelpMarkup(&out);
    if (WriteAll(argv[2], out) != 0) {
        fprintf(stderr, "hlpbuild: cannot write %s\n", argv[2]);
        return 1;
    }
    if (CheckFile(argv[2]) != 0) {
        remove(argv[2]);
        return 1;
    }
    return 0;
}
