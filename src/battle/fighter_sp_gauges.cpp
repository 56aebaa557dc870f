/*
 * Keeps one gauge record per fighter slot, parallel to g_BtlPlayerPool: a fighter's position in
 * the pool selects its record, and the resets and the snapshot walk the records in that same
 * order.
 */
#include "battle/fighter_sp_gauges.h"

#include <array>

#include "chara/object_pools.h"

namespace {

std::array<BtlSpGaugeRecord, kBtlPlayerCount> g_spGauges;

}  // namespace

BtlSpGaugeRecord* BtlSpGauge_OfFighter(const PLAYER_DATA& fighter) {
    const ptrdiff_t index = &fighter - g_BtlPlayerPool;
    if (index < 0 || index >= kBtlPlayerCount) return nullptr;
    return &g_spGauges[size_t(index)];
}

void BtlSpGauges_InitAll() {
    for (BtlSpGaugeRecord& gauge : g_spGauges) {
        gauge = BtlSpGaugeRecord{};
        BtlPcGauge_Init(gauge);
    }
}

void BtlSpGauges_ResetRound() {
    for (BtlSpGaugeRecord& gauge : g_spGauges) BtlPcGauge_ResetRound(gauge);
}

size_t BtlSpGauges_Save(uint8_t* out, size_t room) {
    size_t used = 0;
    for (const BtlSpGaugeRecord& gauge : g_spGauges) {
        const size_t n = BtlPcGauge_SaveState(gauge, out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

size_t BtlSpGauges_Load(const uint8_t* in, size_t size) {
    // Checked for all records before the first is read, so a short block answers 0 and leaves
    // every gauge as it was.
    if (size < kSpGaugeSnapshotBytes * g_spGauges.size()) return 0;
    size_t used = 0;
    for (BtlSpGaugeRecord& gauge : g_spGauges) used += BtlPcGauge_LoadState(gauge, in + used, size - used);
    return used;
}
