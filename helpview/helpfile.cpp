// The help file's loader, its page and topic indexes and the link scan.
// Pure apart from LoadHelpFile (DOS file calls); never draws, never exits.
//
// Page rule: a page break starts a page unless it is the text's last byte
// or the byte after it is NUL. Topic page numbers follow the same rule, and
// a topic's line counts the line feeds from the start of its page, so the
// topic table always agrees with the page table and with HelpLineStart.
//
// Column rule of the link scan: columns advance as the viewer draws them,
// so a link's columns are where its text lands on screen: text inside a
// topic name (hidden) and text past the window's last column do not
// advance; link markers always do.
#include "helpview/helpfile.h"

#include <cstring>

#include "common/platform/dos.h"
#include "common/platform/heap.h"

namespace {

int Fail(HelpFile* help, int code) {
    help->fault = code;
    return -1;
}

bool StartsPage(const uint8_t* text, int length, int at) {
    return text[at] == HelpBytePageBreak && at + 1 < length && text[at + 1] != 0;
}

void BuildPageTable(HelpFile* help) {
    help->pages[0] = 0;
    help->pageCount = 1;
    for (int i = 0; i < help->length && help->pageCount < HelpPageMax; i++) {
        if (StartsPage(help->text, help->length, i)) { help->pages[help->pageCount++] = i + 1; }
    }
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Takes over bytes of size (already capped) as the help text.
int TakeText(HelpFile* help, uint8_t* block, int size) {
    help->text = block;
    help->length = size;
    if (block[size - 1] != HelpBytePageBreak) { block[help->length++] = HelpBytePageBreak; }
    BuildPageTable(help);
    help->topicCount = 0;
    return 0;
}

void Reset(HelpFile* help) {
    FreeHelpFile(help);
    help->pageCount = 0;
    help->topicCount = 0;
    help->fault = 0;
}

}  // namespace

void FreeHelpFile(HelpFile* help) {
    if (help->text) HeapFree(help->text);
    help->text = nullptr;
    help->length = 0;
}

int LoadHelpBytes(HelpFile* help, const uint8_t* bytes, long size) {
    Reset(help);
    if (size > HelpTextMax) size = HelpTextMax;
    if (size <= 0) return Fail(help, HelpExitEmpty);
    uint8_t* block = static_cast<uint8_t*>(HeapAlloc(size_t(size) + 1));
    if (!block) return Fail(help, HelpExitEmpty);
    memcpy(block, bytes, size_t(size));
    return TakeText(help, block, int(size));
}

int LoadHelpFile(HelpFile* help, const char* path) {
    Reset(help);
    int handle = DosOpen(path, "rb");
    if (handle < 0) return Fail(help, HelpExitOpen);
    int64_t size = DosLength(handle);
    if (size < 0) {
        DosClose(handle);
        return Fail(help, HelpExitOpen);
    }
    if (size > HelpTextMax) size = HelpTextMax;
    uint8_t* block = size > 0 ? static_cast<uint8_t*>(HeapAlloc(size_t(size) + 1)) : nullptr;
    if (!block) {
        DosClose(handle);
        return Fail(help, HelpExitEmpty);
    }
    long got = 0;
    while (got < size) {
        long n = DosRead(handle, block + got, long(size - got));
        if (n <= 0) break;
        got += n;
    }
    DosClose(handle);
    if (got < size) {
        HeapFree(block);
        return Fail(help, HelpExitShortRead);
    }
    return TakeText(help, block, int(size));
}

int IndexHelpTopics(HelpFile* help) {
    help->topicCount = 0;
    int page = 0, line = 0, nameLength = 0;
    bool inside = false;
    char name[HelpNameMax + 1];
    for (int i = 0; i < help->length; i++) {
        uint8_t b = help->text[i];
        if (b == HelpByteTopic) {
            if (!inside) {
                inside = true;
                nameLength = 0;
                continue;
            }
            inside = false;
            name[nameLength] = 0;
            TopicEntry* topic = &help->topics[help->topicCount++];
            memcpy(topic->name, name, size_t(nameLength) + 1);
            topic->page = page;
            topic->line = line;
            if (help->topicCount >= HelpTopicSlots) return Fail(help, HelpExitTopics);
        } else if (b == HelpBytePageBreak) {
            // The closing page break is the end of the text.
            if (inside) { return Fail(help, i == help->length - 1 ? HelpExitOpenName : HelpExitBreakInName); }
            if (StartsPage(help->text, help->length, i)) {
                page++;
                line = 0;
            }
        } else if (b == HelpByteLineBreak) {
            line++;
        } else if (b == HelpByteLineStart) {
            // Not part of a name, as in a link's text, so that a name and a
            // link written across the same line break still match.
        } else if (inside && nameLength < HelpNameMax) {
            name[nameLength++] = char(b);
        }
    }
    if (inside) return Fail(help, HelpExitOpenName);
    return 0;
}

int HelpPageStart(const HelpFile* help, int page) {
    if (page < 0 || page >= help->pageCount) return help->length;
    return help->pages[page];
}

int HelpPageEnd(const HelpFile* help, int page) {
    if (page < 0 || page >= help->pageCount) return help->length;
    return page + 1 < help->pageCount ? help->pages[page + 1] : help->length;
}

int HelpLineCount(const HelpFile* help, int page) {
    int lines = 1;
    for (int i = HelpPageStart(help, page), end = HelpPageEnd(help, page); i < end; i++) {
        if (help->text[i] == HelpByteLineBreak) lines++;
    }
    return lines;
}

int HelpLineStart(const HelpFile* help, int page, int n) {
    int start = HelpPageStart(help, page), end = HelpPageEnd(help, page);
    int passed = 0;
    for (int i = start; i < end; i++) {
        if (passed == n) return i;
        if (help->text[i] == HelpByteLineBreak) passed++;
    }
    return start;
}

int ScanHelpLinks(HelpFile* help, int page, LinkTable* table) {
    table->count = 0;
    table->found = 0;
    int line = 0, column = 0, textLength = 0;
    bool inside = false, hidden = false;
    LinkEntry current{};
    for (int i = HelpPageStart(help, page), end = HelpPageEnd(help, page); i < end; i++) {
        uint8_t b = help->text[i];
        switch (b) {
            case HelpByteLink:
                if (!inside) {
                    current = LinkEntry{};
                    current.line = line;
                    current.firstColumn = column + 1;
                    textLength = 0;
                    inside = true;
                } else {
                    current.lastColumn = column - 1;
                    current.name[textLength] = 0;
                    if (table->count < HelpLinkMax) table->links[table->count++] = current;
                    table->found++;
                    inside = false;
                }
                column++;
                break;
            case HelpByteLineStart: column = 0; break;
            case HelpByteLineBreak: line++; break;
            case HelpByteTopic: hidden = !hidden; break;
            case HelpByteEmphasis: break;
            default:
                if (inside) {
                    if (textLength >= HelpNameMax) return Fail(help, HelpExitLongLink);
                    current.name[textLength++] = char(b);
                }
                if (!hidden && column < HelpTextColumns) column++;
                break;
        }
    }
    return 0;
}

bool HelpNamesEqual(const char* a, const char* b) {
    for (;; a++, b++) {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        if (*a == 0) return true;
    }
}

const TopicEntry* FindHelpTopic(const HelpFile* help, const char* name) {
    for (int t = 0; t < help->topicCount; t++) {
        if (HelpNamesEqual(help->topics[t].name, name)) return &help->topics[t];
    }
    return nullptr;
}
