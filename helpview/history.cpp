// The back history ring of the help viewer. Indexes stay in 0..19.
#include "helpview/history.h"

void HistoryClear(BackHistory* history) {
    history->write = 0;
    history->oldest = 0;
}

void HistoryPush(BackHistory* history, HelpPlace place) {
    history->slots[history->write] = place;
    history->write = (history->write + 1) % HistorySlots;
    // Equal indexes would read as empty, so a full ring gives up its oldest place: write going
    // from 19 to 0 with oldest at 0 moves oldest to 1.
    if (history->write == history->oldest) { history->oldest = (history->oldest + 1) % HistorySlots; }
}

HelpPlace HistoryPop(BackHistory* history) {
    if (history->write == history->oldest) return HelpPlace{0, 0};
    // Adding HistorySlots keeps the step back from 0 non-negative: it gives 19.
    history->write = (history->write + HistorySlots - 1) % HistorySlots;
    return history->slots[history->write];
}

int HistorySize(const BackHistory* history) { return (history->write - history->oldest + HistorySlots) % HistorySlots; }
