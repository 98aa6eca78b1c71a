// Bookmarks: set, go to and mark to. Going to a bookmark runs no motion
// epilogue, so the cursor may stand past the end of a line that has become
// shorter. Draws only through the window and render operations.
#include "editor/edit/bookmarks.h"

#include "editor/edit/motion.h"
#include "editor/screen/editstate.h"
#include "editor/screen/render.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

bool BookmarkSet(int n) {
    return n >= 0 && n < BookmarkCount && Bookmarks[n].line != -1 && Bookmarks[n].fileIndex >= 0 &&
           Bookmarks[n].fileIndex < FileCount;
}

void SetBookmark(int n) {
    if (n < 0 || n >= BookmarkCount || CurrentWindow == nullptr) return;
    TextPosition p = CursorPosition();
    Bookmarks[n] = Bookmark{CurrentFileIndex, p.line, p.column};
    RedrawFileWindows();
}

void GoToBookmark(int n) {
    if (!BookmarkSet(n) || CurrentWindow == nullptr) return;
    const Bookmark b = Bookmarks[n];
    if (b.fileIndex != CurrentFileIndex) ShowFileInWindow(b.fileIndex);
    ShowPosition(b.line, b.column);
}

void MarkToBookmark(int n) {
    if (!BookmarkSet(n) || CurrentWindow == nullptr || Bookmarks[n].fileIndex != CurrentFileIndex) return;
    const Bookmark b = Bookmarks[n];
    MarkStart = CursorPosition();
    MarkEnd = TextPosition{b.line, b.column};
    MarkExtending = false;
    MarkDefined = true;
    FinishMark();
    ShowPosition(b.line, b.column);
}
