// The twelve bookmarks: setting one at the cursor, going to one (showing its
// file in the current window when it is another), and marking from the
// cursor to one. The table itself is shared editing state
// (editor/screen/editstate.h); the line store's listener (screen/follow.h)
// keeps its lines in step with edits, and closing a file clears or
// renumbers its entries.
#pragma once
#include <cstdint>

// n is 0 .. BookmarkCount - 1 (shown as "1" .. "9", "A" .. "C"); any other
// n does nothing.
void SetBookmark(int n);     // 0x134 + n
void GoToBookmark(int n);    // 0x140 + n
void MarkToBookmark(int n);  // 0x191 + n

bool BookmarkSet(int n);
