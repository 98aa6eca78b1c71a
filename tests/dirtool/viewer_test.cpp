// The viewer's rows: formed forward from a row start and backward from the
// next one, on files of every line-end style, long lines and random bytes.
// Paging back must find exactly the row starts paging forward found.
#include "dirtool/viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Owns a file on disk for one scope; the destructor removes it.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& content) {
        // mkstemp writes the real name over the X characters, so the pattern is a writable array
        // and path is taken after the call.
        char pattern[] = "/tmp/viewer_test_XXXXXX";
        int fd = mkstemp(pattern);
        path = pattern;
        if (fd >= 0) {
            (void)!write(fd, content.data(), content.size());
            close(fd);
        }
    }
    ~TempFile() { unlink(path.c_str()); }
};

// Parallel lists: texts[i] is the row that begins at byte starts[i].
struct Rows {
    std::vector<int64_t> starts;
    std::vector<std::string> texts;
};

// Walks the file from byte 0, feeding each returned row start into the next call until a negative
// result says there are no more rows.
Rows Forward(ViewerFile* f) {
    Rows rows;
    uint8_t text[ViewerColumns];
    int64_t at = 0;
    for (;;) {
        int64_t next = ViewerLineForward(f, at, text);
        if (next < 0) break;
        // A row has to consume at least one byte, or this loop would never reach the end.
        EXPECT_GT(next, at);
        rows.starts.push_back(at);
        // The row buffer has no terminator, so its length is given. Blanks at the end are dropped,
        // so a row's own trailing blanks are not told apart from padding.
        std::string t((const char*)text, ViewerColumns);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        rows.texts.push_back(t);
        at = next;
    }
    return rows;
}

// A line end right after a full 80-column row belongs to that row, so 80 characters and LF give no
// empty row, while a second LF does give one. LF followed by CR is two line ends, unlike CR LF.
TEST(ViewerRows, FormedForward) {
    struct {
        const char* what;
        std::string content;
        std::vector<std::string> rows;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF CR makes an empty row between", "ab\n\rcd", {"ab", "", "cd"}},
        {"lone CR", "ab\rcd", {"ab", "cd"}},
        {"exactly 80 then LF", std::string(80, 'x') + "\nz", {std::string(80, 'x'), "z"}},
        {"exactly 80 then LF LF keeps one empty row", std::string(80, 'x') + "\n\nz", {std::string(80, 'x'), "", "z"}},
        {"81 characters", std::string(81, 'y'), {std::string(80, 'y'), "y"}},
        {"NUL", std::string("\0", 1), {"\xFA"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        TempFile file(c.content);
        // One ViewerFile serves every case, so it is closed before the next file is opened in it.
        static ViewerFile f;
        ASSERT_EQ(ViewerOpen(&f, file.path.c_str()), 0);
        EXPECT_EQ(Forward(&f).texts, c.rows) << c.what;
        ViewerClose(&f);
    }
}

// Backward from each row start gives the start of the row before it.
void ExpectBackwardMatches(const std::string& content, const char* what) {
    TempFile file(content);
    static ViewerFile f;
    ASSERT_EQ(ViewerOpen(&f, file.path.c_str()), 0);
    Rows rows = Forward(&f);
    for (size_t i = 1; i < rows.starts.size(); i++) {
        // Stops at the first mismatch, but a fatal assertion leaves just this helper; the calling
        // test goes on with its next content.
        ASSERT_EQ(ViewerLineBackward(&f, rows.starts[i]), rows.starts[i - 1])
            << what << ": row " << i << " of " << rows.starts.size();
    }
    // Going back from the first row stays at 0 and is not an error.
    if (!rows.starts.empty()) { EXPECT_EQ(ViewerLineBackward(&f, rows.starts[0]), 0); }
    ViewerClose(&f);
}

TEST(ViewerRows, BackwardFindsTheRowsForwardFound) {
    ExpectBackwardMatches("one\r\ntwo\r\n\r\nthree", "CR LF");
    ExpectBackwardMatches("one\ntwo\n\n\nthree\n", "LF");
    ExpectBackwardMatches("one\rtwo\r\rthree\r", "CR");
    // Rows of the first line start at 0, 80 and 160, and the next line at 201. Going back from 201
    // must give 160, not 201 - 80 = 121.
    ExpectBackwardMatches(std::string(200, 'L') + "\n" + std::string(80, 'e') + "\r\nx\n" + std::string(160, 'f'),
                          "long lines");
    // Lines across the 8192-byte block edges.
    std::string blocks;
    // Line lengths cycle from 0 to 189, so the edges at 8192, 16384, 24576 and 32768 fall at
    // varied places in a line.
    for (int i = 0; blocks.size() < 40000; i++)
        blocks += std::string(i % 190, (char)('a' + i % 26)) + (i % 2 ? "\r\n" : "\n");
    ExpectBackwardMatches(blocks, "across blocks");
}

TEST(ViewerRows, BackwardMatchesOnRandomBytes) {
    // The fixed seed repeats the same contents on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(12345);
    // Two of the six characters are line ends, which makes CR LF, LF CR and empty rows frequent.
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0', ' '};
    for (int round = 0; round < 40; round++) {
        std::string content;
        int length = (int)(random() % 3000);
        for (int i = 0; i < length; i++) {
            // Long runs without line ends now and then.
            content += random() % 50 == 0 ? std::string(random() % 300, 'r') : std::string(1, alphabet[random() % 6]);
        }
        ExpectBackwardMatches(content, ("random round " + std::to_string(round)).c_str());
    }
}

TEST(ViewerRows, OutsideTheFileIsNoByte) {
    TempFile file("abc");
    static ViewerFile f;
    ASSERT_EQ(ViewerOpen(&f, file.path.c_str()), 0);
    EXPECT_EQ(ViewerByte(&f, -1), -1);
    EXPECT_EQ(ViewerByte(&f, 3), -1);
    EXPECT_EQ(ViewerByte(&f, 2), 'c');
    uint8_t text[ViewerColumns];
    // A start equal to the file size gives -1, the result that ends the loop in Forward.
    EXPECT_EQ(ViewerLineForward(&f, 3, text), -1);
    ViewerClose(&f);
    EXPECT_EQ(ViewerOpen(&f, "/nonexistent/file"), -1);
}

}  // namespace
