// Keeping what lies on the text on it: the listener the line store tells
// of its changes (wired in Hooks.text).
#pragma once
#include <cstdint>

// After lines were inserted (delta > 0) or removed (delta < 0) at line:
// moves SavedPosition, the current file's bookmarks and the top lines of
// the other windows on the current file.
void FollowLineChange(int32_t line, int32_t delta);
// After record index was closed: bookmarks of the file are cleared and
// those of later files follow, windows showing later files take the new
// index. A window that showed the closed file is left to the caller (it
// shows whichever file becomes current).
void FollowFileClosed(int index);
