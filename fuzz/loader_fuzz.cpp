// Fuzz target for the file loader's reader: the first byte chooses "Expand
// tabs", "Strip trailing blanks", the tab spacing, the size of the pieces
// the file arrives in and whether its size is known; the rest is the file.
// The lines read must be exactly those of a plain byte-by-byte reading of
// the rules (terminators CR, LF, CR LF, LF CR; NUL as 250; tabs to the next
// stop; trailing blanks dropped; lines of any length), whatever the pieces,
// and every line stays inside its capacity. The loader reading the same
// bytes from a file with those options gives the same lines and its
// messages; without tab expansion and stripping, saving what it read with
// the default "End of line" (As read) gives back exactly the bytes read,
// unless the file holds both NUL and 250 (then it is read-only).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/dos.h"
#include "editor/files/load.h"
#include "editor/files/save.h"
#include "editor/text/filebuffer.h"
#include "editor/options/options.h"
#include "editor/text/linestore.h"
#include "fuzz/scratchfile.h"

namespace {

struct Model {
    std::vector<std::string> lines;
    bool sawNul;
    bool saw250;
};

// The rules, one byte at a time, with nothing held back.
Model ReadByRules(const uint8_t* data, size_t size, const ReadSettings& s) {
    Model m{{}, false, false};
    std::string line;
    bool gathered = false;
    int last = 0;
    int tab = s.tabSpacing < 1 ? 1 : s.tabSpacing;
    auto end = [&](bool atEof) {
        std::string kept = line;
        if (s.stripTrailing)
            while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        if (!atEof || !kept.empty()) m.lines.push_back(kept);
        line.clear();
        gathered = false;
    };
    for (size_t i = 0; i < size; i++) {
        uint8_t c = data[i];
        if (c == 13 || c == 10) {
            int other = c == 13 ? 10 : 13;
            if (!gathered && last == other) {
                last = 0;
            } else {
                end(false);
                last = c;
            }
            continue;
        }
        gathered = true;
        if (c == 0) {
            m.sawNul = true;
            line += char(250);
        } else if (c == 250) {
            m.saw250 = true;
            line += char(250);
        } else if (c == 9 && s.expandTabs) {
            line.append(size_t(tab - int(line.size() % size_t(tab))), ' ');
        } else {
            line += char(c);
        }
    }
    if (gathered) end(true);
    if (m.lines.empty()) m.lines.push_back("");
    return m;
}

FileBuffer File;
FileBuffer Loaded;

// The lines of file are those of the model.
void CheckLines(const FileBuffer* file, const Model& model) {
    if (file->lineCount != int32_t(model.lines.size())) abort();
    for (int32_t i = 0; i < file->lineCount; i++) {
        const std::string& want = model.lines[size_t(i)];
        int32_t length = LineLengthOf(file, i);
        if (length != int32_t(want.size())) abort();
        if (memcmp(LineTextOf(file, i), want.data(), want.size()) != 0) abort();
        if (LineTextOf(file, i)[length] != '\0') abort();
        if (EntryCapacity(*LineEntryAt(file, i)) < length) abort();
    }
}

// Saves file as the defaults do (As read) and compares with the bytes.
void CheckRoundTrip(const FileBuffer* file, const uint8_t* bytes, size_t count) {
    char name[sizeof fuzzscratch::Name + 8];
    snprintf(name, sizeof name, "%s.out", fuzzscratch::Name);
    int h = DosOpen(name, "wb");
    if (h < 0) return;
    int wrote = WriteBufferText(h, file, SaveSettings{EndOfLineAsRead, false, false, false});
    DosClose(h);
    std::string back;
    if (FILE* f = fopen(name, "rb")) {
        char block[4096];
        size_t n;
        while ((n = fread(block, 1, sizeof block, f)) > 0) back.append(block, n);
        fclose(f);
    }
    unlink(name);
    if (wrote != 0) return;  // the scratch file system is full: nothing to compare
    if (back.size() != count || memcmp(back.data(), bytes, count) != 0) abort();
}

// The same bytes as a file, read by the loader with the options set: the
// same lines, the NUL messages, read-only only with both NUL and 250, and
// (not expanding or stripping) the same bytes saved back.
void CheckLoad(const uint8_t* bytes, size_t count, const ReadSettings& settings, const Model& model) {
    const char* name = fuzzscratch::WriteScratch("loader", bytes, count);
    if (name == nullptr) return;
    SetOptionSwitch(SwitchExpandTabs, settings.expandTabs);
    SetOptionSwitch(SwitchStripTrailingBlanks, settings.stripTrailing);
    SetOptionSetting(SettingTabSpacing, settings.tabSpacing);
    fuzzscratch::QuietBoxes();
    ClearFileBuffer(&Loaded);
    int result = ReadFile(name, &Loaded);
    fuzzscratch::RemoveScratch();
    if (result != 0) abort();
    CheckLines(&Loaded, model);
    if (fuzzscratch::Messages != (model.sawNul ? 1 : 0)) abort();
    if ((Loaded.readOnly != 0) != (model.sawNul && model.saw250)) abort();
    if (!settings.expandTabs && !settings.stripTrailing && !Loaded.readOnly) CheckRoundTrip(&Loaded, bytes, count);
    FreeFileText(&Loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int32_t spacings[8] = {0, 1, 2, 3, 4, 5, 8, 80};
    static const size_t pieces[4] = {0, 1, 3, 17};
    uint8_t choice = data[0];
    ReadSettings settings{(choice & 1) != 0, (choice & 2) != 0, spacings[(choice >> 2) & 7]};
    size_t piece = pieces[(choice >> 5) & 3];
    bool sizeKnown = (choice & 0x80) == 0;
    const uint8_t* bytes = data + 1;
    size_t count = size - 1;
    if (piece == 0) piece = count + 1;

    ClearFileBuffer(&File);
    LineReader* reader = new LineReader;
    ReaderStart(reader, &File, settings, sizeKnown ? count : 0);
    for (size_t at = 0; at < count; at += piece) {
        size_t n = count - at < piece ? count - at : piece;
        // Each piece in a heap block of its own size, so a read past it shows.
        char* copy = static_cast<char*>(malloc(n));
        memcpy(copy, bytes + at, n);
        bool more = ReaderFeed(reader, copy, n);
        free(copy);
        if (!more) break;
    }
    int finish = ReaderFinish(reader);

    Model model = ReadByRules(bytes, count, settings);
    if (finish != 0 || reader->stop != ReadStopNone) abort();
    if (reader->notes.sawNul != model.sawNul || reader->notes.saw250 != model.saw250) abort();
    CheckLines(&File, model);
    delete reader;
    FreeFileText(&File);
    CheckLoad(bytes, count, settings, model);
    return 0;
}
