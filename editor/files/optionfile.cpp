// Reading and writing the option file "ko.opt": read at start-up and on
// request, written on request and at exit. Only the first OptionLineMax
// characters of a line count. Files go through the platform's Dos* calls;
// messages through the loader's box calls.
#include "editor/files/optionfile.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/options/options.h"
#include "editor/text/filebuffer.h"

int ReadOptionFile(const char* name, bool quiet) {
    int handle = OpenForReading(name, "rt", quiet);
    if (handle < 0) return -1;
    char line[OptionLineMax + 2];
    int result = 0;
    bool readError = false;
    for (;;) {
        long n = DosReadLine(handle, line, sizeof line);
        readError = n < 0;
        if (n <= 0) break;
        bool whole = line[n - 1] == '\n';
        // Only the first OptionLineMax characters count; skip the rest.
        char rest[256];
        while (!whole) {
            long m = DosReadLine(handle, rest, sizeof rest);
            readError = m < 0;
            if (m <= 0) break;
            whole = rest[m - 1] == '\n';
        }
        if (readError) break;
        size_t length = static_cast<size_t>(n > OptionLineMax ? OptionLineMax : n);
        if (n > OptionLineMax) line[OptionLineMax] = '\0';
        char* end = strchr(line, '\n');
        if (end != nullptr) *end = '\0';
        // A NUL byte ends the text ApplyOptionLine sees; one among the first
        // four bytes must not turn a bad line into an empty one.
        const void* nul = memchr(line, '\0', length < 4 ? length : 4);
        bool badKey = nul != nullptr && nul != end && line[0] != ';' && (length < 4 || line[3] != '=');
        if (badKey || ApplyOptionLine(line) != 0) {
            Hooks.load.messageWait("Error in option file");
            result = -1;
            break;
        }
    }
    DosClose(handle);
    if (readError) {
        result = -1;
        char message[FileNameMax + 32];
        FormatIntoSized(message, sizeof message, "Error reading\n%s", name);
        Hooks.load.messageWait(message);
    }
    return result;
}

namespace {
// Room for the three sections as written; a text that does not fit is an
// error, never cut short.
constexpr int OptionFileTextMax = 2048;
// The text WriteOptionFile puts in place, for its writer.
char optionText[OptionFileTextMax];
int optionTextLength = 0;

int WriteOptionText(int handle, const void* context) { return WriteTextAsCrlf(handle, optionText, optionTextLength); }
}  // namespace

int WriteOptionFile(const char* name) {
    optionTextLength = FormatOptionFile(optionText, sizeof optionText);
    if (optionTextLength < 0) {
        char message[FileNameMax + 32];
        FormatIntoSized(message, sizeof message, "Error writing\n%s", name);
        Hooks.load.messageWait(message);
        return -1;
    }
    // Through a temporary file beside it: a failure leaves the old file whole.
    return ReplaceFileText(name, WriteOptionText, nullptr, false);
}

void ReadStartupOptions() {
    if (ReadOptionFile("ko.opt", true) == 0) return;
    // There, but not read to its end: the options written at exit would
    // take its place less what was missed.
    bool unread = DosExists("ko.opt") != 0;
    if (ProgramDirectory[0] != '\0') {
        char path[DosPathMax + 8];
        if (FormatIntoSized(path, sizeof path, "%sko.opt", ProgramDirectory) < static_cast<int>(sizeof path))
            ReadOptionFile(path, true);
    }
    if (unread) SetOptionSwitch(SwitchWriteOptionsAtEnd, false);
}
