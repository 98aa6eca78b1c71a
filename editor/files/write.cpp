// Writing the marked text to a file or the printer. See write.h. Reaches
// the disk and the devices only through common/platform/dos.h; talks to the
// user only through Hooks.file.
#include "editor/files/write.h"

#include <cstring>

#include "common/platform/dos.h"
#include "editor/base/format.h"
#include "editor/edit/marks.h"
#include "editor/files/diskstate.h"
#include "editor/files/save.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"

namespace {

// The fixed part of the overwrite question is 50 characters, so 80 leaves room for it beside a
// name that fills its buffer.
constexpr int QuestionMax = FileNameBufferSize + 80;
constexpr int32_t PadRun = 64;
const char Spaces[PadRun + 1] = "                                                                ";

// The mark's text with the line ends of the "End of line" choice context
// points to.
int WriteMarkWithSetting(int handle, const void* context) { return WriteMarkTo(handle, *(const int*)context); }

void PutSpaces(int32_t n) {
    // Goes out in runs of at most PadRun: 150 spaces become 64, 64 and 22. Zero or a negative
    // count writes nothing.
    for (; n > 0; n -= PadRun) ChunkPut(Spaces, n < PadRun ? n : PadRun);
}

// Appends to name, cutting it back to its old length when a write fails.
int AppendTo(const char* name, int endOfLine) {
    int h = DosOpen(name, "ab");
    if (h < 0) {
        FileMessage("Can't open %s", name);
        return -1;
    }
    // Taken before the first write, as this is the length a failed append is cut back to.
    int64_t oldLength = DosLength(h);
    int r = WriteMarkTo(h, endOfLine);
    int err = r != 0 ? ChunkErrno() : 0;
    // Flushed while the handle is still open, so that an error showing up only here can still be
    // undone by the cut below.
    if (r == 0 && DosFlush(h) != 0) {
        err = DosLastErrno();
        r = -1;
    }
    if (r != 0 && oldLength >= 0) DosSetLength(h, oldLength);
    // A failing close counts only when nothing failed earlier; the message then gives the first
    // reason.
    if (DosClose(h) != 0 && r == 0) {
        err = DosLastErrno();
        r = -1;
    }
    if (r != 0) FileMessageWithReason("Error writing %s", name, err);
    return r;
}

// Like AppendTo but with no cut-back: what a device has taken cannot be recalled.
int WriteToPrinter(int endOfLine) {
    const char* device = PrinterDeviceName();
    int h = DosOpen(device, "wb");
    if (h < 0) {
        FileMessage("Can't open %s", device);
        return -1;
    }
    int r = WriteMarkTo(h, endOfLine);
    int err = r != 0 ? ChunkErrno() : 0;
    if (DosClose(h) != 0 && r == 0) {
        err = DosLastErrno();
        r = -1;
    }
    if (r != 0) FileMessageWithReason("Error writing %s", device, err);
    return r;
}

}  // namespace

uint8_t AskAboutExistingFile(const char* name) {
    if (!DosExists(name)) return 'N';
    char question[QuestionMax];
    FormatIntoSized(question, (int)sizeof question, "%s\nFile Exists. Overwrite, Append, Cancel ? (O/A/C) ", name);
    return Hooks.file.choicePrompt(question, "OoAaCc");
}

int WriteMarkTo(int handle, int endOfLine) {
    ChunkStart(handle);
    FinishMark();
    // Even with nothing to write, the return goes through ChunkEnd to match the ChunkStart above.
    if (!MarkDefined || CurrentFile == nullptr || CurrentFile->lineCount < 1) return ChunkEnd();
    int32_t last = CurrentFile->lineCount - 1;
    int32_t first = MarkStart.line < 0 ? 0 : MarkStart.line;
    int32_t end = MarkEnd.line > last ? last : MarkEnd.line;
    // A rectangle may be marked from either side, so its columns are sorted here; a run uses the
    // mark's own columns instead.
    int32_t left = MarkStart.column < MarkEnd.column ? MarkStart.column : MarkEnd.column;
    int32_t right = MarkStart.column < MarkEnd.column ? MarkEnd.column : MarkStart.column;
    if (left < 0) left = 0;
    if (right < 0) right = 0;
    for (int32_t line = first; line <= end; line++) {
        const char* text = LineText(line);
        int32_t length = LineLength(line);
        if (BlockMode) {
            int32_t from = left < length ? left : length;
            int32_t to = right + 1 < length ? right + 1 : length;
            ChunkPut(text + from, to - from);
            // With columns 2 to 5 and a line of 4 characters, 2 are copied and 6 - 2 - 2 = 2
            // spaces follow. A line ending left of the rectangle gives 4 spaces.
            PutSpaces(right + 1 - left - (to - from));
        } else {
            int32_t from = line == first && MarkStart.column > 0 ? MarkStart.column : 0;
            int32_t to = length;
            if (line == end) {
                if (MarkEnd.column < 0) break;  // the last line adds nothing
                // The end column is itself part of the mark, hence the + 1: end column 4 copies up
                // to and including index 4.
                if (MarkEnd.column + 1 < to) to = MarkEnd.column + 1;
            }
            // A mark can start beyond a short line's end; the test keeps a negative length from
            // ChunkPut.
            if (from < to) ChunkPut(text + from, to - from);
        }
        if (line < end) {
            int eolLength;
            const char* eol = LineEndBytes(LineEndToWrite(CurrentFile, line, endOfLine), &eolLength);
            ChunkPut(eol, eolLength);
        }
    }
    // No ChunkPut result is looked at in the loop; a failed write reaches the caller through this
    // value.
    return ChunkEnd();
}

const char* PrinterDeviceName() {
    int32_t i = OptionSetting(SettingPrinterPort);
    // An out-of-range setting falls back to the first port, keeping the index inside the labels.
    if (i < 0 || i >= PrinterPortChoices.count) i = 0;
    return PrinterPortChoices.labels[i];
}

int WriteMarkedText(bool toPrinter) {
    FinishMark();
    if (!MarkDefined) return -2;
    int endOfLine = OptionSetting(SettingEndOfLine);
    if (toPrinter) return WriteToPrinter(endOfLine);
    if (Hooks.file.fileNamePrompt("File to write to ?") <= 0) return -2;
    // The name is copied: the boxes below may not touch it, but the
    // prompt's buffer is shared by every prompt.
    char name[FileNameBufferSize];
    FormatIntoSized(name, (int)sizeof name, "%s", FileNameBuffer);
    uint8_t answer = AskAboutExistingFile(name);
    if (answer == 'C') return -2;
    if (answer == 'A') return AppendTo(name, endOfLine);
    // Reached for 'O' and for 'N', so a new file and an overwritten one take the same path.
    return ReplaceFileText(name, WriteMarkWithSetting, &endOfLine, false);
}

void WriteMarkedOrWholeFile(bool toPrinter) {
    // A mark still being extended is left alone here, because WriteMarkedText finishes it.
    if (!MarkDefined && !MarkExtending) MarkWholeFile();
    WriteMarkedText(toPrinter);
    Unmark();
}
