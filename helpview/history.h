// The back history of the help viewer: a ring of 20 places (page, top
// line). Equal write and oldest indexes mean empty, so at most 19 places
// are held; pushing onto a full ring drops the oldest place.
#pragma once

constexpr int HistorySlots = 20;

struct HelpPlace {
    int page;
    int topLine;
};

struct BackHistory {
    HelpPlace slots[HistorySlots];
    int write;
    int oldest;
};

void HistoryClear(BackHistory* history);
void HistoryPush(BackHistory* history, HelpPlace place);
// The place last pushed, taken off the ring; page 0, top line 0 when empty.
HelpPlace HistoryPop(BackHistory* history);
int HistorySize(const BackHistory* history);
