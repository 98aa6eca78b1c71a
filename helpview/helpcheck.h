// Checks of a loaded help file that the build runs on ko.hlp: every link
// leads to a topic, no limit of the format is passed, no topic lies on the
// index page, no line is wider than the window. Pure; reports problems as
// records for the caller to print.
#pragma once

#include "helpview/helpfile.h"

enum HelpProblemKind {
    HelpProblemFault,           // loading, indexing or a link scan failed (code)
    HelpProblemTooLong,         // the file has more bytes than are used
    HelpProblemTooManyPages,    // page breaks start more pages than the table holds
    HelpProblemTooManyLinks,    // a page holds more links than its table
    HelpProblemDeadLink,        // a link's text names no topic
    HelpProblemIndexTopic,      // a topic on the index page
    HelpProblemDuplicateTopic,  // a second topic of the same name (never reached)
    HelpProblemUnreachable,     // a topic on a page beyond the page table
    HelpProblemWideLine,        // a line drawn wider than the window
};

struct HelpProblem {
    HelpProblemKind kind;
    int page, line;
    int value;  // exit code, count or width
    char name[HelpNameMax + 1];
};

constexpr int HelpProblemMax = 64;

struct HelpCheck {
    HelpProblem problems[HelpProblemMax];
    int count;  // kept, at most HelpProblemMax
    int total;  // found
};

// Loads the bytes with the viewer's loader and checks them. 0 when the
// file passed, -1 when check holds problems.
int CheckHelpBytes(HelpFile* help, const uint8_t* bytes, long size, HelpCheck* check);
// A one-line description of a problem.
void DescribeHelpProblem(const HelpProblem* problem, char* out, int size);
