// The Directory command and the Alt-D branch of the file-name prompt. See
// directory.h. The tool is reached only through the hand-off (common), the
// child bracket and the platform layer; this file runs no process itself.
#include "editor/system/directory.h"

#include <cstring>

#include "common/handoff.h"
#include "common/platform/dos.h"
#include "editor/files/diskstate.h"
#include "editor/system/child.h"
#include "editor/system/help.h"
#include "editor/widgets/boxes.h"

namespace {

constexpr int PathComponentsMax = DosPathMax / 2;

// The start and length of each component of an absolute path (empty
// components, as in "a//b", are skipped). The count, or -1.
int SplitComponents(const char* path, int* starts, int* lengths, int max) {
    if (path[0] != '/') return -1;
    int count = 0;
    for (int i = 0; path[i];) {
        while (path[i] == '/') i++;
        if (!path[i]) break;
        int start = i;
        while (path[i] && path[i] != '/') i++;
        if (count == max) return -1;
        starts[count] = start;
        lengths[count] = i - start;
        count++;
    }
    return count;
}

// Appends text to out at *at under size; false when it does not fit.
bool Append(char* out, int size, int* at, const char* text, int length) {
    if (*at + length >= size) return false;
    memcpy(out + *at, text, (size_t)length);
    *at += length;
    out[*at] = 0;
    return true;
}

// Appends text (length < 0: up to its NUL) quoted for the command
// interpreter: in single quotes, each quote as '\''.
bool AppendQuoted(char* out, int size, int* at, const char* text, int length) {
    if (length < 0) length = (int)strlen(text);
    if (!Append(out, size, at, "'", 1)) return false;
    for (int i = 0; i < length; i++) {
        bool ok = text[i] == '\'' ? Append(out, size, at, "'\\''", 4) : Append(out, size, at, text + i, 1);
        if (!ok) return false;
    }
    return Append(out, size, at, "'", 1);
}

// The editor's own directory for PATH ("" when it cannot be found).
void ToolDirectory(char* out, int size) {
    if (ProgramFileDirectory(out, size) < 0 && size > 0) out[0] = 0;
}

}  // namespace

int EditorCurrentDirectory(char* out, int size) {
    if (size > 0) out[0] = 0;
    if (size < 2 || DosGetCurrentDirectory(out, size - 1) != 0) {
        if (size > 0) out[0] = 0;
        return -1;
    }
    size_t n = strlen(out);
    if (n == 0 || out[n - 1] != '/') {
        out[n] = '/';
        out[n + 1] = 0;
    }
    return 0;
}

int RelativePath(const char* path, const char* fromDir, char* out, int size) {
    if (size > 0) out[0] = 0;
    static int pathStart[PathComponentsMax], pathLength[PathComponentsMax];
    static int dirStart[PathComponentsMax], dirLength[PathComponentsMax];
    int np = SplitComponents(path, pathStart, pathLength, PathComponentsMax);
    int nd = SplitComponents(fromDir, dirStart, dirLength, PathComponentsMax);
    if (np < 0 || nd < 0 || size < 2) return -1;
    int common = 0;
    while (common < np && common < nd && pathLength[common] == dirLength[common] &&
           memcmp(path + pathStart[common], fromDir + dirStart[common], (size_t)pathLength[common]) == 0)
        common++;
    int at = 0;
    for (int i = common; i < nd; i++) {
        bool last = i == nd - 1 && common == np;
        if (!Append(out, size, &at, last ? ".." : "../", last ? 2 : 3)) return out[0] = 0, -1;
    }
    for (int i = common; i < np; i++) {
        if (i > common && !Append(out, size, &at, "/", 1)) return out[0] = 0, -1;
        if (!Append(out, size, &at, path + pathStart[i], pathLength[i])) return out[0] = 0, -1;
    }
    if (at == 0 && !Append(out, size, &at, ".", 1)) return -1;
    return at;
}

int FitHandedPath(const char* path, const char* currentDir, bool shortenInCurrent, int limit, char* out, int size) {
    if (size > 0) out[0] = 0;
    char fitted[DosPathMax];
    int n = shortenInCurrent ? HandoffShortenPath(path, currentDir, fitted, sizeof fitted) : (int)strlen(path);
    if (!shortenInCurrent) {
        if (n >= (int)sizeof fitted) return -1;
        memcpy(fitted, path, (size_t)n + 1);
    }
    if (n < 0) return -1;
    if (n > limit) {
        // Too long for the prompt: the same file named from here, or nothing.
        char relative[DosPathMax];
        int r = RelativePath(fitted, currentDir, relative, sizeof relative);
        if (r < 0 || r > limit) return -1;
        memcpy(fitted, relative, (size_t)r + 1);
        n = r;
    }
    if (n >= size) return -1;
    memcpy(out, fitted, (size_t)n + 1);
    return n;
}

int DirectoryToolCommandLine(const char* handoffCommand, const char* editorDirectory, char* out, int size) {
    if (size > 0) out[0] = 0;
    const char* blank = strchr(handoffCommand, ' ');
    if (!blank || blank == handoffCommand) return -1;
    int at = 0;
    // A directory holding ':' cannot stand in PATH; PATH then stays.
    if (editorDirectory && editorDirectory[0] && !strchr(editorDirectory, ':')) {
        if (!Append(out, size, &at, "PATH=", 5) || !AppendQuoted(out, size, &at, editorDirectory, -1) ||
            !Append(out, size, &at, "${PATH:+:$PATH}; export PATH; ", 30))
            return out[0] = 0, -1;
    }
    if (!AppendQuoted(out, size, &at, handoffCommand, (int)(blank - handoffCommand)) ||
        !Append(out, size, &at, " ", 1) || !AppendQuoted(out, size, &at, blank + 1, -1))
        return out[0] = 0, -1;
    return at;
}

int RunDirectoryTool(char* out, int size) {
    static HandoffBlock block = {-1, false};
    if (size > 0) out[0] = 0;
    if (!block.open && HandoffOpen(&block) != 0) {
        MessageWait("Can't run MOSK: no hand-off block");
        return -1;
    }
    char editorDirectory[DosPathMax];
    ToolDirectory(editorDirectory, sizeof editorDirectory);
    char command[HandoffCommandMax];
    static char line[DosPathMax * 4 + HandoffCommandMax * 4];
    PrepareForChild();
    bool ready = HandoffBeforeRun(&block, command, sizeof command) == 0 &&
                 DirectoryToolCommandLine(command, editorDirectory, line, sizeof line) >= 0;
    if (ready) DosRunCommand(line);  // the interpreter's result is not examined
    int n = HandoffAfterRun(&block, out, size);
    RestoreAfterChild();
    if (!ready) {
        MessageWait("Can't run MOSK: no hand-off block");
        return -1;
    }
    return n;
}

namespace {

// The tool's answer fitted into fileNameBuffer; the buffer keeps its text
// when the answer cannot be made to fit or the tool did not run.
int TakeToolAnswer(char* fileNameBuffer, int size, bool shortenInCurrent) {
    char chosen[HandoffBlockSize];
    int n = RunDirectoryTool(chosen, sizeof chosen);
    if (n < 0) return -1;
    if (n == 0) {
        if (size > 0) fileNameBuffer[0] = 0;
        return 0;
    }
    char current[DosPathMax];
    EditorCurrentDirectory(current, sizeof current);
    char fitted[DosPathMax];
    int limit = size - 1 < FileNameInputMax ? size - 1 : FileNameInputMax;
    int length = FitHandedPath(chosen, current, shortenInCurrent, limit, fitted, sizeof fitted);
    if (length < 0) {
        MessageWait("Path too long for the prompt");
        return -1;
    }
    memcpy(fileNameBuffer, fitted, (size_t)length + 1);
    return length;
}

}  // namespace

int PromptDirectoryBranch(char* fileNameBuffer, int size) { return TakeToolAnswer(fileNameBuffer, size, true); }

void DirectoryCommand() { TakeToolAnswer(FileNameBuffer, FileNameBufferSize, false); }
