#include "chara/loop/object_update.h"

#include <algorithm>

#include "chara/effects/overlay_steps.h"
#include "chara/loop/loop_services.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/frame_entry.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/object_motion.h"
#include "chara/motion/object_pushes.h"
#include "chara/motion/recovery.h"
#include "chara/motion/wall_bound.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/anim_events.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/loop_guard.h"
#include "shell/hook_call.h"

namespace {

constexpr uint32_t kStepEndsChildren = 0x20;
constexpr uint32_t kLandingEndsChildren = 0x4020;
constexpr const char* kStuckFighterMove = "Mv_Neutral";

void EndChildren(CHARA_DATA& object, uint32_t flagMask) {
    Hook_Call(g_BtlLoopServices.endChildren, object, flagMask, 0u);
}

// What one animation step changed. An action change restarts the animation;
// a frame change enters the new frame.
void HandleAnimStep(CHARA_DATA& object, const CharaAnimEvents& events) {
    // Each step asks the object's own frame event (its hit-attribute
    // operation): an effect whose new frame ends it answers there.
    HitAttributeRequest frameQuery{1, 0};
    if (object.QueryHitAttribute(frameQuery)) EndChildren(object, kStepEndsChildren);
    // A dropped effect is gone; nothing of its step is left to run.
    if (frameQuery.marked) return;
    if (events.objectEnded && object.followUpMotion >= 0) {
        // A picked follow-up carries the move on instead of ending it.
        const int32_t motion = object.followUpMotion;
        object.followUpMotion = -1;
        Chara_SetActionFrame(object, motion, 0);
    } else if (events.objectEnded) {
        object.move.finalizeState = kFinalizeRequested;
        EndChildren(object, kStepEndsChildren);
    } else if (events.actionChanged || events.frameChanged) {
        Chara_RestartFrameTimers(object);
        if (events.actionChanged) {
            const int32_t changedAction = object.anim.action;
            EndChildren(object, kStepEndsChildren);
            // A child's last update may have changed the action again.
            if (object.anim.action == changedAction) Chara_ValidateMotion(object);
            object.anim.serial = BtlAnimSerial_Next();
            object.posByte = 2;
            object.counterHit = 0;
            Chara_LoadFrameRecords(object);
            object.landedFlag = 0;
            Chara_ClearTimedSlots(object, kTimedEventRestart);
            EndChildren(object, kStepEndsChildren);
        }
        if (events.frameChanged) {
            Chara_EnterFrame(object);
            if (events.status == 1) object.landedFlag = 0;
        }
    }
    if (events.status == 1) Chara_StartReaction(object);
}

// Just landed: try a ground recovery, clear what a landing ends.
void HandleLanding(CHARA_DATA& object, CharaAnimEvents& events) {
    events.status = 1;
    if (Chara_TryGroundRecover(object)) events.status = 0;
    Chara_ClearTimedSlots(object, kTimedEventLanding);
    EndChildren(object, kLandingEndsChildren);
    object.landRecoverFlag = 0;
}

// Steps the animation until it stops stepping or the scripts ask to stop.
// Answers true when the guard ran out first.
bool StepAnimation(CHARA_DATA& object, CharaAnimEvents& events) {
    for (int32_t steps = 0; steps < kCharaLoopGuard; ++steps) {
        bool stop = false;
        events.actionChanged = events.frameChanged = events.objectEnded = 0;
        if (!Chara_CallFrameUpdate(object, events, stop)) return false;
        object.animStepCount = uint8_t(std::min<int32_t>(object.animStepCount + 1, kAnimStepCountCap));
        HandleAnimStep(object, events);
        events.status = 0;
        if (stop) return false;
    }
    return true;
}

}  // namespace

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
            Hook_Call(g_BtlLoopServices.moveChildren, object);
        } else {
            Chara_Integrate(object);
        }
        Chara_CheckWallBound(object);
        Chara_ScreenClamp(object, true);
        if (object.moveAllowed != kMoveAllowedShake && object.linePrim) Chara_StepLinePrim(object);
        if (++passes == kCharaLoopGuard) {
            Chara_OnLoopGuard(object, kLoopGuardTextUpdate);
            tripped = true;
        }
    } while (object.IsLive() && object.landedFlag && !tripped);
    if (object.captureLink) Chara_Integrate(*object.captureLink);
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
        result = object.nextMove.mvName.empty() ? 0 : Chara_RunMoveChanges(object, true);
        const bool outerTripped = outer == kCharaLoopGuard;
        if (innerTripped) Chara_OnLoopGuard(object, kLoopGuardTextInner);
        if (outerTripped) Chara_OnLoopGuard(object, kLoopGuardTextOuter);
        if (innerTripped || outerTripped || result == 0) break;
    }
    ++object.stateWords[kStateWordFrameUpdates];
    return result;
}

void Chara_OnLoopGuard(CHARA_DATA& object, const char* message) {
    Hook_Call(g_BtlLoopServices.debugMessage, message);
    if (object.landedFlag) {
        // A landing that keeps repeating: stop all vertical motion.
        for (ObjVector* vector : {&object.speed, &object.pushVector, &object.accelVector})
            vector->y = vector->yAdd = vector->lastY = 0;
        object.waveY = ObjWave{};
        return;
    }
    if (object.objectType == kObjectTypeFighter) {
        Chara_RequestMove(object, kStuckFighterMove, 0);
        return;
    }
    Hook_Call(g_BtlLoopServices.deleteObject, object);
    EndChildren(object, kStepEndsChildren);
}
