/*
 * Grants a card item through the store's callbacks; a flag already set ends the grant early.
 */
#include "flow/customize_unlock.h"

namespace {
CustomizeUnlockStore g_store;
}

void CustomizeUnlock_SetStore(const CustomizeUnlockStore& store) { g_store = store; }

bool CustomizeUnlock_Grant(int32_t part, int32_t group, int32_t key) {
    const CustomizeUnlockStore& s = g_store;
    if (part < 0 || part >= kCardPartCount || group < 0 || group >= kUnlockGroups || key < 0 ||
        key >= kUnlockKeysPerGroup)
        return false;
    if (!s.findItem || !s.flag || !s.setFlag || !s.owns || !s.addOwned || s.flag(part, group, key)) return false;
    int32_t id = 0;
    // Looked up before the flag is set, so a key without an item row leaves the grid unchanged.
    if (!s.findItem(part, group, key, &id)) return false;
    s.setFlag(part, group, key);
    return !s.owns(part, id) && s.addOwned(part, id);
}
