// MOSK against a long random stream of keys and mouse clicks in a scratch
// directory of files, subdirectories and a small ZIP archive. Whenever it
// waits for input the listing's records are checked (page inside the list,
// counts and marks matching the entries, names inside the pool); when a
// session ends the listing is read again and must match the disk.
//
// Nothing is left out of the stream: copy, move, rename, delete and the
// attribute change act for real, but the driver's fence keeps every
// change inside the scratch directory (all else is read-only to the
// child); Esc at the listing ends a session, and the next one starts in
// the scratch directory again.
#include <gtest/gtest.h>
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dirtool/listing.h"
#include "dirtool/mosk.h"
#include "tests/harness/zipmake.h"
#include "tests/soak/soak.h"

namespace {

// A ZIP archive of stored members.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members) {
    ZipBuilder zip;
    for (auto& m : members) ZipAdd(zip, m.first, m.second);
    return ZipFinish(zip);
}

const char* const Keys[] = {
    "Up",         "Down",      "Up",  "Down", "PgUp",  "PgDn", "Home", "End",      "Enter",
    "Ctrl+Enter", "Backspace", "Tab", "Left", "Right", "Del",  "Ins",  "Keypad +", "Keypad -",
};
const char* const Modifiers[] = {"", "", "", "Shift+", "Ctrl+", "Alt+"};
const char Typed[] = "abcdemnortxyz0123456789.+-*? _";

void Generate(SoakRandom& r, SoakSteps& out) {
    int kind = r.Below(100);
    if (kind < 35) {
        out.Key(Keys[r.Below((int)(sizeof Keys / sizeof *Keys))]);
    } else if (kind < 55) {
        char c = r.Chance(20) ? (r.Chance(50) ? 'y' : 'n') : Typed[r.Below((int)sizeof Typed - 1)];
        out.Char(c);
    } else if (kind < 70) {
        std::string name = std::string(Modifiers[r.Below(6)]) + "F" + std::to_string(r.Between(1, 10));
        if (!out.Key(name.c_str())) out.Key("F5");
    } else if (kind < 73) {
        // Esc closes a question or the viewer, or ends the session at the
        // listing (and a session costs a fork), so it comes seldom.
        out.Key("Esc");
    } else if (kind < 96) {
        bool panel = r.Chance(40);
        int row = panel ? r.Between(0, 19) : r.Between(0, 24);
        int column = panel ? r.Between(49, 79) : r.Between(0, 48);
        int kindOfClick = r.Below(10);
        if (kindOfClick < 7) out.Click(row, column, kindOfClick < 6 ? 0 : 1);
        else if (kindOfClick < 9) {
            out.Mouse(row, column, 1);
            for (int i = r.Between(1, 4); i > 0; i--) out.Mouse(std::clamp(row + r.Between(-3, 3), 0, 24), column, 1);
            out.Mouse(row, column, 0);
        } else {
            out.Mouse(row, column, 0, 0, r.Chance(50) ? 1 : -1);
        }
    } else {
        out.Idle(r.Between(50, 900));
    }
}

long gLastChecked = -1;

std::string Check() {
    if (HeadlessNextStep() == gLastChecked) return "";
    gLastChecked = HeadlessNextStep();
    SoakCountCheck();
    const DirListing& l = Listing;
    if (l.count < 0 || l.count > l.capacity) return SoakFormat("%d entries in room for %d", l.count, l.capacity);
    if (l.count == 0 ? (l.top != 0 || l.bar != 0)
                     : (l.top < 0 || l.bar < 0 || l.bar >= ListPageRows || l.top + l.bar >= l.count))
        return SoakFormat("page top %d, bar %d in a list of %d", l.top, l.bar, l.count);
    int marked = 0, directories = 0;
    for (int i = 0; i < l.count; i++) {
        const DirEntry& e = l.entries[i];
        if (e.nameLength == 0 || (long)e.nameOffset + e.nameLength > l.namesUsed || e.baseLength > e.nameLength)
            return SoakFormat("entry %d: name at %u, %u bytes, pool of %ld", i, e.nameOffset, e.nameLength,
                              l.namesUsed);
        if (e.flags & EntryMarked) marked++;
        if (e.flags & EntryDirectory) directories++;
    }
    if (marked != l.marked) return SoakFormat("%d entries marked, the count says %d", marked, l.marked);
    if (directories != l.directories || l.count - directories != l.files)
        return SoakFormat("%d directories and %d files listed, the counts say %d and %d", directories,
                          l.count - directories, l.directories, l.files);
    size_t n = strnlen(l.current, sizeof l.current);
    if (n == 0 || n == sizeof l.current || l.current[n - 1] != '/')
        return SoakFormat("current directory \"%.*s\" does not end in /", (int)n, l.current);
    return "";
}

// Read again, the listing holds exactly what the directory holds. Only in
// the scratch tree: elsewhere (say /tmp) others change the disk meanwhile.
std::string CheckEnd() {
    const std::string& scratch = SoakScratchDirectory();
    if (strncmp(Listing.current, scratch.c_str(), scratch.size()) != 0) return Check();
    if (ListingReread() < 0) return "";  // the directory itself is gone or unreadable
    std::vector<std::string> listed, disk;
    for (int i = 0; i < Listing.count; i++)
        listed.push_back(std::string(EntryName(&Listing.entries[i]), Listing.entries[i].nameLength));
    DIR* d = opendir(Listing.current);
    if (!d) return "";
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || (name == ".." && strcmp(Listing.current, "/") == 0)) continue;
        disk.push_back(name);
    }
    closedir(d);
    std::sort(listed.begin(), listed.end());
    std::sort(disk.begin(), disk.end());
    if (listed == disk) return Check();
    std::string s = SoakFormat("after a rescan of %s the listing has %zu names, the disk %zu:", Listing.current,
                               listed.size(), disk.size());
    for (auto& name : listed)
        if (!std::binary_search(disk.begin(), disk.end(), name)) s += " listed only: " + name;
    for (auto& name : disk)
        if (!std::binary_search(listed.begin(), listed.end(), name)) s += " on disk only: " + name;
    return s;
}

SoakProgram Mosk() {
    SoakProgram p;
    p.name = "MOSK";
    p.main = MoskMain;
    p.directories = {"docs", "empty", "deep", "deep/er", "deep/er/est"};
    std::string big;
    for (int i = 0; i < 300; i++) big += "log line " + std::to_string(i) + "\r\n";
    p.files = {
        {"a.txt", "alpha\n"},
        {"b.c", "int b;\n"},
        {"notes.md", "# notes\n\nsome text\n"},
        {"big.log", big},
        {"my file.txt", "spaces in the name\n"},
        {".hidden", "h\n"},
        {"docs/readme.txt", "read me\n"},
        {"docs/guide.txt", "guide\n"},
        {"deep/er/est/leaf.txt", "leaf\n"},
        {"archive.zip", StoredZip({{"one.txt", "one\n"}, {"dir/two.txt", "two two\n"}, {"three.bin", "\x01\x02\x03"}})},
        {"broken.zip", "PK\x03\x04 not really"},
    };
    p.generate = Generate;
    p.check = Check;
    p.checkEnd = CheckEnd;
    return p;
}

TEST(MoskSoak, RandomKeysAndClicksKeepTheListingWhole) { ExpectSoakClean("MOSK", Mosk(), 1, 6000); }

}  // namespace
