#include "battle/camera/draw_order.h"

#include <algorithm>

#include "chara/objects/battle_object.h"
#include "chara/objects/update_list.h"

namespace {
int32_t Bucket(const CHARA_DATA& object) {
    return std::clamp<int32_t>(object.drawPrio, 0, kDrawPriorityBuckets - 1);
}

// A counting sort: no allocation per frame, and the same order a list of
// buckets with each object pushed at its bucket's head would give.
int32_t g_bucketStart[kDrawPriorityBuckets];
}  // namespace

void BtlDrawOrder_AssignList(CHARA_DATA* const* objects, int32_t count) {
    // Only the buckets between the lowest and the highest priority in use are
    // counted: a battle's few dozen objects would otherwise pay for all 2000.
    if (count <= 0) return;
    int32_t low = kDrawPriorityBuckets;
    int32_t high = -1;
    for (int32_t i = 0; i < count; ++i) {
        low = std::min(low, Bucket(*objects[i]));
        high = std::max(high, Bucket(*objects[i]));
    }
    std::fill(g_bucketStart + low, g_bucketStart + high + 1, 0);
    for (int32_t i = 0; i < count; ++i) ++g_bucketStart[Bucket(*objects[i])];
    int32_t next = 0;
    for (int32_t bucket = low; bucket <= high; ++bucket) {
        const int32_t size = g_bucketStart[bucket];
        g_bucketStart[bucket] = next;
        next += size;
    }
    // Walking the list backwards gives later objects the lower numbers.
    for (int32_t i = count - 1; i >= 0; --i) objects[i]->drawOrder = g_bucketStart[Bucket(*objects[i])]++;
}

void BtlDrawOrder_Assign() {
    static CHARA_DATA* live[kBtlUpdateListCapacity];
    int32_t count = 0;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i)) live[count++] = object;
    BtlDrawOrder_AssignList(live, count);
}
