// The build's checks of a help file, run through the viewer's own loader,
// indexer and link scan so that what passes here is what tavel shows.
#include "helpview/helpcheck.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs a help file through load, topic index and link scan, and gathers what is wrong into a fixed
// list. A failed load or index ends the check at once; otherwise the page total, the topics, and
// then each page's links and line widths are examined. Every finding passes through Add, which
// counts it in total but stores it only while the list has room, so a full list still gives a
// failing result. Names are copied, cut to HelpNameMax characters, and so outlive the help tables.
void Add(HelpCheck* check, HelpProblemKind kind, int page, int line, int value, const char* name) {
    check->total++;
    if (check->count >= HelpProblemMax) return;
    HelpProblem* p = &check->problems[check->count++];
    p->kind = kind;
    p->page = page;
    p->line = line;
    p->value = value;
    p->name[0] = 0;
    if (name) {
        strncpy(p->name, name, HelpNameMax);
        p->name[HelpNameMax] = 0;
    }
}

// Pages that the page breaks of the whole text would start.
int PagesInText(const HelpFile* help) {
    // The text before any break is a page, so counting starts at 1. A break that is the last byte,
    // or stands before a zero byte, starts no page: A, break, B, break gives 2.
    int pages = 1;
    for (int i = 0; i + 1 < help->length; i++) {
        if (help->text[i] == HelpBytePageBreak && help->text[i + 1] != 0) pages++;
    }
    return pages;
}

// Widths of the page's lines as drawn, without the window's clipping.
void CheckWidths(const HelpFile* help, int page, HelpCheck* check) {
    // widest is kept apart from column because a line start byte sends column back to 0 without
    // ending the line: 60 characters, a line start and 10 more still measure 60.
    int line = 0, column = 0, widest = 0;
    bool hidden = false;
    for (int i = HelpPageStart(help, page), end = HelpPageEnd(help, page); i < end; i++) {
        uint8_t b = help->text[i];
        if (b == HelpBytePageBreak) break;
        if (b == HelpByteLineBreak || b == HelpByteLineStart) {
            if (b == HelpByteLineBreak) {
                if (widest > HelpTextColumns) Add(check, HelpProblemWideLine, page, line, widest, nullptr);
                widest = 0;
                line++;
            }
            column = 0;
            continue;
        }
        // Topic bytes come in pairs around a name that is not drawn; the state carries over line
        // breaks until the next topic byte.
        if (b == HelpByteTopic) {
            hidden = !hidden;
            continue;
        }
        // Emphasis bytes take no column. Link bytes do, even inside a hidden name, so a link byte,
        // two letters and a link byte measure 4.
        if (b == HelpByteEmphasis || (hidden && b != HelpByteLink)) continue;
        column++;
        if (column > widest) widest = column;
    }
    // The page's last line may have no line break after it, so it is measured here.
    if (widest > HelpTextColumns) Add(check, HelpProblemWideLine, page, line, widest, nullptr);
}
}  // namespace

int CheckHelpBytes(HelpFile* help, const uint8_t* bytes, long size, HelpCheck* check) {
    check->count = 0;
    check->total = 0;
    // Added before loading, so an oversized file is reported even if the load then fails.
    if (size > HelpTextMax) Add(check, HelpProblemTooLong, 0, 0, int(size), nullptr);
    if (LoadHelpBytes(help, bytes, size) != 0 || IndexHelpTopics(help) != 0) {
        Add(check, HelpProblemFault, 0, 0, help->fault, nullptr);
        return -1;
    }
    // Counted from the text because help->pageCount covers only the pages kept.
    int pages = PagesInText(help);
    if (pages > HelpPageMax) Add(check, HelpProblemTooManyPages, 0, 0, pages, nullptr);
    for (int t = 0; t < help->topicCount; t++) {
        const TopicEntry& topic = help->topics[t];
        // Page 0 is the index page, where a topic counts as a problem. The tests are independent,
        // so one topic can be reported under several kinds.
        if (topic.page == 0) Add(check, HelpProblemIndexTopic, 0, topic.line, 0, topic.name);
        if (topic.page >= help->pageCount) {
            Add(check, HelpProblemUnreachable, topic.page, topic.line, 0, topic.name);
        }
        // Only earlier topics are compared and the first match ends the search, so a name used
        // three times gives two problems, placed at the second and third uses.
        for (int u = 0; u < t; u++) {
            if (HelpNamesEqual(help->topics[u].name, topic.name)) {
                Add(check, HelpProblemDuplicateTopic, topic.page, topic.line, 0, topic.name);
                break;
            }
        }
    }
    static LinkTable links;
    for (int page = 0; page < help->pageCount; page++) {
        if (ScanHelpLinks(help, page, &links) != 0) {
            Add(check, HelpProblemFault, page, 0, help->fault, nullptr);
            // Unlike a failed load, a failed scan costs only this page, including its width check;
            // the later pages are still checked.
            continue;
        }
        // found can exceed the limit while links.links holds count entries, so only the stored
        // links are tested for a topic.
        if (links.found > HelpLinkMax) Add(check, HelpProblemTooManyLinks, page, 0, links.found, nullptr);
        for (int i = 0; i < links.count; i++) {
            if (!FindHelpTopic(help, links.links[i].name)) {
                Add(check, HelpProblemDeadLink, page, links.links[i].line, 0, links.links[i].name);
            }
        }
        CheckWidths(help, page, check);
    }
    // One problem of any kind fails the check, even where the file loads and can be shown.
    return check->total == 0 ? 0 : -1;
}

// What value means depends on the kind: an exit code, a byte size, a number of pages or links, or
// a width in columns. Page and line are printed as stored, so the first page is 0. Text longer
// than size is cut, and still terminated.
void DescribeHelpProblem(const HelpProblem* p, char* out, int size) {
    switch (p->kind) {
        case HelpProblemFault:
            snprintf(out, size_t(size), "page %d: the viewer would end with exit code %d", p->page, p->value);
            break;
        case HelpProblemTooLong:
            snprintf(out, size_t(size), "%d bytes: only the first %d are shown", p->value, HelpTextMax);
            break;
        case HelpProblemTooManyPages:
            snprintf(out, size_t(size), "%d pages: at most %d are kept", p->value, HelpPageMax);
            break;
        case HelpProblemTooManyLinks:
            snprintf(out, size_t(size), "page %d: %d links, at most %d can be selected", p->page, p->value,
                     HelpLinkMax);
            break;
        case HelpProblemDeadLink:
            snprintf(out, size_t(size), "page %d line %d: link \"%s\" leads to no topic", p->page, p->line, p->name);
            break;
        case HelpProblemIndexTopic:
            snprintf(out, size_t(size), "index page line %d: topic \"%s\"", p->line, p->name);
            break;
        case HelpProblemDuplicateTopic:
            snprintf(out, size_t(size), "page %d line %d: topic \"%s\" is defined twice", p->page, p->line, p->name);
            break;
        case HelpProblemUnreachable:
            snprintf(out, size_t(size), "page %d: topic \"%s\" lies beyond the last page kept", p->page, p->name);
            break;
        case HelpProblemWideLine:
            snprintf(out, size_t(size), "page %d line %d: %d columns wide, the window shows %d", p->page, p->line,
                     p->value, HelpTextColumns);
            break;
    }
}
