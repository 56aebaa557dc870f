#include "battle/records/fighter_sp_gauges.h"

#include <iterator>


void BtlSpGauges_InitAll() {
    for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) {
        gauge = BtlSpGaugeRecord{};
        BtlPcGauge_Init(gauge);
    }
}

void BtlSpGauges_ResetRound() {
    for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) BtlPcGauge_ResetRound(gauge);
}

size_t BtlSpGauges_Save(uint8_t* out, size_t room) {
    size_t used = 0;
    for (const BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) {
        const size_t n = BtlPcGauge_SaveState(gauge, out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

size_t BtlSpGauges_Load(const uint8_t* in, size_t size) {
    if (size < kSpGaugeSnapshotBytes * std::size(g_BtlPlayerSpGauges)) return 0;
    size_t used = 0;
    for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) used += BtlPcGauge_LoadState(gauge, in + used, size - used);
    return used;
}
