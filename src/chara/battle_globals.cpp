#include "chara/battle_globals.h"

#include <iterator>

#include "chara/battle_flow_state.h"
#include "chara/object_pools.h"
#include "chara/pressure_meter.h"
#include "chara/stop_time.h"
#include "chara/update_list.h"

namespace {

void ResetSideRecords() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        g_BtlPlayerRecords[side] = BTL_PLAYER_RECORD{};
        g_BtlPlayerRecords[side].side = g_BtlPlayerRecords[side].entryTimer.side = side;
        g_BtlSideSkillLog[side] = 0;
    }
}

void ResetRoundFlow() {
    BtlFlowState_Reset();
    PressureMeter_Reset();
    g_BtlRoundPhase = 0;
}

void FreeEffects() {
    for (PL_EFFECT& effect : g_BtlEffectPool)
        if (effect.inUse) effect.Reset(kObjectTypeFreed);
}

void ReleaseFighters() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) fighter.ReleaseOwned();
    g_BtlStandalonePlayer.ReleaseOwned();
    FreeEffects();
}

struct BtlGlobalEntry {
    void (*start)();
    void (*release)();
};

// Construction order; release runs backwards.
constexpr BtlGlobalEntry kEntries[] = {
    {BtlHolds_Reset, BtlHolds_Reset},                      // slow-motion table, stop-time list
    {BtlCharaUpdateList_Reset, BtlCharaUpdateList_Reset},  // the update list
    {ResetSideRecords, ResetSideRecords},                  // the per-side battle records
    {ResetRoundFlow, ResetRoundFlow},                      // round flow and forward pressure
    {FreeEffects, ReleaseFighters},                        // the object pools
};

}  // namespace

void BtlGlobals_Start() {
    for (const BtlGlobalEntry& entry : kEntries) entry.start();
}

void BtlGlobals_Release() {
    for (auto entry = std::rbegin(kEntries); entry != std::rend(kEntries); ++entry) entry->release();
}
