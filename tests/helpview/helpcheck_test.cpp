// The build's checks of a help file and the help markup compiler.
#include "helpview/helpcheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpview/tools/markup.h"

namespace {

// Runs tables of small cases through the help file checker and the markup compiler. The checker
// gets bytes built by hand, in which a form feed separates pages and a pair of equal marker bytes
// encloses each topic name or link; the tests then look at the first problem reported, or expect
// none. The compiler gets short sources and must either produce the exact bytes listed or refuse
// with a file name and a line number. Each case carries a description that is printed when it
// fails.
const std::string FF = "\x0c", TM = "\x14", LM = "\x02";
std::string Topic(const std::string& name) { return TM + name + TM; }
std::string Link(const std::string& text) { return LM + text + LM; }

// What value means depends on kind: a count of links or pages, a width, a size in bytes or an exit
// code, and 0 for the remaining kinds used here.
struct CheckCase {
    const char* what;
    std::string bytes;
    HelpProblemKind kind;  // the first problem expected
    int value;
};

TEST(HelpCheck, FindsEachKindOfProblem) {
    std::string manyLinks;
    // Ten links go on a line, so the lines stay short and the number of links is the first problem
    // found. They all name T, the topic the case defines, so none is dead.
    for (int i = 0; i < 51; i++) manyLinks += Link("T") + (i % 10 == 9 ? "\r\n" : " ");
    std::string manyPages = "i";
    // 201 page breaks after the first page make 202 pages, the value expected below.
    for (int i = 0; i < 201; i++) manyPages += FF + "p";
    // Only the first problem is compared, so a case must not trip another check earlier. Most
    // therefore begin with a bare "i" as the index page and put their topics on the next one,
    // since a topic on the index page is itself a problem. The last case adds that "i" and a page
    // break to HelpTextMax bytes, hence HelpTextMax + 2.
    const CheckCase cases[] = {
        {"a link to no topic", Link("Missing") + FF + Topic("Here"), HelpProblemDeadLink, 0},
        {"a topic on the index page", Topic("Index") + FF + "x", HelpProblemIndexTopic, 0},
        {"more links than a page keeps", "i" + FF + Topic("T") + manyLinks, HelpProblemTooManyLinks, 51},
        {"a line wider than the window", "i" + FF + std::string(79, 'w'), HelpProblemWideLine, 79},
        {"two topics of one name", "i" + FF + Topic("Same") + FF + Topic("SAME"), HelpProblemDuplicateTopic, 0},
        {"a link too long", "i" + FF + Link(std::string(41, 'a')), HelpProblemFault, HelpExitLongLink},
        {"an open topic name", "i" + FF + TM + "x", HelpProblemFault, HelpExitOpenName},
        {"more pages than the table", manyPages, HelpProblemTooManyPages, 202},
        {"more bytes than are used", "i" + FF + std::string(HelpTextMax, 'x'), HelpProblemTooLong, HelpTextMax + 2},
    };
    for (const CheckCase& c : cases) {
        HelpFile help{};
        HelpCheck check{};
        EXPECT_EQ(CheckHelpBytes(&help, reinterpret_cast<const uint8_t*>(c.bytes.data()), long(c.bytes.size()), &check),
                  -1)
            << c.what;
        // Stops the test here when nothing was reported, since the next lines read the first
        // problem.
        ASSERT_GT(check.count, 0) << c.what;
        EXPECT_EQ(check.problems[0].kind, c.kind) << c.what;
        EXPECT_EQ(check.problems[0].value, c.value) << c.what;
        char text[200];
        DescribeHelpProblem(&check.problems[0], text, sizeof text);
        // Asks only for a message of some length, so its wording can change freely.
        EXPECT_GT(strlen(text), 10u) << c.what;
        FreeHelpFile(&help);
    }
}

TEST(HelpCheck, AGoodFilePasses) {
    // Sits just inside the rules: the link "two" finds the topic "Two" despite its case, and the
    // last line has 28 characters plus 50 dots, 78 columns, one fewer than the width refused
    // above. The topic name before it does not count towards that width.
    std::string bytes = "Index\r\n" + Link("One") + " " + Link("two") + FF + Topic("One") + "1\r\n" + Link("Two") + FF +
                        Topic("Two") + "a line of exactly 78 columns" + std::string(50, '.');
    HelpFile help{};
    HelpCheck check{};
    EXPECT_EQ(CheckHelpBytes(&help, reinterpret_cast<const uint8_t*>(bytes.data()), long(bytes.size()), &check), 0);
    EXPECT_EQ(check.total, 0);
    FreeHelpFile(&help);
}

// The refusal test leaves bytes empty and does not read it.
struct MarkupCase {
    const char* what;
    std::string source;
    std::string bytes;
};

TEST(HelpMarkup, CompilesToTheFileFormat) {
    // Every page ends in a form feed, the last one too, and its last line has no CR LF. Some
    // literals are split because a hex escape takes in every hex digit that follows: "\x0c" joined
    // to "c" would be read as a single escape.
    const MarkupCase cases[] = {
        {"lines end with CR LF, pages with a break", "a\nb\n@page\nc\n",
         "a\r\nb\x0c"
         "c\x0c"},
        {"blank lines at page edges drop", "\n\na\n\n\n@page\n\nb\n\n",
         "a\x0c"
         "b\x0c"},
        {"links, topics and emphasis", "[[Go]] {{T}}**x**", "\x02Go\x02 \x14T\x14\x05x\x05\x0c"},
        {"a heading is a hidden topic shown emphasised", "= Title\n", "\x14Title\x14\x05Title\x05\x0c"},
        {"escapes", "\\[\\[x\\]\\] \\*\\* \\\\ \\@", "[[x]] ** \\ @\x0c"},
        {"single brackets and stars are text", "Alt+[ a*b [x] *.*", "Alt+[ a*b [x] *.*\x0c"},
        {"comments and trailing blanks", "@# note\nkeep   \n", "keep\x0c"},
        {"glyphs", "\u2190\u2192\u2191\u2193 \u00b7", "\x1b\x1a\x18\x19 \xfa\x0c"},
        {"CR LF sources", "a\r\nb\r\n", "a\r\nb\x0c"},
    };
    for (const MarkupCase& c : cases) {
        std::string out;
        MarkupError error;
        ASSERT_EQ(CompileHelpMarkup("t", c.source, &out, &error), 0) << c.what << ": " << error.message;
        // The expected bytes describe the finished output, so this has to come before the
        // comparison.
        FinishHelpMarkup(&out);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

TEST(HelpMarkup, RefusesWhatTheFileCannotHold) {
    const MarkupCase cases[] = {
        {"an open link", "ok\n[[open\n", ""},
        {"an open topic", "{{open\n", ""},
        {"emphasis left on", "**bold\n", ""},
        {"a tab", "a\tb\n", ""},
        {"a control byte",
         "a\x14"
         "b\n",
         ""},
        {"a character outside the glyph table", "caf\u00e9\n", ""},
        {"an unknown @ line", "@pagebreak\n", ""},
        {"markup in a heading", "= A [[b]]\n", ""},
    };
    for (const MarkupCase& c : cases) {
        std::string out;
        MarkupError error;
        EXPECT_EQ(CompileHelpMarkup("src.txt", c.source, &out, &error), -1) << c.what;
        EXPECT_EQ(error.file, "src.txt") << c.what;
        // The table asks only for some positive line; the exact number is checked once, after the
        // loop.
        EXPECT_GT(error.line, 0) << c.what;
        FinishHelpMarkup(&out);
    }
    std::string out;
    MarkupError error;
    // The open link is on the third line, which shows that lines count from 1.
    ASSERT_EQ(CompileHelpMarkup("src.txt", "one\ntwo\n[[x\n", &out, &error), -1);
    EXPECT_EQ(error.line, 3);
    FinishHelpMarkup(&out);
}

}  // namespace
