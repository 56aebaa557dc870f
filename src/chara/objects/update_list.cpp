/*
 * Keeps one global, ordered array of pointers to battle objects, with a second array of the
 * positions that lie outside the effect pool. A rebuild fills both from the pools; during the
 * frame, objects are appended, requeued at the end or flagged as removed, so positions stay stable
 * for a pass in progress. Compacting is the exception: it moves entries. Whatever empties, moves
 * or loads entries must rebuild the position array afterwards, while an append just extends it.
 */
#include "chara/objects/update_list.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "chara/objects/object_pools.h"
#include "chara/objects/object_snapshot_archive.h"

BtlCharaUpdateList g_BtlCharaUpdateList;
int32_t g_BtlTalkDemoFilter = 0;

namespace {

constexpr int32_t kTalkDemoFirstPlayer = 4;
constexpr int32_t kTalkDemoLastPlayer = 10;

// A fighter whose owner is a tag member off the field.
bool OwnerOffField(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    // An object with no owner player counts as on the field.
    return owner && (owner->playerFlags & kPlayerFlag_TagPartner);
}

// The player slot an object counts for: a sub-character's player's slot.
// The count, then each entry's object handle and flags.
constexpr auto kVisitUpdateList = []<typename Ar>(Ar& ar, auto& list) {
    size_t count = size_t(list.count);
    ar.Count(count, 4 + 1);
    // Checked before the loop, since the entries array has a fixed size. The count stays in a
    // local until then, so a refused one never reaches the list.
    if (count > size_t(kBtlUpdateListCapacity)) ar.Fail();
    if (ar.Failed()) return;
    if constexpr (Ar::kReading) list.count = int32_t(count);
    for (size_t i = 0; i < count; ++i) {
        Snap_Link(ar, list.entries[i].object);
        ar.Int(list.entries[i].flags);
    }
};

// Told by the object's place in the effect pool, without reading it.
bool InEffectPool(const CHARA_DATA* object) {
    // Compared as integers because ordering pointers into unrelated arrays has no defined result
    // in C++.
    const auto address = reinterpret_cast<uintptr_t>(object);
    return address >= reinterpret_cast<uintptr_t>(std::begin(g_BtlEffectPool)) &&
           address < reinterpret_cast<uintptr_t>(std::end(g_BtlEffectPool));
}

// Puts entry `index`, just filled, in the fighter-pool index when it belongs
// (an entry left empty does not).
void IndexEntry(BtlCharaUpdateList& list, int32_t index) {
    // Positions must be handed over in rising order, or the index loses its list order.
    const CHARA_DATA* object = list.entries[index].object;
    if (object && !InEffectPool(object)) list.fighterPoolEntries[list.fighterPoolCount++] = index;
}

void IndexAll(BtlCharaUpdateList& list) {
    list.fighterPoolCount = 0;
    for (int32_t i = 0; i < list.count; ++i) IndexEntry(list, i);
}

int32_t ListedPlayerNo(const CHARA_DATA& object) {
    // A sub-character without a player link falls back to its own number.
    if (object.IsSubChara() && object.playerLink) return object.playerLink->playerNo;
    return object.playerNo;
}

// Takes the object's own class, so that the in-use test of a whole pool's
// scan reads the flag instead of making a virtual call per object.
template <typename Object>
void Add(Object& object, uint8_t flags) {
    if (!object.IsInUse()) return;
    if (g_BtlTalkDemoFilter) {
        const int32_t playerNo = ListedPlayerNo(object);
        if (playerNo < kTalkDemoFirstPlayer || playerNo > kTalkDemoLastPlayer) return;
    }
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (list.count >= kBtlUpdateListCapacity) return;
    list.entries[list.count] = BtlUpdateEntry{&object, flags};
    // The old count is the new entry's position: with 5 entries listed, entry 5 is indexed and the
    // count becomes 6.
    IndexEntry(list, list.count++);
}

}  // namespace

void BtlCharaUpdateList_Rebuild() {
    // Old pointers stay in the array beyond the count, where no walk reads them.
    g_BtlCharaUpdateList.count = 0;
    g_BtlCharaUpdateList.fighterPoolCount = 0;
    for (PLAYER_DATA& object : g_BtlPlayerPool)
        if (object.objectType != kObjectTypeFighter || !OwnerOffField(object)) Add(object, 0);
    // This test is the exact opposite of the first pass, so each object of the pool is offered
    // once.
    for (PLAYER_DATA& object : g_BtlPlayerPool)
        if (object.objectType == kObjectTypeFighter && OwnerOffField(object)) Add(object, 0);
    for (PL_EFFECT& object : g_BtlEffectPool) Add(object, 0);
}

// Closes gaps in place: if entry 1 of 4 is empty, entries 2 and 3 move to 1 and 2. Positions taken
// before the call are no longer valid.
void BtlCharaUpdateList_Compact() {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const BtlUpdateEntry& entry = list.entries[i];
        if (entry.object && entry.object->IsLive()) list.entries[kept++] = entry;
    }
    list.count = kept;
    IndexAll(list);
}

// Unlike the rebuild, this applies neither the in-use test nor the talk filter.
bool BtlCharaUpdateList_Append(CHARA_DATA& object) {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (list.count >= kBtlUpdateListCapacity) return false;
    list.entries[list.count] = BtlUpdateEntry{&object, kUpdateFirstPending};
    IndexEntry(list, list.count++);
    return true;
}

bool BtlCharaUpdateList_Requeue(CHARA_DATA& object) {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].object == &object) list.entries[i] = BtlUpdateEntry{};
    // The emptied entries must leave the index before the append adds the new position. Their
    // places are not reused, so each requeue takes one more entry until the list is compacted or
    // rebuilt.
    IndexAll(list);
    return BtlCharaUpdateList_Append(object);
}

void BtlCharaUpdateList_MarkRemoved(const CHARA_DATA& object) {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    // The pointer stays, so the position index needs no change.
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].object == &object) list.entries[i].flags |= kUpdateRemoved;
}

CHARA_DATA* BtlCharaUpdateList_LiveAt(int32_t index) {
    const BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (index < 0 || index >= list.count) return nullptr;
    const BtlUpdateEntry& entry = list.entries[index];
    // The removed flag is tested apart from the object's own state, so a marked entry stays
    // skipped even if its object reads as live again.
    if (!entry.object || (entry.flags & kUpdateRemoved) || !entry.object->IsLive()) return nullptr;
    return entry.object;
}

std::span<const int32_t> BtlCharaUpdateList_FighterPoolEntries() {
    const BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    // The length is fixed at the call, so later appends do not show in a span already taken.
    return {list.fighterPoolEntries, size_t(list.fighterPoolCount)};
}

void BtlCharaUpdateList_Reset() {
    g_BtlCharaUpdateList.count = 0;
    g_BtlCharaUpdateList.fighterPoolCount = 0;
    g_BtlTalkDemoFilter = 0;
}

size_t BtlCharaUpdateList_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitUpdateList, g_BtlCharaUpdateList);
}

size_t BtlCharaUpdateList_Load(const uint8_t* in, size_t size) {
    const size_t used = Snap_Load(in, size, kVisitUpdateList, g_BtlCharaUpdateList);
    // The position index is not part of the saved block, so it is derived again from the entries.
    IndexAll(g_BtlCharaUpdateList);
    return used;
}
