#include "chara/player_records.h"

#include <algorithm>

void InputHistory_Clear(InputHistory& history) {
    history.cursor = 0;
    history.length = 0;
    std::fill(history.entries.begin(), history.entries.end(), InputHistoryEntry{});
}

void BtlAura_Reset(BtlAura& aura) { aura = BtlAura{}; }
