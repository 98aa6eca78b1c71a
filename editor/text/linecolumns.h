// The screen columns of the lines of the loaded files: the one cache of
// column marks for long lines (common/textcolumns.h), kept right by the
// line store, which tells it of every change of a line's bytes, of every
// buffer that moves and of every buffer given back. Ask through it with
//   TextSpanAtByte(LineText(line), LineLength(line), byte, layout, LineColumnCache())
// and the other questions of textcolumns.h; the layout (character set, tab
// stops) comes from the caller, as this layer knows no settings.
#pragma once
#include <cstdint>

#include "common/textcolumns.h"

TextColumnCache* LineColumnCache();

// From the line store.
void LineColumnsChanged(const char* text, int32_t from);
void LineColumnsMoved(const char* from, const char* to);
void LineColumnsForget(const char* text);
void LineColumnsForgetAll();
