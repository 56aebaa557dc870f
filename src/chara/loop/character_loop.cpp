/*
 * Runs one battle frame over the update list in a fixed order: pending moves and pre-updates,
 * input, the main update, a second pass for new effects and command checks, then records and
 * timers. The passes walk the list by index and skip entries that are no longer live, because an
 * object can end while a pass runs. A first-pending flag on each entry tells the passes which
 * objects still need their first steps. Suspension skips the whole frame, whereas a halt skips
 * only the pre-update pass here and leaves the other steps to their own checks.
 */
#include "chara/loop/character_loop.h"

#include <algorithm>

#include "chara/input/fighter_commands.h"
#include "chara/input/fighter_input.h"
#include "chara/loop/loop_services.h"
#include "chara/loop/object_update.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/object_pushes.h"
#include "chara/moves/move_change.h"
#include "chara/moves/named_script_calls.h"
#include "chara/moves/object_frame_steps.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/life_level.h"
#include "chara/state/online_input_state.h"
#include "chara/state/training_state.h"
#include "chara/timing/being_hit.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/stop_time.h"
#include "shell/hook_call.h"

BtlLoopServices g_BtlLoopServices;

namespace {

const BtlLoopServices& LoopServices() { return g_BtlLoopServices; }

constexpr int32_t kTrainingSettingLimit = 9;

// Reverse correction decay: above each threshold the value loses the step.
struct DecayStep {
    int32_t above;
    int32_t step;
};
// Rows must stay in falling order and end with threshold 0, because the search takes the first row
// the value exceeds and has no other end.
constexpr DecayStep kReverseDecay[] = {
    {9000, 25}, {8000, 32}, {7000, 35}, {6000, 38}, {5000, 40},
    {4000, 42}, {3000, 45}, {2000, 55}, {1000, 60}, {0, 70},
};

bool LoopIsFighter(const CHARA_DATA& object) { return object.objectType == kObjectTypeFighter; }

bool LoopIsPoolFighter(const CHARA_DATA& object) {
    return LoopIsFighter(object) && object.GetObjectKind() == kObjectKindPlayer;
}

// An object without an owner counts as on the field.
bool OwnerOnField(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !(owner->playerFlags & kPlayerFlag_TagPartner);
}

bool LoopIsTrainingBattle() { return g_BtlModeInfo.IsTrainingBattle(); }

// Worked out anew each frame; a setting of 9 or more counts as 0.
void UpdateTrainingValue() {
    BtlTrainingSettings& settings = g_BtlTrainingSettings;
    settings.frameValue = 0;
    if (LoopIsTrainingBattle() && settings.setting < kTrainingSettingLimit) settings.frameValue = settings.setting;
}

void FeedInputDisplay() {
    const BtlOnlineInputState& online = g_BtlOnlineInputState;
    if (!online.active) {
        for (int32_t side = 0; side < kBtlSideCount; ++side) Hook_Call(LoopServices().padPushDisplay, side);
        return;
    }
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        BtlInputDisplay& display = g_BtlInputDisplay[side];
        // Clamped because it indexes the entries. The newest entry is overwritten in place; the
        // index does not advance here.
        const int32_t newest = std::clamp(display.newest, 0, kInputDisplayLength - 1);
        BtlInputDisplayEntry& entry = display.entries[newest];
        entry.dir = online.dir[side];
        for (int32_t button = 0; button < kInputDisplayButtons; ++button)
            entry.buttons[button] = uint8_t((online.buttons[side] >> button) & 1);
    }
}

void PreUpdatePass() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object) continue;
        uint8_t& flags = g_BtlCharaUpdateList.entries[i].flags;
        // A new object takes its queued move first, so that its pre-update already works with that
        // move.
        if ((flags & kUpdateFirstPending) && !object->nextMove.mvName.empty())
            Chara_RunMoveChanges(*object, true);
        Chara_PreUpdate(*object);
        flags &= ~kUpdateFirstPending;
    }
    // A separate loop, so that all pre-updates are done before the first pre-motion runs.
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i)) Chara_PreMotion(*object);
    // Stepped after both loops, which therefore see the value from before this step. A halt skips
    // this pass and so holds the stop time too.
    BtlStopTime_Step();
}

// U1. Objects created during this pass wait for U2, where they take their
// first update; so the pass covers the entries listed when it began.
void UpdatePass1() {
    const int32_t listed = g_BtlCharaUpdateList.count;
    for (int32_t i = 0; i < listed; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object) continue;
        uint8_t& flags = g_BtlCharaUpdateList.entries[i].flags;
        // Still pending when the pre-update pass did not handle the entry, for example because a
        // halt skipped it.
        if (flags & kUpdateFirstPending) {
            Chara_PreUpdate(*object);
            Chara_PreMotion(*object);
            flags &= ~kUpdateFirstPending;
        }
        const bool frozen = Chara_IsFrozen(*object);
        // Runs for frozen fighters too, which is why it comes before the frozen check and is told
        // the result.
        if (LoopIsPoolFighter(*object)) BtlPlayer_FrameStep(*object, frozen);
        if (frozen) continue;
        if (Chara_CanRunFrame(*object)) UpdateCharaData_Func(*object);
        // Called even when Chara_CanRunFrame refused the update; in U2 such an object is skipped
        // altogether.
        Hook_Call(LoopServices().comAfterUpdate, *object);
    }
}

// U2: the first update of effects created in U1, and the fighters' second
// command check.
void UpdatePass2() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object) continue;
        const bool isNew = !LoopIsFighter(*object);
        if (isNew) {
            // U1 cleared the flag of the live entries it covered, so a non-fighter still pending
            // was added after U1 began.
            if (!(g_BtlCharaUpdateList.entries[i].flags & kUpdateFirstPending)) continue;
            Chara_PreMotion(*object);
        }
        // Liveness is asked again because the pre-motion step just above may have ended the
        // object.
        if (!object->IsLive() || Chara_IsFrozen(*object) || !Chara_CanRunFrame(*object)) continue;
        if (isNew) {
            UpdateCharaData_Func(*object);
        } else if (object->GetActiveSlotFlag()) {
            Chara_CheckCommandInput(*object, true);
        }
        Hook_Call(LoopServices().comAfterUpdate, *object);
    }
    BtlCharaUpdate_ApplyPushes(true);
}

// Messages step for benched fighters as well. Reverse correction belongs to the owner and steps
// only through the side's active fighter, so it stands still while that fighter is off the field
// or out of play.
void StepFighterRecords(CHARA_DATA& fighter) {
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    if (owner && owner->messageList) Hook_Call(LoopServices().stepMessageList, *owner->messageList);
    const bool activeOnField = BtlSide_GetActiveFighter(fighter.side) == &fighter && OwnerOnField(fighter);
    if (!activeOnField || !Chara_IsInPlay(fighter)) return;
    if (BtlSide_IsFreeOfHits(fighter.side)) Chara_UpdateGaugeDisplay(fighter);
    if (owner) ReverseCorrect_Step(*owner);
}

// A sub-character that draws next to its parent follows the parent's
// priority.
void FollowParentDrawPrio(CHARA_DATA& object) {
    // The parent's priority is read as it stands: in a chain of followers, a child listed before
    // its parent gets the parent's value from before this pass.
    if (!object.IsSubChara() || !object.parentLink) return;
    if (object.drawPrioKind == kDrawPrioAboveParent) object.drawPrio = int16_t(object.parentLink->drawPrio + 1);
    if (object.drawPrioKind == kDrawPrioBelowParent) object.drawPrio = int16_t(object.parentLink->drawPrio - 1);
}

// U3: records of the fighters, draw priorities and the live-frame counts.
void UpdatePass3() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
        if (!object) continue;
        if (LoopIsPoolFighter(*object)) StepFighterRecords(*object);
        FollowParentDrawPrio(*object);
        if (object->IsLive() && !Chara_IsFrozen(*object)) ++object->stateWords[kStateWordLiveFrames];
    }
}

int32_t CountDownTimers() {
    for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) {
        if (record.dmgReduceTimer > 0) --record.dmgReduceTimer;
        // Recovery starts in the same frame the timer reaches 0. With timer 2, reduction 50 and
        // recovery 20, the frames give 50, 30, 10 and 0. A negative timer neither counts nor
        // recovers.
        if (record.dmgReduceTimer == 0) record.dmgReduce = std::max(0, record.dmgReduce - record.dmgReduceRecover);
    }
    for (int32_t& countdown : g_BtlTrainingSettings.countdowns)
        if (countdown > 0) --countdown;
    return g_BtlTrainingSettings.countdowns[kTrainingCountdownCount - 1];
}

}  // namespace

int32_t BtlCharaUpdate_Loop() {
    // Suspended, the countdown is returned as it stands and no timer moves.
    if (BtlChara_IsSuspended()) return g_BtlTrainingSettings.countdowns[kTrainingCountdownCount - 1];
    BtlCharaUpdateList_Rebuild();
    BtlCharaUpdateList_Compact();
    if (!BtlChara_IsHalted()) PreUpdatePass();

    UpdateTrainingValue();
    // The pad feed steps before the input display and the fighters' input.
    if (g_BtlRoundFlow.phase != 0 && g_BtlPadFeedFlag) Hook_Call(LoopServices().padFrameStep);
    FeedInputDisplay();
    BtlInput_UpdateAll();
    if (g_BtlRoundFlow.phase >= 2) BtlTrainingRecorder_CountFrame(g_BtlTrainingRecorder);

    UpdatePass1();
    // Pushes from U1 are applied before U2 makes its command checks and first updates.
    BtlCharaUpdate_ApplyPushes(false);
    UpdatePass2();
    UpdatePass3();
    return CountDownTimers();
}

void ReverseCorrect_Step(PLAYER_DATA& player) {
    // The frame that brings the timer to 0 still returns here, so decay begins one frame later.
    if (player.reverseCorrectTimer > 0) {
        --player.reverseCorrectTimer;
        return;
    }
    if (player.reverseCorrect <= 0) return;
    // The value is above 0 here, so the last row always ends the search. 7500 passes the rows down
    // to 7000 and becomes 7465; exactly 1000 is not above 1000, so it loses 70; 50 stops at 0.
    const DecayStep* step = kReverseDecay;
    while (player.reverseCorrect <= step->above) ++step;
    player.reverseCorrect = std::max(0, player.reverseCorrect - step->step);
}

void BtlChara_RaiseGeneralInterrupt(int32_t side, BtlMvFunc::MvInterruptInfo& info) {
    const int32_t first = side < 0 ? 0 : side;
    const int32_t last = side < 0 ? kBtlSideCount - 1 : side;
    for (int32_t s = first; s <= last; ++s) {
        // Looked up just before each call, so a change of active fighter made by the first side's
        // script is seen for the next side.
        PLAYER_DATA* fighter = BtlSide_GetActiveFighter(s);
        if (fighter && fighter->inUse) Chara_CallGeneralInterrupt(*fighter, info);
    }
}
