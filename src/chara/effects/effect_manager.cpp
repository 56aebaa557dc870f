#include "chara/effects/effect_manager.h"

#include <algorithm>
#include <cstring>

#include "chara/effects/effect_create.h"
#include "chara/objects/object_list.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/object_snapshot.h"
#include "files/byte_order.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlEffectList g_BtlEffectList;
BtlEffectList g_BtlEffectListSaved;

namespace {

constexpr int32_t kNoEffectIndex = -1;

int32_t EffectPoolIndex(const PL_EFFECT* effect) {
    if (!effect || effect < g_BtlEffectPool || effect >= g_BtlEffectPool + kBtlEffectCount) return kNoEffectIndex;
    return int32_t(effect - g_BtlEffectPool);
}

// Entries past the count are never read, so only the used part is cleared:
// every load empties both lists.
void EmptyList(BtlEffectList& list) {
    std::fill(list.entries, list.entries + list.count, nullptr);
    list.count = 0;
}

// `to` becomes a copy of `from`: only the used part, not the whole pool's
// room, since every save and load makes such a copy.
void CopyList(BtlEffectList& to, const BtlEffectList& from) { to.count = BtlEffectList_CopyEntries(from, to.entries); }

// The list's count and pool indices, then each listed effect's in-use and
// unique bytes and its object block.
size_t SaveList(const BtlEffectList& list, uint8_t* out, size_t room) {
    ByteWriter writer(out, room);
    writer.BeI32(list.count);
    for (int32_t i = 0; i < list.count; ++i) writer.BeI32(EffectPoolIndex(list.entries[i]));
    if (writer.Failed()) return 0;
    size_t used = writer.Size();
    for (int32_t i = 0; i < list.count; ++i) {
        const PL_EFFECT* effect = list.entries[i];
        if (!effect) continue;
        ByteWriter bytes(out + used, room - used);
        bytes.U8(effect->inUse);
        bytes.U8(effect->unique);
        if (bytes.Failed()) return 0;
        used += bytes.Size();
        const size_t block = CharaData_SaveBase(*effect, out + used, room - used);
        if (block == 0) return 0;
        used += block;
    }
    return used;
}

size_t LoadList(BtlEffectList& list, const uint8_t* in, size_t size) {
    ByteReader reader(in, size);
    const int32_t count = reader.BeI32();
    if (reader.Failed() || count < 0 || count > kBtlEffectCount) return 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = reader.BeI32();
        if (reader.Failed() || index < kNoEffectIndex || index >= kBtlEffectCount) return 0;
        list.entries[i] = index == kNoEffectIndex ? nullptr : &g_BtlEffectPool[index];
    }
    list.count = count;
    size_t used = reader.Position();
    for (int32_t i = 0; i < count; ++i) {
        PL_EFFECT* effect = list.entries[i];
        if (!effect) continue;
        ByteReader bytes(in + used, size - used);
        const uint8_t inUse = bytes.U8();
        const uint8_t unique = bytes.U8();
        if (bytes.Failed() || inUse > 1 || unique > 1) return 0;
        used += bytes.Position();
        const size_t block = CharaData_LoadBase(*effect, in + used, size - used);
        if (block == 0) return 0;
        effect->inUse = inUse;
        effect->unique = unique;
        used += block;
    }
    return used;
}

// Every effect object's reuse serial, in pool order, free ones too: taking a
// slot moves its serial on, so a snapshot must also give back the serials of
// the slots that were taken and freed again after it was written.
constexpr size_t kReuseSerialBytes = size_t(kBtlEffectCount) * sizeof(uint16_t);

size_t SaveReuseSerials(uint8_t* out, size_t room) {
    if (room < kReuseSerialBytes) return 0;
    Be_WriteU16s(out, BtlEffectPool_ReuseSerials(), size_t(kBtlEffectCount));
    return kReuseSerialBytes;
}

// The serials are compared a run at a time.
constexpr int32_t kReuseSerialRun = 40;
static_assert(kBtlEffectCount % kReuseSerialRun == 0);

// Only the objects whose serial differs are touched: most of the pool's
// serials stand as they were saved.
size_t LoadReuseSerials(const uint8_t* in, size_t size) {
    if (size < kReuseSerialBytes) return 0;
    uint16_t read[kBtlEffectCount];
    Be_ReadU16s(in, read, size_t(kBtlEffectCount));
    const uint16_t* serials = BtlEffectPool_ReuseSerials();
    for (int32_t run = 0; run < kBtlEffectCount; run += kReuseSerialRun) {
        if (std::memcmp(read + run, serials + run, sizeof(uint16_t) * kReuseSerialRun) == 0) continue;
        for (int32_t i = run; i < run + kReuseSerialRun; ++i)
            if (read[i] != serials[i]) BtlObj_SetReuseSerial(g_BtlEffectPool[i], read[i]);
    }
    return kReuseSerialBytes;
}

// Both lists emptied and every effect either one names reset, each once:
// the saved list names mostly the live list's effects. A load reads every
// effect it keeps from its block and its reuse serial from the serial
// table, and an effect it frees is reset again when a spawn takes its slot,
// so a second reset would change nothing that stays.
void ResetListedEffectsOnce() {
    bool reset[kBtlEffectCount] = {};
    for (BtlEffectList* list : {&g_BtlEffectList, &g_BtlEffectListSaved}) {
        PL_EFFECT* held[kBtlEffectCount];
        const int32_t count = BtlEffectList_CopyEntries(*list, held);
        EmptyList(*list);
        for (int32_t i = 0; i < count; ++i) {
            if (!held[i]) continue;
            const int32_t index = EffectPoolIndex(held[i]);
            if (index != kNoEffectIndex && reset[index]) continue;
            held[i]->Reset(kObjectTypeFreed);
            if (index != kNoEffectIndex) reset[index] = true;
        }
    }
}

}  // namespace

bool BtlEffectList_Append(PL_EFFECT& effect) {
    BtlEffectList& list = g_BtlEffectList;
    if (list.count >= kBtlEffectCount) {
        // Entries of effects freed without passing through the manager are
        // stale (also an old entry of this very effect): they go with the
        // empty ones.
        for (PL_EFFECT*& entry : list.entries) {
            if (entry && (!entry->inUse || entry == &effect)) entry = nullptr;
        }
        BtlEffectList_Compact(list);
    }
    if (list.count >= kBtlEffectCount) return false;
    list.entries[list.count++] = &effect;
    return true;
}

void BtlEffectList_Remove(PL_EFFECT& effect) {
    BtlEffectList& list = g_BtlEffectList;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.entries[i] == &effect) list.entries[i] = nullptr;
    }
    while (list.count > 0 && !list.entries[list.count - 1]) --list.count;
    effect.inUse = 0;
}

int32_t BtlEffectList_CopyEntries(const BtlEffectList& list, PL_EFFECT** out) {
    std::copy_n(list.entries, list.count, out);
    return list.count;
}

void BtlEffectList_Compact(BtlEffectList& list) {
    PL_EFFECT** end = std::remove(list.entries, list.entries + list.count, nullptr);
    std::fill(end, list.entries + list.count, nullptr);
    list.count = int32_t(end - list.entries);
}

void BtlEffectList_ResetAll(BtlEffectList& list) {
    // A reset takes the object out of the live list, which walks the list:
    // the list is emptied first and a copy walked, so that each reset finds
    // nothing left to take out.
    PL_EFFECT* held[kBtlEffectCount];
    const int32_t count = BtlEffectList_CopyEntries(list, held);
    EmptyList(list);
    for (int32_t i = 0; i < count; ++i) {
        if (held[i]) held[i]->Reset(kObjectTypeFreed);
    }
}

void BtlObj_ResetAll() {
    BtlEffectCursor_Reset();
    for (PL_EFFECT& effect : g_BtlEffectPool) {
        effect.Reset(kObjectTypeFreed);
        effect.unique = 0;
        effect.eventPending = 0;
    }
    EmptyList(g_BtlEffectList);
    EmptyList(g_BtlEffectListSaved);
    for (PLAYER_DATA& player : g_BtlPlayerPool) {
        if (player.IsLive()) ObjectList_ForgetAll(player);
    }
    g_BtlObjNumManager.ResetKind1();
}

namespace {

// The lists, then the rest of the block. The saved-copy list becomes the
// live list, so the block depends on the live state alone and not on when
// the last save ran: a machine that saves every frame and one that saves
// every sixtieth write the same bytes for the same battle. In the kept form
// the saved list follows the live one, which makes it the same bytes again.
size_t SaveBlock(uint8_t* out, size_t room, bool keptForm) {
    CopyList(g_BtlEffectListSaved, g_BtlEffectList);
    size_t used = SaveList(g_BtlEffectList, out, room);
    if (used == 0) return 0;
    if (keptForm) {
        if (used > room - used) return 0;
        std::memcpy(out + used, out, used);
        used *= 2;
    }
    const size_t standalone = CharaData_SaveBase(g_BtlStandalonePlayer, out + used, room - used);
    if (standalone == 0) return 0;
    used += standalone;
    const size_t cursor = BtlEffectCursor_Save(out + used, room - used);
    if (cursor == 0) return 0;
    used += cursor;
    const size_t serials = SaveReuseSerials(out + used, room - used);
    if (serials == 0) return 0;
    return used + serials;
}

// A kept-form saved list other than the live list's bytes is no save's.
size_t LoadBlock(const uint8_t* in, size_t size, bool keptForm) {
    ResetListedEffectsOnce();
    size_t used = LoadList(g_BtlEffectList, in, size);
    if (used == 0) return 0;
    if (keptForm) {
        if (used > size - used || std::memcmp(in + used, in, used) != 0) return 0;
        used *= 2;
    }
    const size_t standalone = CharaData_LoadBase(g_BtlStandalonePlayer, in + used, size - used);
    if (standalone == 0) return 0;
    used += standalone;
    const size_t cursor = BtlEffectCursor_Load(in + used, size - used);
    if (cursor == 0) return 0;
    used += cursor;
    const size_t serials = LoadReuseSerials(in + used, size - used);
    if (serials == 0) return 0;
    // The save made the saved list a copy of the live list, so the battle
    // goes on from a load exactly as it went on from the save.
    CopyList(g_BtlEffectListSaved, g_BtlEffectList);
    return used + serials;
}

}  // namespace

size_t BtlEffectLists_Save(uint8_t* out, size_t room) { return SaveBlock(out, room, true); }
size_t BtlEffectLists_Load(const uint8_t* in, size_t size) { return LoadBlock(in, size, true); }
size_t BtlEffectLists_SaveLive(uint8_t* out, size_t room) { return SaveBlock(out, room, false); }
size_t BtlEffectLists_LoadLive(const uint8_t* in, size_t size) { return LoadBlock(in, size, false); }
