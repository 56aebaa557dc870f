#include "battle/impact/impact_install.h"

#include "battle/impact/attack_impact.h"
#include "battle/impact/damage_formula.h"
#include "battle/impact/score.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/loop/round_state.h"
#include "battle/records/finish_list.h"
#include "chara/effects/child_objects.h"
#include "chara/effects/effect_drop_record.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/grab_events.h"
#include "chara/hits/grab_release.h"
#include "chara/hits/hit_services.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/loop/loop_services.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_services.h"

namespace {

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

// The scripts' knock-out words are the round's finish: its state (0 while
// the fighters fight), the fade's frame and a requested skip.
BtlKoState KoState() {
    const BtlRoundState& round = g_BtlRoundState;
    return {round.finishState, round.fadeFrame, round.skipRequested};
}

// A fighter the throw knocked out falls with the release vector's KO set, as
// after a strike's knock-out: it cannot recover or guard on the way down,
// lands and lies on the floor.
void ReleaseThrown(CHARA_DATA& held, CHARA_DATA& thrower, const BtlThrowReleaseRecord& record, int32_t posCheck) {
    const int32_t vector = record.vectorId;
    Chara_ThrowRelease(held, thrower, BtlChara_IsKnockedOut(held) ? BtlImpact_KoReactionVector(vector) : vector,
                       posCheck);
}

}  // namespace

void BtlImpact_InstallServices() {
    g_BtlObjectServices.effectTakeBack = TakeBackEffect;
    g_BtlObjectServices.effectQueryHitAttribute = PL_EFFECT_CheckDropRecord;
    g_BtlLoopServices.deleteObject = BtlChara_Release;
    g_BtlLoopServices.endChildren = BtlChara_ReleaseChildren;
    g_BtlLoopServices.moveChildren = BtlChara_UpdateChildPositions;

    BtlHitServices hits = BtlHit_Services();
    hits.finishKoKind = [](int32_t way) { return CBtlFinishList_KoKind(g_BtlFinishList, way); };
    BtlHit_SetServices(hits);

    EffectFamilyServices effects = EffectFamily_Services();
    effects.noDamageFlag = NoDamageSwitch;
    effects.setNoDamageFlag = SetNoDamageSwitch;
    effects.koState = KoState;
    effects.throwRelease = ReleaseThrown;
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
