// The help file: loading it into one heap block, the page and topic indexes
// built from it, the link scan of one page, and the helpers that walk lines.
// Everything here is pure apart from LoadHelpFile, which reads the file
// through the DOS layer; nothing here touches the screen.
//
// Invariants: text holds length bytes and ends with a page break; pages[0]
// is 0 and every pages[i] < length; pageCount is 1..HelpPageMax; every
// topic's page and line say where its closing marker lies, counted the way
// the page table counts pages. Faults are results: the loaders return -1
// with fault set to the exit code the viewer ends with.
#pragma once
#include <cstdint>

constexpr int HelpTextMax = 64000;   // bytes of the file that are used
constexpr int HelpPageMax = 200;     // page table slots
constexpr int HelpTopicSlots = 200;  // topic table slots (199 usable)
constexpr int HelpNameMax = 40;      // characters of a topic or link name
constexpr int HelpLinkMax = 50;      // link table slots of one page
constexpr int HelpTextColumns = 78;  // columns of a line the viewer shows

// Control bytes of the format.
enum : uint8_t {
    HelpBytePageBreak = 0x0C,
    HelpByteLineStart = 0x0D,
    HelpByteLineBreak = 0x0A,
    HelpByteTopic = 0x14,
    HelpByteLink = 0x02,
    HelpByteEmphasis = 0x05,
};

// Exit codes of the viewer.
enum : int {
    HelpExitQuit = 0,
    HelpExitNoFile = 1,       // no help file named
    HelpExitOpen = 2,         // cannot be opened
    HelpExitEmpty = 3,        // empty, or no memory for it
    HelpExitShortRead = 4,    // fewer bytes read than its length
    HelpExitBreakInName = 5,  // a page break inside a topic name
    HelpExitOpenName = 6,     // the text ends inside a topic name
    HelpExitTopics = 7,       // a 200th topic
    HelpExitLongLink = 8,     // a link text longer than 40 characters
    HelpExitNoScreen = 9,     // no terminal to show the help on
};

struct TopicEntry {
    char name[HelpNameMax + 1];
    int page;
    int line;
};

struct LinkEntry {
    char name[HelpNameMax + 1];
    int line;         // line of the opening marker
    int firstColumn;  // column of the first character of the text
    int lastColumn;   // column of the last character of the text
};

struct LinkTable {
    LinkEntry links[HelpLinkMax];
    int count;  // entries in use, at most HelpLinkMax
    int found;  // links the page holds; those past count are not kept
};

struct HelpFile {
    uint8_t* text;  // heap block of length bytes (owned)
    int length;
    int pages[HelpPageMax];
    int pageCount;
    TopicEntry topics[HelpTopicSlots];
    int topicCount;
    int fault;  // exit code of the last failure, 0 if none
};

// Reads the file into a fresh heap block and builds the page table.
int LoadHelpFile(HelpFile* help, const char* path);
// The same from bytes in memory (the first HelpTextMax of them are used).
int LoadHelpBytes(HelpFile* help, const uint8_t* bytes, long size);
// Builds the topic table; run once after loading.
int IndexHelpTopics(HelpFile* help);
// Fills table with the links of the page (page < pageCount).
int ScanHelpLinks(HelpFile* help, int page, LinkTable* table);
// Releases the text block.
void FreeHelpFile(HelpFile* help);

// The page's bytes run from PageStart up to (not including) PageEnd.
int HelpPageStart(const HelpFile* help, int page);
int HelpPageEnd(const HelpFile* help, int page);
// One more than the line feeds among the page's bytes.
int HelpLineCount(const HelpFile* help, int page);
// Offset of the first byte of line n of the page; the page's first byte
// when the page has fewer lines.
int HelpLineStart(const HelpFile* help, int page, int n);
// Whether two names are equal, ASCII letters compared without regard to
// case (no other folding).
bool HelpNamesEqual(const char* a, const char* b);
// The first topic whose name equals name, ASCII letters compared without
// regard to case; null when none.
const TopicEntry* FindHelpTopic(const HelpFile* help, const char* name);
