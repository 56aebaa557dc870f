#include "chara/timing/frame_gates.h"

#include "chara/loop/loop_services.h"
#include "chara/objects/battle_object.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/stop_time.h"
#include "shell/hook_call.h"

namespace {
// Live, not frozen and not in hit stop: what an object and the parents it
// depends on need before the object may run a frame.
bool MayMove(const CHARA_DATA& object) {
    return object.IsLive() && !Chara_IsFrozen(object) && object.moveAllowed != 0;
}
}  // namespace

bool BtlChara_IsSuspended() {
    const uint8_t* hold = g_BtlSuspendRecord;
    return hold && (hold[0] || hold[1]);
}

bool BtlChara_IsHalted() { return Hook_Ask(g_BtlLoopServices.pauseKind, 0) != 0; }

bool Chara_IsFrozen(const CHARA_DATA& object) {
    if (!BtlStopTime_IsStopped(g_BtlStopTimeList, object.stopTimeId, 0)) return false;
    return object.objectType == kObjectTypeFighter || !(object.objectFlags & kObjFlag_RunsThroughStopTime);
}

bool Chara_CanRunFrame(const CHARA_DATA& object) {
    return Chara_MayMoveWithParents(object) && object.captureState == 0;
}

bool Chara_MayMoveWithParents(const CHARA_DATA& object) {
    if (!MayMove(object)) return false;
    // An object that moves with its parent runs only while the parents up
    // the chain that also carry such a flag may move. The walk is bounded by
    // the number of pool objects, so a broken chain cannot hang the frame.
    const CHARA_DATA* link = &object;
    for (BtlObjHandle walked = 0; walked < kBtlObjHandleLast && (link->objectFlags & kObjFlag_ParentGatesFrame);
         ++walked) {
        link = link->parentLink;
        if (!link) break;
        if (!MayMove(*link)) return false;
    }
    return true;
}
