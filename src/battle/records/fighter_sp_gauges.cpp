/*
 * Applies one gauge operation to each pooled record in turn; BtlSpGauges_InitAll must come before
 * the first round reset, which keeps the maximum.
 */
#include "battle/records/fighter_sp_gauges.h"

#include "files/snapshot_archive.h"

void BtlSpGauges_InitAll() {
    for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) {
        gauge = BtlSpGaugeRecord{};
        BtlPcGauge_Init(gauge);
    }
}

void BtlSpGauges_ResetRound() {
    for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) BtlPcGauge_ResetRound(gauge);
}

namespace {

// Shared by saving and loading, so both walk the records in the same order.
constexpr auto kVisitSpGauges = [](auto& ar, auto& gauges) {
    for (auto& gauge : gauges) ar.Block(gauge, BtlPcGauge_SaveState, BtlPcGauge_LoadState);
};

}  // namespace

size_t BtlSpGauges_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitSpGauges, g_BtlPlayerSpGauges); }

size_t BtlSpGauges_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSpGauges, g_BtlPlayerSpGauges);
}
