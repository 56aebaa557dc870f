#include "battle/impact/damage_formula.h"

#include <algorithm>
#include <limits>

#include "battle/records/battle_info.h"
#include "battle/records/battle_rule.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_record.h"
#include "chara/hits/combo_record.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kRuleDamagePercent[5] = {70, 85, 100, 125, 180};
constexpr int32_t kSurvivalBonusFrom = 10;
constexpr int32_t kMinimumShare = 80;  // the minimum is 80 % of the move's percentage
constexpr int32_t kReductionScale = 5500;  // a full reduction (10000) takes 55 %
constexpr int32_t kScalingOne = 90;        // a hit-scaling byte of 1 stands for 90 %

int32_t HoldInInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// value x percent / 100, truncated towards zero.
int32_t ScalePercent(int64_t value, int64_t percent) { return HoldInInt32(value * percent / 100); }

CHARA_DATA* ParentOrSelf(CHARA_DATA* object) {
    if (!object) return nullptr;
    return object->parentLink ? object->parentLink : object;
}

const CharaStatusData* StatusOf(CHARA_DATA* object) { return object ? object->GetStatusRecord() : nullptr; }

PLAYER_DATA* DamageOwnerOf(const CHARA_DATA* object) { return object ? object->GetOwnerPlayer() : nullptr; }

// A fighter whose owner's flag byte is clear: only such fighters carry hit
// scaling from hit to hit.
bool IsOwnerFlagClear(const CHARA_DATA& object) {
    if (object.GetObjectKind() != kObjectKindPlayer) return false;
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && (owner->playerFlags & 0xFFu) == 0;
}

BtlComboView* ComboOf(const CHARA_DATA* attacker) {
    if (!attacker) return nullptr;
    return Hook_Ask(MoveTable_Services().comboView, static_cast<BtlComboView*>(nullptr), int32_t(attacker->side));
}

int32_t RuleDamagePercent() {
    const int32_t level = g_BtlModeInfo.ruleWords[kRuleDamageLevel];
    return kRuleDamagePercent[std::clamp(level, 0, 4)];
}

// From the tenth Survival win on, every further win adds 1, 2 or 3 % (by
// the course) to what the CPU side deals.
int32_t SurvivalBonus(const CHARA_DATA* attacker, int32_t damage) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    if (!mode.IsSurvival()) return damage;
    const int32_t playerSide = mode.side != 0 ? 1 : 0;
    if (attacker && attacker->side == playerSide) return damage;
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[playerSide];
    const int64_t wins = record.survivalWins;
    if (uint32_t(record.survivalWins) < uint32_t(kSurvivalBonusFrom)) return damage;
    const int64_t perWin = record.survivalKind == 0 ? 10 : record.survivalKind == 1 ? 20 : 30;
    const int64_t bonus = HoldInInt32((wins - 9) * perWin) * int64_t(damage) / 1000;
    return HoldInInt32(damage + HoldInInt32(bonus));
}

// The attacker's owner side takes back part of its damage while its damage
// reduction runs: up to 55 %, and at least 1.
int32_t ReduceDamage(const CHARA_DATA* attacker, int32_t damage) {
    const PLAYER_DATA* owner = DamageOwnerOf(attacker);
    if (!owner || damage == 0 || owner->side >= kBtlSideCount) return damage;
    const int64_t reduction = g_BtlPlayerRecords[owner->side].dmgReduce;
    if (reduction == 0) return damage;
    const int64_t taken = reduction * kReductionScale / 10000 / 100;
    const int32_t cut = std::max(HoldInInt32(damage * taken / 100), 1);
    return HoldInInt32(int64_t(damage) - cut);
}

// Chip damage at the attacker's own chip percentage (the top byte of its
// timed chip status, 0 when the time has run out).
int32_t OwnChipDamage(const BtlDamageRequest& request, int32_t value) {
    if (!request.defender || !request.attacker) return value;
    const TimedValueSlot& chip = request.attacker->chipDamStatus;
    const int32_t percent = chip.Runs() ? int32_t(uint32_t(chip.value) >> 24) : 0;
    return ScalePercent(value, percent);
}

// Chip damage: an eighth, then the attacker's guard-damage percent (with its
// timed chip modifier) and the defender's guard-damage-taken percent.
int32_t GuardDamage(const BtlDamageRequest& request, int32_t value) {
    value >>= 3;
    if (!request.defender || !request.attacker) return value;
    const CharaStatusData* attackerStatus = StatusOf(request.attacker);
    int64_t dealt = attackerStatus ? attackerStatus->ScratchDamageVal_Atk : 100;
    const TimedValueSlot& chip = request.attacker->chipDamStatus;
    if (chip.Runs()) dealt = ScalePercent(dealt, uint32_t(chip.value) & 0xFFFFu);
    if (dealt != 100) value = ScalePercent(value, dealt);
    if (const CharaStatusData* defenderStatus = StatusOf(request.defender))
        value = ScalePercent(value, defenderStatus->ScratchDamageVal_Def);
    return value;
}

// The defender owner's running hit scaling; the first pass also lays down
// the scaling the next hit meets.
int32_t HitScaling(const BtlDamageRequest& request, int32_t value, bool update) {
    PLAYER_DATA* owner = DamageOwnerOf(request.defender);
    if (!owner) return value;
    OwnerDamageState& state = owner->damageOwner;
    if (!IsOwnerFlagClear(*request.defender)) {
        if (update) state.hitScalingPercent = state.hitScalingWord = 0;
        return value;
    }
    const int32_t scaling = state.hitScalingPercent;
    if (scaling > 0) value = ScalePercent(value, scaling);
    if (update) {
        const TimedFlagSlot& slot = request.defender->damage.hitScaling;
        int32_t next = slot.Runs() ? slot.value : 0;
        if (next == 1) next = kScalingOne;
        if (scaling != 0) next = std::max(ScalePercent(scaling, next), 1);
        state.hitScalingPercent = next;
        state.hitScalingWord = 0;
    }
    return value;
}

// The attacker side's combo scaling; the first pass applies the hit's own
// proration to it.
int32_t ComboScaling(const BtlDamageRequest& request, int32_t value, bool update) {
    BtlComboView* combo = ComboOf(request.attacker);
    if (!combo) return value;
    if (update && request.proration != 0) {
        const int32_t scaling = combo->rate > 0 ? combo->rate : 100;
        combo->lastProduct = request.proration;
        combo->rate = std::max(ScalePercent(scaling, request.proration), 1);
    }
    return ScalePercent(value, combo->active ? combo->rate : 100);
}

// The battle information's percent for the defender's posture.
int32_t PosturePercent(const CHARA_DATA& defender) {
    if (defender.damage.knockedDown) return g_BtlInfo.damageDown;
    if (defender.IsStanding()) return g_BtlInfo.damageGround;
    if (defender.IsCrouching()) return g_BtlInfo.damageCrouch;
    if (defender.IsAirborne()) return g_BtlInfo.damageAir;
    return g_BtlInfo.damageGround;
}

int32_t Scale(const BtlDamageRequest& request, int32_t value, bool update) {
    if (request.flags & kDamageGuarded)
        return request.flags & kDamageOwnChip ? OwnChipDamage(request, value) : GuardDamage(request, value);
    value = HitScaling(request, value, update);
    value = ComboScaling(request, value, update);
    if (request.defender) value = ScalePercent(value, PosturePercent(*request.defender));
    return value;
}

// The defender owner's hit latch: which of its hold counters ran at the hit.
void LatchHit(const CHARA_DATA* defender) {
    PLAYER_DATA* owner = DamageOwnerOf(defender);
    if (!owner) return;
    OwnerDamageState& state = owner->damageOwner;
    if (state.holdCounters[0] > 0) {
        state.latchKind = 1;
        state.latchValue = state.holdCounters[0];
    } else if (state.holdCounters[1] > 0) {
        state.latchKind = 0;
        state.latchValue = state.holdCounters[1];
    } else {
        state.latchKind = -1;
        state.latchValue = 0;
    }
    state.latched = 1;
}

// What a bonus percent adds to a result (negative below 100).
int32_t BonusOf(int32_t result, int32_t percent) { return HoldInInt32(int64_t(ScalePercent(result, percent)) - result); }

// A liberated attacker deals its liberation attack percent.
int32_t LiberationBonus(const BtlDamageRequest& request, int32_t result) {
    const BtlSpGaugeRecord* gauge = BtlPcGauge_Of(ParentOrSelf(request.attacker));
    const CharaStatusData* status = StatusOf(request.attacker);
    if (!gauge || gauge->state != 1 || !status) return 0;
    return BonusOf(result, status->Liberate_AttackPlusVal);
}

// The TUG bonus: a broken defender takes its broken percent, and an attacker
// side that won the judge (surge, or even for half) deals its surge percent
// on top; an attacker side in a break other than a running convert break
// gets no bonus at all.
int32_t TugBonus(const BtlDamageRequest& request, int32_t result) {
    int32_t percent = 100;
    const BtlTugRecord* defenderTug = request.defender ? BtlTug_Side(request.defender->side) : nullptr;
    const CharaStatusData* defenderStatus = StatusOf(request.defender);
    if (defenderTug && defenderTug->breakState != kTugBreakNone && defenderTug->breakState != kTugConvertBreak &&
        defenderStatus)
        percent = defenderStatus->TUG.EnemyTUGBreak_AttackPlusVal;

    CHARA_DATA* root = ParentOrSelf(request.attacker);
    const CharaStatusData* rootStatus = StatusOf(root);
    if (rootStatus) {
        const PLAYER_DATA* owner = root->GetOwnerPlayer();
        const int32_t surge = owner && owner->astralSurgeMode > 0 ? rootStatus->TUG.JudgeAstralWin_AttackPlusVal
                                                                  : rootStatus->TUG.JudgeWin_AttackPlusVal;
        const BtlTugRecord* tug = BtlTug_Side(root->side);
        int32_t judge = tug ? tug->judgeResult : kTugJudgeNone;
        const int32_t breakState = tug ? tug->breakState : kTugBreakNone;
        bool applySurge = true;
        if (breakState == kTugConvertBreak) {
            applySurge = tug->breakTimer > 0;
            judge = tug->savedResult;
        } else if (breakState != kTugBreakNone) {
            return 0;
        }
        if (applySurge && judge == kTugJudgeSurge) percent = HoldInInt32(int64_t(percent) + surge - 100);
        if (applySurge && judge == kTugJudgeEven) percent = HoldInInt32(percent + ((int64_t(surge) - 100) >> 1));
    }
    return percent != 100 ? BonusOf(result, percent) : 0;
}

}  // namespace

int32_t BtlDamage_Minimum(const BtlDamageRequest& request, int32_t damage) {
    int64_t percent = request.minimumPercent;
    if (percent <= 0) return 0;
    if (const CHARA_DATA* root = ParentOrSelf(request.attacker)) {
        if (root->hoseiMin != 0) percent = ScalePercent(percent, root->hoseiMin);
        if (root->hoseiBaseMin != 0) percent = ScalePercent(percent, root->hoseiBaseMin);
    }
    const int64_t minimum = int64_t(damage) * percent * kMinimumShare / 10000;
    return int32_t(std::clamp<int64_t>(minimum, 0, std::numeric_limits<int32_t>::max()));
}

int32_t BtlDamage_Calc(BtlDamageRequest& request) {
    request.attackDamage = request.result = request.resultBeforeBonuses = 0;
    request.bonusTotal = request.extra = 0;

    int32_t damage = ScalePercent(RuleDamagePercent(), request.baseDamage);
    damage = SurvivalBonus(request.attacker, damage);
    const int32_t minimum = BtlDamage_Minimum(request, damage);
    int32_t attack = damage;
    if (const CharaStatusData* status = StatusOf(request.attacker)) attack = ScalePercent(damage, status->AttackRate);
    attack = ReduceDamage(request.attacker, attack);
    request.attackDamage = attack;

    // This hit, then the next one as the scaling now stands.
    int32_t hit = Scale(request, attack, true);
    int32_t following = Scale(request, attack, false);
    if (!(request.flags & kDamageGuarded)) {
        hit = std::max(hit, minimum);
        request.minimum = minimum;
        if (following < minimum) following = request.flooredMinimum = minimum;
    }
    const int32_t result = damage != 0 ? std::max(hit, 1) : 0;
    const int32_t followingResult = damage != 0 ? std::max(following, 1) : 0;
    request.result = request.resultBeforeBonuses = result;
    if (followingResult == 0) return result;

    LatchHit(request.defender);
    request.bonusTotal = HoldInInt32(int64_t(LiberationBonus(request, result)) + TugBonus(request, result));
    request.result = HoldInInt32(int64_t(result) + request.extra + request.bonusTotal);
    return request.result;
}
