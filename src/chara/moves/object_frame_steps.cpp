/*
 * Runs the per-frame bookkeeping of a battle object through three entry points. Chara_PreUpdate
 * moves the plain countdowns, then the reaction step and the move changes; Chara_PreMotion settles
 * hit stop and facing before the timed slots may count; BtlPlayer_FrameStep handles what a fighter
 * keeps in its owner's record. The steps pass state on through the object and its PLAYER_DATA, so
 * the order of the calls inside each entry point matters.
 */
#include "chara/moves/object_frame_steps.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
#include "chara/effects/draw_priority.h"
#include "chara/input/command_detectors.h"
#include "chara/input/fighter_commands.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/recovery.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/timed_slots.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/pressure_meter.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/stop_time.h"

namespace {

constexpr uint8_t kInvulnerableForEver = 255;
constexpr uint32_t kAttackButtons = 0xF;

bool StepIsFighter(const CHARA_DATA& object) { return object.objectType == kObjectTypeFighter; }

// A value at or below zero is left alone, so an unsigned timer cannot wrap round to its maximum.
template <typename T>
void CountDownToZero(T& value) {
    if (value > 0) --value;
}

// Frame counters wrap instead of overflowing.
void CountUp(int32_t& value) { value = int32_t(uint32_t(value) + 1u); }

int32_t StepVisibleX(const CHARA_DATA& object) { return int32_t(uint32_t(object.originX) + uint32_t(object.posX)); }

// A player number past the end of the table counts as order 0, which keeps the lookup in bounds.
int32_t SideOrder(uint8_t playerNo) { return playerNo < kBtlSideOrderSlots ? g_BtlSideOrderTable[playerNo] : 0; }

// Which way the object should face to look at the opponent: left (1) when
// it stands right of it; at the same x the side order decides, and a tie
// keeps the facing.
uint8_t WantedFacing(const CHARA_DATA& object, const CHARA_DATA& enemy) {
    const int32_t x = StepVisibleX(object);
    const int32_t enemyX = StepVisibleX(enemy);
    if (x != enemyX) return x > enemyX ? 1 : 0;
    const int32_t order = SideOrder(object.playerNo);
    const int32_t enemyOrder = SideOrder(enemy.playerNo);
    if (order == enemyOrder) return object.muki;
    return order > enemyOrder ? 1 : 0;
}

// playerWords[0..2] of the owner: a short window opened by a new press of
// one of the four attack buttons, and a cool-down after it ran out. Other
// code sets the re-arm flag during the frame; it holds for one frame.
void StepPressWindow(PLAYER_DATA& owner, uint32_t pressedButtons) {
    int32_t& window = owner.playerWords[0];
    int32_t& coolDown = owner.playerWords[1];
    int32_t& rearm = owner.playerWords[2];
    const bool pressed = (pressedButtons & kAttackButtons) != 0;
    // Without a re-arm an open window only counts down, and another press does not extend it.
    // Opened at 4, it closes on the fourth call after that, which sets the cool-down to 6.
    if (window > 0 && !rearm) {
        if (--window == 0) coolDown = kPressWindowCoolDown;
    } else if (window > 0) {
        // A re-arm drops the running window, and a press in the same frame opens a full new one
        // without any cool-down.
        window = coolDown = 0;
        if (pressed) window = kPressWindowFrames;
    } else if (coolDown > 0) {
        // A press during the cool-down is lost: from 6, six calls only count down and the seventh
        // can open a window.
        --coolDown;
    } else if (pressed) {
        window = kPressWindowFrames;
    }
    // Cleared on each path, so a re-arm set while no window is open does not carry over.
    rearm = 0;
}

// Life grows back up to the recoverable life once the delay ran out.
void StepLifeRegen(CHARA_DATA& fighter) {
    if (!BtlStopTime_IsFreeNoFlag()) return;
    // The call that takes the delay to 0 does not heal yet; growth starts with the next one.
    if (fighter.hpRecover > 0) {
        --fighter.hpRecover;
        return;
    }
    const CharaStatusData* status = fighter.GetStatusRecord();
    if (!status || fighter.hp >= fighter.hpMax) return;
    // Summed in 64 bits so that the addition cannot overflow before the clamp: hp 990 plus 20 with
    // hpMax 1000 gives 1000.
    const int64_t grown = int64_t(fighter.hp) + status->powUpHealDefault;
    fighter.hp = int32_t(std::clamp<int64_t>(grown, INT32_MIN, fighter.hpMax));
}

// playerWords2 of the owner: while the counter runs its frame count grows,
// and after six frames the counter grows too, until it reaches 100.
void StepRapidHit(PLAYER_DATA& owner) {
    int32_t& counter = owner.playerWords2[0];
    int32_t& frames = owner.playerWords2[1];
    if (counter == 0) return;
    // A counter set to 1 stays there for six calls, becomes 2 on the seventh and then grows by one
    // a call. Counter 0 means stopped, so other code has to set it to start a new run.
    ++frames;
    if (frames > kRapidHitDelay) ++counter;
    if (counter >= kRapidHitEnd) counter = frames = 0;
}

void ClearMovePicks(PLAYER_DATA& owner) {
    owner.movePickCount = 0;
    std::memset(owner.movePicks, 0, sizeof owner.movePicks);
    owner.movePickByte = 0;
}

}  // namespace

int32_t Chara_PreUpdate(CHARA_DATA& object) {
    CountDownToZero(object.recoverBytes[1]);
    // Counts the calls in a row that find a capture state; one call without it starts over from 0.
    object.dashCheck2 = object.captureState ? uint16_t(object.dashCheck2 + 1) : 0;
    CountDownToZero(object.flashTime);
    CountDownToZero(object.tintTime);
    if (object.hitStatus) ++object.hitStatusTimer;
    if (StepIsFighter(object)) {
        PLAYER_DATA* owner = object.GetOwnerPlayer();
        if (owner && owner->auraEffect) Aura_Update(*owner->auraEffect);
    }
    CountDownToZero(object.recoverBytes[3]);
    CountUp(object.frameCounter);
    object.updateCallCount = 0;
    // The countdowns above also run for an object that is frozen or not live; only the reaction
    // step and the move changes are held back.
    if (!object.IsLive() || Chara_IsFrozen(object)) return 0;
    Chara_ReactionStep(object);
    Chara_RunMoveChanges(object, true);
    return 1;
}

int32_t Chara_PreMotion(CHARA_DATA& object) {
    if (!object.IsLive() || Chara_IsFrozen(object)) return 0;
    // Comes before the frame check, so hit stop and facing are kept up to date even on frames
    // where the timed slots do not count.
    Chara_HitStopStep(object);
    Chara_FaceNearestEnemy(object);
    if (!Chara_CanRunFrame(object)) return 0;
    Chara_TimedSlotsStep(object);
    return 1;
}

void Chara_HitStopStep(CHARA_DATA& object) {
    object.moveAllowed = kMoveAllowedYes;
    if (object.hitStop > 0) {
        object.moveAllowed = kMoveAllowedNo;
        // hitStopByte is used up first, from either sign, and hitStop counts only once it is 0.
        // With hitStop 3 and hitStopByte 2, two calls give the shake state, two give no movement,
        // and the fifth reaches 0 and allows movement again.
        if (object.hitStopByte > 0) {
            --object.hitStopByte;
            object.moveAllowed = kMoveAllowedShake;
        } else if (object.hitStopByte < 0) {
            ++object.hitStopByte;
        } else if (--object.hitStop == 0) {
            object.moveAllowed = kMoveAllowedYes;
        }
    }
    // Also catches a hit stop that was already 0 on entry, so no leftover shake count reaches the
    // next one.
    if (object.hitStop == 0) {
        object.hitStopFlag = 0;
        object.hitStopByte = 0;
    }
    if (object.commandDelay > 0 && --object.commandDelay == 0) object.commandDelayMode = 0;
    // The timers hold still while the object's stop-time entry is stopped, and 255 is skipped, so
    // it never runs out here.
    if (!BtlStopTime_IsStopped(g_BtlStopTimeList, object.stopTimeId, 1)) {
        for (uint8_t& timer : object.mutekiTimers)
            if (timer != 0 && timer != kInvulnerableForEver) --timer;
    }
    CountDownToZero(object.vguardTime);
    if (StepIsFighter(object)) {
        if (PLAYER_DATA* owner = object.GetOwnerPlayer()) Afterimage_Capture(owner->afterImage);
    }
}

int32_t Chara_FaceNearestEnemy(CHARA_DATA& object) {
    int32_t turned = 0;
    if (const CHARA_DATA* enemy = Chara_FindNearestEnemy(object, kDistanceHorizontal, 0)) {
        const uint8_t wanted = WantedFacing(object, *enemy);
        if (wanted != object.muki) {
            // Only the request is written; muki itself does not change here. With no enemy found,
            // mukiNext and mukiLast keep their values.
            object.mukiNext = object.muki ? 0 : 1;
            turned = 1;
        } else {
            object.mukiNext = wanted;
        }
        object.mukiLast = wanted;
    }
    object.turnDelay = uint8_t(std::min<int32_t>(object.turnDelay + 1, kTurnDelayCap));
    return turned;
}

void BtlPlayer_FrameStep(CHARA_DATA& fighter, bool frozen) {
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    if (!frozen) {
        Chara_TryRecover(fighter);
        if (owner) StepPressWindow(*owner, fighter.keyState.pressed);
        StepLifeRegen(fighter);
        if (owner && Chara_MayMoveWithParents(fighter)) StepRapidHit(*owner);
    }
    if (owner) {
        Player_CheckDetectors(*owner);
        CountUp(owner->cmdInfo[0].frame);
        // AirSkill_Begin sets airSkill to 1 and the word to 0, so the word holds the frames since
        // then.
        if (owner->airSkill == 1) CountUp(owner->airSkillWord);
    }
    if (frozen) return;
    if (owner && (owner->playerFlags & kPlayerFlag_TagPartner) &&
        fighter.GetActiveSlotFlag())
        Chara_SetDrawPrio(fighter, kDrawPrioBack, 0);
    Chara_CheckCommandInput(fighter, false);
    if (fighter.side < std::size(g_BtlPressureRecords)) PressureMeter_Update(fighter, g_BtlPressureRecords[fighter.side]);
    // A frozen step has returned before this, so the picks last until the next step that is not
    // frozen.
    if (owner) ClearMovePicks(*owner);
}
