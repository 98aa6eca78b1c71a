// The report of the emergency copies. See emergencyreport.h.
#include "editor/core/emergencyreport.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/text/filebuffer.h"

namespace {

// Both strings are copied in, because SaveOneBuffer builds the copy's name in a local array that
// is gone when the report runs.
struct Note {
    char name[DosPathMax];
    char savedAs[DosPathMax];
    bool saved;
};
Note notes[FileTableSize];
int noteCount = 0;

void Copy(char* to, const char* from) {
    size_t n = strlen(from);
    // An overlong name is cut to DosPathMax - 1 bytes, which leaves room for the closing zero.
    if (n >= DosPathMax) n = DosPathMax - 1;
    memcpy(to, from, n);
    to[n] = 0;
}

// Bytes that would steer the terminal are shown as '?'.
void Say(const char* text) {
    char line[DosPathMax];
    size_t n = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p && n < sizeof line; p++)
        line[n++] = *p < 0x20 || *p == 0x7F ? '?' : (char)*p;
    // The line carries no closing zero, so its length goes along; text that fills the array is cut
    // there.
    DosCrashWrite(2, line, (long)n);
}

}  // namespace

void EmergencyNote(const char* name, const char* savedAs) {
    // Notes beyond the fixed table are dropped, since growing it would need an allocation.
    if (noteCount >= FileTableSize || name == nullptr) return;
    Note& n = notes[noteCount++];
    Copy(n.name, name);
    n.saved = savedAs != nullptr;
    Copy(n.savedAs, savedAs != nullptr ? savedAs : "");
}

void EmergencyReportNow() {
    for (int i = 0; i < noteCount; i++) {
        Say("ko: ");
        Say(notes[i].name);
        if (notes[i].saved) {
            Say(": changes saved in ");
            Say(notes[i].savedAs);
        } else {
            Say(": changes could not be written");
        }
        DosCrashWrite(2, "\n", 1);
    }
}
