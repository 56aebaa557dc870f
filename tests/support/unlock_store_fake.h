// An in-memory stand-in for where card-part grants read and write
// (flow/customize_unlock.h): per part its item rows, its unlock grid and its
// owned list, which a test fills and reads back. Installing it hands the
// grant these tables; Uninstall leaves the grant without a store again.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "flow/customize_unlock.h"

struct FakeUnlockRow {
    int32_t id = 0;
    int32_t group = 0;
    int32_t key = -1;  // -1: not won by play
};

struct FakeUnlockPart {
    std::vector<FakeUnlockRow> rows;
    uint8_t grid[kUnlockGroups * kUnlockKeysPerGroup] = {};
    std::vector<int32_t> owned;
    size_t ownedMax = 256;
};

inline FakeUnlockPart g_FakeUnlockParts[kCardPartCount];

inline void FakeUnlockStore_Install() {
    for (FakeUnlockPart& part : g_FakeUnlockParts) part = FakeUnlockPart{};
    CustomizeUnlockStore store;
    store.findItem = [](int32_t part, int32_t group, int32_t key, int32_t* id) {
        for (const FakeUnlockRow& row : g_FakeUnlockParts[part].rows)
            if (row.group == group && row.key == key) {
                *id = row.id;
                return true;
            }
        return false;
    };
    store.flag = [](int32_t part, int32_t group, int32_t key) {
        return g_FakeUnlockParts[part].grid[group * kUnlockKeysPerGroup + key] != 0;
    };
    store.setFlag = [](int32_t part, int32_t group, int32_t key) {
        g_FakeUnlockParts[part].grid[group * kUnlockKeysPerGroup + key] = 1;
    };
    store.owns = [](int32_t part, int32_t id) {
        const std::vector<int32_t>& owned = g_FakeUnlockParts[part].owned;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    };
    store.addOwned = [](int32_t part, int32_t id) {
        FakeUnlockPart& p = g_FakeUnlockParts[part];
        if (p.owned.size() >= p.ownedMax) return false;
        p.owned.push_back(id);
        return true;
    };
    CustomizeUnlock_SetStore(store);
}

inline void FakeUnlockStore_Uninstall() { CustomizeUnlock_SetStore(CustomizeUnlockStore{}); }
