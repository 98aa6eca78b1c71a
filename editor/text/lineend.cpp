// The line-end sequences and their names.
#include "editor/text/lineend.h"

namespace {

struct LineEndRow {
    const char* bytes;
    int length;
    const char* name;
};
const LineEndRow LineEndTable[LineEndKinds] = {
    {"\n", 1, "LF"},  // LineEndOfFile stands for the file's; LF when asked alone
    {"\n", 1, "LF"}, {"\r\n", 2, "CR LF"}, {"\r", 1, "CR"}, {"\n\r", 2, "LF CR"},
};

const LineEndRow& RowOf(LineEnd end) { return LineEndTable[end < LineEndKinds ? end : LineEndOfFile]; }

}  // namespace

const char* LineEndBytes(LineEnd end, int* length) {
    *length = RowOf(end).length;
    return RowOf(end).bytes;
}

const char* LineEndName(LineEnd end) { return RowOf(end).name; }
