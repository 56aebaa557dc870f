#include "chara/loop/character_loop.h"

#include <algorithm>

#include "chara/effects/overlay_steps.h"
#include "chara/loop/loop_services.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/frame_entry.h"
#include "chara/motion/object_pushes.h"
#include "chara/motion/wall_bound.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/timed_slots.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/training_state.h"
#include "chara/timing/anim_events.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/being_hit.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/loop_guard.h"
#include "chara/timing/stop_time.h"
#include "shell/hook_call.h"

BtlLoopServices g_BtlLoopServices;

namespace {

const BtlLoopServices& LoopServices() { return g_BtlLoopServices; }

constexpr uint32_t kLoopEndChildrenOnStep = 0x20;
constexpr uint32_t kEndChildrenOnLanding = 0x4020;
constexpr int32_t kTrainingSettingLimit = 9;
constexpr const char* kLoopNeutralMove = "Mv_Neutral";

// Reverse correction decay: above each threshold the value loses the step.
struct DecayStep {
    int32_t above;
    int32_t step;
};
constexpr DecayStep kReverseDecay[] = {
    {9000, 25}, {8000, 32}, {7000, 35}, {6000, 38}, {5000, 40},
    {4000, 42}, {3000, 45}, {2000, 55}, {1000, 60}, {0, 70},
};

bool LoopIsFighter(const CHARA_DATA& object) { return object.objectType == kObjectTypeFighter; }

bool LoopIsPoolFighter(const CHARA_DATA& object) {
    return LoopIsFighter(object) && object.GetObjectKind() == kObjectKindPlayer;
}

bool OwnerOnField(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return !owner || !(owner->playerFlags & kPlayerFlag_TagPartner);
}

void EndChildren(CHARA_DATA& object, uint32_t flagMask) {
    Hook_Call(LoopServices().endChildren, object, flagMask, 0u);
}

// What one animation step changed. An action change restarts the animation;
// a frame change enters the new frame.
void HandleAnimStep(CHARA_DATA& object, const CharaAnimEvents& events) {
    // Each step asks the object's own frame event (its hit-attribute
    // operation): an effect whose new frame ends it answers there.
    HitAttributeRequest frameQuery{1, 0};
    if (object.QueryHitAttribute(frameQuery)) EndChildren(object, kLoopEndChildrenOnStep);
    // A dropped effect is gone; nothing of its step is left to run.
    if (frameQuery.marked) return;
    if (events.objectEnded) {
        object.move.finalizeState = kFinalizeRequested;
        EndChildren(object, kLoopEndChildrenOnStep);
    } else if (events.actionChanged || events.frameChanged) {
        Hook_Call(LoopServices().restartFrameTimers, object);
        if (events.actionChanged) {
            const int32_t changedAction = object.anim.action;
            EndChildren(object, kLoopEndChildrenOnStep);
            // A child's last update may have changed the action again.
            if (object.anim.action == changedAction) Hook_Call(LoopServices().validateAction, object);
            object.anim.serial = BtlAnimSerial_Next();
            object.posByte = 2;
            object.counterHit = 0;
            Hook_Call(LoopServices().reloadFrameRecord, object);
            object.landedFlag = 0;
            Chara_ClearTimedSlots(object, kTimedEventRestart);
            EndChildren(object, kLoopEndChildrenOnStep);
        }
        if (events.frameChanged) {
            Hook_Call(LoopServices().enterFrame, object);
            if (events.status == 1) object.landedFlag = 0;
        }
    }
    if (events.status == 1) Hook_Call(LoopServices().startReaction, object);
}

// Just landed: try a ground recovery, clear what a landing ends.
void HandleLanding(CHARA_DATA& object, CharaAnimEvents& events) {
    events.status = 1;
    if (Hook_Ask(LoopServices().tryGroundRecover, false, object)) events.status = 0;
    Chara_ClearTimedSlots(object, kTimedEventLanding);
    EndChildren(object, kEndChildrenOnLanding);
    object.landRecoverFlag = 0;
}

// Steps the animation until it stops stepping or the scripts ask to stop.
// Answers true when the guard ran out first.
bool StepAnimation(CHARA_DATA& object, CharaAnimEvents& events) {
    for (int32_t steps = 0; steps < kCharaLoopGuard; ++steps) {
        bool stop = false;
        events.actionChanged = events.frameChanged = events.objectEnded = 0;
        if (!Hook_Ask(LoopServices().callFrameUpdate, false, object, events, stop)) return false;
        object.animStepCount = uint8_t(std::min<int32_t>(object.animStepCount + 1, kAnimStepCountCap));
        HandleAnimStep(object, events);
        events.status = 0;
        if (stop) return false;
    }
    return true;
}

bool LoopIsTrainingBattle() { return g_BtlModeInfo.IsTrainingBattle(); }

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
        if ((flags & kUpdateFirstPending) && !object->nextMove.mvName.empty())
            Hook_Ask(LoopServices().runMoveChanges, 0, *object, true);
        Hook_Call(LoopServices().preUpdate, *object);
        flags &= ~kUpdateFirstPending;
    }
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i)) Hook_Call(LoopServices().preMotion, *object);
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
        if (flags & kUpdateFirstPending) {
            Hook_Call(LoopServices().preUpdate, *object);
            Hook_Call(LoopServices().preMotion, *object);
            flags &= ~kUpdateFirstPending;
        }
        const bool frozen = Chara_IsFrozen(*object);
        if (LoopIsPoolFighter(*object)) Hook_Call(LoopServices().playerFrameStep, *object, frozen);
        if (frozen) continue;
        if (Chara_CanRunFrame(*object)) UpdateCharaData_Func(*object);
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
            if (!(g_BtlCharaUpdateList.entries[i].flags & kUpdateFirstPending)) continue;
            Hook_Call(LoopServices().preMotion, *object);
        }
        if (!object->IsLive() || Chara_IsFrozen(*object) || !Chara_CanRunFrame(*object)) continue;
        if (isNew) {
            UpdateCharaData_Func(*object);
        } else if (Hook_Ask(LoopServices().activeSlotFlag, false, *object)) {
            Hook_Call(LoopServices().checkCommandInput, *object, true);
        }
        Hook_Call(LoopServices().comAfterUpdate, *object);
    }
    Hook_Call(LoopServices().applyPushes, true);
}

void StepFighterRecords(CHARA_DATA& fighter) {
    PLAYER_DATA* owner = fighter.GetOwnerPlayer();
    if (owner && owner->messageList) Hook_Call(LoopServices().stepMessageList, *owner->messageList);
    const bool activeOnField = BtlSide_GetActiveFighter(fighter.side) == &fighter && OwnerOnField(fighter);
    if (!activeOnField || !Chara_IsInPlay(fighter)) return;
    if (BtlSide_IsFreeOfHits(fighter.side)) Hook_Call(LoopServices().updateGaugeDisplay, fighter);
    if (owner) ReverseCorrect_Step(*owner);
}

// A sub-character that draws next to its parent follows the parent's
// priority.
void FollowParentDrawPrio(CHARA_DATA& object) {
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
        if (record.dmgReduceTimer == 0) record.dmgReduce = std::max(0, record.dmgReduce - record.dmgReduceRecover);
    }
    for (int32_t& countdown : g_BtlTrainingSettings.countdowns)
        if (countdown > 0) --countdown;
    return g_BtlTrainingSettings.countdowns[kTrainingCountdownCount - 1];
}

}  // namespace

int32_t BtlCharaUpdate_Loop() {
    if (BtlChara_IsSuspended()) return g_BtlTrainingSettings.countdowns[kTrainingCountdownCount - 1];
    BtlCharaUpdateList_Rebuild();
    BtlCharaUpdateList_Compact();
    if (!BtlChara_IsHalted()) PreUpdatePass();

    UpdateTrainingValue();
    if (g_BtlRoundFlow.phase != 0 && g_BtlPadFeedFlag) Hook_Call(LoopServices().padFrameStep);
    FeedInputDisplay();
    Hook_Call(LoopServices().inputUpdateAll);
    if (g_BtlRoundFlow.phase >= 2) BtlTrainingRecorder_CountFrame(g_BtlTrainingRecorder);

    UpdatePass1();
    Hook_Call(LoopServices().applyPushes, false);
    UpdatePass2();
    UpdatePass3();
    return CountDownTimers();
}

void UpdateCharaData_Func(CHARA_DATA& object) {
    int32_t passes = 0;
    bool tripped = false;
    do {
        Chara_FrameUpdate(object);
        if (object.moveAllowed == kMoveAllowedShake) {
            // A shaking hit-stop frame does not move; what the object holds
            // and its following children stay with it.
            if (object.captureLink && object.jointFlag) {
                object.captureLink->originX = object.originX + object.posX;
                object.captureLink->originY = object.originY + object.posY;
            }
            Hook_Call(LoopServices().moveChildren, object);
        } else {
            Hook_Call(LoopServices().integrate, object);
        }
        Chara_CheckWallBound(object);
        Chara_ScreenClamp(object, true);
        if (object.moveAllowed != kMoveAllowedShake && object.linePrim) Chara_StepLinePrim(object);
        if (++passes == kCharaLoopGuard) {
            Chara_OnLoopGuard(object, kLoopGuardTextUpdate);
            tripped = true;
        }
    } while (object.IsLive() && object.landedFlag && !tripped);
    if (object.captureLink) Hook_Call(LoopServices().integrate, *object.captureLink);
}

int32_t Chara_FrameUpdate(CHARA_DATA& object) {
    Chara_UseFirstMotionTable(object);
    object.animStepCount = 0;
    int32_t result = 0;
    for (int32_t outer = 1;; ++outer) {
        CharaAnimEvents events;
        if (object.landRecoverFlag && object.landedFlag) HandleLanding(object, events);
        const bool innerTripped = StepAnimation(object, events);
        if (!object.IsLive()) {
            ++object.stateWords[kStateWordFrameUpdates];
            return 0;
        }
        Chara_FrameAttributes(object);
        result = object.nextMove.mvName.empty() ? 0 : Hook_Ask(LoopServices().runMoveChanges, 0, object, true);
        const bool outerTripped = outer == kCharaLoopGuard;
        if (innerTripped) Chara_OnLoopGuard(object, kLoopGuardTextInner);
        if (outerTripped) Chara_OnLoopGuard(object, kLoopGuardTextOuter);
        if (innerTripped || outerTripped || result == 0) break;
    }
    ++object.stateWords[kStateWordFrameUpdates];
    return result;
}

void Chara_OnLoopGuard(CHARA_DATA& object, const char* message) {
    Hook_Call(LoopServices().debugMessage, message);
    if (object.landedFlag) {
        // A landing that keeps repeating: stop all vertical motion.
        for (ObjVector* vector : {&object.speed, &object.pushVector, &object.accelVector})
            vector->y = vector->yAdd = vector->lastY = 0;
        object.waveY = ObjWave{};
        return;
    }
    if (LoopIsFighter(object)) {
        Chara_RequestMove(object, kLoopNeutralMove, 0);
        return;
    }
    Hook_Call(LoopServices().deleteObject, object);
    EndChildren(object, kLoopEndChildrenOnStep);
}

void ReverseCorrect_Step(PLAYER_DATA& player) {
    if (player.reverseCorrectTimer > 0) {
        --player.reverseCorrectTimer;
        return;
    }
    if (player.reverseCorrect <= 0) return;
    const DecayStep* step = kReverseDecay;
    while (player.reverseCorrect <= step->above) ++step;
    player.reverseCorrect = std::max(0, player.reverseCorrect - step->step);
}
