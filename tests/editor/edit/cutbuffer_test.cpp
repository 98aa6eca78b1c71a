// The CutBuffer's size for a finished mark: grown to a large mark, shrunk
// back to its preferred size for a small one, and sized to the text itself
// where a mark starting beyond its line counts short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/heap.h"
#include "editor/edit/cutbuffer.h"
#include "editor/edit/marks.h"
#include "editor/screen/editstate.h"
#include "tests/editor/search/textfixture.h"

namespace {

class CutBufferSizing : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        // As the editor starts: the preferred size, empty.
        CutBuffer = (char*)HeapAlloc(CutBufferPreferredSize);
        ASSERT_NE(CutBuffer, nullptr);
        CutBuffer[0] = 0;
        CutBufferSize = CutBufferPreferredSize;
        BlockMode = false;
    }
    void TearDown() override {
        HeapFree(CutBuffer);
        CutBuffer = nullptr;
        CutBufferSize = 0;
        MarkDefined = MarkExtending = false;
        TextFixture::TearDown();
    }
    // Marks start..end (inclusive; an end column of -1 takes nothing of its
    // line), sizes the buffer and copies the mark into it.
    std::string Copy(EditPosition start, EditPosition end) {
        MarkStart = start;
        MarkEnd = end;
        MarkDefined = true;
        MarkExtending = false;
        EXPECT_EQ(PrepareCutBuffer(), 0);
        EXPECT_EQ(CopyMark(CutBuffer, CutBufferSize), 0);
        return CutBuffer;
    }
};

TEST_F(CutBufferSizing, GrowsToALargeMarkAndShrinksBackForASmallOne) {
    std::vector<std::string> lines;
    std::string big;
    for (int i = 0; i < 30; i++) {
        lines.push_back(std::string(99, 'a' + i % 26));
        big += lines.back() + "\n";
    }
    lines.push_back("rest of it");
    Load(lines);
    // Thirty lines of 99 with their line breaks: 2970 characters on 31
    // lines, so 3002 bytes.
    EXPECT_EQ(Copy({0, 0}, {30, -1}), big);
    EXPECT_EQ(CutBufferSize, 3002);
    EXPECT_EQ(Copy({30, 0}, {30, 9}), "rest of it");
    EXPECT_EQ(CutBufferSize, CutBufferPreferredSize);
    // A small mark while it is at its preferred size leaves it there.
    EXPECT_EQ(Copy({30, 0}, {30, 3}), "rest");
    EXPECT_EQ(CutBufferSize, CutBufferPreferredSize);
}

TEST_F(CutBufferSizing, AMarkStartingBeyondItsLineIsSizedToItsText) {
    std::vector<std::string> lines = {""};
    std::string middle;
    for (int i = 0; i < 5; i++) {
        lines.push_back(std::string(500, 'b'));
        middle += lines.back() + "\n";
    }
    lines.push_back(std::string(500, 'c'));
    Load(lines);
    const std::string copied = "\n" + middle + std::string(10, 'c');
    EXPECT_EQ(Copy({0, 10}, {6, 9}), copied);
    EXPECT_EQ(CutBufferSize, (int32_t)copied.size() + 1);
}

}  // namespace
