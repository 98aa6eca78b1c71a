// Bracket matching over lines: which bracket is taken first, which partner
// is found, and the ends of the text.
#include <gtest/gtest.h>

#include "editor/search/brackets.h"
#include "tests/editor/search/textfixture.h"

namespace {

class Brackets : public TextFixture {};

TEST_F(Brackets, ForwardTakesTheNextOpeningBracketAndItsPartner) {
    struct Case {
        std::vector<std::string> lines;
        TextPosition from;
        TextPosition bracket, partner;  // line -1: none
    } cases[] = {
        {{"a(b)"}, {0, 1}, {0, 1}, {0, 3}},  // the cursor's own bracket
        {{"a(b)"}, {0, 0}, {0, 1}, {0, 3}},
        {{"([)]"}, {0, 0}, {0, 0}, {0, 2}},    // other kinds ignored
        {{"((a)b)"}, {0, 0}, {0, 0}, {0, 5}},  // nested
        {{"((a)b)"}, {0, 1}, {0, 1}, {0, 3}},
        {{"x", "  {", "", "a}", "}"}, {0, 0}, {1, 2}, {3, 1}},  // over lines and an empty one
        {{"ab)", "cd"}, {0, 0}, {-1, 0}, {-1, 0}},              // no opening bracket at all
        {{"(ab", "cd"}, {0, 0}, {0, 0}, {-1, 0}},               // no partner
        {{"ab", "[x]"}, {0, 9}, {1, 0}, {1, 2}},                // cursor beyond its line's end
        {{"(a)", "b"}, {0, 1}, {-1, 0}, {-1, 0}},               // the bracket behind is not taken
    };
    for (const Case& c : cases) {
        Load(c.lines);
        TextPosition b = NextOpeningBracket(c.from);
        ASSERT_EQ(b.line, c.bracket.line) << c.lines[0];
        if (b.line < 0) continue;
        EXPECT_EQ(b.column, c.bracket.column) << c.lines[0];
        TextPosition p = BracketPartner(b);
        EXPECT_EQ(p.line, c.partner.line) << c.lines[0];
        if (p.line >= 0) { EXPECT_EQ(p.column, c.partner.column) << c.lines[0]; }
    }
}

TEST_F(Brackets, BackwardTakesThePreviousClosingBracketAndItsPartner) {
    struct Case {
        std::vector<std::string> lines;
        TextPosition from;
        TextPosition bracket, partner;
    } cases[] = {
        {{"a(b)c"}, {0, 3}, {0, 3}, {0, 1}},        {{"a(b)c"}, {0, 4}, {0, 3}, {0, 1}},
        {{"a(b)c"}, {0, 40}, {0, 3}, {0, 1}},  // beyond the end
        {{"[(])"}, {0, 3}, {0, 3}, {0, 1}},         {{"(a(b))"}, {0, 5}, {0, 5}, {0, 0}},
        {{"{", "", "x}y"}, {2, 2}, {2, 1}, {0, 0}}, {{"(ab"}, {0, 2}, {-1, 0}, {-1, 0}},
        {{"ab]"}, {0, 2}, {0, 2}, {-1, 0}},
    };
    for (const Case& c : cases) {
        Load(c.lines);
        TextPosition b = PreviousClosingBracket(c.from);
        ASSERT_EQ(b.line, c.bracket.line) << c.lines[0];
        if (b.line < 0) continue;
        EXPECT_EQ(b.column, c.bracket.column) << c.lines[0];
        TextPosition p = BracketPartner(b);
        EXPECT_EQ(p.line, c.partner.line) << c.lines[0];
        if (p.line >= 0) { EXPECT_EQ(p.column, c.partner.column) << c.lines[0]; }
    }
}

}  // namespace
