#include "chara/moves/move_change.h"

#include <algorithm>
#include <iterator>
#include <climits>
#include <optional>
#include <string_view>

#include "chara/loop/loop_services.h"
#include "chara/moves/move_status_views.h"
#include "chara/moves/move_step_services.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/timed_slots.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/life_level.h"
#include "chara/timing/loop_guard.h"
#include "script/move_list.h"
#include "script/move_request.h"
#include "shell/hook_call.h"

uint32_t g_BtlMoveSerial = 0;

namespace {

constexpr uint32_t kEndChildrenOnMoveChange = 0x2;
constexpr int32_t kSkillLogMinFrameUpdates = 3;
constexpr uint8_t kMoveCancelLatchOn = 255;
// startCorrect words: the timing and its mode.
constexpr int32_t kCorrectTiming = 0;
constexpr int32_t kCorrectMode = 1;
constexpr int16_t kCorrectModeArmed = -2;
constexpr int16_t kCorrectModeHeld = -3;
constexpr int32_t kComboCorrectionFull = 100;
// The move a fighter stands in, and the priority that ends a broken move
// over whatever it requested before it failed.
constexpr const char* kStandingMove = "Mv_Neutral";
constexpr int32_t kFailedMovePriority = INT32_MAX;

const CharaMoveStepServices& ChangeSteps() { return CharaMoveSteps_Services(); }

CBtlMoveList* ChangeMoveListOf(const CHARA_DATA& object) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner ? owner->moveList : nullptr;
}

BtlStatusEntry MoveEntryOf(const CHARA_DATA& object) { return {BtlObj_GetHandle(&object), 0}; }

// Calls a function of the object's current move with the object as the
// scripts' current object. Answers what the move list answered (0 without
// one).
// A move whose script failed (an error, or a call over its budget) ends: a
// fighter goes back to standing, any other object is deleted. A fighter
// whose standing move is the broken one keeps it; the error is logged once
// and every call stays within its budget. A move that is already being left
// ("LastUpdate") has nothing more to end.
void EndFailedMove(CHARA_DATA& object, const char* function) {
    if (std::string_view(function) == "LastUpdate") return;
    if (object.objectType != kObjectTypeFighter) {
        Chara_RequestMove(object, kDeleteMoveName, kFailedMovePriority);
    } else if (object.move.mvName != kStandingMove) {
        Chara_RequestMove(object, kStandingMove, kFailedMovePriority);
    }
}

int32_t CallMove(CHARA_DATA& object, const char* function) {
    if (!object.IsLive() || object.move.deleteFlag) return 0;
    CBtlMoveList* list = ChangeMoveListOf(object);
    if (!list) return 0;
    CBtlStatusStack_Auto current(*list, MoveEntryOf(object));
    // The scripts may post a new request while the move runs; the name is
    // looked up before the call.
    const int32_t called = list->CallFunction(object.move.mvName.c_str(), function);
    if (list->LastCallFailed()) EndFailedMove(object, function);
    return called;
}

bool HasPending(const CHARA_DATA& object) { return object.nextMove.HasName(); }

bool SkillLogOn(const CHARA_DATA& object) {
    return object.side < kBtlSideCount && g_BtlSideSkillLog[object.side] != 0;
}

// A move that landed a hit and ran long enough (or any move of a
// sub-character) goes into the owner's skill log while the side keeps one.
void LogEndedSkill(CHARA_DATA& object) {
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (!owner || object.stateWords[kStateWordHits] == 0 || !SkillLogOn(object)) return;
    if (object.IsSubChara() || object.stateWords[kStateWordFrameUpdates] > kSkillLogMinFrameUpdates)
        owner->skillNames.Add(object.move.mvName);
}

void LatchChangedMove(CHARA_DATA& object) {
    object.changeMove.TakeFrom(object.move);
    object.attrBytes[0] = object.GetActiveSlotFlag() ? kMoveCancelLatchOn : 0;
    for (int32_t i = 0; i < int32_t(std::size(kLatchedCancelBits)); ++i)
        object.attrBytes[1 + i] = Hook_Ask(ChangeSteps().checkCancel, uint8_t(0), object, kLatchedCancelBits[i]);
    if (object.GetObjectKind() != kObjectKindPlayer) return;
    if (PLAYER_DATA* owner = object.GetOwnerPlayer()) Player_KeepEndedMoveStatus(*owner, object);
}

// A held start-correction timing waits one change; an armed one lowers the
// side's combo correction to the timing (at least 1).
void ApplyStartCorrection(CHARA_DATA& object) {
    int16_t& timing = object.startCorrect[kCorrectTiming];
    int16_t& mode = object.startCorrect[kCorrectMode];
    if (mode == kCorrectModeHeld && timing > 0) {
        mode = kCorrectModeArmed;
        return;
    }
    if (mode == kCorrectModeArmed && timing > 0 && object.side < kBtlSideCount) {
        BtlComboCorrection& correction = g_BtlComboCorrection[object.side];
        const int32_t current = correction.current > 0 ? correction.current : kComboCorrectionFull;
        correction.current = std::max(1, std::min<int32_t>(current, timing));
        correction.lastTiming = timing;
    }
    timing = 0;
    mode = 0;
}

void StartNewMove(CHARA_DATA& object) {
    if (object.move.deleteFlag) {
        Hook_Call(g_BtlLoopServices.deleteObject, object);
        return;
    }
    Chara_ClearTimedSlots(object, kTimedEventMoveChange);
    object.spUseReserved = object.move.changeWord;
    ApplyStartCorrection(object);
    object.tutoMvFlag = 0;
    object.hitCheckMvFlag = 0;
    object.stateWords[kStateWordMoveId] = int32_t(BtlMoveSerial_Next());
    CallMove(object, "Init");
}

// What ends with a hit reaction, unless the object is held.
void ResetAfterReaction(CHARA_DATA& object) {
    if (object.captureState) return;
    object.startCorrect[2] = object.startCorrect[3] = 0;
    object.hitStatusByte = 0;
    PLAYER_DATA* owner = object.GetOwnerPlayer();
    if (owner) owner->skillPatSets.Clear();
    object.statusBytes[1] = 0;
    Chara_UpdatePinch(object, false);
    object.wallCount = 0;
    object.stateTimer2 = 0;
    object.hitBytes[0] = 0;
    BtlPcGauge& gauge = object.GetPlayerOrSelf()->gauge;
    gauge.boundLimit = gauge.boundLimitTime = gauge.boundLimitLatch = 0;
    if (owner) owner->burstLock = 0;
    object.statusMask = 0;
}

}  // namespace

uint32_t BtlMoveSerial_Next() {
    g_BtlMoveSerial = g_BtlMoveSerial == UINT32_MAX ? 1u : g_BtlMoveSerial + 1u;
    return g_BtlMoveSerial;
}

int32_t Chara_RequestMove(CHARA_DATA& object, const char* name, int32_t priority) {
    MvChangeRequest request;
    if (name) request.mvName = name;
    request.priority = priority;
    return object.nextMove.Assign(request, 0);
}

bool Chara_MayChangeMove(const CHARA_DATA& object) { return object.hitStop == 0 || object.hitStopByte != 0; }

int32_t Chara_ApplyMoveChange(CHARA_DATA& object, bool apply) {
    if (!apply) return HasPending(object) ? 1 : 0;
    std::optional<CBtlStatusStack_Auto> current;
    if (CBtlMoveList* list = ChangeMoveListOf(object)) current.emplace(*list, MoveEntryOf(object));
    if (!HasPending(object)) {
        object.nextMove.Clear();
        return 0;
    }
    LogEndedSkill(object);
    CallMove(object, "LastUpdate");
    Hook_Call(g_BtlLoopServices.endChildren, object, 0u, kEndChildrenOnMoveChange);
    LatchChangedMove(object);
    object.move.finalizeCode = 0;
    object.move.mvAction = 0;
    object.followUpMotion = -1;
    object.skillLv = 0;
    object.move.Assign(object.nextMove, 1);
    StartNewMove(object);
    object.nextMove.Clear();
    return 1;
}

int32_t Chara_RunMoveChanges(CHARA_DATA& object, bool apply) {
    int32_t result = 0;
    // A script whose every "Update" requests a move would keep this loop
    // going for ever. After as many changes as the frame guards allow, the
    // request stays pending and the caller's guard deals with it.
    for (int32_t changes = 0; changes < kCharaLoopGuard; ++changes) {
        const bool allowed = Chara_MayChangeMove(object);
        if (allowed) {
            const int32_t reactionBefore = object.boundPending.kind;
            result = Chara_ApplyMoveChange(object, apply);
            if (result && apply) {
                std::fill(object.stateWords, object.stateWords + kStateWordMoveId, 0);
                if (reactionBefore != kReactionNone && object.boundPending.kind == kReactionNone)
                    ResetAfterReaction(object);
            }
        }
        if (!apply) {
            if (!allowed || !result) return result;
            apply = true;
            continue;
        }
        if (!object.IsLive()) return result;
        if (!object.move.deleteFlag) {
            CallMove(object, "Update");
            Chara_CheckFinalize(object);
        }
        if (!HasPending(object) || !Chara_MayChangeMove(object)) return result;
    }
    return result;
}

int32_t Chara_CheckFinalize(CHARA_DATA& object) {
    if (object.move.finalizeState != kFinalizeRequested) return 1;
    if (object.move.HasName()) {
        CallMove(object, "Finalize");
        object.move.finalizeState = kFinalizeDone;
    } else {
        Hook_Call(g_BtlLoopServices.deleteObject, object);
    }
    return 1;
}

namespace {

int32_t CallAndCheck(CHARA_DATA& object, const char* function) {
    if (!object.IsLive()) return 0;
    CallMove(object, function);
    Chara_CheckFinalize(object);
    return HasPending(object) ? 1 : 0;
}

}  // namespace

int32_t Chara_CallUpdate(CHARA_DATA& object) { return CallAndCheck(object, "Update"); }

int32_t Chara_CallHitInterrupt(CHARA_DATA& object) { return CallAndCheck(object, "HitInterrupt"); }

int32_t Chara_CallMoveFunction(CHARA_DATA& object, const char* function) { return CallMove(object, function); }

bool Chara_CallFrameUpdate(CHARA_DATA& object, CharaAnimEvents& events, bool& stop) {
    stop = false;
    if (!object.IsLive()) return false;
    const bool stepped = Hook_Ask(ChangeSteps().animStep, false, object, events);
    const int32_t action = object.anim.action;
    const int32_t frame = object.anim.frame;
    if (object.IsLive() && !object.move.deleteFlag) {
        if (object.move.finalizeState == kFinalizeNone) {
            CallMove(object, "FrameUpdate");
            ++object.updateCallCount;
        }
        Chara_CheckFinalize(object);
    }
    if (stepped)
        stop = object.move.finalizeState == kFinalizeDone && object.anim.action == action &&
               object.anim.frame == frame && object.anim.frameTime >= 0;
    return stepped;
}
