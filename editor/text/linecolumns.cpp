// The editor's cache of line columns. See linecolumns.h. Holds only the
// cache: reads no line and draws nothing.
#include "editor/text/linecolumns.h"

namespace {

TextColumnCache Cache;

}  // namespace

TextColumnCache* LineColumnCache() { return &Cache; }

void LineColumnsChanged(const char* text, int32_t from) { TextColumnsChanged(&Cache, text, from); }
void LineColumnsMoved(const char* from, const char* to) { TextColumnsMoved(&Cache, from, to); }
void LineColumnsForget(const char* text) { TextColumnsForget(&Cache, text); }
void LineColumnsForgetAll() { TextColumnsForgetAll(&Cache); }
