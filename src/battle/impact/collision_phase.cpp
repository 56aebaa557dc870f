/*
 * Drives the hit work of a frame for fighters and effects. Both collision passes finish the
 * interrupts, catches and clashes of all their objects before the first attack detection, so
 * detection meets the state those steps leave behind. Fighters are visited through a gathered
 * list, which is a snapshot of pointers and must be gathered again where a later step needs the
 * current state.
 */
#include "battle/impact/collision_phase.h"

#include "battle/impact/attack_impact.h"
#include "battle/impact/collision_list.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/frame_commands.h"
#include "chara/hits/attack_catch.h"
#include "chara/hits/grab_release.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_state.h"
#include "chara/hits/push_apart.h"
#include "chara/objects/object_pools.h"
#include "chara/timing/stop_time.h"

namespace {

// Either of the two bits, 0x10000000 or 0x00400000, is enough, since the test is for a nonzero
// AND.
constexpr uint32_t kEffectRunsThroughStopTime = 0x10400000;
constexpr int32_t kPhaseUpdateStart = 3;

struct CollisionList {
    CHARA_DATA* objects[kBtlPlayerCount];
    int32_t count;
};

CollisionList Gather() {
    CollisionList list;
    list.count = BtlObj_GatherCollisionList(list.objects, kBtlPlayerCount);
    return list;
}

}  // namespace

void BtlCollision_HitInterruptAll(int32_t phase) {
    if (phase == kPhaseUpdateStart) {
        for (PLAYER_DATA& player : g_BtlPlayerPool) {
            if (!player.inUse) continue;
            // Comes before the interrupt pass, which therefore sees the fighter after any grab has
            // timed out.
            Chara_CheckGrabTimeout(player);
            BtlHitInterrupt_Pass(player, phase);
        }
        return;
    }
    const CollisionList list = Gather();
    for (int32_t i = 0; i < list.count; ++i) BtlHitInterrupt_Pass(*list.objects[i], phase);
}

void BtlCollision_EffectInterrupts() {
    // Asked once before the loop, so every effect of this pass is judged by the same answer.
    const bool allStopped = BtlStopTime_IsStopped(g_BtlStopTimeList, kStopTimeAll, 0);
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (!effect || !effect->IsLive()) continue;
        if (!allStopped || (effect->objectFlags & kEffectRunsThroughStopTime)) BtlHitInterrupt_Pass(*effect, 0);
    }
}

// A single-target attack of an effect is tried only while its root owner
// took no hit record this frame, as a fighter's own is.
void BtlCollision_EffectCollisions() {
    BtlEffectList_Compact(g_BtlEffectList);
    const CollisionList players = Gather();
    // The effects listed now: those the passes spawn wait for the next frame.
    PL_EFFECT* listed[kBtlEffectCount];
    const int32_t count = BtlEffectList_CopyEntries(g_BtlEffectList, listed);
    for (int32_t i = 0; i < count; ++i) {
        PL_EFFECT* effect = listed[i];
        if (!effect || !effect->IsLive()) continue;
        BtlHitInterrupt_Pass(*effect, 1);
        if (effect->hitStop == 0) BtlCatch_Check(*effect);
        BtlClash_Check(*effect);
    }
    for (int32_t i = 0; i < count; ++i) {
        PL_EFFECT* effect = listed[i];
        // Checked again because an effect may have ended during the first loop, after the list was
        // copied.
        if (!effect || !effect->IsLive()) continue;
        BtlHit_DetectMulti(*effect, players.objects, players.count);
        // An effect without a root owner gets no single-target detection at all.
        const CHARA_DATA* root = effect->rootLink;
        if (root && root->contactCount == 0) BtlHit_DetectSingle(*effect, players.objects, players.count);
    }
}

void BtlCollision_DropStaleRecords() {
    for (PLAYER_DATA& player : g_BtlPlayerPool)
        if (player.IsInUse()) BtlHitRecord_DropStale(player);
}

void BtlCollision_Phase() {
    BtlHitState_StepAll();
    BtlPush_StepAll();
    // Gathered after the two bookkeeping steps; the same list then sets the visiting order of all
    // three loops.
    const CollisionList list = Gather();
    for (int32_t i = 0; i < list.count; ++i) {
        CHARA_DATA& object = *list.objects[i];
        BtlHitInterrupt_Pass(object, 1);
        if (BtlCatch_MayCatch(object)) BtlCatch_Check(object);
        BtlClash_Check(object);
    }
    // Each detection sees the collision list as it stands at that
    // fighter's turn.
    for (int32_t i = 0; i < list.count; ++i) {
        const CollisionList now = Gather();
        BtlHit_DetectMulti(*list.objects[i], now.objects, now.count);
    }
    for (int32_t i = 0; i < list.count; ++i) {
        CHARA_DATA& object = *list.objects[i];
        // Read at the fighter's own turn, after the whole multi-target loop. If an earlier
        // fighter's attack has left a record on this one, in that loop or in this one, its own
        // single-target attack is not tried.
        if (object.contactCount != 0) continue;
        const CollisionList now = Gather();
        BtlHit_DetectSingle(object, now.objects, now.count);
    }
}
