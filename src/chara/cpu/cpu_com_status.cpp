/*
 * Condenses a fighter and its nearest enemy into the small numbers a CPU reader decides from:
 * percentages, a one-bit position and a word of state flags. FillStatus takes the script's current
 * object, has BtlCom_FillFighterStatus write the fighter fields into st, then adds the reader's
 * own counters. WakeUpStep finds its fighter through st.character, which that fill sets, so the
 * fill has to come first. WantsGuard is handed its fighter and works from the reader's guard
 * decision and skill set instead of from st.
 */
#include "chara/cpu/cpu_com_status.h"

#include <algorithm>
#include <cstdlib>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_reader.h"
#include "chara/input/fighter_commands.h"
#include "chara/motion/fighter_queries.h"
#include "chara/moves/move_step_services.h"
#include "chara/natives/gauge_natives.h"
#include "chara/natives/script_current.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/hook_call.h"

namespace {

constexpr int32_t kFullPercent = 100;
constexpr int32_t kWakeActionFirst = 290;
constexpr int32_t kWakeActionLast = 292;

bool InHitState(const CHARA_DATA& fighter) { return fighter.boundPending.kind != kReactionNone; }
bool Grabbed(const CHARA_DATA& fighter) { return fighter.captureState != 0; }
// Free of hits and holds, and its frame allows a cancel; a fighter without
// pattern data has no frame to forbid it.
bool CanAct(const CHARA_DATA& fighter) {
    // A hit state or a hold rules out acting before the frame is looked at, so a cancel flag on
    // the frame cannot override either.
    if (InHitState(fighter) || Grabbed(fighter)) return false;
    return !fighter.frameData || fighter.GetActiveSlotFlag() != 0;
}
bool Cancels(CHARA_DATA& fighter, int32_t kind) {
    return Hook_Ask(CharaMoveSteps_Services().checkCancel, uint8_t(0), fighter, kind) != 0;
}

int32_t Height(const CHARA_DATA& fighter) { return fighter.posY + fighter.originY; }
int32_t Across(const CHARA_DATA& fighter) { return fighter.posX + fighter.originX; }

// Life over the status record's maximum, in percent; 0 raised to 1 while
// any life is left.
int16_t LifePercent(CHARA_DATA& fighter) {
    const int32_t maximum = fighter.GetLifeMax();
    const int32_t life = fighter.hp;
    if (maximum <= 0 || life <= 0) return 0;
    if (life >= maximum) return kFullPercent;
    // The product is taken in 64 bits because life x 100 leaves the 32-bit range above about 21
    // million. 999 of 1000 gives 99, and 4 of 1000 gives 0, which is then raised to 1.
    const int32_t percent = int32_t(int64_t(life) * kFullPercent / maximum);
    return int16_t(percent ? percent : 1);
}

// State 1, in the air, becomes the value 2, so one mask can match several positions.
int16_t PositionBit(const CHARA_DATA& fighter) { return int16_t(1 << Chara_PositionState(fighter)); }

constexpr int16_t kGaugeModePercent = 200;
constexpr int32_t kSpGaugeModeLiberated = 1;
constexpr int32_t kPositionInAir = 1;
constexpr int32_t kJumpMoveFlag = 1;

// The SP gauge in percent of its maximum, 200 while the gauge is in its
// liberated mode; 0 raised to 1 while anything is held.
int16_t GaugePercent(const CHARA_DATA& fighter) {
    const BtlSpGaugeFacts gauge = Hook_Ask(BtlGaugeNatives_Services().spGauge, BtlSpGaugeFacts{}, fighter);
    // Tested before the value, so a liberated gauge answers 200 even when it is empty.
    if (gauge.liberating == kSpGaugeModeLiberated) return kGaugeModePercent;
    const int32_t value = gauge.value;
    const int32_t maximum = gauge.maximum;
    if (value == 0 || maximum == 0) return 0;
    if (value == maximum) return kFullPercent;
    const int64_t percent = int64_t(value) * kFullPercent / maximum;
    // The value is not held to the maximum: 300 of 200 gives 150. The clamp keeps extreme ratios
    // from wrapping in the 16-bit result.
    return int16_t(std::clamp<int64_t>(percent ? percent : 1, INT16_MIN, INT16_MAX));
}

// Frames the fighter has spent in its current move while in the air (0 on
// the ground); -1 without a current move.
int16_t JumpTime(const CHARA_DATA& fighter) {
    if (!fighter.move.HasName()) return -1;
    if (Chara_PositionState(fighter) != kPositionInAir) return 0;
    // Capped at 32767, as a longer time would wrap to a negative number and could be mistaken for
    // the -1 of a fighter without a move.
    return int16_t(std::min(fighter.stateWords[kStateWordLiveFrames], int32_t(INT16_MAX)));
}

}  // namespace

int32_t BtlCom_GetStateFlags(const CHARA_DATA& fighter) {
    int32_t state = 0;
    if (CanAct(fighter)) state |= kComStateMoveable;
    if (Grabbed(fighter)) state |= kComStateGrabbed;
    // guardStatus only picks between the two reactions here; outside a hit state it sets no flag.
    if (InHitState(fighter)) state |= fighter.guardStatus ? kComStateGuard : kComStateDamage;
    // Attack and chance exclude each other. A chance needs no attack box, no hit state, all four
    // muteki timers at 0 and a fighter that cannot act; a held fighter outside a hit state meets
    // the last condition too, so grabbed and chance can be set together.
    if (fighter.hasAttackBox)
        state |= kComStateAttack;
    else if (!InHitState(fighter) && !fighter.mutekiTimers[0] && !fighter.mutekiTimers[1] &&
             !fighter.mutekiTimers[2] && !fighter.mutekiTimers[3] && !CanAct(fighter))
        state |= kComStateChance;
    if (fighter.hitStop > 0) state |= kComStateHitStop;
    return state;
}

void BtlCom_FillFighterStatus(CComUpdateSt& st, CHARA_DATA* self) {
    st.character = BtlCom_CharacterIndex(self);
    // Every fighter field gets its neutral value first, so the early returns below leave no
    // figures from an earlier fill. Without a fighter the block reads as full life, jump time -1
    // and position bits of 0, which match no position.
    st.eLenX = st.eLenY = st.jumpLength = 0;
    st.exg = st.posBit = st.state = st.enemyPosBit = st.enemyState = 0;
    st.hpp = kFullPercent;
    st.jumpTime = -1;
    st.strikeInvul = st.throwInvul = 0;
    if (!self) return;
    st.hpp = LifePercent(*self);
    st.posBit = PositionBit(*self);
    st.state = int16_t(BtlCom_GetStateFlags(*self));
    st.exg = GaugePercent(*self);
    st.jumpTime = JumpTime(*self);
    // Timers 0 and 2 count against strikes, 1 and 3 against throws; either one of a pair is
    // enough.
    st.strikeInvul = int16_t(self->mutekiTimers[0] || self->mutekiTimers[2] ? 1 : 0);
    st.throwInvul = int16_t(self->mutekiTimers[1] || self->mutekiTimers[3] ? 1 : 0);
    CHARA_DATA* enemy = Chara_FindNearestEnemy(*self, kDistanceHorizontal, 0);
    if (!enemy) return;
    st.eLenX = std::abs(Across(*self) - Across(*enemy));
    // Signed, unlike eLenX: since up is negative, a fighter at 0 facing an enemy at -100 gets
    // +100, so a positive value means the enemy is higher.
    st.eLenY = Height(*self) - Height(*enemy);
    st.enemyPosBit = PositionBit(*enemy);
    st.enemyState = int16_t(BtlCom_GetStateFlags(*enemy));
    // The opponent's move scripts mark a jump in the flags they set for the
    // CPU; while it jumps, the CPU sees its distance.
    if (enemy->recoverMvFlags & kJumpMoveFlag) st.jumpLength = st.eLenX;
}

bool BtlCom_CancelTest(int32_t character, int32_t kind) {
    CHARA_DATA* fighter = BtlCom_Character(character);
    return fighter && Cancels(*fighter, kind);
}

bool BtlCom_IsGrabbed(int32_t character) {
    const CHARA_DATA* fighter = BtlCom_Character(character);
    return fighter && Grabbed(*fighter);
}

int32_t BtlCom_CharacterIndex(const CHARA_DATA* object) {
    // Compares addresses only and never reads through the pointer, so null or an object outside
    // the player pool simply gives -1.
    for (int32_t i = 0; i < kBtlPlayerCount; ++i)
        if (object == &g_BtlPlayerPool[i]) return i;
    return -1;
}

bool BtlCom_InHitState(const CHARA_DATA& fighter) { return InHitState(fighter); }

int32_t BtlCom_Height(const CHARA_DATA& fighter) { return Height(fighter); }

CHARA_DATA* BtlCom_Character(int32_t character) {
    return character >= 0 && character < kBtlPlayerCount ? &g_BtlPlayerPool[character] : nullptr;
}

void CBtlComDat_Reader::FillStatus() {
    CHARA_DATA* self = BtlScript_CurrentObject();
    // The current object may be something other than a fighter. It is then passed on as null, and
    // the block takes the neutral values with character -1.
    BtlCom_FillFighterStatus(st, BtlCom_CharacterIndex(self) >= 0 ? self : nullptr);
    st.level = int16_t(level);
    st.skill = int16_t(skillIndex);
    st.move = int16_t(moveIndex);
    st.skillTime = int16_t(skillTime);
    st.moveTime = int16_t(moveTime);
}

// Wake-up: a CPU fighter lying in its down actions, or in "Mv_Neppa", gets
// up with A once its wake-up choice is due (choice 2 rolls back).
void CBtlComDat_Reader::WakeUpStep() {
    CHARA_DATA* self = BtlCom_Character(st.character);
    if (!self || g_BtlRoundFlow.IsFinishing() || self->hitStop != 0 || CanAct(*self)) return;
    const int32_t action = self->anim.action;
    // The down actions count only for a CPU fighter in a hit state. The move name tested next is
    // enough by itself and asks for neither.
    const bool lying = InHitState(*self) && self->isCpu && action >= kWakeActionFirst && action <= kWakeActionLast;
    if (!lying && !self->IsMoveName("Mv_Neppa")) return;
    // A choice with the timer at 0 is due at once. Any timer value other than 0 or 1 holds the
    // wake-up back.
    if (wakeChoice && wakeTimer == 0) wakeTimer = 1;
    if (!wakeChoice || wakeTimer != 1) return;
    // The button is added to those already held, while the stick is replaced: 4 for choice 2,
    // neutral for the others.
    buttons |= 1;
    stick = wakeChoice == 2 ? 4 : 0;
    self->SetPairValue({0, stick});
}

int32_t CBtlComDat_Reader::WantsGuard(const CHARA_DATA& fighter) const {
    // These refusals come before the decision, so even a guardDecision of 1 or 2 gives no guard
    // during a round's finish, under control lock 2, after the first-hit latch or in a hold.
    if (g_BtlRoundFlow.IsFinishing() || g_BtlControlLock == 2 || fighter.firstHitLatch || Grabbed(fighter)) return 0;
    if (!fighter.move.HasName()) return 0;
    if (guardDecision == 1 || guardDecision == 2) return 1;
    // Without a decision, guarding needs both a skill set with a positive guardavg and a
    // guardStatus that is already set.
    return skillSet && skillSet->guardavg > 0 && fighter.guardStatus ? 1 : 0;
}
