// The hand-off argument, the path list and the shared 200-byte object.
// Invariants: nothing is written into a descriptor that is not a sealed
// hand-off memfd; every list write stays inside the block.
#include "common/handoff.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/dos.h"

namespace {

// Lends a child program a small shared memory block and reads back the first path the child leaves
// in it. On the calling side HandoffRunTool opens the block if needed, HandoffBeforeRun clears it
// and makes it inheritable, and HandoffAfterRun withdraws that and reads the answer. The
// argument's segment is the descriptor number, which an inherited descriptor keeps in the child.
// On the receiving side the argument is parsed, the list functions fill a local block, and
// HandoffWriteBlock checks the descriptor before it writes. The block stays open between runs
// until HandoffClose.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads hex digits from *p; stops at the first other character. Values
// are kept to 16 bits as the argument's four-digit fields are.
unsigned ReadHex(const char** p) {
    unsigned value = 0;
    int digit;
    while ((digit = HexValue(**p)) >= 0) {
        // Older digits drop off the top: "12345" ends as 0x2345. No digit at all gives 0 and
        // leaves *p where it was.
        value = ((value << 4) | (unsigned)digit) & 0xFFFFu;
        (*p)++;
    }
    return value;
}

// The size is fixed and no seal can be added later. Writing is left unsealed, since the tool must
// fill the block.
constexpr unsigned HandoffSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

}  // namespace

// Only a missing '@' is an error. Fields after a missing separator stay 0: "@0005" gives segment 5
// with length 0, which HandoffIsBlock then turns down.
int HandoffParseArgument(const char* text, HandoffArgument* out) {
    *out = HandoffArgument{0, 0, 0};
    if (!text || text[0] != '@') return -1;
    const char* p = text + 1;
    out->segment = ReadHex(&p);
    if (*p != ':') return 0;
    p++;
    out->offset = ReadHex(&p);
    if (*p != '$') return 0;
    p++;
    out->length = ReadHex(&p);
    return 0;
}

int HandoffFormatCommand(char* buffer, int size, const HandoffArgument* arg) {
    int n = snprintf(buffer, (size_t)(size > 0 ? size : 0), "MOSK @%04x:%04x$%04x", arg->segment & 0xFFFFu,
                     arg->offset & 0xFFFFu, arg->length & 0xFFFFu);
    // snprintf returns the length without the terminator, so n == size is already cut off. "MOSK
    // @0005:0000$00c8" has 20 characters and needs a size of 21.
    return n < 0 || n >= size ? -1 : n;
}

void HandoffListStart(HandoffList* list, uint8_t* block, int length) {
    list->block = block;
    list->offset = 0;
    list->free = length > 0 ? length : 0;
}

int HandoffListAppend(HandoffList* list, const char* path) {
    // The bounded count keeps n small enough for int, while a path longer than the block still
    // comes out too long to fit.
    int n = (int)strnlen(path, HandoffBlockSize + 1);
    // Keeps room for the path's own zero and for the empty entry that ends the list. With 10 bytes
    // free, 7 characters fit and leave 2; 8 are refused, and the list stays as it was.
    if (!(n + 2 < list->free)) return -1;
    memcpy(list->block + list->offset, path, (size_t)n);
    list->block[list->offset + n] = 0;
    list->offset += n + 1;
    list->free -= n + 1;
    return 0;
}

void HandoffListFinish(HandoffList* list) {
    // After any append at least 2 bytes are free, so this is skipped only for a list started
    // without space.
    if (list->free > 0) list->block[list->offset] = 0;
}

int HandoffListFirst(const uint8_t* block, int length, char* out, int size) {
    if (size <= 0) return 0;
    int n = 0;
    // Stops at the entry's zero, the end of the block or the last place in out, so an unterminated
    // block is not overrun and a long path is cut to size - 1.
    while (n < length && block[n] != 0 && n < size - 1) {
        out[n] = (char)block[n];
        n++;
    }
    out[n] = 0;
    return n;
}

// The descriptor number comes from a command line and could name any open file, so each test must
// pass before it is written to.
int HandoffIsBlock(const HandoffArgument* arg) {
    if (arg->length == 0) return 0;
    int fd = (int)arg->segment;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    // Only memory files carry seals; ours is sealed at its size for good.
    int seals = fcntl(fd, F_GET_SEALS);
    if (seals < 0 || ((unsigned)seals & HandoffSeals) != HandoffSeals) return 0;
    if (st.st_size != HandoffBlockSize) return 0;
    // The range must lie inside the object: offset 0 with length 200 passes, offset 1 with length
    // 200 does not.
    if ((long)arg->offset + (long)arg->length > (long)st.st_size) return 0;
    char link[64], target[128];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    // readlink adds no terminator; one byte of target was held back for it.
    target[n] = 0;
    char expected[64];
    snprintf(expected, sizeof expected, "/memfd:%s", HandoffObjectName);
    // Only the start is compared, because the kernel appends " (deleted)" to the name of a memfd.
    return strncmp(target, expected, strlen(expected)) == 0 ? 1 : 0;
}

int HandoffWriteBlock(const HandoffArgument* arg, const uint8_t* data, int length) {
    if (!HandoffIsBlock(arg)) return -1;
    if (length < 0 || (unsigned)length > arg->length) return -1;
    ssize_t n = pwrite((int)arg->segment, data, (size_t)length, (off_t)arg->offset);
    // A short write counts as failure. Data shorter than arg->length is accepted and leaves the
    // bytes behind it alone.
    return n == length ? 0 : -1;
}

int HandoffOpen(HandoffBlock* block) {
    block->fd = -1;
    block->open = false;
    // Close-on-exec keeps the block from other children until HandoffBeforeRun lifts it. Without
    // MFD_ALLOW_SEALING the seals below would be refused.
    int fd = memfd_create(HandoffObjectName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    // The size has to be set first; the grow seal forbids it afterwards.
    if (ftruncate(fd, HandoffBlockSize) != 0 || fcntl(fd, F_ADD_SEALS, HandoffSeals) != 0) {
        close(fd);
        return -1;
    }
    block->fd = fd;
    block->open = true;
    return 0;
}

void HandoffClose(HandoffBlock* block) {
    if (block->open) close(block->fd);
    block->fd = -1;
    block->open = false;
}

int HandoffBeforeRun(HandoffBlock* block, char* command, int size) {
    if (!block->open) return -1;
    uint8_t zeros[HandoffBlockSize] = {};
    // A tool that writes nothing then leaves an empty list, not the path from an earlier run.
    if (pwrite(block->fd, zeros, sizeof zeros, 0) != (ssize_t)sizeof zeros) return -1;
    HandoffArgument arg{(unsigned)block->fd, 0, HandoffBlockSize};
    // The argument carries only 16 bits, so a larger descriptor would be masked into a different
    // number.
    if (block->fd > 0xFFFF || HandoffFormatCommand(command, size, &arg) < 0) return -1;
    // Inherited by the next child only (the tool, through the interpreter).
    int flags = fcntl(block->fd, F_GETFD);
    // Done last, so that a failure above leaves the block closed to children.
    if (flags < 0 || fcntl(block->fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) return -1;
    return 0;
}

int HandoffReadBlock(const HandoffBlock* block, uint8_t* out) {
    if (!block->open) return -1;
    ssize_t n = pread(block->fd, out, HandoffBlockSize, 0);
    return n == HandoffBlockSize ? 0 : -1;
}

// Returns the length of the first path; 0 stands alike for an empty list, a block that is not open
// and a failed read.
int HandoffAfterRun(HandoffBlock* block, char* out, int size) {
    if (size > 0) out[0] = 0;
    if (!block->open) return 0;
    int flags = fcntl(block->fd, F_GETFD);
    if (flags >= 0) fcntl(block->fd, F_SETFD, flags | FD_CLOEXEC);
    uint8_t data[HandoffBlockSize];
    if (HandoffReadBlock(block, data) != 0) return 0;
    return HandoffListFirst(data, HandoffBlockSize, out, size);
}

// Returns -1 when the block could not be prepared and the tool was not run, else what
// HandoffAfterRun gives.
int HandoffRunTool(HandoffBlock* block, const char* editorDirectory, char* out, int size) {
    if (size > 0) out[0] = 0;
    if (!block->open && HandoffOpen(block) != 0) return -1;
    char command[HandoffCommandMax];
    if (HandoffBeforeRun(block, command, sizeof command) != 0) {
        HandoffAfterRun(block, out, size);
        return -1;
    }
    // The sibling program is found before any installed one. A directory
    // whose name holds a ':' cannot stand in PATH; then PATH stays.
    const char* old = getenv("PATH");
    bool hadPath = old != nullptr;
    // Copied because setenv may invalidate the pointer from getenv.
    std::string saved = hadPath ? old : "";
    bool prefix = editorDirectory && editorDirectory[0] && !strchr(editorDirectory, ':');
    if (prefix) {
        // Without an old PATH no colon is added, since an empty entry would mean the current
        // directory.
        std::string path = std::string(editorDirectory) + (hadPath ? ":" + saved : "");
        setenv("PATH", path.c_str(), 1);
    }
    // The argument holds a '$': quoted, so the interpreter passes it whole.
    char quoted[HandoffCommandMax + 2];
    const char* space = strchr(command, ' ');
    // "MOSK @0005:0000$00c8" becomes "MOSK '@0005:0000$00c8'"; the precision includes the space,
    // and the two quotes are the 2 extra bytes of quoted.
    if (space) snprintf(quoted, sizeof quoted, "%.*s'%s'", (int)(space - command + 1), command, space + 1);
    else snprintf(quoted, sizeof quoted, "%s", command);
    DosRunCommand(quoted);  // the interpreter's result is not examined
    if (prefix) {
        // A PATH that was unset is removed again rather than left behind as an empty variable.
        if (hadPath) setenv("PATH", saved.c_str(), 1);
        else unsetenv("PATH");
    }
    return HandoffAfterRun(block, out, size);
}

int HandoffShortenPath(const char* path, const char* currentDir, char* out, int size) {
    size_t dirLength = strlen(currentDir);
    const char* result = path;
    if (dirLength > 0 && strncmp(path, currentDir, dirLength) == 0) {
        const char* name = path + dirLength;
        // Shortens only files directly in currentDir: with "/home/a/", "/home/a/b.txt" becomes
        // "b.txt", while "/home/a/c/d.txt" stays whole. A path equal to the directory stays too.
        if (*name && !strchr(name, '/')) result = name;
    }
    size_t n = strlen(result);
    if ((long)n >= (long)size) return -1;
    // memmove allows out to be the same buffer as path.
    memmove(out, result, n + 1);
    return (int)n;
}
