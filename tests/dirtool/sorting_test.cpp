// The SortChain and the listing's order: the chain examples, each key,
// reverse, and names split at their last dot.
#include "dirtool/sorting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dirtool/listing.h"

namespace {

// Only the first c.active slots are compared. Slots past them may still hold older keys that take
// no part in sorting.
std::vector<uint8_t> Active(const SortChain& c) { return std::vector<uint8_t>(c.keys, c.keys + c.active); }

// Adding a key shifts the chain back one slot, and counting then stops before an older copy of the
// same key. From {Name, Date, Extension}, adding Name gives the slots Name, Name, Date, Extension,
// so just one is active. Adding Size next gives Size, Name, Name, Date, and all four count.
TEST(SortChain, KeysGoInFrontAsTieBreakers) {
    SortChain c;
    SortChainReset(&c);
    EXPECT_EQ(Active(c), (std::vector<uint8_t>{SortName}));
    // The steps run on one chain, so each expected list depends on the steps above it. Inserting
    // or reordering a step changes the lists after it.
    struct {
        uint8_t key;
        std::vector<uint8_t> expected;
    } steps[] = {
        {SortExtension, {SortExtension, SortName}},
        {SortDate, {SortDate, SortExtension, SortName}},
        {SortName, {SortName, SortDate, SortExtension}},
        {SortName, {SortName}},
        // The slots behind an only key still hold the older keys, which
        // come back as tie-breakers when another key goes in front.
        {SortSize, {SortSize, SortName, SortName, SortDate}},
        {SortDate, {SortDate, SortSize, SortName, SortName}},
        {SortSize, {SortSize, SortDate}},  // counting stops at the older Size
        {SortExtension, {SortExtension, SortSize, SortDate, SortSize}},
    };
    for (const auto& s : steps) {
        SortChainAdd(&c, s.key);
        EXPECT_EQ(Active(c), s.expected) << "after key " << (int)s.key;
    }
}

// The field order differs from the arguments of ListingAdd, which takes the attributes before
// date, time and size.
struct Row {
    const char* name;
    uint16_t date, time;
    int64_t size;
    uint8_t attributes;
};

// Listing is a global, so each call starts with ListingInit, which also has to bring back the
// plain name chain for the cases that add no key. Keys are added in the order given, so the last
// one sorts first: {SortExtension, SortName} sorts by name, then extension.
std::vector<std::string> Sorted(const std::vector<Row>& rows, std::vector<uint8_t> keys, bool reverse) {
    ListingInit();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    for (const Row& r : rows) EXPECT_EQ(ListingAdd(r.name, r.attributes, r.date, r.time, r.size), 0);
    for (uint8_t k : keys) SortChainAdd(&Listing.sort, k);
    Listing.reverse = reverse;
    SortListing(&Listing);
    std::vector<std::string> names;
    for (int i = 0; i < Listing.count; i++) names.push_back(EntryName(&Listing.entries[i]));
    return names;
}

// Packs a DOS date with the year since 1980 above bit 9, the month from bit 5 and the day below.
// Date(1995, 6, 3) is 15 * 512 + 6 * 32 + 3 = 7875. Later dates give larger numbers, so they
// compare as plain integers.
uint16_t Date(int y, int m, int d) { return (uint16_t)(((y - 1980) << 9) | (m << 5) | d); }

// B.txt and a.c share a date, so their times decide. a.c and a.txt share the base name "a", and
// a.c is added first.
const std::vector<Row> Files = {
    {"b.txt", Date(2020, 1, 1), 100, 30, 0},
    {"a.c", Date(2021, 5, 5), 0, 10, 0},
    {"a.txt", Date(2019, 3, 3), 0, 20, 0},
    {"B.txt", Date(2021, 5, 5), 200, 5, 0},
    {"sub", Date(2018, 1, 1), 0, 0, DosAttrDirectory},
    {"archive.tar.gz", Date(2017, 1, 1), 0, 40, 0},
    {".profile", Date(2016, 1, 1), 0, 1, 0},
};

// The name key compares base names without the extension, so a.c and a.txt tie and keep the order
// they were added. That is why a.c still precedes a.txt under reverse, where a plainly flipped
// list would swap them.
TEST(SortListing, EachKeyAndReverse) {
    struct {
        const char* what;
        std::vector<uint8_t> keys;
        bool reverse;
        std::vector<std::string> expected;
    } cases[] = {
        {"name, then the order found (byte-wise, with case)",
         {},
         false,
         {".profile", "B.txt", "a.c", "a.txt", "archive.tar.gz", "b.txt", "sub"}},
        {"extension then name (F8 F7 gives name then extension)",
         {SortExtension, SortName},
         false,
         {".profile", "B.txt", "a.c", "a.txt", "archive.tar.gz", "b.txt", "sub"}},
        {"extension, then name",
         {SortExtension},
         false,
         {".profile", "sub", "a.c", "archive.tar.gz", "B.txt", "a.txt", "b.txt"}},
        {"size, smaller first, then name",
         {SortSize},
         false,
         {"sub", ".profile", "B.txt", "a.c", "a.txt", "b.txt", "archive.tar.gz"}},
        {"date, later first; equal dates the later time",
         {SortDate},
         false,
         {"B.txt", "a.c", "b.txt", "a.txt", "sub", "archive.tar.gz", ".profile"}},
        {"reverse name", {}, true, {"sub", "b.txt", "archive.tar.gz", "a.c", "a.txt", "B.txt", ".profile"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Sorted(Files, c.keys, c.reverse), c.expected) << c.what;
}

// A dot at the very start does not split a name, and ".." stays whole.
TEST(ListingNames, ExtensionIsAfterTheLastDot) {
    struct {
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"letter.txt", "letter", "txt"}, {"archive.tar.gz", "archive.tar", "gz"}, {"README", "README", ""},
        {".profile", ".profile", ""},    {".config.old", ".config", "old"},       {"..", "..", ""},
        {"trailing.", "trailing", ""},
    };
    ListingInit();
    for (const auto& c : cases) {
        ASSERT_EQ(ListingAdd(c.name, 0, 0, 0, 0), 0);
        const DirEntry* e = &Listing.entries[Listing.count - 1];
        int n;
        // The extension comes with its length in n, so the strings below are built from pointer
        // and length.
        const char* ext = EntryExtension(e, &n);
        EXPECT_EQ(std::string(EntryName(e), EntryBaseLength(e)), c.base) << c.name;
        EXPECT_EQ(std::string(ext, n), c.extension) << c.name;
        char full[DosNameMax];
        EntryFullName(e, full);
        EXPECT_STREQ(full, c.name);  // the real name, no dot added
    }
}

TEST(ListingRows, ColumnsAttributesAndMarks) {
    ListingInit();
    uint16_t date = Date(1995, 6, 3), time = (uint16_t)((14 << 11) | (5 << 5));
    // Base names are cut to 7 characters and "~", extensions to 2 and "~". A size wider than nine
    // characters changes unit, rounding down: 10,000,000 / 1024 gives 9,765K.
    struct {
        const char* name;
        uint8_t attributes;
        int64_t size;
        bool mark;
        const char* expected;
    } cases[] = {
        {"a.txt", 0, 5, false, "  a        txt         5   6/03/95  14:05     "},
        {"big.dat", DosAttrReadOnly, 1234567, true,
         " \x04"
         "big      dat 1,234,567   6/03/95  14:05    R"},
        {"sub", DosAttrDirectory, 0, false, "  sub             <DIR>    6/03/95  14:05     "},
        {"averylongname.html", DosAttrHidden | DosAttrSystem, 12, false,
         "  averylo~ ht~        12   6/03/95  14:05  HS "},
        {"huge.iso", 0, 12345678901LL, false, "  huge     iso   11,773M   6/03/95  14:05     "},
        {"ten.bin", DosAttrArchive, 10000000, false, "  ten      bin    9,765K   6/03/95  14:05 A   "},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ListingAdd(c.name, c.attributes, date, time, c.size), 0);
        DirEntry* e = &Listing.entries[Listing.count - 1];
        if (c.mark) EntrySetMark(e, true);
        char row[ListRowWidth + 1];
        ListingRowText(e, row);
        EXPECT_EQ(std::string(row), std::string(c.expected)) << c.name;
        EXPECT_EQ(strlen(row), (size_t)ListRowWidth) << c.name;
    }
}

// The hour is padded with a blank, the day with a zero.
TEST(ListingRows, YearsFrom2000KeepTheLayout) {
    ListingInit();
    ASSERT_EQ(ListingAdd("new.txt", 0, Date(2024, 12, 9), (uint16_t)(7 << 11), 1), 0);
    char row[ListRowWidth + 1];
    ListingRowText(&Listing.entries[0], row);
    EXPECT_EQ(std::string(row), "  new      txt         1  12/09/24   7:00     ");
}

}  // namespace
