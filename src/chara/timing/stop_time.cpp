/*
 * Keeps the stop times that freeze battle objects, and answers who is frozen and whether the
 * battle is free of holds. An entry is put in the list, goes live when its pending mark clears, is
 * counted down by BtlStopTime_Step and is erased at 0. A live stop freezes everyone but its
 * owners, while a live freeze-all entry spares nobody. The slow-motion list, the charge display
 * and the cut-in index live here too, and the visitors define how both lists are stored.
 */
#include "chara/timing/stop_time.h"

#include <algorithm>

#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "chara/timing/being_hit.h"
#include "files/snapshot_archive.h"

BtlStopTimeList g_BtlStopTimeList;
BtlSlowMotionList g_BtlSlowMotion;
uint8_t g_BtlChargeDisplay = 0;
int32_t g_BtlCutInIndex = -1;

namespace {

constexpr int32_t kStopAllSide = 255;
constexpr size_t kStopTimeReserve = 32;
constexpr size_t kStopTimeEntryBytes = 15;
constexpr size_t kSlowMotionEntryBytes = 24;
constexpr uint16_t kUngroupedId = 0;

// The id is cut to 16 bits before the comparison, so 65537 counts as 1.
bool Owns(const BtlStopTimeEntry& entry, int32_t id) { return entry.ownerId == int16_t(id); }

bool AnyLiveStopAll(const BtlStopTimeList& list) {
    return std::any_of(list.entries.begin(), list.entries.end(),
                       [](const BtlStopTimeEntry& e) { return e.pending == 0 && e.ownerId == kStopTimeAll; });
}

// The next id, then the entries behind their count.
constexpr auto kVisitStopTimes = []<typename Ar>(Ar& ar, auto& list) {
    ar.Int(list.nextId);
    size_t count = list.entries.size();
    ar.Count(count, kStopTimeEntryBytes);
    if constexpr (Ar::kReading) list.entries.resize(count);
    for (auto& e : list.entries) {
        // The order of these visits is the order in the stored record, so swapping two of them
        // makes older records load into the wrong fields.
        ar.Int(e.pending);
        ar.Int(e.ownerId);
        ar.Int(e.ownerSide);
        ar.Int(e.timer);
        ar.Int(e.cancelOnHit);
    }
};

// The list's skip flag, then the entries behind their count.
constexpr auto kVisitSlowMotion = []<typename Ar>(Ar& ar, auto& list) {
    ar.Int(list.skipFlag);
    size_t count = list.entries.size();
    ar.Count(count, kSlowMotionEntryBytes);
    // The loop below visits only entries that exist, so a load has to size the list first.
    if constexpr (Ar::kReading) list.entries.resize(count);
    for (auto& e : list.entries) ar.Fields(e.side, e.frames, e.power, e.powerDecrement, e.accumulator, e.skipFlag);
};

// A freeze-all entry that replaces another starts over from the next step,
// while a replaced stop of an owner goes on at once.
void PutEntry(const BtlStopTimeEntry& entry, bool liveWhenReplacing) {
    // A match is overwritten in place, so putting an entry never gives an owner id a second one.
    // An entry with a new owner id goes to the back and keeps the pending mark it came with.
    for (BtlStopTimeEntry& e : g_BtlStopTimeList.entries) {
        if (e.ownerId != entry.ownerId) continue;
        e = entry;
        if (liveWhenReplacing) e.pending = 0;
        return;
    }
    g_BtlStopTimeList.entries.push_back(entry);
}

}  // namespace

void BtlStopTimeList_Init(BtlStopTimeList& list) {
    // Numbering starts at 1 because 0 is the ungrouped id, which BtlStopTimeList_GetId does not
    // hand out.
    list.nextId = 1;
    list.entries.clear();
    // The reserve only spares reallocations; the list may grow past it.
    list.entries.reserve(kStopTimeReserve);
}

// With key 0 only live entries count. With another key pending entries count as well, so a stop
// that is not live yet already freezes those who do not own it, and already spares its owner. A
// freeze-all entry has to be live in both cases.
bool BtlStopTime_IsStopped(const BtlStopTimeList& list, int32_t id, int32_t key) {
    if (list.entries.empty()) return false;
    const auto live = [](const BtlStopTimeEntry& e) { return e.pending == 0; };
    if (key == 0 && std::none_of(list.entries.begin(), list.entries.end(), live)) return false;
    if (AnyLiveStopAll(list)) return true;
    // No live freeze-all entry is left at this point, so the freeze-all id itself is not stopped.
    // BtlStopTime_IsAnyStopAll relies on this.
    if (int16_t(id) == kStopTimeAll) return false;
    // Owning one entry is enough to move: with stops owned by 3 and 5 running together, both 3 and
    // 5 move and 4 is frozen.
    return std::none_of(list.entries.begin(), list.entries.end(),
                        [&](const BtlStopTimeEntry& e) { return (key != 0 || live(e)) && Owns(e, id); });
}

bool BtlStopTime_IsAnyStopAll() { return BtlStopTime_IsStopped(g_BtlStopTimeList, kStopTimeAll, 0); }

void BtlStopTime_AddStopAll(int32_t frames) {
    BtlStopTimeEntry entry;
    entry.ownerId = kStopTimeAll;
    entry.ownerSide = kStopAllSide;
    entry.timer = frames;
    // Passing false leaves the pending mark alone, so a replaced freeze-all entry does not go live
    // at once.
    PutEntry(entry, false);
}

void BtlStopTimeList_Put(const BtlStopTimeEntry& entry) { PutEntry(entry, true); }

// An id that owns an entry, live or pending, is kept, so its next stop replaces the old one in
// PutEntry. Otherwise a new id is drawn. No entry is made here, so a second call with an unowned
// id draws another number.
int32_t BtlStopTimeList_GetId(int32_t id) {
    BtlStopTimeList& list = g_BtlStopTimeList;
    if (std::any_of(list.entries.begin(), list.entries.end(), [&](const BtlStopTimeEntry& e) { return Owns(e, id); }))
        return id;
    // The counter wraps; 0 and the freeze-all id are never handed out.
    while (list.nextId == kUngroupedId || int16_t(list.nextId) == kStopTimeAll) ++list.nextId;
    return list.nextId++;
}

bool BtlStopTimeList_IsOwnerHit(const BtlStopTimeEntry& entry) {
    for (const PLAYER_DATA& fighter : g_BtlPlayerPool) {
        if (!fighter.IsLive()) continue;
        // Either match makes the fighter an owner: the stop id it carries or its player number.
        if (!Owns(entry, fighter.stopTimeId) && fighter.playerNo != entry.ownerSide) continue;
        if (Chara_IsBeingHit(fighter)) return true;
    }
    return false;
}

// Counts live entries only, whereas BtlStopTimeList_GetId also accepts pending ones.
bool BtlStopTimeList_IsOwner(int32_t id) {
    const BtlStopTimeList& list = g_BtlStopTimeList;
    if (int16_t(id) == kStopTimeAll) return AnyLiveStopAll(list);
    return std::any_of(list.entries.begin(), list.entries.end(),
                       [&](const BtlStopTimeEntry& e) { return e.pending == 0 && Owns(e, id); });
}

void BtlStopTime_Step() {
    std::vector<BtlStopTimeEntry>& entries = g_BtlStopTimeList.entries;
    for (BtlStopTimeEntry& e : entries) {
        // Going live and the first countdown share one step: a pending entry with timer 3 is live
        // after the first and second step and gone after the third.
        e.pending = 0;
        if (e.timer != 0) --e.timer;
        // Tested after the countdown, so a hit owner ends the stop in this same step, whatever
        // time is left.
        if (e.cancelOnHit && BtlStopTimeList_IsOwnerHit(e)) e.timer = 0;
    }
    // Erasing waits until the loop is done, because removing entries inside it would invalidate
    // the iteration.
    std::erase_if(entries, [](const BtlStopTimeEntry& e) { return e.timer == 0; });
}

bool BtlRound_IsNotFinishing() { return !g_BtlRoundFlow.IsFinishing(); }
bool BtlControlLock_IsFree() { return g_BtlControlLock == 0; }
// Lock value 1 lies between the two tests: not free, but not full either.
bool BtlControlLock_IsNotFull() { return g_BtlControlLock != 2; }
// Index 0 is a running cut-in; only negative values mean none.
bool BtlCutIn_IsRunning() { return g_BtlCutInIndex >= 0; }
bool BtlTalkDemoFilter_IsOff() { return g_BtlTalkDemoFilter == 0; }

bool BtlStopTime_IsFreeBasic() { return BtlControlLock_IsFree() && BtlRound_IsNotFinishing(); }

// Only a live freeze-all entry counts here; a stop that spares its owner leaves the answer true.
bool BtlStopTime_IsFreeNoFlag() {
    return BtlStopTime_IsFreeBasic() && !BtlStopTime_IsAnyStopAll() && !BtlCutIn_IsRunning();
}

// The strictest of the three free tests, each of which builds on the one before.
bool BtlStopTime_IsFree() { return BtlStopTime_IsFreeNoFlag() && g_BtlChargeDisplay == 0; }

// Ends the holds of this unit and also clears the control lock and the talk demo filter, which
// BtlStopTimeList_Init does not touch. The round flow stays as it is, so BtlStopTime_IsFree can
// still be false afterwards.
void BtlHolds_Reset() {
    BtlStopTimeList_Init(g_BtlStopTimeList);
    g_BtlSlowMotion = BtlSlowMotionList{};
    g_BtlControlLock = 0;
    g_BtlTalkDemoFilter = 0;
    g_BtlChargeDisplay = 0;
    g_BtlCutInIndex = -1;
}

// The record functions of the two lists work on the list passed in, while those of the lock and
// the filter are tied to their globals.
size_t BtlStopTimeList_SaveRecord(const BtlStopTimeList& list, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitStopTimes, list);
}

size_t BtlStopTimeList_LoadRecord(BtlStopTimeList& list, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitStopTimes, list);
}

size_t BtlControlLock_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kSnapVisitInt, g_BtlControlLock); }
size_t BtlControlLock_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kSnapVisitInt, g_BtlControlLock);
}
size_t BtlTalkDemoFilter_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kSnapVisitInt, g_BtlTalkDemoFilter);
}
size_t BtlTalkDemoFilter_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kSnapVisitInt, g_BtlTalkDemoFilter);
}

size_t BtlSlowMotion_SaveRecord(const BtlSlowMotionList& list, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSlowMotion, list);
}

size_t BtlSlowMotion_LoadRecord(BtlSlowMotionList& list, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSlowMotion, list);
}
