#include "flow/customize_unlock.h"

#include <algorithm>

CardPartUnlocks g_CardPartUnlocks[kCardPartCount];

bool CustomizeUnlock_Grant(int32_t part, int32_t group, int32_t key) {
    if (part < 0 || part >= kCardPartCount || group < 0 || group >= kUnlockGroups || key < 0 ||
        key >= kUnlockKeysPerGroup)
        return false;
    CardPartUnlocks& unlocks = g_CardPartUnlocks[part];
    uint8_t& flag = unlocks.grid[group * kUnlockKeysPerGroup + key];
    if (flag) return false;
    const auto row = std::find_if(unlocks.rows.begin(), unlocks.rows.end(), [&](const CardItemRow& r) {
        return r.unlockGroup == group && r.unlockKey == key;
    });
    if (row == unlocks.rows.end()) return false;
    flag = 1;
    if (std::find(unlocks.owned.begin(), unlocks.owned.end(), row->id) != unlocks.owned.end()) return false;
    unlocks.owned.push_back(row->id);
    return true;
}

void CustomizeUnlock_Reset() {
    for (CardPartUnlocks& unlocks : g_CardPartUnlocks) unlocks = CardPartUnlocks{};
}
