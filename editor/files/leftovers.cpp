// Clearing the temporaries of saves cut short. See leftovers.h. Reaches
// the disk only through the Dos* calls.
#include "editor/files/leftovers.h"

#include <cstring>
#include <ctime>

#include "common/platform/dos.h"
#include "editor/files/diskstate.h"
#include "editor/base/format.h"
#include "editor/text/filebuffer.h"

namespace {

// Room for the question's two names plus its 64 or so fixed characters.
constexpr int MessageMax = DosPathMax * 2 + 120;
constexpr int CompareBlock = 1 << 16;

// Whether two files hold the same bytes (both read whole).
bool SameBytes(const char* a, const char* b) {
    int ha = DosOpen(a, "rb");
    if (ha < 0) return false;
    int hb = DosOpen(b, "rb");
    if (hb < 0) {
        DosClose(ha);
        return false;
    }
    // Static because two 64 KB blocks are a lot for the stack; calls must therefore not overlap.
    static char x[CompareBlock], y[CompareBlock];
    bool same = true;
    for (;;) {
        long na = DosRead(ha, x, sizeof x), nb = DosRead(hb, y, sizeof y);
        // The counts are compared first, so memcmp never gets a negative size; files of different
        // length fail here too.
        if (na != nb || na < 0 || memcmp(x, y, (size_t)na) != 0) {
            same = false;
            break;
        }
        if (na == 0) break;
    }
    DosClose(ha);
    DosClose(hb);
    return same;
}

}  // namespace

void ClearLeftoverTemporaries(const char* target, const char* name, uint64_t links) {
    const char* slash = strrchr(target, '/');
    char directory[DosPathMax];
    // Keeps the slash: "/a/b.txt" gives 3 and "/a/". Without a slash it is 0 and the pattern is
    // just ".*".
    int dirLength = slash != nullptr ? (int)(slash - target) + 1 : 0;
    if (dirLength >= (int)sizeof directory - 2) return;
    memcpy(directory, target, (size_t)dirLength);
    directory[dirLength] = 0;
    char pattern[DosPathMax];
    if (FormatIntoSized(pattern, (int)sizeof pattern, "%s.*", directory) >= (int)sizeof pattern) return;
    static DosFindData find;
    if (DosFindFirst(pattern, DosAttrHidden, &find) != 0) return;
    // Put back at the end, so errors met in the loop don't replace the one already recorded.
    uint8_t critical = LastCriticalError;
    int64_t now = (int64_t)time(nullptr);
    do {
        // The pattern takes in every dot name; this keeps only the target's temporaries. A
        // continue still moves on through DosFindNext.
        if (!DosIsTemporaryOf(target, find.name)) continue;
        char leftover[DosPathMax];
        if (FormatIntoSized(leftover, (int)sizeof leftover, "%s%s", directory, find.name) >= (int)sizeof leftover)
            continue;
        DosFileStatus st;
        // An age of 59 seconds is skipped, 60 is not; a time in the future gives a negative age
        // and is skipped.
        if (DosGetLinkStatus(leftover, &st) != 0 || st.kind != DosKindFile || st.owner != DosUserId() ||
            now - st.mtime < LeftoverSeconds)
            continue;
        // With 0 or 1 links nothing is compared or asked. A file that can't be opened counts as
        // different, so the user decides.
        if (links > 1 && !SameBytes(leftover, target)) {
            char question[MessageMax];
            FormatIntoSized(question, (int)sizeof question,
                            "%s may hold the old text of %s, left by a save cut short. Delete it?", leftover, name);
            if (!Hooks.file.askYesNo(question)) continue;
        }
        DosDelete(leftover);
    } while (DosFindNext(&find) == 0);
    LastCriticalError = critical;
}
