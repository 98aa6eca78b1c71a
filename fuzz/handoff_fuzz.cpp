// Fuzz target for the hand-off: the input is "ARGUMENT\nPATH\nPATH...",
// the first byte choosing the list's length. The argument parses to its
// three 16-bit numbers (and formats back to them); pointed at a real
// hand-off block, a write lands only inside offset .. offset + length; the
// paths go into a list of that length under the capacity rule without a
// byte outside it, and read back first path first; the Alt-D shortening
// never writes past its room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/handoff.h"

namespace {

HandoffBlock Block = {-1, false};

void CheckArgument(const char* text) {
    HandoffArgument arg;
    int result = HandoffParseArgument(text, &arg);
    if (result != 0 && result != -1) abort();
    if (result == -1 && (arg.segment | arg.offset | arg.length) != 0) abort();
    if (arg.segment > 0xFFFF || arg.offset > 0xFFFF || arg.length > 0xFFFF) abort();
    char command[HandoffCommandMax];
    int n = HandoffFormatCommand(command, sizeof command, &arg);
    if (n != int(strlen("MOSK @0000:0000$0000"))) abort();
    HandoffArgument back;
    if (HandoffParseArgument(command + 5, &back) != 0) abort();
    if (back.segment != arg.segment || back.offset != arg.offset || back.length != arg.length) abort();

    // The same offset and length in our own block: written only when they
    // lie inside it, and then only there.
    if (!Block.open && HandoffOpen(&Block) != 0) return;
    uint8_t zeros[HandoffBlockSize] = {};
    HandoffArgument mine = arg;
    mine.segment = unsigned(Block.fd);
    HandoffArgument whole{mine.segment, 0, HandoffBlockSize};
    if (HandoffWriteBlock(&whole, zeros, HandoffBlockSize) != 0) abort();
    uint8_t ones[HandoffBlockSize];
    memset(ones, 0xFF, sizeof ones);
    int length = arg.length < unsigned(HandoffBlockSize) ? int(arg.length) : HandoffBlockSize;
    bool inside = arg.length > 0 && long(arg.offset) + long(arg.length) <= HandoffBlockSize;
    int wrote = HandoffWriteBlock(&mine, ones, length);
    if (wrote == 0 && !inside) abort();
    uint8_t seen[HandoffBlockSize];
    if (HandoffReadBlock(&Block, seen) != 0) abort();
    for (int i = 0; i < HandoffBlockSize; i++) {
        bool written = wrote == 0 && i >= int(arg.offset) && i < int(arg.offset) + length;
        if (seen[i] != (written ? 0xFF : 0)) abort();
    }
}

void CheckList(const std::vector<std::string>& paths, int length) {
    constexpr int Guard = 16;
    std::vector<uint8_t> room(size_t(length + 2 * Guard), 0xA5);
    uint8_t* block = room.data() + Guard;
    HandoffList list;
    HandoffListStart(&list, block, length);
    size_t taken = 0;
    for (const std::string& path : paths) {
        int free = list.free;
        if (HandoffListAppend(&list, path.c_str()) != 0) {
            if (int(path.size()) + 2 < free) abort();  // it would have fitted
            break;
        }
        if (!(int(path.size()) + 2 < free)) abort();
        taken++;
    }
    HandoffListFinish(&list);
    for (int i = 0; i < Guard; i++)
        if (room[size_t(i)] != 0xA5 || room[size_t(Guard + length + i)] != 0xA5) abort();
    // The list reads back path by path, ended by an empty one.
    int at = 0;
    for (size_t i = 0; i < taken; i++) {
        if (at + int(paths[i].size()) >= length) abort();
        if (memcmp(block + at, paths[i].c_str(), paths[i].size() + 1) != 0) abort();
        at += int(paths[i].size()) + 1;
    }
    if (length > 0 && (at >= length || block[at] != 0)) abort();
    char first[64];
    int n = HandoffListFirst(block, length, first, sizeof first);
    if (n < 0 || n >= int(sizeof first) || first[n] != '\0') abort();
    if (taken > 0 && paths[0].compare(0, size_t(n), first) != 0) abort();
}

void CheckShorten(const std::string& path, const std::string& directory, int size) {
    std::vector<char> out(size_t(size > 0 ? size : 1));
    int n = HandoffShortenPath(path.c_str(), directory.c_str(), out.data(), size);
    if (n >= size || (n >= 0 && out[size_t(n)] != '\0')) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int length = data[0] % (HandoffBlockSize + 1);
    std::vector<std::string> parts(1);
    for (size_t i = 1; i < size; i++) {
        if (data[i] == '\n') parts.emplace_back();
        else parts.back() += char(data[i]);  // a NUL cuts the text as C sees it
    }
    CheckArgument(parts[0].c_str());
    std::vector<std::string> paths;
    for (size_t i = 1; i < parts.size(); i++) paths.push_back(parts[i].c_str());
    CheckList(paths, length);
    if (paths.size() >= 2) CheckShorten(paths[0], paths[1], int(data[0] % 64));
    return 0;
}
