// The tool's side of the ZIP listing: which entries are archives, opening
// them, and the walk's text into the output window. Reads the archive
// through the platform's DOS calls only.
#include "dirtool/ziplist.h"

#include <cstring>

#include "common/platform/platform.h"
#include "dirtool/fileops.h"
#include "dirtool/listing.h"
#include "dirtool/screen.h"
#include "dirtool/zipwalk.h"

namespace {

// Takes the marked entries one by one and prints each name, then either a refusal or the members
// found by ZipWalk. The walk knows neither files nor screen: it reads and skips through an open
// handle, and writes and checks for Esc, by way of the callbacks here. Esc between members or
// between entries ends the whole listing.
long HandleRead(void* context, void* buffer, long count) { return DosRead(*(int*)context, buffer, count); }

int HandleSkip(void* context, int64_t count) {
    int handle = *(int*)context;
    int64_t at = DosTell(handle);
    if (at < 0 || count < 0) return -1;
    // The skip is relative, so it is turned into an absolute position from the start of the file.
    return DosSeek(handle, at + count, 0) < 0 ? -1 : 0;
}

void ToOutput(void*, const char* text) { Output(text); }
int EscBetweenMembers(void*) { return EscPressed(); }

bool IsZipName(const DirEntry* e) {
    int n;
    const char* ext = EntryExtension(e, &n);
    if (n != 3) return false;
    const char want[] = "zip";
    for (int i = 0; i < 3; i++) {
        char c = ext[i] >= 'A' && ext[i] <= 'Z' ? (char)(ext[i] + 32) : ext[i];
        if (c != want[i]) return false;
    }
    return true;
}

}  // namespace

void ZipListFiles() {
    if (ListingMarkBarIfNone() != 0) return;
    bool stopped = false;
    int index = 0;
    DirEntry* e;
    while (!stopped && (e = ListingNextMarked(&index)) != nullptr) {
        char name[DosNameMax], path[DosPathMax];
        EntryFullName(e, name);
        Output(name);
        int handle = -1;
        if (!IsZipName(e) || (e->flags & EntryDirectory)) {
            Output(" ...NOT A ZIP FILE...\n");
        } else if (EntryPath(e, path) != 0 || (SetCriticalSubject(path), handle = OpenRegularFile(path)) < 0) {
            Output(" ...Can't open...\n");
        } else {
            Output("\n");
            ZipReader reader{&handle, HandleRead, HandleSkip};
            // Only a stop ends the loop; after a read error the walk has printed its message and
            // the next entry follows.
            stopped = ZipWalk(&reader, ToOutput, nullptr, EscBetweenMembers) == ZipStopped;
            DosClose(handle);
        }
        // Cleared whatever the outcome; entries not reached after Esc stay marked.
        EntrySetMark(e, false);
        if (!stopped && EscPressed()) stopped = true;
    }
    Output("Press a key");
    NextEvent();
    OutputClose();
}
