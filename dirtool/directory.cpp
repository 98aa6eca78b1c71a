// Directory changes. Invariants: Listing.current always ends with one "/"
// and is the process's current directory after a successful change; a
// failed change leaves both as they were. Calls the platform's DOS calls.
#include "dirtool/directory.h"

#include <cstring>

#include "common/platform/platform.h"
#include "dirtool/format.h"
#include "dirtool/listing.h"
#include "dirtool/screen.h"

namespace {
constexpr int AnswerMax = 1024;  // a typed path; the prompt row scrolls
}  // namespace

void ParentPath(const char* dir, char* out) {
    FormatText(out, DosPathMax, "%s", dir);
    int n = (int)strlen(out);
    if (n > 1 && out[n - 1] == '/') out[--n] = 0;
    while (n > 0 && out[n - 1] != '/') out[--n] = 0;
    if (n > 1 && out[n - 1] == '/') out[n - 1] = 0;
    if (out[0] == 0) FormatText(out, DosPathMax, "/");
}

int ReadCurrentDirectory(char* out, int size) {
    char buffer[DosPathMax];
    if (DosGetCurrentDirectory(buffer, sizeof buffer) != 0) return -1;
    size_t n = strlen(buffer);
    bool slash = n > 0 && buffer[n - 1] == '/';
    return FormatText(out, size, slash ? "%s" : "%s/", buffer) < size ? 0 : -1;
}

int ChangeDirectory(const char* path) {
    char p[DosPathMax];
    int n =
        path[0] == '/' ? FormatText(p, sizeof p, "%s", path) : FormatText(p, sizeof p, "%s%s", Listing.current, path);
    if (n >= (int)sizeof p) {
        MessageF("Can't change to %s", path);
        return -1;
    }
    while (n > 1 && p[n - 1] == '/') p[--n] = 0;
    if (DosChangeDirectory(p) != 0) {
        MessageF("Can't change to %s", p);
        return -1;
    }
    char back[DosPathMax];
    if (ReadCurrentDirectory(back, sizeof back) != 0) {
        Message("Can't change directory");
        DosChangeDirectory(Listing.current);
        return -1;
    }
    // A directory that cannot be listed is not entered: its empty listing
    // would offer no ".." to leave it by.
    if (!ListingReadable(back)) {
        Message("Error reading directory");
        DosChangeDirectory(Listing.current);
        return -1;
    }
    memcpy(Listing.previous, Listing.current, sizeof Listing.previous);
    memcpy(Listing.current, back, sizeof Listing.current);
    ListingReadMessage(ListingRead(false));
    return 0;
}

int EnterBarDirectory() {
    const DirEntry* e = ListingBarEntry();
    if (!e || !(e->flags & EntryDirectory)) return -1;
    char target[DosPathMax];
    if (strcmp(EntryName(e), "..") == 0) {
        ParentPath(Listing.current, target);
    } else if (EntryPath(e, target) != 0) {
        Message("Can't change directory");
        return -1;
    }
    return ChangeDirectory(target);
}

void NewPath() {
    char answer[AnswerMax];
    if (Ask("New directory? ", answer, sizeof answer) == 0) {
        Reread();
        return;
    }
    ChangeDirectory(answer);
}

void PreviousDirectory() {
    char previous[DosPathMax];
    memcpy(previous, Listing.previous, sizeof previous);
    ChangeDirectory(previous);
}

void Reread() { ListingReadMessage(ListingRead(false)); }
