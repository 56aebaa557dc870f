// The character table as the staged sample game has it: its two fighters,
// kesra (id 0) and ombrel (id 1), both playable, for picture tests that show
// the fighters' faces, pictures or avatars of the online screens.
#pragma once
#include "battle/records/chara_table.h"

inline void SampleFighters_UseTable() {
    g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
    g_BtlCharaTable.entries[0].nameShort = "kesra";
    g_BtlCharaTable.entries[1].nameShort = "ombrel";
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
    g_BtlCharaTable.order = {0, 1};
}
