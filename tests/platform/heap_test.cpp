// The budgeted heap: requests past the budget fail as results, a failed
// resize keeps the block and its bytes, and the figures add up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/platform/heap.h"

namespace {

struct Heap : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(HeapBlockCount(), 0) << "a test left blocks behind";
        HeapSetBudget(1000);
    }
    void TearDown() override { HeapSetBudget(HeapDefaultBudget); }
};

TEST_F(Heap, AllocationsCountAgainstTheBudgetWithOverhead) {
    struct Step {
        size_t size;
        bool fits;
        uint64_t usedAfter;
    } steps[] = {
        {500, true, 516}, {500, false, 516},  // 516 + 516 > 1000
        {400, true, 932}, {53, false, 932},   // 53 + 16 = 69 > 68 left
        {52, true, 1000},                     // exactly the rest
        {0, false, 1000},                     // even an empty block has its header
    };
    void* blocks[6] = {};
    int n = 0;
    for (const Step& s : steps) {
        void* b = HeapAlloc(s.size);
        EXPECT_EQ(b != nullptr, s.fits) << "size " << s.size;
        EXPECT_EQ(HeapUsed(), s.usedAfter) << "size " << s.size;
        EXPECT_EQ(HeapFreeTotal(), 1000 - s.usedAfter);
        if (b != nullptr) {
            EXPECT_EQ(HeapBlockSize(b), s.size);
            memset(b, 0x5A, s.size);  // the whole block is usable
            blocks[n++] = b;
        }
    }
    EXPECT_EQ(HeapBlockCount(), n);
    for (int i = 0; i < n; i++) HeapFree(blocks[i]);
    EXPECT_EQ(HeapUsed(), 0u);
    EXPECT_EQ(HeapBlockCount(), 0);
    EXPECT_EQ(HeapFreeTotal(), 1000u);
}

TEST_F(Heap, FailedResizeKeepsTheBlockAndItsBytes) {
    char* b = static_cast<char*>(HeapAlloc(100));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 100; i++) b[i] = (char)i;
    uint64_t used = HeapUsed();

    EXPECT_EQ(HeapResize(b, 2000), nullptr);
    EXPECT_EQ(HeapUsed(), used);
    EXPECT_EQ(HeapBlockSize(b), 100u);
    for (int i = 0; i < 100; i++) ASSERT_EQ(b[i], (char)i);

    // Growing within the budget keeps the bytes; the freed room is counted.
    char* grown = static_cast<char*>(HeapResize(b, 984));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(HeapUsed(), 1000u);
    for (int i = 0; i < 100; i++) ASSERT_EQ(grown[i], (char)i);
    char* shrunk = static_cast<char*>(HeapResize(grown, 10));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(HeapUsed(), 26u);
    EXPECT_EQ(HeapBlockSize(shrunk), 10u);
    for (int i = 0; i < 10; i++) ASSERT_EQ(shrunk[i], (char)i);
    EXPECT_EQ(HeapBlockCount(), 1);
    HeapFree(shrunk);
}

TEST_F(Heap, EdgeRequests) {
    void* empty = HeapAlloc(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(HeapBlockSize(empty), 0u);
    EXPECT_EQ(HeapUsed(), HeapBlockOverhead);

    void* fromNull = HeapResize(nullptr, 8);
    ASSERT_NE(fromNull, nullptr);
    EXPECT_EQ(HeapBlockCount(), 2);

    // Sizes that would wrap the arithmetic fail, they do not allocate.
    HeapSetBudget(HeapDefaultBudget);
    EXPECT_EQ(HeapAlloc((size_t)-1), nullptr);
    EXPECT_EQ(HeapAlloc((size_t)-1 - 8), nullptr);
    EXPECT_EQ(HeapResize(fromNull, (size_t)-1), nullptr);
    EXPECT_EQ(HeapBlockSize(fromNull), 8u);

    HeapFree(nullptr);
    EXPECT_EQ(HeapBlockSize(nullptr), 0u);
    HeapFree(empty);
    HeapFree(fromNull);
    EXPECT_EQ(HeapBlockCount(), 0);
}

TEST_F(Heap, BudgetLoweredBelowUseRefusesUntilFreed) {
    void* a = HeapAlloc(600);
    ASSERT_NE(a, nullptr);
    HeapSetBudget(300);
    EXPECT_EQ(HeapBudget(), 300u);
    EXPECT_EQ(HeapFreeTotal(), 0u);
    EXPECT_EQ(HeapAlloc(1), nullptr);
    // Shrinking is still allowed only when it ends within the budget.
    EXPECT_EQ(HeapResize(a, 400), nullptr);
    void* b = HeapResize(a, 200);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(HeapFreeTotal(), 300u - 216u);
    HeapFree(b);
    EXPECT_EQ(HeapFreeTotal(), 300u);
}

}  // namespace
