#include "battle/impact/hit_install.h"

#include "battle/impact/collision_list.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/records/sp_gauge.h"
#include "chara/hits/attack_catch.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_services.h"
#include "chara/hits/hit_state.h"
#include "chara/hits/push_apart.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_services.h"
#include "shell/hook_call.h"

namespace {

// Without an impact step the records of a frame are dropped at the next
// update, as the impact step would consume them.
void DropHitRecords() {
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (!player.IsInUse()) continue;
        player.contactCount = 0;
        player.hitThisFrame = 0;
        player.catchResult = 0;
    }
}

void ImpactPass() {
    if (BtlHit_Services().impactPass) {
        BtlHit_Services().impactPass();
        return;
    }
    DropHitRecords();
}

void DropStaleRecords() {
    for (PLAYER_DATA& player : g_BtlPlayerPool)
        if (player.IsInUse()) BtlHitRecord_DropStale(player);
}

void HitInterruptAll(int32_t phase) { Hook_Call(BtlHit_Services().hitInterruptAll, phase); }

void HitInterruptOne(CHARA_DATA& object, int32_t phase) { Hook_Call(BtlHit_Services().hitInterrupt, object, phase); }

void ClashCheck(CHARA_DATA& object) { Hook_Ask(BtlHit_Services().clashCheck, 0, object); }

void CollisionBookkeeping() {
    BtlHitState_StepAll();
    BtlPush_StepAll();
}

void AttackCatch(CHARA_DATA& object) {
    if (BtlCatch_MayCatch(object)) BtlCatch_Check(object);
}

// Meter reaches a fighter's SP gauge record: the fighter is the pool
// fighter whose gauge was handed over.
int32_t ChangeFighterSp(BtlPcGauge& gauge, int32_t amount, int32_t direction, int32_t rated) {
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (&player.gauge != &gauge) continue;
        BtlSpGaugeRecord* record = BtlPcGauge_Of(&player);
        return record ? BtlPcGauge_ChangeSp(*record, amount, direction, rated != 0) : 0;
    }
    return 0;
}

int32_t FighterSpAmount(const BtlPcGauge& gauge) {
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (&player.gauge != &gauge) continue;
        const BtlSpGaugeRecord* record = BtlPcGauge_Of(&player);
        return record ? record->amount : 0;
    }
    return 0;
}

struct CollisionList {
    CHARA_DATA* objects[kBtlPlayerCount];
    int32_t count;
};

CollisionList Gather() {
    CollisionList list;
    list.count = BtlObj_GatherCollisionList(list.objects, kBtlPlayerCount);
    return list;
}

void DetectMulti(CHARA_DATA& object) {
    const CollisionList list = Gather();
    BtlHit_DetectMulti(object, list.objects, list.count);
}

void DetectSingle(CHARA_DATA& object) {
    if (object.contactCount != 0) return;
    const CollisionList list = Gather();
    BtlHit_DetectSingle(object, list.objects, list.count);
}

}  // namespace

void BtlHits_InstallServices() {
    BtlFrameServices frame = BtlFrame_Services();
    frame.attackImpact = ImpactPass;
    frame.hitInterruptAll = HitInterruptAll;
    frame.dropStaleHitRecords = DropStaleRecords;
    frame.hitInterrupt = HitInterruptOne;
    frame.attackCatch = AttackCatch;
    frame.clashCheck = ClashCheck;
    frame.detectHitsMulti = DetectMulti;
    frame.detectHitsSingle = DetectSingle;
    frame.collisionBookkeeping = CollisionBookkeeping;
    frame.comboTrackerStep = BtlCombo_TrackerStep;
    frame.comboStatistics = BtlCombo_EndStep;
    BtlFrame_SetServices(frame);
    BtlCombo_ResetAll();
    BtlFrontOrder_Reset();

    MoveTableServices moves = MoveTable_Services();
    moves.comboView = BtlCombo_View;
    moves.addComboCount = BtlCombo_AddCount;
    MoveTable_SetServices(moves);
    g_BtlObjectServices.gaugeChangeLife = ChangeFighterSp;
    g_BtlObjectServices.gaugeAmount = FighterSpAmount;
}
