#include "battle/impact/impact_install.h"

#include "battle/impact/attack_impact.h"
#include "battle/impact/collision_list.h"
#include "battle/impact/damage_formula.h"
#include "battle/impact/score.h"
#include "battle/loop/battle_frame_services.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_state.h"
#include "battle/records/finish_list.h"
#include "chara/effects/child_objects.h"
#include "chara/effects/effect_drop_record.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/frame_commands.h"
#include "chara/effects/frame_events.h"
#include "chara/effects/grab_events.h"
#include "chara/hits/attack_catch.h"
#include "chara/hits/grab_release.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_services.h"
#include "chara/loop/loop_services.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_services.h"
#include "chara/timing/stop_time.h"

namespace {

constexpr uint32_t kEffectRunsThroughStopTime = 0x10400000;
constexpr int32_t kPhaseUpdateStart = 3;

// Phase 3: every pool fighter in use, which also looks for a grab that
// never ends; other phases: the collision list.
void HitInterruptEvery(int32_t phase) {
    if (phase == kPhaseUpdateStart) {
        for (PLAYER_DATA& player : g_BtlPlayerPool) {
            if (!player.inUse) continue;
            Chara_CheckGrabTimeout(player);
            BtlHitInterrupt_Pass(player, phase);
        }
        return;
    }
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    for (int32_t i = 0; i < count; ++i) BtlHitInterrupt_Pass(*list[i], phase);
}

// The effects' phase-0 commands, unless stop time freezes every object and
// the effect does not run through it.
void EffectInterruptPass() {
    const bool allStopped = BtlStopTime_IsStopped(g_BtlStopTimeList, kStopTimeAll, 0);
    for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
        PL_EFFECT* effect = g_BtlEffectList.entries[i];
        if (!effect || !effect->IsLive()) continue;
        if (!allStopped || (effect->objectFlags & kEffectRunsThroughStopTime)) BtlHitInterrupt_Pass(*effect, 0);
    }
}

// The effects' collision phase: their phase-1 commands, the attack catch
// of an effect not in hit stop and the clashes, then their attacks against
// the fighters. A single-target attack of an effect is tried only while its
// root owner took no hit record this frame, as a fighter's own is.
void EffectCollisionPass() {
    BtlEffectList_Compact(g_BtlEffectList);
    CHARA_DATA* players[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(players, kBtlPlayerCount);
    const BtlEffectList listed = g_BtlEffectList;
    for (int32_t i = 0; i < listed.count; ++i) {
        PL_EFFECT* effect = listed.entries[i];
        if (!effect || !effect->IsLive()) continue;
        BtlHitInterrupt_Pass(*effect, 1);
        if (effect->hitStop == 0) BtlCatch_Check(*effect);
        BtlClash_Check(*effect);
    }
    for (int32_t i = 0; i < listed.count; ++i) {
        PL_EFFECT* effect = listed.entries[i];
        if (!effect || !effect->IsLive()) continue;
        BtlHit_DetectMulti(*effect, players, count);
        const CHARA_DATA* root = effect->rootLink;
        if (root && root->contactCount == 0) BtlHit_DetectSingle(*effect, players, count);
    }
}

void ClearObjectNumberMarks() { g_BtlObjNumManager.ClearFrameLists(); }

void TakeBackEffect(PL_EFFECT& effect) { BtlEffectList_Remove(effect); }

int32_t ThrowDamage(CHARA_DATA& held, CHARA_DATA& thrower, int32_t base) {
    BtlDamageRequest request;
    request.defender = &held;
    request.attacker = &thrower;
    request.hitKind = 1;
    request.baseDamage = base;
    return BtlDamage_Calc(request);
}

void ScoreThrow(CHARA_DATA& thrower, int32_t damage) { BtlScore_FromDamage(thrower, damage); }

// The no-damage switch is the round's: on once a round has ended (locked),
// else as the scripts set it.
int32_t NoDamageSwitch() { return g_BtlRoundState.noDamage; }
void SetNoDamageSwitch(int32_t value) { g_BtlRoundState.noDamage = value; }

}  // namespace

void BtlImpact_InstallServices() {
    g_BtlObjectServices.effectTakeBack = TakeBackEffect;
    g_BtlObjectServices.effectQueryHitAttribute = PL_EFFECT_CheckDropRecord;
    g_BtlLoopServices.deleteObject = BtlChara_Release;
    g_BtlLoopServices.endChildren = BtlChara_ReleaseChildren;
    g_BtlLoopServices.moveChildren = BtlChara_UpdateChildPositions;

    BtlHitServices hits = BtlHit_Services();
    hits.impactPass = BtlImpact_Pass;
    hits.clashCheck = BtlClash_Check;
    hits.hitInterrupt = BtlHitInterrupt_Pass;
    hits.hitInterruptAll = HitInterruptEvery;
    hits.finishKoKind = [](int32_t way) { return CBtlFinishList_KoKind(g_BtlFinishList, way); };
    BtlHit_SetServices(hits);

    BtlFrameServices frame = BtlFrame_Services();
    frame.effectUpdate = EffectInterruptPass;
    frame.effectUpdateSecond = EffectCollisionPass;
    frame.frameEffects = BtlFrame_EffectPass;
    frame.effectPostUpdate = BtlEffect_EventPass;
    BtlFrame_SetServices(frame);

    EffectFamilyServices effects = EffectFamily_Services();
    effects.noDamageFlag = NoDamageSwitch;
    effects.setNoDamageFlag = SetNoDamageSwitch;
    EffectFamily_SetServices(effects);

    BtlGrabEventServices grabs;
    grabs.throwDamage = ThrowDamage;
    grabs.scoreDamage = ScoreThrow;
    grabs.noDamage = NoDamageSwitch;
    BtlGrabEvents_SetServices(grabs);

    BtlProcServices proc = BtlProc_Services();
    proc.clearObjectNumberMarks = ClearObjectNumberMarks;
    BtlProc_SetServices(proc);
}
