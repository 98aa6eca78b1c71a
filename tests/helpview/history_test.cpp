// The back history ring.
#include "helpview/history.h"

#include <gtest/gtest.h>

namespace {

TEST(BackHistory, PopOfAnEmptyRingIsTheIndexTop) {
    BackHistory h{};
    HistoryClear(&h);
    HelpPlace p = HistoryPop(&h);
    EXPECT_EQ(p.page, 0);
    EXPECT_EQ(p.topLine, 0);
    EXPECT_EQ(HistorySize(&h), 0);
}

TEST(BackHistory, HoldsTheLastNineteenPlaces) {
    BackHistory h{};
    HistoryClear(&h);
    // Of 25 pushes the ring keeps 7 to 25. Deriving the line from the page (100 + i) shows that
    // both halves of a place stay together.
    for (int i = 1; i <= 25; i++) HistoryPush(&h, HelpPlace{i, 100 + i});
    EXPECT_EQ(HistorySize(&h), 19);
    for (int i = 25; i >= 7; i--) {
        HelpPlace p = HistoryPop(&h);
        EXPECT_EQ(p.page, i);
        EXPECT_EQ(p.topLine, 100 + i);
    }
    HelpPlace twentieth = HistoryPop(&h);
    EXPECT_EQ(twentieth.page, 0) << "the twentieth back finds the ring empty";
    EXPECT_EQ(twentieth.topLine, 0);
}

TEST(BackHistory, PushAfterPopsReusesSlots) {
    BackHistory h{};
    HistoryClear(&h);
    HistoryPush(&h, HelpPlace{1, 1});
    HistoryPush(&h, HelpPlace{2, 2});
    EXPECT_EQ(HistoryPop(&h).page, 2);
    HistoryPush(&h, HelpPlace{3, 3});
    EXPECT_EQ(HistoryPop(&h).page, 3);
    EXPECT_EQ(HistoryPop(&h).page, 1);
    EXPECT_EQ(HistorySize(&h), 0);
}

}  // namespace
