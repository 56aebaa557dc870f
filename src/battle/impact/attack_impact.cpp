#include "battle/impact/attack_impact.h"

#include <algorithm>

#include "battle/hud/cockpit.h"
#include "battle/impact/collision_list.h"
#include "battle/impact/damage_formula.h"
#include "battle/impact/hit_gauge.h"
#include "battle/impact/hit_marks.h"
#include "battle/impact/impact_guard.h"
#include "battle/impact/score.h"
#include "battle/records/battle_rule.h"
#include "battle/records/net_session_state.h"
#include "chara/cpu/cpu_com.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/capture.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/grab_release.h"
#include "chara/hits/guard_decisions.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_information.h"
#include "chara/hits/hit_services.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/moves/named_script_calls.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/hook_call.h"
#include "sound/se_play_record.h"
#include "sound/sound_effect_manager.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kVectorNone = -1;
constexpr int32_t kVectorTakeDefender = -2;
constexpr uint8_t kAttackTakesDefender = 0x40;
constexpr uint32_t kPropCameraQuake = 0x40;
constexpr int32_t kSoundSourceKo = 8;
constexpr uint8_t kGuardResultStrict = 1;
// How long the struck side's portrait shakes: a single-target hit for a
// fixed time, any other hit for its hit stop, but never too briefly to see.
constexpr int32_t kPortraitShakeSingle = 10;
constexpr int32_t kPortraitShakeMin = 6;

bool NoDamage() { return Hook_Ask(EffectFamily_Services().noDamageFlag, 0) != 0; }

// An online battle, or the playback of a replay recorded in one, which
// repeats that battle only under the same rules.
bool NetworkPlay() { return g_NetSession.onlineBattle != 0 || g_BtlRuleSources.replayOnline != 0; }

// A draw in [low, high) of the battle's generator; the lower end for an
// empty range.
int32_t DrawIn(int32_t low, int32_t high) { return high > low ? low + SyncRand_Next(high - low) : low; }

// The hit point: anywhere in the intersection for a hit; on its edge in the
// direction the defender faces for a guard.
void PlaceHitPoint(CHARA_DATA& attacker, const CHARA_DATA& defender, const ContactRect& rect, bool guarded) {
    attacker.hitPosX = guarded ? (defender.muki ? rect.left : rect.right) : DrawIn(rect.left, rect.right);
    attacker.hitPosY = DrawIn(rect.top, rect.bottom);
}

// The hit's vector as the reaction takes it: a number the table does not
// hold is none.
int32_t UsableVector(int32_t vector) {
    if (vector == kVectorTakeDefender) return vector;
    return vector >= 0 && BtlVectorTable_GetSet(vector) ? vector : kVectorNone;
}

// The life the hit takes: the damage formula on the attack's own damage.
// The formula applies the attacker's attack rate itself; the hit
// information's damage has it already, so it is no base for the formula.
int32_t ImpactDamage(CHARA_DATA& defender, CHARA_DATA& attacker, const BtlHitInfo& info, bool guarded) {
    BtlDamageRequest request;
    request.proration = 0;
    request.defender = &defender;
    request.attacker = &attacker;
    request.hitKind = 1;
    request.baseDamage = info.attack ? Attack_Damage(*info.attack) : 0;
    request.minimumPercent = info.attack ? info.attack->am : 0;
    if (guarded) request.flags = kDamageGuarded;
    return BtlDamage_Calc(request);
}

void LoseLife(CHARA_DATA& defender, int32_t damage) {
    if (!NoDamage()) defender.hp = int32_t(std::clamp<int64_t>(int64_t(defender.hp) - damage, INT32_MIN, INT32_MAX));
}

// The attack's absorb value comes back to the attacker's fighter as life,
// never above its maximum.
void Drain(CHARA_DATA& attacker, const Kdx6AtRecord& attack) {
    if (attack.ab <= 0 || NoDamage()) return;
    CHARA_DATA& fighter = *attacker.GetRoot();
    fighter.hp = int32_t(std::min<int64_t>(int64_t(fighter.hp) + attack.ab, fighter.GetLifeMax()));
}

void PlayKoSound(const CHARA_DATA& defender) {
    SePlayRecord record;
    record.key0 = kSoundSourceKo;
    record.key1 = defender.playerNo;
    SoundEffect_GetManager().Play(kSoundListNormal, kSoundCounterHit, &record);
}

struct ImpactChoice {
    bool punish = false;  // the punish label is still to start
    int32_t vector = kVectorNone;
    bool takeDefender = false;
    int32_t stunFrames = 0;  // the hit stun the reaction holds for; 0 the vector's own time
};

void ChooseAmong(ImpactChoice& choice, int32_t vector) {
    if (vector == kVectorTakeDefender) choice.takeDefender = true;
    if (vector < 0) return;
    choice.vector = choice.vector == kVectorNone ? vector : BtlVectorTable_ChoosePrio(choice.vector, vector);
}

// A vector number the table holds and marks as a failed guard.
bool FailedGuardVector(int32_t vector) {
    return vector >= 0 && vector != kBtlVectorNone && BtlVectorTable_GetSet(vector) &&
           BtlVectorTable_ReadSet(vector, BtlVecSetField::IsFailedGuardVec) != 0;
}

void RequestQuake(const Kdx6AtRecord& attack) {
    const BtlHitStopList* stops = BtlVectorTable_HitStops();
    const int32_t level = Attack_HitStopLevel(attack);
    const int32_t frames = stops && level < stops->count ? stops->entries[size_t(level)].counterValue : 0;
    Hook_Call(EffectFamily_Services().cameraQuake, 0, frames, 0, 0);
}

// The marks of one record, or the capture of a single-target hit.
void ApplyMark(CHARA_DATA& defender, CHARA_DATA& attacker, const Kdx6AtRecord& attack, int32_t vector, bool guarded) {
    const int32_t x = attacker.hitPosX;
    const int32_t y = attacker.hitPosY;
    if (guarded) {
        BtlHitMark_Spawn(defender, attacker, FailedGuardVector(vector) ? kHitMarkGuardEx : kHitMarkGuard, 0, x, y);
        return;
    }
    const uint8_t flags = Attack_FlagByte(attack);
    if ((flags & kAttackSingleTarget) && !((flags & kAttackTakesDefender) && vector == kVectorTakeDefender)) {
        BtlCapture_TryBegin(attacker, defender);
        return;
    }
    BtlHitMark_Spawn(defender, attacker, kHitMarkList, attack.hitEffect[0], x, y);
    if (Attack_Properties(attack) & kPropCameraQuake) RequestQuake(attack);
}

void ShakePortrait(const CHARA_DATA& defender, const Kdx6AtRecord& attack, int32_t hitStop) {
    const bool single = (Attack_FlagByte(attack) & kAttackSingleTarget) != 0;
    BtlCockpit_SetPortraitShake(defender.side, single ? kPortraitShakeSingle : std::max(kPortraitShakeMin, hitStop));
}

void ProcessRecord(CHARA_DATA& defender, const ContactEntry& record, const BtlGuardOutcome& guard,
                   ImpactChoice& choice) {
    CHARA_DATA* attacker = record.object;
    const Kdx6AtRecord* attack = BtlHitRecord_AttackData(record);
    if (!attacker || !attack) return;
    const bool guarded = guard.result != kImpactNotGuarded;
    PlaceHitPoint(*attacker, defender, record.rect, guarded);
    if (g_BtlModeInfo.IsLessonKind()) Hook_Call(BtlHit_Services().lessonHit, *attacker, defender, guarded);

    BtlHitInfo info;
    BtlHit_BuildInfo(info, *attacker, defender, *attack, guarded);
    if (!info.allowed) return;
    info.damage = ImpactDamage(defender, *attacker, info, guarded);
    const int32_t damage = info.damage;
    BtlHit_AddGauge(info, *attacker, defender);
    if (!guarded && !(Attack_FlagByte(*attack) & kAttackSingleTarget)) {
        const BtlComboView* combo = BtlCombo_View(attacker->side);
        const int32_t percent = combo && combo->active && combo->rate > 0 ? combo->rate : 100;
        BtlCombo_Prorate(defender, *attacker, BtlComboHit_Of(*attack));
        BtlCombo_NoteFigures(attacker->side, {damage, Attack_Damage(*attack), info.attackerGain, percent});
    }
    Chara_ResetLifeRegenDelay(defender);
    int32_t vector = UsableVector(info.vector);
    BtlHitStun stun;
    if (BtlHit_SetHitStun(info, stun) && stun.applyStun && stun.frames > 0) choice.stunFrames = stun.frames;
    LoseLife(defender, damage);
    if (!guarded) {
        Drain(*attacker, *attack);
        BtlScore_FromDamage(*attacker, damage);
        const int32_t ko = BtlChara_KoCheck(defender);
        if (ko != 0 && ko != kKoCheckAlready) {
            BtlChara_MarkKnockedOut(defender, BtlChara_FinishKoKind(kFinishByStrike));
            PlayKoSound(defender);
        }
        // A hit on a fighter knocked out before takes the KO vector too: the
        // fighter keeps falling to lie on the floor, never reeling back on
        // its feet or hanging in the air with a standing hit's push.
        if (ko != 0) {
            const int32_t koVector = vector >= 0 && !NetworkPlay() ? BtlVectorTable_KoVector(vector) : 0;
            if (koVector != 0) {
                vector = std::max(koVector, 0);
                // The stun was the replaced vector's; the KO vector's own
                // steps time the fall (its first runs until the landing).
                choice.stunFrames = 0;
            }
        }
    } else {
        defender.guardSpSuccess = guard.strict ? kGuardResultStrict : 0;
    }
    Chara_ClampLife(defender);
    ChooseAmong(choice, vector);

    if (!guarded) ShakePortrait(defender, *attack, info.hitStopDefender);
    Chara_SetHitStop(*defender.GetRoot(), info.hitStopDefender, 0);
    Chara_SetHitStop(*attacker, info.hitStopAttacker, 0);
    if (info.counter != 0) {
        defender.GetRoot()->counterHit = uint8_t(info.counter);
        BtlHitMark_CounterHit(*attacker, attacker->hitPosX, attacker->hitPosY);
    } else if (choice.punish) {
        BtlHitNotice_Punish(*attacker);
    }
    choice.punish = false;
    ApplyMark(defender, *attacker, *attack, vector, guarded);

    Chara_PassHitStatus(*attacker, defender, guarded ? 1 : 2, 0);
    BtlCom_NoteAttackResult(*attacker, !guarded, attacker->GetObjectKind() == kObjectKindEffect);
    BtlMvFunc::MvHitImpactInfo impact;
    impact.type = guarded ? kImpactGuarded : kImpactHit;
    impact.d_state = int16_t(guarded ? guard.posture : defender.GetMoveKind());
    impact.atk_guard = int32_t(BtlHit_CurrentConditions(*attacker));
    impact.vectortype = int16_t(vector);
    Chara_CallHitImpact(*attacker, "AttackImpact", impact);
    Chara_CallHitImpact(defender, "DamageImpact", impact);
}

// A fighter caught after its attack's active frames: the attack it started
// still runs (no frame that lets it move again has come), its current frame
// attacks no more, and it neither reels from a hit nor guards. A hit that
// lands then is a punish.
bool CaughtInRecovery(const CHARA_DATA& defender) {
    return defender.GetObjectKind() == kObjectKindPlayer && defender.attackSerialTimer != 0 &&
           !Chara_AttackData(defender) && defender.boundPending.kind == kReactionNone && defender.guardStatus == 0;
}

void RequestProximityGuard(CHARA_DATA& defender) {
    const int32_t posture = BtlChara_CheckVGuard(defender);
    if (posture == kGuardStanding) Chara_RequestMove(defender, "Mv_VGuard_Stand", 0);
    if (posture == kGuardCrouching) Chara_RequestMove(defender, "Mv_VGuard_Crouch", 0);
}

}  // namespace

void BtlImpact_Process(CHARA_DATA& defender) {
    if (defender.contactCount <= 0) {
        RequestProximityGuard(defender);
        return;
    }
    BtlImpact_OrderRecords(defender);
    const BtlGuardOutcome guard = BtlImpact_DecideGuard(defender);
    const bool guarded = guard.result != kImpactNotGuarded;

    // The records as the frame left them: a script may clear them while
    // they are processed, and then the attacks not yet processed get their
    // hit back.
    const int32_t count = std::min(defender.contactCount, int32_t(kBtlHitRecordMax));
    ContactEntry records[kBtlHitRecordMax];
    std::copy(defender.contacts, defender.contacts + count, records);
    ImpactChoice choice;
    choice.punish = !guarded && CaughtInRecovery(defender);
    for (int32_t i = 0; i < count; ++i) {
        if (defender.contactCount == 0) {
            for (int32_t j = i; j < count; ++j)
                if (records[j].object) ++records[j].object->remainingHits;
            break;
        }
        ProcessRecord(defender, records[i], guard, choice);
    }
    if (choice.vector >= 0) {
        if (Chara_StartVectorReaction(defender, choice.vector, guarded, defender.muki, BtlCombo_DecayOn(defender)) &&
            choice.stunFrames > 0)
            defender.boundNext.framesLeft = defender.boundNext.stepFrames = choice.stunFrames;
    } else if (guarded) {
        defender.guardStatus = 0;
    }
}

int32_t BtlImpact_KoReactionVector(int32_t vector) {
    if (vector < 0 || NetworkPlay()) return vector;
    return std::max(BtlVectorTable_KoVector(vector), 0);
}

void BtlImpact_Pass() {
    CHARA_DATA* list[kBtlPlayerCount];
    const int32_t count = BtlObj_GatherCollisionList(list, kBtlPlayerCount);
    for (int32_t i = 0; i < count; ++i) BtlImpact_Process(*list[i]);
    for (int32_t i = 0; i < count; ++i) {
        list[i]->contactCount = 0;
        list[i]->hitThisFrame = 0;
        list[i]->catchResult = 0;
    }
}
