/*
 * Keeps the pages in place and reorders only an array of their indices, newest first; SetPage
 * files into that order and FindPage searches it.
 */
#include "net/rooms/chara_pages.h"

void NetCharaPages::Clear() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i].Clear();
        order_[i] = uint8_t(i);
    }
}

int32_t NetCharaPages::SetPage(uint32_t battleId, uint16_t side, const NetMatchEntry& entry) {
    int32_t at = kNetCharaPages - 1;
    for (int32_t i = 0; i < kNetCharaPages; ++i) {
        const NetCharaPage& page = At(i);
        // Written pages move to the front, so free ones lie behind them and a battle's own page is
        // met before a free one.
        if (!page.used || page.battleId == battleId) {
            at = i;
            break;
        }
    }
    // Order 3, 1, 0 with a hit at position 2 becomes 0, 3, 1.
    const uint8_t taken = order_[size_t(at)];
    for (int32_t i = at; i > 0; --i) order_[size_t(i)] = order_[size_t(i - 1)];
    order_[0] = taken;
    NetCharaPage& page = pages_[taken];
    if (!page.used || page.battleId != battleId) page.Clear();
    page.used = 1;
    page.battleId = battleId;
    page.entry[side & 1] = entry;
    return at;
}

const NetCharaPage* NetCharaPages::FindPage(uint32_t battleId, int32_t* position) const {
    for (int32_t i = 0; i < kNetCharaPages; ++i) {
        if (!At(i).Complete(battleId)) continue;
        if (position) *position = i;
        return &At(i);
    }
    return nullptr;
}
