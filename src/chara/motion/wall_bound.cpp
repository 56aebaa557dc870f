/*
 * Turns a fighter's pending reaction into a wall bounce once its position and speed put it against
 * a wall. Chara_CheckWallBound filters out objects that cannot bounce, BounceDirection picks the
 * wall, and PrepareBounce writes the follow-up reaction into boundNext. The move request comes
 * before the bounce set is chosen, so a request can stand with nothing prepared. Camera shake, hit
 * stop and the push off the wall come last.
 */
#include "chara/motion/wall_bound.h"

#include <algorithm>
#include <cstdint>

#include "chara/loop/loop_services.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/objects/battle_object.h"
#include "script/battle_script_vm.h"
#include "script/squirrel_host.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

// A bit of existFlags that keeps an object from bouncing at all.
constexpr uint32_t kExistNoBounce = 0x2;
constexpr int32_t kBounceHitStop = 10;
constexpr int32_t kBounceShakeKind = 16;
constexpr int32_t kBounceShakeStrength = 1;
// How far a bounce moves the fighter off the wall: half a pixel.
constexpr int32_t kBounceOffWall = 64;

// Widened before adding, so two large coordinates cannot overflow the sum.
int64_t BoundVisibleX(const CHARA_DATA& object) { return int64_t(object.originX) + object.posX; }

// -1 against the right wall, 1 against the left one, 0 off the walls.
int32_t BounceDirection(const CHARA_DATA& object, bool stageWalls) {
    const CharaMotionServices& services = CharaMotion_Services();
    BtlViewRange walls;
    if (stageWalls) {
        const int32_t half = BtlStage_HalfWidth();
        walls = {-half, half};
    } else {
        walls = Hook_Ask(CharaMoveSteps_Services().viewRange, kBtlDefaultViewRange);
    }
    const int64_t x = BoundVisibleX(object);
    const int32_t vx = object.speed.x;
    if (vx > 0 && x >= walls.right) return -1;
    // Speed must point at the wall, so a fighter moving away never bounces. Zero speed counts for
    // either side, with the left tested first.
    if (vx <= 0 && x <= walls.left) return 1;
    if (vx == 0 && x >= walls.right) return -1;
    if (stageWalls) return 0;
    // The camera has a second, inner pair of edges to test, with walls given as the fallback; the
    // stage has none and has returned already.
    const BtlViewRange inner = Hook_Ask(services.innerViewRange, walls);
    if (vx <= 0 && x <= inner.left) return 1;
    if (vx >= 0 && x >= inner.right) return -1;
    return 0;
}

// Starts from an empty record, so nothing from an earlier bounce carries over.
void PrepareBounce(CHARA_DATA& object, int32_t set, int32_t direction) {
    ReactionRecord& next = object.boundNext;
    next = ReactionRecord{};
    next.vectorSet = set;
    next.step = 0;
    if (const BtlVectorStep* first = BtlVectorTable_GetStep(set, 0)) {
        // A motion number other than 0 wins over the name. A name that is not found gives -1,
        // which becomes motion 0.
        next.motion = first->hitPatternNumber != 0
                          ? first->hitPatternNumber
                          : std::max(object.FindMotionIndex(first->hitPatternName.c_str(), -1), 0);
        next.kind = first->vectorType != 0 ? kReactionNamedStep : kReactionPlain;
    } else {
        next.kind = kReactionPlain;
    }
    next.guardReaction = 0;
    // Direction -1, the right wall, gives flip 1; the left wall gives 0.
    next.flip = direction < 0 ? 1 : 0;
}

}  // namespace

// Also returns -1 when there is no script VM, no "Battle_Std" table, or the call fails.
int32_t BtlScript_GetWallBoundVector() {
    if (!g_BtlScriptVm.vm) return -1;
    const sqbind::Object battleStd = sqbind::RootTable(g_BtlScriptVm.vm->GetVM()).GetSlot("Battle_Std");
    if (battleStd.GetType() != OT_TABLE) return -1;
    int32_t set = -1;
    if (!sqbind::Function(battleStd, "GetWallBoundVector").Evaluate(set)) return -1;
    return set;
}

void Chara_CheckWallBound(CHARA_DATA& object) {
    if (object.IsSubChara() || object.boundPending.kind == kReactionNone || object.captureState) return;
    if ((object.existFlags & kExistNoBounce) || object.hitStop != 0 || object.landedFlag) return;
    const ReactionRecord& current = object.boundPending;
    const BtlVectorStep* step = BtlVectorTable_GetStep(current.vectorSet, current.step);
    if (!step || !(step->flags & kVecStep_BoundWall)) return;
    const int32_t direction = BounceDirection(object, step->flags & kVecStep_BoundWallStageSide);
    // The request is made only after a wall is found, since asking for the move already has an
    // effect.
    if (direction == 0 || !Chara_RequestMove(object, "Mv_Bound", 0)) return;
    // Without the battle script the request stays and nothing is prepared.
    if (!g_BtlScriptVm.vm ||
        sqbind::RootTable(g_BtlScriptVm.vm->GetVM()).GetSlot("Battle_Std").GetType() != OT_TABLE)
        return;
    // The current set's own bounce comes first and the battle script's default second.
    int32_t set = BtlVectorTable_ReadSet(current.vectorSet, BtlVecSetField::WallBoundVector);
    if (set == -1) set = BtlScript_GetWallBoundVector();
    if (set == -1) return;
    PrepareBounce(object, set, direction);
    // Tests the first step of the bounce set, not the step that hit the wall. The count stops at
    // 255 instead of wrapping to 0.
    if (!BtlVectorTable_TestStepFlags(set, 0, kVecStep_NoBoundMutekiPlus))
        object.wallCount = uint8_t(object.wallCount < 255 ? object.wallCount + 1 : 255);
    Hook_Call(CharaMotion_Services().shakeCamera, kBounceShakeKind, kBounceShakeStrength);
    Chara_SetHitStop(object, kBounceHitStop, 0);
    object.hitStopByte = 1;
    // Unsigned arithmetic makes an overflow wrap instead of being undefined. At the right wall
    // direction is -1, so posX 1000 becomes 936.
    object.posX = int32_t(uint32_t(object.posX) + uint32_t(direction * kBounceOffWall));
    // Comes after the posX change so the hook sees the new position.
    Hook_Call(g_BtlLoopServices.moveChildren, object);
}
