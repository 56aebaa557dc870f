#include "chara/objects/update_list.h"

#include <algorithm>

#include "chara/objects/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlCharaUpdateList g_BtlCharaUpdateList;
int32_t g_BtlTalkDemoFilter = 0;

namespace {

constexpr int32_t kTalkDemoFirstPlayer = 4;
constexpr int32_t kTalkDemoLastPlayer = 10;

// A fighter whose owner is a tag member off the field.
bool OwnerOffField(const CHARA_DATA& object) {
    const PLAYER_DATA* owner = object.GetOwnerPlayer();
    return owner && (owner->playerFlags & kPlayerFlag_TagPartner);
}

// The player slot an object counts for: a sub-character's player's slot.
int32_t ListedPlayerNo(const CHARA_DATA& object) {
    if (object.IsSubChara() && object.playerLink) return object.playerLink->playerNo;
    return object.playerNo;
}

void Add(CHARA_DATA& object, uint8_t flags) {
    if (!object.IsInUse()) return;
    if (g_BtlTalkDemoFilter) {
        const int32_t playerNo = ListedPlayerNo(object);
        if (playerNo < kTalkDemoFirstPlayer || playerNo > kTalkDemoLastPlayer) return;
    }
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (list.count >= kBtlUpdateListCapacity) return;
    list.entries[list.count++] = BtlUpdateEntry{&object, flags};
}

}  // namespace

void BtlCharaUpdateList_Rebuild() {
    g_BtlCharaUpdateList.count = 0;
    for (PLAYER_DATA& object : g_BtlPlayerPool)
        if (object.objectType != kObjectTypeFighter || !OwnerOffField(object)) Add(object, 0);
    for (PLAYER_DATA& object : g_BtlPlayerPool)
        if (object.objectType == kObjectTypeFighter && OwnerOffField(object)) Add(object, 0);
    for (PL_EFFECT& object : g_BtlEffectPool) Add(object, 0);
}

void BtlCharaUpdateList_Compact() {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i) {
        const BtlUpdateEntry& entry = list.entries[i];
        if (entry.object && entry.object->IsLive()) list.entries[kept++] = entry;
    }
    list.count = kept;
}

bool BtlCharaUpdateList_Append(CHARA_DATA& object) {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (list.count >= kBtlUpdateListCapacity) return false;
    list.entries[list.count++] = BtlUpdateEntry{&object, kUpdateFirstPending};
    return true;
}

void BtlCharaUpdateList_MarkRemoved(const CHARA_DATA& object) {
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.entries[i].object == &object) list.entries[i].flags |= kUpdateRemoved;
}

CHARA_DATA* BtlCharaUpdateList_LiveAt(int32_t index) {
    const BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    if (index < 0 || index >= list.count) return nullptr;
    const BtlUpdateEntry& entry = list.entries[index];
    if (!entry.object || (entry.flags & kUpdateRemoved) || !entry.object->IsLive()) return nullptr;
    return entry.object;
}

void BtlCharaUpdateList_Reset() {
    g_BtlCharaUpdateList.count = 0;
    g_BtlTalkDemoFilter = 0;
}

size_t BtlCharaUpdateList_Save(uint8_t* out, size_t room) {
    const BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    ByteWriter writer(out, room);
    writer.BeU32(uint32_t(list.count));
    for (int32_t i = 0; i < list.count; ++i) {
        writer.BeU32(BtlObj_GetHandle(list.entries[i].object));
        writer.U8(list.entries[i].flags);
    }
    return writer.Failed() ? 0 : writer.Size();
}

size_t BtlCharaUpdateList_Load(const uint8_t* in, size_t size) {
    constexpr size_t kEntryBytes = 5;
    ByteReader reader(in, size);
    const uint32_t count = reader.BeU32();
    if (reader.Failed() || count > uint32_t(kBtlUpdateListCapacity) || reader.Remaining() < count * kEntryBytes) return 0;
    // Checked before anything changes, so a refused block leaves the list whole.
    static BtlUpdateEntry loaded[kBtlUpdateListCapacity];
    for (uint32_t i = 0; i < count; ++i) {
        const BtlObjHandle handle = reader.BeU32();
        CHARA_DATA* object = BtlObj_FromHandle(handle);
        if (handle != kBtlObjHandleNone && !object) return 0;
        loaded[i] = BtlUpdateEntry{object, reader.U8()};
    }
    BtlCharaUpdateList& list = g_BtlCharaUpdateList;
    std::copy(loaded, loaded + count, list.entries);
    list.count = int32_t(count);
    return reader.Position();
}
