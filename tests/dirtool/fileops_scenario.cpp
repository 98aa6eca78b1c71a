// The file operations on a directory made in the test: Copy, Move, Delete,
// Rename, Attributes and Compare, their questions and messages, the marks
// they leave, and the files on disk afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/dirtool/mosk_fixture.h"

namespace {

// Gives one character for a listing row, 'x' where screen column 1 shows the mark sign 0x04 and
// '.' otherwise. Listing row i is screen row 1 + i, so "..x." means that the third entry is
// marked, b.txt after ".." and a.txt. A row below the last entry counts as '.'.
std::string Marks(const ScreenShot& shot, int rows) {
    std::string m;
    for (int i = 0; i < rows; i++) m += shot.Char(1 + i, 1) == 0x04 ? 'x' : '.';
    return m;
}

// Screen row 23 carries the questions, the messages and, when neither is up, the name of the entry
// under the bar. Trailing blanks are cut, so expected texts are written without the space that
// ends a question, and a blank row gives "".
std::string Prompt(const ScreenShot& shot) {
    std::string t = shot.Row(23);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Follows links, and gives 0 when stat fails. Equal times alone thus don't show that a file
// exists; the callers also check its contents.
time_t MTime(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Entries: "..", a.txt, b.txt, c.txt, sub (rows 0-4).
std::vector<std::pair<std::string, std::string>> ThreeFiles() {
    // The key sequences count on this order: the bar starts on "..", so one Down reaches a.txt and
    // two reach b.txt. Contents differ from file to file, so a copy shows which source it came
    // from.
    return {{"a.txt", "alpha"}, {"b.txt", "bravo"}, {"c.txt", "charlie"}};
}

// The first snap is taken while the question is open, the second after Enter on an empty answer.
// The operation works on the entry under the bar when nothing is marked, and that entry must not
// be left marked once the question is given up.
TEST(Copy, EmptyAnswerLeavesNothingMarked) {
    Scenario s = Mosk(ThreeFiles(), {Dir("sub")}, {Key("Down"), Key("F1"), Snap(), Key("Enter"), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "copy a.txt to ?");
    EXPECT_EQ(r.snaps[0].Attr(23, 0), 0x0A);
    EXPECT_EQ(Marks(r.snaps[1], 5), ".....");
    EXPECT_FALSE(r.HasFile("sub/a.txt"));
}

// The source is made read-only and given an old date, so that a copy which merely took the current
// time, or took over the mode as well, would be noticed.
TEST(Copy, ToADirectoryKeepsContentsDateAndTime) {
    Scenario s = Mosk(ThreeFiles(), {Dir("sub"), Time("a.txt", 1995, 6, 3, 14, 5), Mode("a.txt", 0444)},
                      {Key("Down"), Key("F1"), Text("sub"), Key("Enter"), Settle(), Snap(), Key("Esc")});
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.File("sub/a.txt"), "alpha");
    // Halving compares the times in steps of two seconds, the resolution of a DOS time stamp:
    // seconds 6 and 7 both give 3 and count as equal, 5 gives 2 and does not.
    EXPECT_EQ(MTime(r.dir + "/sub/a.txt") / 2, MTime(r.dir + "/a.txt") / 2);
    struct stat st;
    ASSERT_EQ(stat((r.dir + "/sub/a.txt").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);  // the copy is not read-only
    EXPECT_EQ(Marks(r.snaps[0], 5), ".....");
}

// "+" marks the entry under the bar and moves the bar down. After Down and two "+", a.txt and
// b.txt are marked and the bar is on c.txt; that is why the Esc in the second case leaves both
// marks standing.
TEST(Copy, MarkedFilesInListingOrderAndTheirMessages) {
    struct {
        const char* what;
        std::vector<HeadlessStep> steps;
        const char* message;  // on row 23 at the first snap ("" none)
        const char* marks;    // at the last snap
    } cases[] = {
        {"several files to a name that is not a directory",
         {Key("Down"), Key("+"), Key("+"), Key("+"), Key("F1"), Text("x.txt"), Key("Enter"), Snap(), Key("Esc"),
          Snap()},
         "Multiple files must go to a directory",
         ".xxx."},
        {"the subject counts the marked files",
         {Key("Down"), Key("+"), Key("+"), Key("F4"), Snap(), Key("Esc"), Snap()},
         "move 2 marked files to ?",
         ".xx.."},  // Esc unmarks only the entry under the bar
    };
    for (auto& c : cases) {
        // The Esc inside the steps answers the message or question; this further one ends the
        // tool. The loop variable is not const because the steps are extended here.
        c.steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(ThreeFiles(), {Dir("sub")}, c.steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), c.message) << c.what;
        // A refusal is shown with attribute 0x0E, while an open question has 0x0A, as checked in
        // the empty answer test.
        if (std::string(c.message).find("Multiple") == 0) { EXPECT_EQ(r.snaps[0].Attr(23, 0), 0x0E); }
        EXPECT_EQ(Marks(r.snaps.back(), 5), c.marks) << c.what;
        EXPECT_FALSE(r.HasFile("x.txt"));
    }
}

// Protect is on when the tool starts, so both existing files in sub are asked about. The three
// blocks run the same copy with "a" for all, with one answer per file, and with Protect switched
// off.
TEST(Copy, ProtectAsksAndAllOrNoDecides) {
    auto files = ThreeFiles();
    files.push_back({"sub/a.txt", "old a"});
    files.push_back({"sub/b.txt", "old b"});
    // Ends with the question about a.txt still open, since sub/a.txt exists. What a block appends
    // after this is the answer to that question.
    std::vector<HeadlessStep> mark = {Key("Down"), Key("+"), Key("+"), Key("F1"), Text("sub"), Key("Enter")};
    {
        std::vector<HeadlessStep> steps = mark;
        steps.push_back(Snap());
        // One "a" has to serve for both files: no answer is typed for b.txt, yet its old text must
        // be replaced.
        steps.push_back(Text("a"));
        steps.push_back(Key("Enter"));
        steps.push_back(Settle());
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(files, {Dir("sub")}, steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), "OK to overwrite a.txt ? (Y/N/A)");
        EXPECT_EQ(r.File("sub/a.txt"), "alpha");
        EXPECT_EQ(r.File("sub/b.txt"), "bravo");  // no second question
        EXPECT_EQ(Marks(r.snaps[1], 5), ".....");
    }
    {
        std::vector<HeadlessStep> steps = mark;
        // The questions come in listing order, so "n" goes to a.txt and "y" to b.txt. The skipped
        // a.txt keeps its mark and the copied b.txt loses it, which gives ".x..." below.
        for (const char* answer : {"n", "y"}) {
            steps.push_back(Text(answer));
            steps.push_back(Key("Enter"));
        }
        steps.push_back(Settle());
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(files, {Dir("sub")}, steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(r.File("sub/a.txt"), "old a");  // skipped: stays marked
        EXPECT_EQ(r.File("sub/b.txt"), "bravo");
        EXPECT_EQ(Marks(r.snaps[0], 5), ".x...");
    }
    {
        // Protect off: no question at all.
        std::vector<HeadlessStep> steps = {Key("Alt+F3")};
        // The switch has to come before the copy keys. No answer follows them, so the new contents
        // in sub can only have got there without a question.
        steps.insert(steps.end(), mark.begin(), mark.end());
        steps.push_back(Settle());
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(files, {Dir("sub")}, steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(r.File("sub/a.txt"), "alpha");
        EXPECT_EQ(r.File("sub/b.txt"), "bravo");
    }
}

// The destination is the source under another name: its directory, its own name, or a link to
// either. Comparing path texts would miss "here/a.txt" and "alias", and opening such a destination
// for writing would empty the source before it was read.
TEST(Copy, OntoItselfIsRefusedAndTheSourceKept) {
    struct {
        const char* what;
        const char* key;
        const char* answer;
        const char* message;
    } cases[] = {
        {"copy to its own directory", "F1", ".", "Can't copy a.txt onto itself"},
        {"copy to its own name", "F1", "a.txt", "Can't copy a.txt onto itself"},
        {"copy through a link to the directory", "F1", "here", "Can't copy a.txt onto itself"},
        {"copy onto a link to it", "F1", "alias", "Can't copy a.txt onto itself"},
        {"move onto a link to it", "F4", "alias", "Can't move a.txt onto itself"},
    };
    for (const auto& c : cases) {
        // Sorted, the entries are "..", a.txt, alias, here, so one Down is enough to reach a.txt.
        // Of the two Esc at the end, the first puts the message away and the second ends the tool.
        ScenarioResult r =
            RunScenario(Mosk({{"a.txt", "precious"}}, {Link("here", "."), Link("alias", "a.txt")},
                             {Key("Down"), Key(c.key), Text(c.answer), Key("Enter"), Snap(), Key("Esc"), Key("Esc")}));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), c.message) << c.what;
        EXPECT_EQ(r.File("a.txt"), "precious") << c.what;
    }
}

TEST(Copy, ARefusalOntoItselfUnmarksTheEntry) {
    // The bar on a.txt, nothing marked: the refused entry must not stay
    // marked, or the Delete that follows on b.txt would delete a.txt.
    struct {
        const char* key;
        const char* answer;
    } cases[] = {{"F1", "."}, {"F1", "a.txt"}, {"F4", "."}, {"F4", "a.txt"}};
    for (const auto& c : cases) {
        std::string what = std::string(c.key) + " to " + c.answer;
        ScenarioResult r =
            RunScenario(Mosk(ThreeFiles(), {},
                             {Key("Down"), Key(c.key), Text(c.answer), Key("Enter"), Snap(), Key("Enter"), Snap(),
                              Key("Down"), Key("F2"), Text("y"), Key("Enter"), Settle(), Snap(), Key("Esc")}));
        ASSERT_SCENARIO_OK(r) << what;
        EXPECT_NE(Prompt(r.snaps[0]).find("onto itself"), std::string::npos) << what << ": " << Prompt(r.snaps[0]);
        // Taken after Enter has put the message away. There is no sub here, so the listing has
        // four rows: "..", a.txt, b.txt and c.txt.
        EXPECT_EQ(Marks(r.snaps[1], 4), "....") << what;
        EXPECT_EQ(r.File("a.txt"), "alpha") << what;
        EXPECT_FALSE(r.HasFile("b.txt")) << what;
    }
    // Of several marked entries the refused one is unmarked, the rest stay.
    ScenarioResult r = RunScenario(
        Mosk(ThreeFiles(), {},
             {Key("Down"), Key("+"), Key("+"), Key("F1"), Text("."), Key("Enter"), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    // The refusal of a.txt ends the whole operation. Had it gone on, b.txt would have been refused
    // onto itself as well and lost its mark; "..x." shows that it was not reached.
    EXPECT_EQ(Marks(r.snaps[0], 4), "..x.") << r.snaps[0].Dump();
}

// Protect is switched off first, so that the existing pipe as a destination raises no overwrite
// question. The pipe is then tried in three roles: written to by a copy, opened in the viewer, and
// read from by a copy.
TEST(Copy, PipesAreNeitherReadNorWritten) {
    // Opening a pipe would wait for a writer or reader for ever.
    Scenario s = Mosk({{"a.txt", "alpha"}}, {},
                      {Key("Alt+F3"), Key("Down"), Key("F1"),    Text("pipe"), Key("Enter"), Snap(),    Key("Enter"),
                       Settle(),      Key("Down"), Key("Enter"), Snap(),       Key("Enter"), Key("F1"), Text("copy"),
                       Key("Enter"),  Snap(),      Key("Enter"), Settle(),     Snap(),       Key("Esc")});
    // The pipe is made before the tool starts, so it is in the first listing. Its relative name
    // puts it in the test's own directory, where the messages below expect it.
    s.main = [](int argc, char** argv) {
        mkfifo("pipe", 0644);
        return FixtureMain(argc, argv);
    };
    ScenarioResult r = RunScenario(s);
    ASSERT_SCENARIO_OK(r);
    // Entries: .., a.txt, pipe.
    EXPECT_EQ(Prompt(r.snaps[0]), "Can't create " + r.dir + "/pipe");
    EXPECT_EQ(Prompt(r.snaps[1]), "Can't open " + r.dir + "/pipe");  // the viewer
    EXPECT_EQ(Prompt(r.snaps[2]), "Can't open " + r.dir + "/pipe");  // copying from it
    EXPECT_EQ(Prompt(r.snaps[3]), "pipe");                           // no "Permission denied" after it
    // A source that is refused must not leave an empty destination behind.
    EXPECT_FALSE(r.HasFile("copy"));
    EXPECT_EQ(r.File("a.txt"), "alpha");
}

// The answer ends in a slash and still names the directory: the file keeps its own name inside it.
TEST(Move, RenamesWithinAFileSystem) {
    ScenarioResult r = RunScenario(
        Mosk(ThreeFiles(), {Dir("sub"), Time("b.txt", 2001, 2, 3, 4, 5)},
             {Key("Down"), Key("Down"), Key("F4"), Text("sub/"), Key("Enter"), Settle(), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.HasFile("b.txt"));
    EXPECT_EQ(r.File("sub/b.txt"), "bravo");
    // ListNames gives the names without their extensions. The moved entry must be gone from the
    // listing as well as from the disk.
    EXPECT_EQ(ListNames(r.snaps[0]), (std::vector<std::string>{"..", "a", "c", "sub"}));
}

TEST(Move, ToAnotherFileSystemCopiesKeepingTheDateThenDeletes) {
    struct statvfs here, shm;
    struct stat a, b;
    // A rename can't cross file systems, so the copy and delete path needs two of them. Differing
    // device numbers of /tmp and /dev/shm show that; where they are the same, or one is missing,
    // the test is skipped.
    if (stat("/dev/shm", &b) != 0 || stat("/tmp", &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    (void)here;
    (void)shm;
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char pattern[] = "/dev/shm/mosk_move_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string other = pattern;
    ScenarioResult r =
        RunScenario(Mosk(ThreeFiles(), {Time("a.txt", 1999, 12, 31, 23, 58)},
                         {Key("Down"), Key("F4"), Text(other.c_str()), Key("Enter"), Settle(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_FALSE(r.HasFile("a.txt"));
    // The destination lies outside the test's own directory, so it is read here by its full path.
    std::ifstream in(other + "/a.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "alpha");
    struct tm t {};
    // tm_year counts from 1900 and tm_mon from 0, so 99 and 11 are December 1999. With tm_isdst at
    // -1, mktime works out for itself whether summer time applied on that date.
    t.tm_year = 99, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 23, t.tm_min = 58, t.tm_isdst = -1;
    EXPECT_EQ(MTime(other + "/a.txt") / 2, mktime(&t) / 2);
    std::system(("rm -rf '" + other + "'").c_str());
}

// The missing part is the directory before the name, not the name itself. The move must stop with
// a message and leave the source where it was.
TEST(Move, IntoAMissingDirectorySaysSo) {
    ScenarioResult r = RunScenario(
        Mosk(ThreeFiles(), {},
             {Key("Down"), Key("F4"), Text("nowhere/a.txt"), Key("Enter"), Snap(), Key("Esc"), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "No such directory");
    EXPECT_EQ(r.File("a.txt"), "alpha");
}

// The loop reads snap 0 as the row 23 text and snap 1 as the marks afterwards. With Confirm off no
// question comes up, so that case takes two snaps in a row after the delete to fit the same
// checks.
TEST(Delete, ConfirmAnswersAndTheSwitch) {
    struct {
        const char* what;
        std::vector<HeadlessStep> steps;
        const char* question;
        bool aGone, bGone;
        const char* marks;
    } cases[] = {
        {"no: nothing deleted, marks cleared",
         {Key("Down"), Key("+"), Key("+"), Key("F2"), Snap(), Text("n"), Key("Enter"), Snap()},
         "OK to delete 2 marked files ?",
         false,
         false,
         "....."},
        {"yes: the marked files",
         {Key("Down"), Key("+"), Key("+"), Key("F2"), Snap(), Text("Y"), Key("Enter"), Settle(), Snap()},
         "OK to delete 2 marked files ?",
         true,
         true,
         "...."},
        {"the entry under the bar by name",
         {Key("Down"), Key("F2"), Snap(), Text("y"), Key("Enter"), Settle(), Snap()},
         "OK to delete a.txt ?",
         true,
         false,
         "...."},
        {"Confirm off deletes at once",
         {Key("Alt+F2"), Key("Down"), Key("Down"), Key("F2"), Settle(), Snap(), Snap()},
         "c.txt",
         false,
         true,
         "...."},  // the status row names the entry now under the bar
    };
    for (auto& c : cases) {
        c.steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(ThreeFiles(), {}, c.steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), c.question) << c.what;
        EXPECT_EQ(!r.HasFile("a.txt"), c.aGone) << c.what;
        EXPECT_EQ(!r.HasFile("b.txt"), c.bGone) << c.what;
        EXPECT_TRUE(r.HasFile("c.txt")) << c.what;
        // The expected text sets how many rows are looked at. It may be longer than the listing:
        // after a.txt and b.txt are deleted just ".." and c.txt remain, and the blank rows below
        // them read as '.'.
        EXPECT_EQ(Marks(r.snaps[1], (int)strlen(c.marks)), c.marks) << c.what;
    }
}

// Confirm is switched off and five "+" mark everything below "..". The walk stops at sub to show
// its message; the Enter after the first snap lets it go on to z.txt.
TEST(Delete, DirectoryIsRefusedOthersGoLinksGoAlone) {
    // Entries: .., a.txt, dirlink, link, sub, z.txt.
    std::vector<HeadlessStep> steps = {Key("Alt+F2"), Key("Down"), Key("+"),  Key("+"),  Key("+"),
                                       Key("+"),      Key("+"),    Key("F2"), Settle(),  Snap(),
                                       Key("Enter"),  Settle(),    Snap(),    Key("Esc")};
    ScenarioResult r = RunScenario(Mosk({{"a.txt", "a"}, {"z.txt", "z"}, {"sub/keep", "k"}},
                                        {Link("link", "sub/keep"), Link("dirlink", "sub")}, steps));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "Can't delete " + r.dir + "/sub");
    EXPECT_FALSE(r.HasFile("a.txt"));
    EXPECT_FALSE(r.HasFile("z.txt"));  // after the failure the walk went on
    struct stat st;
    // lstat looks at the link itself. With stat, a link left behind with its target deleted would
    // fail too and pass for a deleted one.
    EXPECT_NE(lstat((r.dir + "/link").c_str(), &st), 0);
    EXPECT_NE(lstat((r.dir + "/dirlink").c_str(), &st), 0);  // a link to a directory goes too
    EXPECT_EQ(r.File("sub/keep"), "k");                      // what the link led to stays
    EXPECT_EQ(ListNames(r.snaps[1]), (std::vector<std::string>{"..", "sub"}));
}

TEST(Rename, ToANewNameAndOntoAnExistingOne) {
    ScenarioResult r = RunScenario(Mosk(ThreeFiles(), {Dir("sub")},
                                        {Key("Down"), Key("F3"), Snap(), Text("sub/new.txt"), Key("Enter"), Key("Down"),
                                         Key("F3"), Text("c.txt"), Key("Enter"), Snap(), Key("Esc"), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    // A question longer than 40 columns shows its end behind a "~".
    std::string question = "Rename " + r.dir + "/a.txt to ? ";
    // Guards the substr below: with fewer than 39 characters, size() - 39 would wrap round to a
    // huge position and substr would throw.
    ASSERT_GT(question.size(), 40u);
    // The 40 columns hold "~" and the last 39 characters, so a question of 50 characters loses its
    // first 11. Prompt() has cut the blank that ends the question, so one is added back before
    // comparing.
    EXPECT_EQ(Prompt(r.snaps[0]) + " ", "~" + question.substr(question.size() - 39));
    EXPECT_EQ(r.snaps[0].cursorColumn, 40);
    EXPECT_EQ(r.File("sub/new.txt"), "alpha");
    EXPECT_FALSE(r.HasFile("a.txt"));
    // On POSIX systems rename() silently replaces an existing file, so the refusal has to come
    // from the tool. Both contents are checked to show that neither file was touched.
    EXPECT_EQ(Prompt(r.snaps[1]), "Can't rename!");
    EXPECT_EQ(r.File("b.txt"), "bravo");
    EXPECT_EQ(r.File("c.txt"), "charlie");
}

// Snap 0 has the question, snap 1 the screen right after the answer, the last one the listing.
// Marks are cleared when the change is made and stay when the answer is refused, so that it can be
// given again.
TEST(Attributes, ReadOnlyAndWhatThisSystemCannotDo) {
    struct {
        const char* what;
        const char* answer;
        const char* message;  // "" none
        bool readOnly;
        const char* marks;
    } cases[] = {
        {"+R-A sets read-only on every marked file", "+R-A", "", true, "...."},
        {"an unknown letter changes nothing and keeps the marks", "X", "", false, ".xx."},
        {"hidden cannot be set here", "+H", "H, S and A can't be changed on this system", false, ".xx."},
    };
    for (const auto& c : cases) {
        std::vector<HeadlessStep> steps = {Key("Down"), Key("+"),       Key("+"),     Key("Alt+F6"),
                                           Snap(),      Text(c.answer), Key("Enter"), Snap()};
        // Sent just when a message is waiting. Without one, Enter would open the entry under the
        // bar in the viewer and the last snap would not show the listing.
        if (*c.message) steps.push_back(Key("Enter"));
        steps.push_back(Settle());
        steps.push_back(Snap());
        steps.push_back(Key("Esc"));
        ScenarioResult r = RunScenario(Mosk(ThreeFiles(), {}, steps));
        ASSERT_SCENARIO_OK(r);
        EXPECT_EQ(Prompt(r.snaps[0]), "Enter  +- AHSR for 2 selected files:") << c.what;
        if (*c.message) { EXPECT_EQ(Prompt(r.snaps[1]), c.message) << c.what; }
        struct stat st;
        ASSERT_EQ(stat((r.dir + "/a.txt").c_str(), &st), 0);
        // Read-only here means that the owner's write bit is missing. Both marked files are
        // checked, since a change made to the first alone would otherwise go unnoticed.
        EXPECT_EQ((st.st_mode & S_IWUSR) == 0, c.readOnly) << c.what;
        ASSERT_EQ(stat((r.dir + "/b.txt").c_str(), &st), 0);
        EXPECT_EQ((st.st_mode & S_IWUSR) == 0, c.readOnly) << c.what;
        const ScreenShot& last = r.snaps.back();
        // Screen row 1 is "..", so row 2 is a.txt; column 45 shows 'R' for a read-only file and a
        // blank otherwise.
        EXPECT_EQ(last.Char(2, 45), c.readOnly ? 'R' : ' ') << c.what;
        EXPECT_EQ(Marks(last, 4), c.marks) << c.what;
    }
}

// Covers the lower-case letter and an entry that is under the bar but not marked. The first snap
// proves that the listing showed 'R' before the change.
TEST(Attributes, MinusRMakesAFileWritableAgain) {
    ScenarioResult r =
        RunScenario(Mosk({{"locked", "x"}}, {Mode("locked", 0444)},
                         {Snap(), Key("Down"), Key("Alt+F6"), Text("-r"), Key("Enter"), Settle(), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(r.snaps[0].Char(2, 45), 'R');
    EXPECT_EQ(r.snaps[1].Char(2, 45), ' ');
    struct stat st;
    ASSERT_EQ(stat((r.dir + "/locked").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

// One file for each result. "abcdefgh" and "abcdXfgh" part at the fifth letter, reported as
// character 4 because positions count from 0. "short" and "longer!" have 5 and 7 characters, so
// the length decides. only.txt has no partner in other.
TEST(Compare, ResultsPerFile) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"same.txt", "identical"},       {"diff.txt", "abcdefgh"},
        {"long.txt", "short"},           {"only.txt", "x"},
        {"other/same.txt", "identical"}, {"other/diff.txt", "abcdXfgh"},
        {"other/long.txt", "longer!"}};
    ScenarioResult r = RunScenario(Mosk(files, {},
                                        {Key("F6"), Key("Alt+F5"), Snap(), Text("other"), Key("Enter"), Settle(),
                                         Snap(), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "Compare 4 files with directory:");
    const ScreenShot& w = r.snaps[1];
    std::string other = r.dir + "/other/";
    // The window's text area is 44 columns wide from column 35, so it ends at column 78, between
    // the frame's columns 34 and 79.
    auto line = [&](int row) {
        std::string t = w.Text(row, 35, 44);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    // Cuts the expected text at the window's width, as a long directory path can make a line wider
    // than 44 columns. Blanks are trimmed after the cut, because the cut itself may fall just
    // behind a space.
    auto expect = [&](const std::string& text) {
        std::string t = text.substr(0, 44);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    // Listing order: diff, long, only, other (a directory, not marked), same.
    EXPECT_EQ(line(1), expect(other + "diff.txt differs at character 4"));
    EXPECT_EQ(line(2), expect(other + "long.txt is different length"));
    EXPECT_EQ(line(3), expect(other + "only.txt does not exist."));
    EXPECT_EQ(line(4), expect(other + "same.txt OK"));
    EXPECT_EQ(line(5), "... Press a key ...");
    EXPECT_EQ(w.Char(0, 34), 0xC9);
    EXPECT_EQ(w.Char(24, 79), 0xBC);
    EXPECT_EQ(w.Attr(1, 35), 0x30);
    // Afterwards the listing again, nothing marked.
    EXPECT_EQ(r.snaps[2].Char(0, 34) == 0xC9, false);
    // Six rows are ".." and the five entries, the directory other among them.
    EXPECT_EQ(Marks(r.snaps[2], 6), "......");
}

// Nothing is marked beforehand, so the compare takes a.txt from under the bar. After the message
// is put away it must not be left marked, or a later operation would work on it.
TEST(Compare, NoSuchDirectory) {
    ScenarioResult r = RunScenario(
        Mosk(ThreeFiles(), {},
             {Key("Down"), Key("Alt+F5"), Text("missing"), Key("Enter"), Snap(), Key("Enter"), Snap(), Key("Esc")}));
    ASSERT_SCENARIO_OK(r);
    EXPECT_EQ(Prompt(r.snaps[0]), "No such directory!");
    EXPECT_EQ(Marks(r.snaps[1], 4), "....");
}

}  // namespace
