/*
 * Lets move scripts read and drive the reaction that the current object is in. A prepared step
 * waits in boundNext, becomes the playing one in boundPending when a script sets the bound or
 * guard status, and ends when a clear native empties that record and the push vector. The finalize
 * natives request the follow-up move named by the playing reaction's vector set.
 * Chara_GetBoundStatus turns the same records into a view for scripts, and registration binds it
 * all as the root table "BtlMvStd".
 */
#include "chara/natives/bound_status_natives.h"

#include "chara/motion/hit_reactions.h"
#include "chara/motion/vector_table.h"
#include "chara/moves/move_change.h"
#include "chara/natives/move_native_support.h"
#include "chara/objects/battle_object.h"
#include "files/dx_file.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

using BtlMvStdFunc::MvBoundStatus;
using BtlMvStdFunc::MvBoundVectorStatus;

namespace {

constexpr int16_t kBoundFlagged = 256;
constexpr uint32_t kAsFlagBound = 0x100;
constexpr uint32_t kFrameFlagBound = 0x40000000;
constexpr const char* kNeutralMove = "Mv_Neutral";

// Bits of the capture-flags byte that the view passes on.
constexpr uint8_t kCapturePassed[] = {0x40, 0x80};
constexpr uint8_t kCaptureBit08 = 0x08;
constexpr uint8_t kCaptureBit10 = 0x10;

int16_t CaptureBits(uint8_t flags) {
    if (flags == 0) return 0;
    // Bit 1 stands for any non-zero byte, so a capture shows even when none of the known bits is
    // set. Flags 0x48 give 1 | 2 | 0x40 = 0x43, while 0x01 gives just 1.
    int16_t bits = 1;
    if (flags & kCaptureBit08) bits |= 2;
    if (flags & kCaptureBit10) bits |= 4;
    for (uint8_t passed : kCapturePassed) bits |= int16_t(flags & passed);
    return bits;
}

bool IsFlaggedBound(const CHARA_DATA& object) {
    // The slot's value counts only while the slot runs. Any one of the three sources is enough.
    if (object.asFlag.Runs() && (uint32_t(object.asFlag.value) & kAsFlagBound)) return true;
    if (object.frameData && (object.frameData->flags0 & kFrameFlagBound)) return true;
    return object.hitBytes[0] != 0;
}

void ClearBoundVector(CHARA_DATA& object) {
    object.pushVector.x = object.pushVector.xAdd = object.pushVector.y = object.pushVector.yAdd = 0;
}

// The prepared step becomes the playing one.
void TakePreparedStep(CHARA_DATA& object) {
    object.boundPending = object.boundNext;
    object.boundNext = ReactionRecord{};
}

MvBoundStatus GetBoundStatus() {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    return object ? Chara_GetBoundStatus(*object) : MvBoundStatus{};
}

int32_t SetBoundStatus() {
    MoveNative_Write([](CHARA_DATA& o) {
        TakePreparedStep(o);
        // During a capture the step is taken over but not applied.
        if (o.captureState == 0) Chara_ApplyReactionStep(o);
    });
    return 0;
}

int32_t SetGuardStatus() {
    MoveNative_Write([](CHARA_DATA& o) {
        TakePreparedStep(o);
        Chara_ApplyReactionStep(o);
        // Unlike SetBoundStatus, the step is applied during a capture too. This flag makes
        // Chara_GetBoundStatus answer isBound 2 instead of 1, until ClearGuard resets it.
        o.guardStatus = 1;
    });
    return 0;
}

void RequestForcedMove(CHARA_DATA& object, const char* name) {
    MvChangeRequest request;
    request.mvName = name;
    // Only leaves the request in nextMove; no move is changed at this point.
    object.nextMove.Assign(request, 1);
}

// The set's finalize move when it names one, else "Mv_Neutral" for a
// reaction that plays.
void RequestFinalize(CHARA_DATA& object, std::string BTLVECTORSTATUS::*move) {
    // The member pointer picks the hit or the guard name, so both natives share this code. It
    // reads the playing record, so a script has to finalize before it clears; afterwards the
    // vector set is no longer known.
    const ReactionRecord& reaction = object.boundPending;
    const BTLVECTORSTATUS* set = reaction.vectorSet == kBtlVectorNone ? nullptr : BtlVectorTable_GetSet(reaction.vectorSet);
    if (!set) return;
    const std::string& name = set->*move;
    if (!name.empty()) {
        RequestForcedMove(object, name.c_str());
        return;
    }
    // The neutral move stands in for an empty name only with these two kinds; for other kinds
    // nothing is requested.
    if (reaction.kind == kReactionPlain || reaction.kind == kReactionNamedStep)
        RequestForcedMove(object, kNeutralMove);
}

int32_t SetBoundFinalize() {
    MoveNative_Write([](CHARA_DATA& o) { RequestFinalize(o, &BTLVECTORSTATUS::finalizeHit); });
    return 0;
}

int32_t SetGuardFinalize() {
    MoveNative_Write([](CHARA_DATA& o) { RequestFinalize(o, &BTLVECTORSTATUS::finalizeGuard); });
    return 0;
}

int32_t ClearBound() {
    MoveNative_Write([](CHARA_DATA& o) {
        // Only the playing record is emptied. A step waiting in boundNext stays and then shows as
        // nextWaits in the status.
        o.boundPending = ReactionRecord{};
        ClearBoundVector(o);
    });
    return 0;
}

// An airborne guard keeps the push it took as its own speed.
int32_t ClearGuard() {
    MoveNative_Write([](CHARA_DATA& o) {
        o.boundPending = ReactionRecord{};
        // The push has to be added before ClearBoundVector sets it to 0: speed.x 3 with a push of
        // -5 goes on as -2. On the ground the push is simply dropped.
        if (o.IsAirborne()) {
            o.speed.x += o.pushVector.x;
            o.speed.xAdd += o.pushVector.xAdd;
            o.speed.y += o.pushVector.y;
            o.speed.yAdd += o.pushVector.yAdd;
        }
        ClearBoundVector(o);
        o.guardSp = 0;
        o.guardStatus = 0;
    });
    return 0;
}

// A null or empty path answers 0 without asking the file layer.
int32_t IsFileAlive(const char* path) { return path && *path && DxFile_Exists(path) ? 1 : 0; }

int32_t CheckKdx6Data(sqbind::Object) { return 0; }

MvBoundVectorStatus GetBoundVectorStatus(int32_t entry, int32_t row) {
    // Negative indices, the "none" set and a missing set or step all give a default view; the
    // leading 1 below marks a view that was filled.
    if (entry < 0 || row < 0 || entry == kBtlVectorNone) return {};
    const BTLVECTORSTATUS* set = BtlVectorTable_GetSet(entry);
    const BtlVectorStep* step = BtlVectorTable_GetStep(entry, row);
    if (!set || !step) return {};
    return {1, int16_t(step->vectorTime), int16_t(step->ukemiTime), int16_t(step->groundUkemiNum), int16_t(set->power)};
}

void BindBoundStatus(sqbind::Table& table) {
    using S = MvBoundStatus;
    sqbind::Class<S> status(table.GetVM());
    // Scripts can read the fields directly or call the methods. Squirrel names are case-sensitive,
    // so isDone and IsDone can stand side by side in one class.
    status.Var("isDone", &S::isDone).Var("isCapture", &S::isCapture).Var("isBound", &S::isBound);
    status.Var("Num", &S::Num).Var("VecCount", &S::VecCount).Var("WallCount", &S::WallCount);
    status.Var("Name", &S::Name).Var("Power", &S::Power).Var("AirUkemi", &S::AirUkemi).Var("VecMuki", &S::VecMuki);
    status.Var("BoundTime", &S::BoundTime).Var("BoundTimeAll", &S::BoundTimeAll).Var("BoundFlag", &S::BoundFlag);
    status.Func("IsDone", &S::IsDone)
        .Func("IsCapture", &S::IsCapture)
        .Func("IsBound", &S::IsBound)
        .Func("GetNum", &S::GetNum)
        .Func("GetVecCount", &S::GetVecCount)
        .Func("GetVecMuki", &S::GetVecMuki)
        .Func("GetAirUkemi", &S::GetAirUkemi)
        .Func("GetWallCount", &S::GetWallCount)
        .Func("GetName", &S::GetName)
        .Func("GetPower", &S::GetPower)
        .Func("GetBoundTime", &S::GetBoundTime)
        .Func("GetBoundTimeAll", &S::GetBoundTimeAll)
        .Func("GetBoundFlag", &S::GetBoundFlag)
        .Func("GetCountMax", &S::GetCountMax)
        .Func("GetCountMaxTrue", &S::GetCountMaxTrue)
        .Func("GetCountNow", &S::GetCountNow)
        .Func("GetAirUkemiTimeNow", &S::GetAirUkemiTimeNow)
        .Func("GetAirUkemiTimeMax", &S::GetAirUkemiTimeMax)
        .Func("GetVecX", &S::GetVecX)
        .Func("GetVecY", &S::GetVecY)
        .Func("IsDown", &S::IsDown);
    table.Bind("MvBoundStatus", status);

    using V = MvBoundVectorStatus;
    sqbind::Class<V> vector(table.GetVM());
    // This view offers methods only; its fields are not bound by name.
    vector.Func("IsDone", &V::IsDone)
        .Func("GetVectime", &V::GetVectime)
        .Func("GetUkemifailedtime", &V::GetUkemifailedtime)
        .Func("GetUkeminum_g", &V::GetUkeminum_g)
        .Func("GetPower", &V::GetPower);
    table.Bind("MvBoundVectorStatus", vector);
}

}  // namespace

MvBoundStatus Chara_GetBoundStatus(const CHARA_DATA& object) {
    MvBoundStatus status;
    status.isCapture = CaptureBits(object.captureState);
    const ReactionRecord& r = object.boundPending;
    if (r.kind == kReactionNone) {
        // With no reaction playing, only the capture bits and this mark of a waiting step are
        // filled; the rest keeps its defaults.
        status.nextWaits = object.boundNext.kind != kReactionNone ? 1 : 0;
    } else {
        status.isBound = object.guardStatus ? 2 : 1;
        status.Num = int16_t(r.vectorSet);
        status.VecCount = int16_t(r.step);
        status.VecMuki = r.flip == 0 ? 1 : 0;
        status.WallCount = object.wallCount;
        status.down = int16_t(r.endMark);
        // A negative ukemiTime leaves these three fields at their defaults. With 20, AirUkemi
        // turns 1 once stateTimer reaches 20.
        if (object.ukemiTime >= 0) {
            status.AirUkemi = object.stateTimer >= object.ukemiTime ? 1 : 0;
            status.airUkemiTimeNow = int16_t(object.stateTimer);
            status.airUkemiTimeMax = object.ukemiTime;
        }
        // A reaction without a known set still reports its step and timers, just no name or power.
        if (const BTLVECTORSTATUS* set = BtlVectorTable_GetSet(r.vectorSet)) {
            status.Name = set->name;
            status.Power = int16_t(set->power);
        }
        status.BoundTime = int16_t(r.framesInReaction);
        status.BoundTimeAll = int16_t(object.stateTimer2);
        status.countMax = int16_t(r.stepFrames);
        status.countNow = int16_t(r.framesLeft);
        status.vecX = object.pushVector.x;
        status.vecY = object.pushVector.y;
        status.BoundFlag = IsFlaggedBound(object) ? kBoundFlagged : 0;
    }
    // Worked out last because it needs both fields above. A step that only waits does not count.
    status.isDone = status.isCapture || status.isBound ? 1 : 0;
    return status;
}

void BoundStatusNatives_Register(CSquirrel& host) {
    sqbind::Table table(host.GetVM());
    table.Func("GetBoundStatus", GetBoundStatus)
        .Func("SetBoundStatus", SetBoundStatus)
        .Func("SetBoundFinalize", SetBoundFinalize)
        .Func("ClearBound", ClearBound)
        .Func("SetGuardStatus", SetGuardStatus)
        .Func("SetGuardFinalize", SetGuardFinalize)
        .Func("ClearGuard", ClearGuard)
        .Func("IsFileAlive", IsFileAlive)
        .Func("CheckKdx6Data", CheckKdx6Data)
        .Func("GetBoundVectorStatus", GetBoundVectorStatus);
    // The two view classes go into the same table as the functions that return them.
    BindBoundStatus(table);
    sqbind::RootTable(host.GetVM()).Bind("BtlMvStd", table);
}
