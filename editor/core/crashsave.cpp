// The crash's emergency copies. See crashsave.h. Reads the buffers and the
// option table as they stand (memory may be damaged: the copies are tried,
// not promised) and writes only through the DosCrash* calls.
#include "editor/core/crashsave.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/core/editor.h"
#include "editor/core/emergencyreport.h"
#include "editor/files/save.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

namespace {

constexpr int CrashNumberMax = 99;
constexpr unsigned NoFilePermissions = 0600;
constexpr int BlockSize = 1 << 16;

// Static, so the copies need neither heap nor a large stack. One file at a time may use these
// three variables, and WriteOne resets them.
char block[BlockSize];
int blockUsed = 0;
bool blockFailed = false;

// A short write counts as failure. Once failed, nothing more is written for this file.
void Flush(int fd) {
    if (blockUsed > 0 && !blockFailed && DosCrashWrite(fd, block, blockUsed) != blockUsed) blockFailed = true;
    blockUsed = 0;
}

// Flushing as soon as the block is full leaves room on every pass, so the loop always advances.
void Put(int fd, const char* bytes, int32_t count) {
    while (count > 0 && !blockFailed) {
        int32_t n = count < BlockSize - blockUsed ? count : BlockSize - blockUsed;
        memcpy(block + blockUsed, bytes, (size_t)n);
        blockUsed += n;
        bytes += n;
        count -= n;
        if (blockUsed == BlockSize) Flush(fd);
    }
}

// name + ".save" (number 0) or ".save.<number>" into out; false when it
// does not fit.
bool CrashName(const char* name, int number, char* out, int size) {
    size_t n = strlen(name);
    char suffix[16] = ".save";
    if (number > 0) {
        char digits[4];
        int d = 0;
        // Digits come lowest first: 12 gives "21", turned round below into ".save.12".
        for (int v = number; v > 0 && d < 3; v /= 10) digits[d++] = (char)('0' + v % 10);
        int at = 5;
        suffix[at++] = '.';
        while (d > 0) suffix[at++] = digits[--d];
        suffix[at] = 0;
    }
    size_t s = strlen(suffix);
    if (n + s + 1 > (size_t)size) return false;
    memcpy(out, name, n);
    memcpy(out + n, suffix, s + 1);
    return true;
}

void WriteOne(const FileBuffer& file, const SaveSettings& settings) {
    const char* base = EmergencyBaseName(file.name);
    DosFileStatus status;
    // Drops the execute bits, so 0755 gives 0644. Without a status only the owner gets access.
    unsigned permissions = DosGetStatus(base, &status) == 0 ? status.permissions & 0666 : NoFilePermissions;
    static char name[DosPathMax];
    int fd = -1;
    // Tries the plain name, then numbers 1 to 99, until one can be created.
    for (int i = 0; i <= CrashNumberMax && fd < 0; i++) {
        if (!CrashName(base, i, name, (int)sizeof name)) break;
        fd = DosCrashCreate(name, permissions);
    }
    if (fd < 0) {
        EmergencyNote(base, nullptr);
        return;
    }
    bool nuls = NulsToWrite(&file, settings.write250AsNul);
    bool final = FinalLineEndToWrite(&file, settings.eolAtEof);
    blockUsed = 0;
    blockFailed = false;
    for (int32_t i = 0; i < file.lineCount && !blockFailed; i++) {
        const char* text = LineTextOf(&file, i);
        int32_t length = LineLengthOf(&file, i);
        if (text == nullptr) length = 0;
        // With nuls set, byte 250 splits the line: for 'a', 250, 'b' it writes "a", a NUL, then
        // "b". Otherwise the line goes out in one piece.
        for (int32_t from = 0; from < length;) {
            const void* hit = nuls ? memchr(text + from, 250, (size_t)(length - from)) : nullptr;
            int32_t to = hit ? (int32_t)((const char*)hit - text) : length;
            Put(fd, text + from, to - from);
            if (to < length) Put(fd, "", 1);  // the NUL byte
            from = to + 1;
        }
        // Every line but the last gets its line end; the last depends on final.
        if (i + 1 < file.lineCount || final) {
            int eolLength;
            const char* eol = LineEndBytes(LineEndToWrite(&file, i, settings.endOfLine), &eolLength);
            Put(fd, eol, eolLength);
        }
    }
    Flush(fd);
    // The close comes first in the test, so it runs even after a failed write. An incomplete copy
    // is deleted and noted as not saved.
    if (DosCrashClose(fd) != 0 || blockFailed) {
        DosCrashDelete(name);
        EmergencyNote(base, nullptr);
        return;
    }
    EmergencyNote(base, name);
}

}  // namespace

void CrashSave(int) {
    SaveSettings settings = CurrentSaveSettings();
    // Clamped to the table, so a damaged FileCount cannot take the loop outside it.
    int count = FileCount < 0 ? 0 : FileCount > FileTableSize ? FileTableSize : FileCount;
    for (int i = 0; i < count; i++)
        if (FileTable[i].modified) WriteOne(FileTable[i], settings);
}
