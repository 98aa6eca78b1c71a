// The common reader: bytes to lines by the loading rules, with no messages.
// CR LF, LF CR, CR and LF each end a line (the second byte of a pair is
// skipped only right after its first), NUL is stored as 250, tabs expand
// when asked, trailing spaces are held back and dropped at the line's end
// when stripping; each line keeps the line end it was read with. Lines of
// any length: short ones are packed into large read blocks, each in its
// length + 1 bytes; a long one gets a buffer of its own. A line that lies
// whole in one block of input is copied once, straight into its place;
// others are gathered in runs into one growing buffer, which a long line
// then keeps. Nothing is quadratic.
#include <cstring>
#if defined(__SSE2__) && !defined(KO_NO_SIMD)
#include <emmintrin.h>
#endif

#include "common/platform/heap.h"
#include "editor/files/load.h"
#include "editor/options/options.h"
#include "editor/text/linestore.h"

namespace {

constexpr size_t BlockMin = 1024;
constexpr size_t BlockMax = 4u << 20;
constexpr unsigned char CR = 13, LF = 10, TAB = 9, SPACE = 32, NUL = 0, DOT250 = 250;

// The first byte from p that leaves the plain run (a terminator, NUL, 250
// or a tab to expand), or end. Sixteen bytes at a time where SSE2 is there,
// else (or with KO_NO_SIMD) eight: a word holds such a byte when the word
// XORed with that byte repeated has a zero byte.
const char* ScanPlain(const LineReader* r, const char* p, const char* end) {
    const bool tabs = r->special[TAB] != 0;
#if defined(__SSE2__) && !defined(KO_NO_SIMD)
    const __m128i cr = _mm_set1_epi8(static_cast<char>(CR)), lf = _mm_set1_epi8(static_cast<char>(LF));
    const __m128i nul = _mm_setzero_si128(), dot = _mm_set1_epi8(static_cast<char>(DOT250));
    const __m128i tab = tabs ? _mm_set1_epi8(static_cast<char>(TAB)) : cr;
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, dot)));
        int mask = _mm_movemask_epi8(_mm_or_si128(hit, _mm_cmpeq_epi8(v, tab)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    auto hasZero = [](uint64_t x) { return ((x - Ones) & ~x & Highs) != 0; };
    while (end - p >= 8) {
        uint64_t w;
        memcpy(&w, p, 8);
        if (hasZero(w) || hasZero(w ^ (CR * Ones)) || hasZero(w ^ (LF * Ones)) || hasZero(w ^ (DOT250 * Ones)) ||
            (tabs && hasZero(w ^ (TAB * Ones))))
            break;
        p += 8;
    }
#endif
    while (p < end && !r->special[static_cast<unsigned char>(*p)]) p++;
    return p;
}

void CommitBlockLines(LineReader* r) {
    if (r->blockBase == nullptr || r->blockLines == 0) return;
    int32_t b = TextBlockIndex(r->file, r->blockBase);
    if (b >= 0) r->file->blocks[b].live += r->blockLines;
    r->blockLines = 0;
}

// Room for bytes in the current block, or a new block; null when memory ran out.
char* PlaceFor(LineReader* r, size_t bytes) {
    if (r->blockNext != nullptr && static_cast<size_t>(r->blockEnd - r->blockNext) >= bytes) {
        char* at = r->blockNext;
        r->blockNext += bytes;
        return at;
    }
    CommitBlockLines(r);
    // Sized to what is left of the file: each line's terminator makes room
    // for its NUL, so the rest fits unless tabs expand. Past the expected
    // size (or without one) twice the last block, so many short lines still
    // take few blocks. Within bounds.
    uint64_t done = r->consumed - r->unread;
    uint64_t left = r->sizeHint > done ? r->sizeHint - done : 0;
    size_t size = left > 0 ? static_cast<size_t>(left < BlockMax ? left : BlockMax) + BlockMin : r->blockSize * 2;
    if (size < BlockMin) size = BlockMin;
    if (size > BlockMax) size = BlockMax;
    if (size < bytes) size = bytes;
    // Short of memory, smaller blocks keep as much of the file as fits.
    char* base = AddTextBlock(r->file, size);
    while (base == nullptr && size > bytes && size > BlockMin) {
        size = size / 2 > bytes ? size / 2 : bytes;
        base = AddTextBlock(r->file, size);
    }
    if (base == nullptr) return nullptr;
    r->blockSize = size;
    r->blockBase = base;
    r->blockNext = base + bytes;
    r->blockEnd = base + size;
    return base;
}

void ResetLine(LineReader* r) {
    r->length = 0;
    r->pendingBlanks = 0;
    r->gathered = 0;
    r->column = 0;
}

void Stop(LineReader* r, ReadStop why) {
    if (r->stop == ReadStopNone) r->stop = why;
}

// Columns only place tab stops; past any possible line they stop counting.
int32_t AdvanceColumn(int32_t column, int64_t n) {
    int64_t next = column + n;
    return static_cast<int32_t>(next > (1 << 30) ? (1 << 30) : next);
}

// Room for more bytes in the gathered line. It doubles while small; a line
// past a megabyte is most likely the rest of the file, so with the size
// known it takes that at once (one block, no copies while it grows).
bool Reserve(LineReader* r, int64_t more) {
    int64_t need = r->length + more;
    if (need > ReadLineLimit) {
        Stop(r, ReadStopNoLine);
        return false;
    }
    if (need + 1 <= r->lineCapacity) return true;
    int64_t capacity = r->lineCapacity * 2 > 1024 ? r->lineCapacity * 2 : 1024;
    if (capacity < need + 1) capacity = need + 1;
    if (need > (1 << 20) && r->sizeHint > 0) {
        uint64_t done = r->consumed - r->unread;
        uint64_t left = r->sizeHint > done ? r->sizeHint - done : 0;
        int64_t whole = r->length + static_cast<int64_t>(left < uint64_t(ReadLineLimit) ? left : ReadLineLimit) + 1;
        if (whole > capacity) capacity = whole;
    }
    if (capacity > ReadLineLimit + 1) capacity = ReadLineLimit + 1;
    void* line = HeapResize(r->line, static_cast<size_t>(capacity));
    while (line == nullptr && capacity > need + 1) {  // short of memory: just what is needed
        capacity = need + 1;
        line = HeapResize(r->line, static_cast<size_t>(capacity));
    }
    if (line == nullptr) {
        Stop(r, ReadStopNoLine);
        return false;
    }
    r->line = static_cast<char*>(line);
    r->lineCapacity = capacity;
    return true;
}

// Stores n spaces held back as trailing blanks, before a later byte.
bool FlushBlanks(LineReader* r) {
    if (r->pendingBlanks == 0) return true;
    if (!Reserve(r, r->pendingBlanks)) return false;
    memset(r->line + r->length, SPACE, static_cast<size_t>(r->pendingBlanks));
    r->length += r->pendingBlanks;
    r->pendingBlanks = 0;
    return true;
}

// Stores a run of plain bytes (no terminator, NUL, 250 or expanded tab).
// When stripping, the run's trailing spaces are held back: only a later
// byte that is not a space makes them part of the line.
bool StoreRun(LineReader* r, const char* bytes, int64_t n) {
    int64_t body = n;
    if (r->settings.stripTrailing)
        while (body > 0 && bytes[body - 1] == ' ') body--;
    if (body > 0) {
        if (!FlushBlanks(r) || !Reserve(r, body)) return false;
        memcpy(r->line + r->length, bytes, static_cast<size_t>(body));
        r->length += body;
    }
    if (n > body) {
        // Blanks past any possible line can only be dropped or fail to fit.
        int64_t blanks = r->pendingBlanks + (n - body);
        r->pendingBlanks = blanks > ReadLineLimit + 1 ? ReadLineLimit + 1 : blanks;
    }
    r->gathered = 1;
    r->column = AdvanceColumn(r->column, n);
    return true;
}

// The spaces of an expanded tab: held back when stripping, else stored.
bool StoreSpaces(LineReader* r, int32_t n) {
    r->gathered = 1;
    r->column = AdvanceColumn(r->column, n);
    if (r->settings.stripTrailing) {
        r->pendingBlanks = r->pendingBlanks > ReadLineLimit ? r->pendingBlanks : r->pendingBlanks + n;
        return true;
    }
    if (!Reserve(r, n)) return false;
    memset(r->line + r->length, SPACE, static_cast<size_t>(n));
    r->length += n;
    return true;
}

// Stores length bytes of text as the file's next line, ended by end. A
// line short enough is packed into a read block; a longer one gets a
// buffer of its own (the gathered buffer itself when the text is in it).
bool StoreLine(LineReader* r, const char* text, int64_t length, LineEnd end) {
    FileBuffer* f = r->file;
    if (length > ReadLineLimit) {
        Stop(r, ReadStopNoLine);
        return false;
    }
    if ((f->lineTable == nullptr || f->lineCount == f->tableCapacity) && GrowLineTableQuiet(f) != 0) {
        Stop(r, ReadStopNoTable);
        return false;
    }
    // The capacity is the number that decides when the line grows; a
    // packed line moves to a buffer of that size on its first change.
    int32_t capacity = ReadCapacityFor(static_cast<int32_t>(length));
    LineEntry entry;
    if (capacity <= PackedCapacityMax) {
        char* at = PlaceFor(r, static_cast<size_t>(length) + 1);
        if (at == nullptr) {
            Stop(r, ReadStopNoLine);
            return false;
        }
        if (length > 0) memcpy(at, text, static_cast<size_t>(length));
        at[length] = '\0';
        entry = PackedEntry(at, capacity);
        r->blockLines++;
    } else {
        char* own;
        if (text == r->line) {
            own = static_cast<char*>(HeapResize(r->line, static_cast<size_t>(capacity) + 1));
            if (own != nullptr) {
                r->line = nullptr;
                r->lineCapacity = 0;
            }
        } else {
            own = AllocateLineQuiet(capacity);
            if (own != nullptr && length > 0) memcpy(own, text, static_cast<size_t>(length));
        }
        if (own == nullptr) {
            Stop(r, ReadStopNoLine);
            return false;
        }
        own[length] = '\0';
        entry = OwnEntry(own);
    }
    PutLastLine(f, EntryWithLineEnd(entry, end));
    r->endCounts[end]++;
    ResetLine(r);
    return true;
}

// Ends the gathered line; blanks still held back are trailing and dropped.
bool EndLine(LineReader* r, LineEnd end) { return StoreLine(r, r->line, r->length, end); }

LineEnd EndOfByte(unsigned char c) { return c == CR ? LineEndCr : LineEndLf; }

// The second byte of a CR LF or LF CR pair: the last line ends with both.
void CompletePair(LineReader* r) {
    FileBuffer* f = r->file;
    LineEntry* e = LineEntryAt(f, f->lineCount - 1);
    if (e == nullptr) return;
    LineEnd was = EntryLineEnd(*e);
    LineEnd now = was == LineEndCr ? LineEndCrLf : LineEndLfCr;
    *e = EntryWithLineEnd(*e, now);
    r->endCounts[was]--;
    r->endCounts[now]++;
}

// What the reader learnt of how the file was stored, kept in the buffer.
void NoteHowStored(LineReader* r, bool anyLine) {
    FileBuffer* f = r->file;
    int kinds = 0;
    for (int k = LineEndLf; k < LineEndKinds; k++)
        if (r->endCounts[k] > 0) kinds++;
    f->finalLineEnd = anyLine && !r->lastUnterminated;
    LineEnd first = LineEndOf(f, 0);
    f->lineEnd = first != LineEndOfFile ? first : LineEndLf;
    f->mixedLineEnds = kinds > 1;
    f->nulsRead = r->notes.sawNul && !r->notes.saw250;
}

}  // namespace

void ReaderStart(LineReader* r, FileBuffer* file, const ReadSettings& settings, uint64_t sizeHint) {
    memset(r, 0, sizeof *r);
    r->file = file;
    r->settings = settings;
    if (r->settings.tabSpacing < 1) r->settings.tabSpacing = 1;
    r->sizeHint = sizeHint;
    r->special[CR] = r->special[LF] = r->special[NUL] = r->special[DOT250] = 1;
    if (settings.expandTabs) r->special[TAB] = 1;
}

bool ReaderFeed(LineReader* r, const char* bytes, size_t count) {
    if (r->stop != ReadStopNone) return false;
    r->consumed += count;
    const char* p = bytes;
    const char* end = bytes + count;
    while (p < end) {
        r->unread = static_cast<size_t>(end - p);
        const char* q = ScanPlain(r, p, end);
        if (q > p) {
            if (r->gathered == 0 && q < end && (*q == CR || *q == LF)) {
                // A whole line inside this block: stored straight from it.
                int64_t keep = q - p;
                if (r->settings.stripTrailing)
                    while (keep > 0 && p[keep - 1] == ' ') keep--;
                if (!StoreLine(r, p, keep, EndOfByte(static_cast<unsigned char>(*q)))) return false;
                r->lastTerminator = static_cast<unsigned char>(*q);
                p = q + 1;
                continue;
            }
            if (!StoreRun(r, p, q - p)) return false;
            p = q;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(*p++);
        bool ok = true;
        if (c == CR || c == LF) {
            int other = c == CR ? LF : CR;
            if (r->gathered == 0 && r->lastTerminator == other) {
                CompletePair(r);
                r->lastTerminator = 0;  // the pair is complete
            } else {
                ok = EndLine(r, EndOfByte(c));
                r->lastTerminator = c;
            }
        } else if (c == NUL) {
            r->notes.sawNul = true;
            const char mark = static_cast<char>(DOT250);
            ok = StoreRun(r, &mark, 1);
        } else if (c == DOT250) {
            r->notes.saw250 = true;
            ok = StoreRun(r, reinterpret_cast<const char*>(&c), 1);
        } else {  // a tab to expand
            int32_t tab = r->settings.tabSpacing;
            ok = StoreSpaces(r, tab - r->column % tab);
        }
        if (!ok) return false;
    }
    r->unread = 0;
    return true;
}

void ReaderAbandon(LineReader* r) {
    HeapFree(r->line);
    r->line = nullptr;
    r->lineCapacity = 0;
}

int ReaderFinish(LineReader* r) {
    FileBuffer* f = r->file;
    // A last line left empty (after stripping) by the end of the file is not
    // kept: the line before it then ends the file with its line end.
    if (r->stop == ReadStopNone && r->gathered > 0) {
        r->pendingBlanks = 0;
        if (r->length > 0 && EndLine(r, LineEndOfFile)) r->lastUnterminated = true;
    }
    ReaderAbandon(r);
    CommitBlockLines(r);
    // The table grew in large steps; give back what the lines do not use
    // (entries are plain values, so the table may move).
    TrimLineTable(f);
    bool anyLine = f->lineCount > 0;
    if (!anyLine) {
        if (f->lineTable == nullptr && GrowLineTableQuiet(f) != 0) return -1;
        char* text = AllocateLineQuiet(ReadLineMinCapacity);
        if (text == nullptr) {
            FreeFileText(f);
            return -1;
        }
        PutLastLine(f, OwnEntry(text));  // capacity ReadLineMinCapacity
    }
    NoteHowStored(r, anyLine);
    return 0;
}

ReadSettings CurrentReadSettings() {
    return ReadSettings{OptionSwitch(SwitchExpandTabs), OptionSwitch(SwitchStripTrailingBlanks),
                        OptionSetting(SettingTabSpacing)};
}

FileCharset CharsetForRead(const FileBuffer* file) {
    switch (OptionSetting(SettingCharacterSet)) {
        case CharacterSetPc437: return CharsetPc437;
        case CharacterSetUtf8: return CharsetUtf8;
        default: return FileIsUtf8(file) ? CharsetUtf8 : CharsetPc437;
    }
}
