/*
 * Puts the battle's global state into its start values and frees what it holds at exit. One table
 * pairs a start and a release function for each group of globals; BtlGlobals_Start walks it
 * forwards and BtlGlobals_Release backwards. The move and animation serials can also be saved and
 * loaded as part of a battle snapshot.
 */
#include "chara/battle_globals.h"

#include <iterator>

#include "chara/moves/move_change.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/pressure_meter.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/stop_time.h"
#include "files/snapshot_archive.h"

namespace {

void ResetSideRecords() {
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        g_BtlPlayerRecords[side] = BTL_PLAYER_RECORD{};
        // The fresh record has lost its side number, so it is written again here, for the record
        // and its entry timer alike.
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

}  // namespace

void BtlGlobals_ResetSerials() {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) fighter.reuseSerial = 0;
    for (PL_EFFECT& effect : g_BtlEffectPool) BtlObj_SetReuseSerial(effect, 0);
    g_BtlStandalonePlayer.reuseSerial = 0;
    g_BtlMoveSerial = 0;
    g_BtlAnimSerialCounter = 0;
    // The attack serial starts at 1, unlike the other counters, which start at 0.
    g_BtlAttackSerialCounter = 1;
    g_BtlObjSerial = 0;
    g_BtlObjNumManager.Clear();
}

namespace {

// Most groups use one function for both directions. The object pools differ: the start only frees
// effects in use, while the release also makes the fighters give back what they own.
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
    {BtlGlobals_ResetSerials, BtlGlobals_ResetSerials},                          // object reuse serials, move and animation serials
};

}  // namespace

void BtlGlobals_Start() {
    for (const BtlGlobalEntry& entry : kEntries) entry.start();
}

void BtlGlobals_Release() {
    // Going backwards frees the pool objects while the update list and the stop-time list have not
    // yet been reset.
    for (auto entry = std::rbegin(kEntries); entry != std::rend(kEntries); ++entry) entry->release();
}

namespace {
// Saving and loading share this one visitor, so their field order can't drift apart. Swapping the
// two lines would change the layout of the block.
constexpr auto kVisitSerials = [](auto& ar, auto& moveSerial, auto& animSerial) {
    ar.Int(moveSerial);
    ar.Int(animSerial);
};
}  // namespace

size_t BtlSerials_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSerials, g_BtlMoveSerial, g_BtlAnimSerialCounter);
}

size_t BtlSerials_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSerials, g_BtlMoveSerial, g_BtlAnimSerialCounter);
}
