// Loading by name: reading files with their messages and InfoBox, names
// that are not ordinary files, load-or-create, the command-line loader with
// wildcards and the four-file limit, and inserting a file at a position.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/files/diskstate.h"
#include "editor/files/load.h"
#include "editor/options/options.h"
#include "editor/screen/editstate.h"
#include "editor/screen/windows.h"
#include "editor/text/filebuffer.h"
#include "editor/text/linestore.h"
#include "tests/editor/files/workdir.h"

namespace {

using Strings = std::vector<std::string>;

// Calls the loading functions directly, with the editor's boxes replaced by functions that record
// what they are told and give a prepared answer. Messages, questions and prompts share one list,
// so a test can check their wording and their order together. The fixture resets these globals,
// the options and the file and window tables before a test, and the files themselves live in a
// work directory. The tests go from reading one file, through the command-line loader, to
// inserting a file into a buffer.
Strings Said;                 // every message and question, in order
Strings InfoTexts;            // InfoBox openings
int InfoOpen = 0;             // open minus close
bool Answer = true;           // what AskYesNo answers
const char* Typed = nullptr;  // what the file-name prompt gets

uint16_t RecordWait(const char* text) {
    Said.push_back(text);
    return 0x101B;
}
bool RecordAsk(const char* text) {
    Said.push_back(text);
    return Answer;
}
int RecordInfo(const char* text, int operation) {
    // Operation 1 counts as an opening and any other value as a closing, so a load that returned
    // early with its box still up would leave InfoOpen above 0.
    if (operation == 1) {
        InfoTexts.push_back(text);
        InfoOpen++;
    } else {
        InfoOpen--;
    }
    return 0;
}
// Answers the file-name prompt the way the loader expects it: the name goes into the shared
// FileNameBuffer and its length is returned, with 0 for a cancelled prompt. A name too long for
// the buffer is cut, and the length is that of the cut name.
int RecordPrompt(const char* question) {
    Said.push_back(question);
    if (Typed == nullptr) return 0;
    snprintf(FileNameBuffer, FileNameBufferSize, "%s", Typed);
    return static_cast<int>(strlen(FileNameBuffer));
}

// Copies the text of the lines, so the result can be compared even after the buffer has been freed
// or changed. A buffer without lines gives an empty list.
Strings Lines(const FileBuffer* f) {
    Strings out;
    for (int32_t i = 0; i < f->lineCount; i++) out.push_back(LineTextOf(f, i));
    return out;
}

class Loading : public ::testing::Test {
protected:
    WorkDirectory work;
    void SetUp() override {
        work.Enter();
        // The boxes have to be in place before a test loads anything, since a message is part of
        // what most loads are checked for.
        Hooks.load = LoadBoxes{RecordWait, RecordAsk, RecordInfo, RecordPrompt};
        Hooks.lineStoreMessage = RecordWait;
        Hooks.lineStoreWait = RecordWait;
        Said.clear();
        InfoTexts.clear();
        InfoOpen = 0;
        Answer = true;
        Typed = nullptr;
        ResetOptions();
        for (Bookmark& b : Bookmarks) b = Bookmark{-1, -1, 0};
        FileCount = 0;
        SetCurrentFile(0);
        for (FileBuffer& f : FileTable) ClearFileBuffer(&f);
        // The insertion tests set and read the cursor line through CurrentWindow, so one window
        // must exist before they run.
        WindowCount = 1;
        WindowTable[0] = EditWindow{1, 23, 0, 79, 0, 0, 0, 0, 0, 0, 0x17};
        CurrentWindowIndex = 0;
        CurrentWindow = &WindowTable[0];
    }
    void TearDown() override {
        // Text is freed before its buffer is cleared, the order these tests keep wherever they do
        // both.
        for (FileBuffer& f : FileTable) {
            FreeFileText(&f);
            ClearFileBuffer(&f);
        }
        FileCount = 0;
        CurrentWindow = nullptr;
        work.Leave();
    }
    void Write(const std::string& name, const std::string& bytes) { WorkDirectory::Write(name, bytes); }
};

TEST_F(Loading, ReadsAFileWithItsBoxAndName) {
    Write("letter.txt", "Dear Sir\r\n\r\nYours\r\n");
    FileBuffer* f = &FileTable[0];
    // Set beforehand to show that reading a file resets the mark.
    f->modified = 1;
    ASSERT_EQ(ReadFile("letter.txt", f), 0);
    EXPECT_EQ(Lines(f), (Strings{"Dear Sir", "", "Yours"}));
    EXPECT_STREQ(f->name, "letter.txt");
    EXPECT_EQ(f->modified, 0);
    EXPECT_EQ(f->readOnly, 0);
    EXPECT_EQ(InfoTexts, (Strings{"Reading letter.txt"}));
    EXPECT_EQ(InfoOpen, 0);
    EXPECT_TRUE(Said.empty());
}

// A NUL becomes character 250, which can be undone as long as the file has no 250 of its own. When
// it has both, the two can no longer be told apart, so the buffer is marked read-only. A 250
// without any NUL brings neither a message nor the mark.
TEST_F(Loading, NulBytesAreReported) {
    Write("nul.bin", std::string("a\0b\n", 4));
    Write("both.bin", std::string("a\0b\xFA\n", 5));
    Write("dot.bin", "\xFA\n");
    ASSERT_EQ(ReadFile("nul.bin", &FileTable[0]), 0);
    // The literal is in two pieces because b is a hex digit and would otherwise be taken into the
    // \xFA escape.
    EXPECT_EQ(Lines(&FileTable[0]), (Strings{"a\xFA"
                                             "b"}));
    EXPECT_EQ(FileTable[0].readOnly, 0);
    ASSERT_EQ(ReadFile("both.bin", &FileTable[1]), 0);
    EXPECT_EQ(FileTable[1].readOnly, 1);
    ASSERT_EQ(ReadFile("dot.bin", &FileTable[2]), 0);
    EXPECT_EQ(FileTable[2].readOnly, 0);
    EXPECT_EQ(Said, (Strings{
                        "nul.bin contains ASCII nuls which have\nbeen changed to character 250 (\xFA)",
                        "both.bin contains both ASCII nuls and\ncharacter 250. Current file has been marked readonly.",
                    }));
}

TEST_F(Loading, OnlyOrdinaryFilesAreOpened) {
    ASSERT_EQ(mkdir("adir", 0755), 0);
    ASSERT_EQ(mkfifo("apipe", 0644), 0);  // reading it would block: never opened
    const char* names[] = {"adir", "apipe", "/dev/zero", "COM1", "missing.txt", ""};
    for (const char* name : names) {
        Said.clear();
        // A refused name gives -1 and exactly one message, and leaves the buffer without lines and
        // no box open. The empty name goes the same way.
        EXPECT_EQ(ReadFile(name, &FileTable[0]), -1) << name;
        EXPECT_EQ(Said, (Strings{std::string("Can't open ") + name})) << name;
        EXPECT_EQ(FileTable[0].lineCount, 0) << name;
        EXPECT_EQ(InfoOpen, 0) << name;
    }
    // POSIX open() accepts a directory for reading, so the refusal needs a check of its own, and
    // it is made in OpenForReading too.
    EXPECT_EQ(OpenForReading("adir", "rb", true), -1);
}

TEST_F(Loading, LongLinesLoadWhole) {
    Write("long.txt", "short\n" + std::string(600, 'x') + "\n");
    ASSERT_EQ(ReadFile("long.txt", &FileTable[0]), 0);
    EXPECT_TRUE(Said.empty());
    EXPECT_EQ(Lines(&FileTable[0]), (Strings{"short", std::string(600, 'x')}));
    EXPECT_EQ(FileTable[0].readOnly, 0);
    EXPECT_EQ(InfoOpen, 0);
    // Trailing blanks are kept unless stripping is asked for.
    Write("blanks.txt", std::string(500, 'y') + std::string(100, ' ') + "\n");
    ASSERT_EQ(ReadFile("blanks.txt", &FileTable[1]), 0);
    EXPECT_EQ(Lines(&FileTable[1]), (Strings{std::string(500, 'y') + std::string(100, ' ')}));
    // The switch takes effect at the next read: the same file, 600 characters with its blanks, now
    // gives a line of 500.
    SetOptionSwitch(SwitchStripTrailingBlanks, true);
    ASSERT_EQ(ReadFile("blanks.txt", &FileTable[2]), 0);
    EXPECT_EQ(Lines(&FileTable[2]), (Strings{std::string(500, 'y')}));
    EXPECT_TRUE(Said.empty());
}

TEST_F(Loading, APartReadIsKeptButNeverWritten) {
    std::string text;
    for (int i = 0; i < 3000; i++) text += "line " + std::to_string(i) + "\n";
    Write("big.txt", text);
    // The 3000 lines hold 25,890 characters without their line feeds, more than the 16,384 bytes
    // left, so memory runs out partway through.
    HeapSetBudget(HeapUsed() + 16384);
    // A part read still returns 0; the message and the read-only mark are what tell it from a
    // whole one.
    ASSERT_EQ(ReadFile("big.txt", &FileTable[0]), 0);
    HeapSetBudget(HeapDefaultBudget);
    ASSERT_EQ(Said.size(), 1u);
    // Which message appears depends on which allocation meets the limit first.
    EXPECT_TRUE(Said[0] == "Out of memory l.a." || Said[0] == "Out of memory m.l.") << Said[0];
    EXPECT_GT(FileTable[0].lineCount, 1);
    EXPECT_LT(FileTable[0].lineCount, 3000);
    EXPECT_STREQ(LineTextOf(&FileTable[0], FileTable[0].lineCount - 1),
                 ("line " + std::to_string(FileTable[0].lineCount - 1)).c_str());
    // Writing this buffer back would cut the file down to the lines that fitted, hence the mark.
    EXPECT_EQ(FileTable[0].readOnly, 1);
    EXPECT_EQ(InfoOpen, 0);
}

TEST_F(Loading, ExpandTabsFollowsTheOptions) {
    Write("tabs.txt", "a\tb\n");
    SetOptionSwitch(SwitchExpandTabs, true);
    ASSERT_EQ(ReadFile("tabs.txt", &FileTable[0]), 0);
    // The a fills column 0 and the tab reaches to column 3, giving two blanks: the default spacing
    // is 3. With the negative spacing below, the tab shrinks to a single blank.
    EXPECT_EQ(Lines(&FileTable[0]), (Strings{"a  b"}));
    SettingValues[SettingTabSpacing] = -4;  // as a dialog might leave it
    ASSERT_EQ(ReadFile("tabs.txt", &FileTable[1]), 0);
    EXPECT_EQ(Lines(&FileTable[1]), (Strings{"a b"}));
}

TEST_F(Loading, LoadOrCreate) {
    Answer = false;
    // Declining has its own result, -2, apart from the -1 that ReadFile gives for a file it can't
    // open.
    EXPECT_EQ(LoadOrCreate("new.txt", &FileTable[0]), -2);
    EXPECT_EQ(Said, (Strings{"new.txt does not exist. Create it?"}));
    Answer = true;
    ASSERT_EQ(LoadOrCreate("new.txt", &FileTable[0]), 0);
    EXPECT_EQ(Lines(&FileTable[0]), (Strings{""}));
    EXPECT_STREQ(FileTable[0].name, "new.txt");
    EXPECT_NE(access("new.txt", F_OK), 0);  // nothing written until saved
    Write("old.txt", "x");
    Said.clear();
    ASSERT_EQ(LoadOrCreate("old.txt", &FileTable[1]), 0);
    EXPECT_TRUE(Said.empty());
    EXPECT_EQ(Lines(&FileTable[1]), (Strings{"x"}));
}

TEST_F(Loading, CommandLineWildcardsStopAtFourFiles) {
    for (int i = 0; i < 6; i++) Write("f" + std::to_string(i) + ".txt", "text " + std::to_string(i));
    Write(".hidden.txt", "h");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    Write("sub/s.txt", "in sub");
    char* argv[] = {const_cast<char*>("ko"), const_cast<char*>("f*.txt"), const_cast<char*>("sub/s.txt")};
    ASSERT_EQ(LoadCommandLineFiles(3, argv), 0);
    EXPECT_EQ(FileCount, 4);
    // The limit is reported once, though two more matches and sub/s.txt were still to come.
    EXPECT_EQ(Said, (Strings{"Maximum possible number of\nfiles has been loaded"}));
    // Which four of the six are loaded depends on the directory's order, so each is checked
    // against the digit in its own name: f3.txt must hold text 3.
    for (int i = 0; i < 4; i++) {
        std::string name = FileTable[i].name;
        EXPECT_EQ(name.size(), 6u);
        EXPECT_EQ(Lines(&FileTable[i]), (Strings{"text " + name.substr(1, 1)}));
    }
}

TEST_F(Loading, CommandLineMixesMatchesDirectoriesAndNewNames) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    Write("sub/a.txt", "A");
    Write("sub/b.txt", std::string(700, 'b'));
    Write(".rc", "dot file");
    Answer = false;
    char* argv[] = {const_cast<char*>("ko"), const_cast<char*>("sub"), const_cast<char*>("sub/?.txt"),
                    const_cast<char*>("nothere.txt"), const_cast<char*>(".rc")};
    ASSERT_EQ(LoadCommandLineFiles(5, argv), 0);
    // Of the four arguments, sub is refused and nothere.txt declined; the pattern gives two files
    // and .rc one.
    ASSERT_EQ(FileCount, 3);
    // Both matches, in the directory's order; the long line loads.
    EXPECT_EQ((std::set<std::string>{FileTable[0].name, FileTable[1].name}),
              (std::set<std::string>{"sub/a.txt", "sub/b.txt"}));
    EXPECT_STREQ(FileTable[2].name, ".rc");  // named exactly, a dot file loads
    // The directory cannot be opened; nothere.txt is declined.
    ASSERT_GE(Said.size(), 2u);
    // The messages follow the order of the arguments, and a failed one doesn't stop those after
    // it.
    EXPECT_EQ(Said[0], "Can't open sub");
    EXPECT_EQ(Said[1], "nothere.txt does not exist. Create it?");
    for (FileBuffer& f : FileTable) {
        FreeFileText(&f);
        ClearFileBuffer(&f);
    }
    // Nothing loadable: -1, the caller ends the editor.
    FileCount = 0;
    char* none[] = {const_cast<char*>("ko"), const_cast<char*>("nothere.txt")};
    EXPECT_EQ(LoadCommandLineFiles(2, none), -1);
    EXPECT_EQ(FileCount, 0);
}

TEST_F(Loading, WithoutArgumentsTheUserIsAsked) {
    char* argv[] = {const_cast<char*>("ko")};
    // The default name then goes through the same question as any other missing file, and Answer
    // is still true here.
    Typed = nullptr;  // cancelled: noname.txt
    ASSERT_EQ(LoadCommandLineFiles(1, argv), 0);
    EXPECT_EQ(FileCount, 1);
    EXPECT_STREQ(FileTable[0].name, "noname.txt");
    EXPECT_EQ(Said, (Strings{"File to edit ? ", "noname.txt does not exist. Create it?"}));
    FreeFileText(&FileTable[0]);
    FileCount = 0;
    Write("given.txt", "given");
    Typed = "given.txt";
    Said.clear();
    ASSERT_EQ(LoadCommandLineFiles(1, argv), 0);
    EXPECT_EQ(Lines(&FileTable[0]), (Strings{"given"}));
    FreeFileText(&FileTable[0]);
    FileCount = 0;
    Typed = "other.txt";
    Answer = false;
    // other.txt doesn't exist and is declined, so no file is left to edit.
    EXPECT_EQ(LoadCommandLineFiles(1, argv), -1);
}

// Inserting bytes at line and column, both counted from 0, must turn the lines of before into
// those of after.
struct InsertCase {
    const char* name;
    Strings before;
    int32_t line, column;
    std::string bytes;
    bool expandTabs;
    Strings after;
};

// CR LF and LF CR each end one line, while two CRs end two: in the pairs row, a is followed by LF
// CR twice and b by CR CR, and each gives one empty line. A final terminator leaves the tail on a
// line of its own, even an empty tail. Tabs count from the start of the line, not of the inserted
// text: after the a, the first tab fills two blanks, and on the next line three.
TEST_F(Loading, InsertingAFileAtAPosition) {
    const InsertCase cases[] = {
        {"CR LF in the middle", {"1234"}, 0, 2, "x\r\ny", false, {"12x", "y34"}},
        {"plain text", {"1234"}, 0, 2, "ab", false, {"12ab34"}},
        {"final terminator", {"1234"}, 0, 4, "ab\n", false, {"1234ab", ""}},
        {"at the start", {"one", "two"}, 1, 0, "a\nb\n", false, {"one", "a", "b", "two"}},
        {"past the end goes to the end", {"12"}, 0, 9, "x", false, {"12x"}},
        {"empty file", {"12"}, 0, 1, "", false, {"12"}},
        {"pairs and empty lines", {""}, 0, 0, "a\n\r\n\rb\r\rc", false, {"a", "", "b", "", "c"}},
        {"tabs from the line start", {"ab"}, 0, 1, "\tx\n\ty", true, {"a  x", "   yb"}},
        {"NUL as 250", {""}, 0, 0, std::string("n\0", 2), false, {"n\xFA"}},
    };
    for (const InsertCase& c : cases) {
        FileBuffer* f = &FileTable[0];
        FreeFileText(f);
        ClearFileBuffer(f);
        FileCount = 1;
        // InsertText and InsertFileAt take no buffer and work on the current file, so it is chosen
        // before the lines are built.
        SetCurrentFile(0);
        for (const std::string& l : c.before) {
            ASSERT_EQ(AppendEmptyLine(f), 0);
            ASSERT_EQ(InsertText(l.data(), static_cast<int32_t>(l.size()), 0, f->lineCount - 1), 0);
        }
        Write("in.txt", c.bytes);
        SetOptionSwitch(SwitchExpandTabs, c.expandTabs);
        CurrentWindow->cursorLine = c.line;
        Said.clear();
        ASSERT_EQ(InsertFileAt("in.txt", c.line, c.column), 0) << c.name;
        EXPECT_EQ(Lines(f), c.after) << c.name;
        // The cursor stays on the line where the insertion began, however many lines came in.
        EXPECT_EQ(CurrentWindow->cursorLine, c.line) << c.name;
        EXPECT_EQ(InfoTexts.back(), "Reading...");
        EXPECT_EQ(InfoOpen, 0);
    }
}

TEST_F(Loading, InsertKeepsCapacitiesAndFollowers) {
    FileBuffer* f = &FileTable[0];
    FileCount = 1;
    ASSERT_EQ(CreateBlankBuffer("x", f), 0);
    ASSERT_EQ(InsertText("1234", 4, 0, 0), 0);
    ASSERT_EQ(AppendEmptyLine(f), 0);
    Bookmarks[0] = {0, 1, 0};
    Write("in.txt", "x\r\ny\r\nz");
    ASSERT_EQ(InsertFileAt("in.txt", 0, 2), 0);
    EXPECT_EQ(Lines(f), (Strings{"12x", "y", "z34", ""}));
    EXPECT_EQ(Bookmarks[0].line, 3);
    // As splitting and typing would leave them: the first line keeps its
    // capacity, each new line starts at tail + 20.
    EXPECT_EQ(EntryCapacity(*LineEntryAt(f, 0)), 5);
    // The tail is 34, two characters, so a new line starts at 2 + 20 = 22. The middle line has
    // that size too, though it ends up holding just y.
    EXPECT_EQ(EntryCapacity(*LineEntryAt(f, 1)), 22);
    EXPECT_EQ(EntryCapacity(*LineEntryAt(f, 2)), 22);
}

TEST_F(Loading, InsertStopsCleanlyWithoutMemory) {
    FileBuffer* f = &FileTable[0];
    FileCount = 1;
    ASSERT_EQ(CreateBlankBuffer("x", f), 0);
    ASSERT_EQ(InsertText("ab", 2, 0, 0), 0);
    std::string many;
    for (int i = 0; i < 5000; i++) many += "line\n";
    Write("in.txt", many);
    // The text alone is 5000 times 4, or 20,000 characters, so the budget can't also cover what
    // the lines need besides.
    HeapSetBudget(HeapUsed() + 20000);
    // Unlike a part read by ReadFile, a part insertion returns -1, but the lines that got in stay.
    EXPECT_EQ(InsertFileAt("in.txt", 0, 1), -1);
    HeapSetBudget(HeapDefaultBudget);
    ASSERT_FALSE(Said.empty());
    // Compared with the last message, since others about memory may come before it.
    EXPECT_EQ(Said.back(), "Can't complete file read");
    Strings lines = Lines(f);
    ASSERT_GE(lines.size(), 2u);
    // The a before the cursor joins the first inserted line.
    EXPECT_EQ(lines.front(), "aline");
    EXPECT_EQ(lines.back().substr(lines.back().size() - 1), "b");  // the tail is kept
    EXPECT_EQ(InfoOpen, 0);
}

}  // namespace
