/*
 * Fills the caller's array in pool order and sorts afterwards, so a short capacity cuts off late
 * pool entries whatever their priority.
 */
#include "battle/impact/collision_list.h"

#include "chara/objects/object_pools.h"
#include "chara/objects/small_sort.h"

int32_t BtlObj_GatherCollisionList(CHARA_DATA** out, int32_t capacity) {
    int32_t count = 0;
    for (PLAYER_DATA& player : g_BtlPlayerPool)
        if (count < capacity && player.IsLive()) out[count++] = &player;
    SmallStableSort(out, out + count, [](const CHARA_DATA* a, const CHARA_DATA* b) { return a->drawPrio > b->drawPrio; });
    return count;
}
