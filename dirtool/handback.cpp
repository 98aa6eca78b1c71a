// Writing the chosen paths back to the editor. Invariants: the list is
// built in a local block of the argument's length (at most the block's
// size) and written in one piece, after the block has been checked.
#include "dirtool/handback.h"

#include <cstring>

#include "common/handoff.h"
#include "dirtool/directory.h"
#include "dirtool/listing.h"

namespace {
HandoffArgument Argument = {0, 0, 0};
}

void HandbackSetArgument(const char* text) { HandoffParseArgument(text, &Argument); }

bool HandbackWanted() { return Argument.length != 0; }

int HandbackWrite() {
    if (!HandbackWanted() || !HandoffIsBlock(&Argument)) return -1;
    ListingMarkBarIfNone();
    int length = Argument.length < (unsigned)HandoffBlockSize ? (int)Argument.length : HandoffBlockSize;
    uint8_t data[HandoffBlockSize];
    memset(data, 0, sizeof data);
    HandoffList list;
    HandoffListStart(&list, data, length);
    int index = 0;
    while (const DirEntry* e = ListingNextMarked(&index)) {
        char path[DosPathMax];
        if (strcmp(EntryName(e), "..") == 0) ParentPath(Listing.current, path);  // the directory it names
        else if (EntryPath(e, path) != 0) break;
        if (HandoffListAppend(&list, path) != 0) break;
    }
    HandoffListFinish(&list);
    int used = list.offset + 1 < length ? list.offset + 1 : length;
    return HandoffWriteBlock(&Argument, data, used);
}
