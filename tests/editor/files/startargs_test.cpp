// The editor's start operands: which "+..." is a place and which is refused,
// and which file each place belongs to, "-" and the names after "--".
#include "editor/files/startargs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StartArgs, ReadsPlaces) {
    struct Case {
        const char* argument;
        StartPlaceKind kind;
        // Compared only for StartPlaceAt; in the other rows the zeros just fill the fields.
        int32_t line, column;
    } const cases[] = {
        {"+", StartPlaceLast, 0, 0},
        {"+1", StartPlaceAt, 0, 0},
        {"+12", StartPlaceAt, 11, 0},
        {"+12:5", StartPlaceAt, 11, 4},
        {"+12,5", StartPlaceAt, 11, 4},
        {"+0", StartPlaceAt, 0, 0},
        {"+3:0", StartPlaceAt, 2, 0},
        {"+007", StartPlaceAt, 6, 0},
        {"+2147483647:2147483647", StartPlaceAt, 2147483646, 2147483646},
        {"+abc", StartPlaceBad, 0, 0},
        {"+-3", StartPlaceBad, 0, 0},
        {"++3", StartPlaceBad, 0, 0},
        {"+99999999999", StartPlaceBad, 0, 0},
        {"+2147483648", StartPlaceBad, 0, 0},
        {"+1:2147483648", StartPlaceBad, 0, 0},
        {"+12:", StartPlaceBad, 0, 0},
        {"+:5", StartPlaceBad, 0, 0},
        {"+12:5:6", StartPlaceBad, 0, 0},
        {"+12:-5", StartPlaceBad, 0, 0},
        {"+ 12", StartPlaceBad, 0, 0},
        {"+12 ", StartPlaceBad, 0, 0},
        {"+12x", StartPlaceBad, 0, 0},
        {"+12;5", StartPlaceBad, 0, 0},
        {"+1e3", StartPlaceBad, 0, 0},
    };
    for (const Case& c : cases) {
        StartPlace p = ParseStartPlace(c.argument);
        EXPECT_EQ(p.kind, c.kind) << c.argument;
        if (c.kind == StartPlaceBad) {
            // The refused text comes back whole, even when only its column is wrong, as in
            // "+12:-5".
            EXPECT_STREQ(p.bad, c.argument) << c.argument;
            continue;
        }
        EXPECT_EQ(p.bad, nullptr) << c.argument;
        if (c.kind != StartPlaceAt) continue;
        EXPECT_EQ(p.line, c.line) << c.argument;
        EXPECT_EQ(p.column, c.column) << c.argument;
    }
}

// One operand as the loader gets it, written short: "name", "<stdin>" or
// "<none>", then the place ("" none, "last", "L,C" from 0, "bad") and the
// refused argument to report, if any.
struct Got {
    // Kept apart from the place, since a refused argument can go with a good one: "+2", "+-3", "a"
    // gives place "1,0" and bad "+-3".
    std::string what, place, bad;
    bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Got& g) {
    return out << "{" << g.what << " " << g.place << " " << g.bad << "}";
}

// Takes its list by value because it adds to it and hands out writable pointers into its strings.
std::vector<Got> Operands(std::vector<std::string> args, int plainOperands) {
    // Stands where the program's name does in main's argv, so the operands begin at index 1.
    args.insert(args.begin(), "ko");
    std::vector<char*> argv;
    // The insertion above has to come first: it can move the strings and leave these pointers
    // dangling.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<Got> got;
    int index = 1;
    // One object serves every call, so a value left over from the operand before would show up in
    // the next result.
    StartArgument a;
    while (NextStartArgument((int)args.size(), argv.data(), plainOperands, &index, &a) == 0) {
        Got g;
        g.what = a.standardInput ? "<stdin>" : a.name ? a.name : "<none>";
        switch (a.place.kind) {
            case StartPlaceNone: break;
            case StartPlaceLast: g.place = "last"; break;
            case StartPlaceBad: g.place = "bad"; break;
            case StartPlaceAt: g.place = std::to_string(a.place.line) + "," + std::to_string(a.place.column); break;
        }
        g.bad = a.bad ? a.bad : "";
        got.push_back(g);
        // Each result should use up at least one argument. For "+4" alone the list has two
        // strings, so a third result ends the loop and the comparison fails instead of hanging.
        if (got.size() > args.size()) break;  // a loop that does not move on
    }
    return got;
}

TEST(StartArgs, GivesEachPlaceToTheFileAfterIt) {
    // More than any list here holds, so no operand counts as one after "--".
    constexpr int All = 1 << 30;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // How many operands stand before "--", not counting "ko". With 2, the "+6" in "+5 a +6 -"
        // is third and so a name, while in "a +6 b" it is second and still a place, given to "b".
        int plain;
        std::vector<Got> want;
    } const cases[] = {
        {"nothing", {}, All, {}},
        {"names", {"a", "b"}, All, {{"a", "", ""}, {"b", "", ""}}},
        {"a line", {"+5", "a"}, All, {{"a", "4,0", ""}}},
        {"one place each", {"+", "a", "+2:3", "b", "c"}, All, {{"a", "last", ""}, {"b", "1,2", ""}, {"c", "", ""}}},
        {"the last place counts", {"+2", "+7,2", "a"}, All, {{"a", "6,1", ""}}},
        {"standard input", {"-"}, All, {{"<stdin>", "", ""}}},
        {"a place for standard input", {"+3", "-", "a"}, All, {{"<stdin>", "2,0", ""}, {"a", "", ""}}},
        {"a bad place is reported", {"+abc", "a"}, All, {{"a", "bad", "+abc"}}},
        {"a bad place leaves a good one", {"+2", "+-3", "a"}, All, {{"a", "1,0", "+-3"}}},
        {"a good place after a bad one", {"+x", "+4", "a"}, All, {{"a", "3,0", "+x"}}},
        {"places after the last name", {"a", "+4"}, All, {{"a", "", ""}, {"<none>", "3,0", ""}}},
        {"places only", {"+4"}, All, {{"<none>", "3,0", ""}}},
        {"after -- everything is a name", {"+5", "a", "+6", "-"}, 2, {{"a", "4,0", ""}, {"+6", "", ""}, {"-", "", ""}}},
        {"a place just before --", {"a", "+6", "b"}, 2, {{"a", "", ""}, {"b", "5,0", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Operands(c.args, c.plain), c.want) << c.what;
}

}  // namespace
