// The list of battle objects to update this frame. The character loop
// rebuilds it at the start of every battle frame; collision, the camera and
// the natives walk it afterwards. Objects created during the frame are
// appended, and objects freed during the frame keep their entry, marked
// removed, until the next rebuild.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class CHARA_DATA;

constexpr int32_t kBtlUpdateListCapacity = 2048;

enum BtlUpdateEntryFlag : uint8_t {
    kUpdateFirstPending = 0x1,  // added during the frame; its first update has not run
    kUpdateRemoved = 0x4,       // freed during the frame; every pass skips it
};

struct BtlUpdateEntry {
    CHARA_DATA* object = nullptr;
    uint8_t flags = 0;
};

struct BtlCharaUpdateList {
    BtlUpdateEntry entries[kBtlUpdateListCapacity];
    int32_t count = 0;
    // The indices, in list order, of the entries whose object is not in the
    // effect pool. Kept by every change of the entries, so the queries that
    // only look at fighters (each object asks them every frame) walk a few
    // entries instead of a busy screen's effects.
    int32_t fighterPoolEntries[kBtlUpdateListCapacity];
    int32_t fighterPoolCount = 0;
};
extern BtlCharaUpdateList g_BtlCharaUpdateList;

// While nonzero only objects of player slots 4 to 10 are listed.
extern int32_t g_BtlTalkDemoFilter;

// Lists, in this order: the objects of the fighter pool that are not
// fighters and the fighters whose owner is on the field; the fighters whose
// owner is off the field (tag members); the objects of the effect pool.
// Only objects in use are listed.
void BtlCharaUpdateList_Rebuild();
// Drops entries without an object or whose object is not live; the others
// keep their order.
void BtlCharaUpdateList_Compact();
// Appends an object created during the frame with its first update
// pending. Returns false when the list is full.
bool BtlCharaUpdateList_Append(CHARA_DATA& object);
// Lists the object again at the end, with its first update pending, so that
// the rest of the frame comes to it after every object listed before. Its
// earlier entries are left empty rather than taken out: no other entry moves
// under a pass that walks the list. Returns false when the list is full.
bool BtlCharaUpdateList_Requeue(CHARA_DATA& object);
// Marks the entries of an object freed during the frame.
void BtlCharaUpdateList_MarkRemoved(const CHARA_DATA& object);
// The object of entry `index` when the entry is in range, has a live object
// and is not removed; else none.
CHARA_DATA* BtlCharaUpdateList_LiveAt(int32_t index);
// The indices of the entries whose object is not in the effect pool, in
// list order, for the queries that only look at fighters; each still goes
// through BtlCharaUpdateList_LiveAt.
std::span<const int32_t> BtlCharaUpdateList_FighterPoolEntries();
// Empty list, no filter (process start; tests).
void BtlCharaUpdateList_Reset();

// The list's battle-state block: the entry count, then each entry as its
// object's pool handle and its flags (big-endian, 4 + 5 per entry). The list
// outlives the frame (the passes before the character loop and the frames the
// world does not run walk the list of an earlier frame), so a battle resumed
// from a snapshot must find the same entries. The reader refuses a count
// beyond the capacity or a handle outside the pools and then leaves the list
// as it was. Both answer the bytes used, 0 for failure.
size_t BtlCharaUpdateList_Save(uint8_t* out, size_t room);
size_t BtlCharaUpdateList_Load(const uint8_t* in, size_t size);
