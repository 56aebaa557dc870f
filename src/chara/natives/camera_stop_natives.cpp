// The natives of "BMvEff" through which super moves and finishes drive the
// camera, stop time, slow motion and the knock-out. The camera controller
// and the knock-out belong to the battle flow (EffectFamily_Services); the
// stop-time and slow-motion lists are the battle frame's (stop_time.h).
#include <algorithm>

#include "chara/hits/life_bookkeeping.h"
#include "chara/motion/fighter_queries.h"
#include "chara/moves/named_script_calls.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/effect_native_args.h"
#include "chara/natives/script_current.h"
#include "chara/objects/object_pools.h"
#include "chara/timing/stop_time.h"
#include "script/slot_readers.h"
#include "shell/hook_call.h"
#include "sqbind/sqbind.h"

namespace {

constexpr int32_t kFocusKeepCurrent = -12345678;  // "x" or "y" not given: the camera's own
constexpr int32_t kFocusTimes = 3;
constexpr int32_t kShiftMirror = 4;        // "CameraShift_Set" flag: mirror x facing left
constexpr uint16_t kFreshStopId = 0xFFFF;  // asks BtlStopTimeList_GetId for a new id
constexpr int32_t kSlowMotionMax = 16;     // entries the slow-motion list holds at most

enum SlowMotionKind : int32_t {
    kSlowFreeOwn = 2,     // first frees the entries of the same side
    kSlowFreeOthers = 3,  // first frees the entries of the other sides
};

const EffectFamilyServices& CameraEffects() { return EffectFamily_Services(); }

// The result only tells whether a table was passed; slots left out count as 0.
int32_t SetCamera_Quake(sqbind::Object params) {
    if (!EffIsTable(params)) return 0;
    Hook_Call(CameraEffects().cameraQuake, Sqrat_GetIntSlot(params, "clear", 0), Sqrat_GetIntSlot(params, "time", 0),
              Sqrat_GetIntSlot(params, "type", 0), Sqrat_GetIntSlot(params, "value", 0));
    return 1;
}

int32_t SetCamera_Focus(sqbind::Object params) {
    if (!EffIsTable(params)) return 0;
    BtlCameraFocusRequest request;
    request.slot = Sqrat_GetIntSlot(params, "num", 0);
    // With "charapos" set the request carries the current object, and "x" and "y" are not read at
    // all.
    if (Sqrat_GetIntSlot(params, "charapos", 0) != 0) {
        request.object = BtlScript_CurrentObject();
    } else {
        // Read first to fill in whichever axis is left out: "x" = 100 without "y" focuses on 100
        // and the camera's present y.
        const BtlCameraElement camera = Hook_Ask(CameraEffects().cameraElement, BtlCameraElement{}, int32_t(kCameraTrue));
        const int32_t x = Sqrat_GetIntSlot(params, "x", kFocusKeepCurrent);
        const int32_t y = Sqrat_GetIntSlot(params, "y", kFocusKeepCurrent);
        request.x = x == kFocusKeepCurrent ? camera.x : x;
        request.y = y == kFocusKeepCurrent ? camera.y : y;
    }
    request.typeIn = Sqrat_GetIntSlot(params, "type_in", 0);
    request.typeOut = Sqrat_GetIntSlot(params, "type_out", 0);
    const sqbind::Object zoom = params.GetSlot("zoom");
    request.zoom = zoom.IsNull() ? 0.0f : float(zoom.ToFloat());
    // The result is ignored, which makes "time" optional.
    EffReadIntArray(params.GetSlot("time"), request.times, kFocusTimes);
    Hook_Call(CameraEffects().cameraFocus, static_cast<const BtlCameraFocusRequest&>(request));
    return 1;
}

void SetCamera_FocusKeep(int32_t value) { Hook_Call(CameraEffects().cameraFocusKeep, value); }
void SetCamera_Clipping(int32_t mode) { Hook_Call(CameraEffects().cameraSetClipping, mode); }
int32_t GetCamera_Clipping() { return Hook_Ask(CameraEffects().cameraClipping, 0); }
void SetCamera_UpdateFlag(int32_t flags, int32_t time) { Hook_Call(CameraEffects().cameraUpdateFlags, flags, time); }
void ResetCamera() { Hook_Call(CameraEffects().cameraReset); }
// Calls the camera update directly, unlike its neighbours, which go through the effect services.
void UpdateCamera() { BtlCamera_UpdateTargets(true); }
void ResetViewCamera() { Hook_Call(CameraEffects().cameraResetView); }

void CameraShift_Set(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object || !EffIsTable(params)) return;
    const int32_t x = Sqrat_GetIntSlot(params, "x", kSlotAbsent);
    const int32_t y = Sqrat_GetIntSlot(params, "y", kSlotAbsent);
    const bool mirror = (Sqrat_GetIntSlot(params, "flags", 0) & kShiftMirror) && object->muki;
    // Negated in unsigned arithmetic because negating the smallest 32-bit value as signed would
    // overflow. With flag 4 on an object whose muki is not 0, 30 becomes -30. An absent slot
    // leaves its axis unchanged, so one axis can be set alone.
    if (x != kSlotAbsent) object->cameraShiftX = mirror ? int32_t(0u - uint32_t(x)) : x;
    if (y != kSlotAbsent) object->cameraShiftY = y;
}

void CameraShift_Clear() {
    if (CHARA_DATA* object = BtlScript_CurrentObject()) object->cameraShiftX = object->cameraShiftY = 0;
}

// Puts one entry into the stop-time list. With "stopme" 0 the entry is owned by the object's own
// stop id; with 1 it gets a fresh id; with any other value the object's existing entry is removed
// as well.
int32_t SetStopTime(sqbind::Object params) {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!EffIsTable(params)) return 0;
    const int32_t time = Sqrat_GetIntSlot(params, "time", kSlotAbsent);
    // Answers 1 although nothing is stopped; 0 is kept for a parameter that is not a table.
    if (time == kSlotAbsent || !object) return 1;
    const int32_t stopMe = Sqrat_GetIntSlot(params, "stopme", 0);
    int32_t id = 0;
    if (stopMe != 0) {
        // A fresh id that no object carries: the caller stops as well.
        id = BtlStopTimeList_GetId(kFreshStopId);
        if (stopMe != 1) {
            std::vector<BtlStopTimeEntry>& entries = g_BtlStopTimeList.entries;
            auto own = std::find_if(entries.begin(), entries.end(), [&](const BtlStopTimeEntry& e) {
                // The entry holds the id as signed and the object as unsigned 16 bits. Without the
                // cast, 0xFFFE would be compared as -2 with 65534 and never match.
                return uint16_t(e.ownerId) == object->stopTimeId;
            });
            if (own != entries.end()) entries.erase(own);
        }
    } else {
        id = BtlStopTimeList_GetId(object->stopTimeId);
        // Written back so that IsMyStopTime can later recognize the object as the owner of the
        // entry.
        object->stopTimeId = uint16_t(id);
    }
    BtlStopTimeEntry entry;
    entry.pending = 1;
    entry.ownerId = int16_t(id);
    entry.ownerSide = object->playerNo;
    entry.timer = time;
    entry.cancelOnHit = Sqrat_GetIntSlot(params, "bounderase", 0) != 0 ? 1 : 0;
    BtlStopTimeList_Put(entry);
    return 1;
}

int32_t SetStopTimeAll(sqbind::Object params) {
    if (!EffIsTable(params)) return 0;
    const int32_t time = Sqrat_GetIntSlot(params, "time", kSlotAbsent);
    if (time != kSlotAbsent) BtlStopTime_AddStopAll(time);
    return 1;
}

int32_t IsMyStopTime(int32_t extra) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return 0;
    if (BtlStopTimeList_IsOwner(int16_t(object->stopTimeId))) return 1;
    // A nonzero argument widens the question: a running stop for all then counts as well.
    return extra != 0 && BtlStopTime_IsAnyStopAll() ? 1 : 0;
}

// The battle flow's knock-out check, else the fighter's own.
int32_t KoCheck(CHARA_DATA& object) {
    // Tested by hand because the fallback is another function to run, not a fixed value.
    if (CameraEffects().koCheck) return CameraEffects().koCheck(object);
    return BtlChara_KoCheck(object);
}

void ForceKO() {
    CHARA_DATA* object = BtlScript_CurrentObject();
    if (!object) return;
    // Has to come before the check, which then sees the fighter without life. A fighter the check
    // reports as already knocked out is not marked a second time.
    object->hp = -1;
    if (KoCheck(*object) != kKoCheckAlready) BtlChara_MarkKnockedOut(*object);
}

int32_t GetKOMode() { return Hook_Ask(CameraEffects().koState, BtlKoState{}).mode; }
int32_t GetKOFadeOutTime() { return Hook_Ask(CameraEffects().koState, BtlKoState{}).fadeOutTime; }
int32_t IsKOSkip() { return Hook_Ask(CameraEffects().koState, BtlKoState{}).skip; }

// Returns the knock-out flag of the first live fighter in pool order whose owner has one, or 0 if
// there is none.
int32_t IsKoFinishType() {
    for (const PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive()) continue;
        const PLAYER_DATA* owner = fighter.GetOwnerPlayer();
        if (owner && owner->koFlag != 0) return owner->koFlag;
    }
    return 0;
}

void SetNoDamageFlag(int32_t on) {
    // While the battle flow reports the locked state, scripts can neither set nor clear the flag.
    if (Hook_Ask(CameraEffects().noDamageFlag, 0) == kNoDamageLocked) return;
    Hook_Call(CameraEffects().setNoDamageFlag, on != 0 ? 1 : 0);
}

// Adds a slow-motion entry of a side into a free slot of the list.
void SlowMotion_Add(int32_t kind, const BtlSlowMotionEntry& entry) {
    std::vector<BtlSlowMotionEntry>& entries = g_BtlSlowMotion.entries;
    for (BtlSlowMotionEntry& e : entries) {
        // A negative side marks a free slot. Freeing runs before the search below, so the new
        // entry can take a slot emptied here: type 2 from side 0 clears side 0's entries and
        // leaves side 1's running.
        if (e.side < 0) continue;
        if ((kind == kSlowFreeOwn && e.side == entry.side) || (kind == kSlowFreeOthers && e.side != entry.side))
            e = BtlSlowMotionEntry{};
    }
    // Takes the lowest free slot and grows the list only when there is none. With 16 entries in
    // use the new one is dropped, and Slowmotion_Set still answers 1.
    auto free = std::find_if(entries.begin(), entries.end(), [](const BtlSlowMotionEntry& e) { return e.side < 0; });
    if (free != entries.end())
        *free = entry;
    else if (int32_t(entries.size()) < kSlowMotionMax)
        entries.push_back(entry);
}

int32_t Slowmotion_Set(sqbind::Object params) {
    const CHARA_DATA* object = BtlScript_CurrentObject();
    // Unlike the camera natives, this answers 1 even when there is no table or no current object.
    if (!object || !EffIsTable(params)) return 1;
    BtlSlowMotionEntry entry;
    entry.side = object->side;
    entry.frames = Sqrat_GetIntSlot(params, "time", 0);
    entry.power = Sqrat_GetIntSlot(params, "power", 0);
    entry.powerDecrement = Sqrat_GetIntSlot(params, "power_minus", 0);
    SlowMotion_Add(Sqrat_GetIntSlot(params, "type", 0), entry);
    return 1;
}

void SetAllKeyCheck(int32_t on) {
    for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
        // Touches only the fighter that is active on its side; others in the pool keep their
        // latch.
        if (!fighter.IsLive() || BtlSide_GetActiveFighter(fighter.side) != &fighter) continue;
        const PLAYER_DATA* owner = fighter.GetOwnerPlayer();
        // Applies to switching on only: a fighter whose owner is knocked out is not opened again,
        // but switching off still reaches it.
        if (on && owner && owner->koFlag) continue;
        // The latch is the inverse of the argument: on writes 0 and off writes 1.
        fighter.firstHitLatch = on ? 0 : 1;
    }
}

}  // namespace

void CameraStopNatives_Bind(sqbind::Table& table) {
    table.Func("SetCamera_Quake", SetCamera_Quake)
        .Func("SetCamera_Focus", SetCamera_Focus)
        .Func("SetCamera_FocusKeep", SetCamera_FocusKeep)
        .Func("SetCamera_Clipping", SetCamera_Clipping)
        .Func("GetCamera_Clipping", GetCamera_Clipping)
        .Func("SetCamera_UpdateFlag", SetCamera_UpdateFlag)
        .Func("ResetCamera", ResetCamera)
        .Func("UpdateCamera", UpdateCamera)
        .Func("ResetViewCamera", ResetViewCamera)
        .Func("CameraShift_Set", CameraShift_Set)
        .Func("CameraShift_Clear", CameraShift_Clear)
        .Func("SetStopTime", SetStopTime)
        .Func("SetStopTimeAll", SetStopTimeAll)
        .Func("IsMyStopTime", IsMyStopTime)
        .Func("ForceKO", ForceKO)
        .Func("GetKOMode", GetKOMode)
        .Func("GetKOFadeOutTime", GetKOFadeOutTime)
        .Func("IsKOSkip", IsKOSkip)
        .Func("IsKoFinishType", IsKoFinishType)
        .Func("SetNoDamageFlag", SetNoDamageFlag)
        .Func("Slowmotion_Set", Slowmotion_Set)
        .Func("SetAllKeyCheck", SetAllKeyCheck);
}
