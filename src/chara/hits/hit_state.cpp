#include "chara/hits/hit_state.h"

#include <algorithm>

#include "chara/hits/attack_data.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/hits/push_apart.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/timed_slots.h"
#include "chara/objects/update_list.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

namespace {

template <typename Slot>
void CountDownMask(Slot& slot) {
    if (slot.time <= 0) return;
    if (slot.time >= kTimedSlotHeldTime && (slot.option & kTimedSlotHeldMask)) return;
    if (--slot.time == 0) slot = Slot{};
}

template <typename Slot>
void SaveSlot(ByteWriter& w, const Slot& slot) {
    w.BeU32(uint32_t(slot.value));
    w.BeI32(slot.param);
    w.U8(slot.option);
    w.BeI32(slot.time);
}

template <typename Slot>
void LoadSlot(ByteReader& r, Slot& slot) {
    slot.value = static_cast<decltype(slot.value)>(r.BeU32());
    slot.param = r.BeI32();
    slot.option = r.U8();
    slot.time = r.BeI32();
}

void SaveFighter(ByteWriter& w, const CHARA_DATA& o, int32_t slot) {
    w.BeU16(o.armedSerial);
    w.U8(o.remainingHits);
    w.U8(o.remainingHitsStart);
    w.U8(o.meterCharges);
    w.BeI16(o.hitCount);
    w.U8(o.hitThisFrame);
    w.BeU32(o.catchResult);
    w.BeU32(BtlObj_GetHandle(o.linkedTarget));
    SaveSlot(w, o.attributeMask);
    SaveSlot(w, o.catchMask);
    SaveSlot(w, o.hitConditionOverride);
    SaveSlot(w, o.pushWeight);
    w.BeI32(o.reactionSecond);
    w.U8(o.guardMode);
    w.BeU16(o.guardLock);
    w.BeI32(o.lifeRegenDelay);
    w.U8(uint8_t(g_BtlFrontOrder.place[slot]));
}

void LoadFighter(ByteReader& r, CHARA_DATA& o, int32_t slot) {
    o.armedSerial = r.BeU16();
    o.remainingHits = r.U8();
    o.remainingHitsStart = r.U8();
    o.meterCharges = r.U8();
    o.hitCount = r.BeI16();
    o.hitThisFrame = r.U8();
    o.catchResult = r.BeU32();
    o.linkedTarget = BtlObj_FromHandle(r.BeU32());
    LoadSlot(r, o.attributeMask);
    LoadSlot(r, o.catchMask);
    LoadSlot(r, o.hitConditionOverride);
    LoadSlot(r, o.pushWeight);
    o.reactionSecond = r.BeI32();
    o.guardMode = r.U8();
    o.guardLock = r.BeU16();
    o.lifeRegenDelay = r.BeI32();
    BtlFrontOrder_SetPlace(slot, r.U8());
}

}  // namespace

void BtlHitState_Step(CHARA_DATA& object) {
    const Kdx6AtRecord* attack = Chara_AttackData(object);
    if (attack && object.attackSerial != 0 && object.attackSerial != object.armedSerial) {
        object.armedSerial = object.attackSerial;
        object.remainingHits = object.remainingHitsStart = std::max<uint8_t>(attack->ht, 1);
        object.meterCharges = 1;
    }
    CountDownMask(object.attributeMask);
    CountDownMask(object.catchMask);
    CountDownMask(object.hitConditionOverride);
    CountDownMask(object.pushWeight);
    if (object.GetObjectKind() == kObjectKindPlayer) Chara_StepLifeRegen(object);
}

void BtlHitState_StepAll() {
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        if (CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i)) BtlHitState_Step(*object);
}

size_t BtlHitState_Save(uint8_t* out, size_t room) {
    ByteWriter w(out, room);
    for (int32_t slot = 0; slot < kBtlPlayerCount; ++slot) SaveFighter(w, g_BtlPlayerPool[slot], slot);
    if (w.Failed()) return 0;
    size_t used = w.Position();
    for (const BtlCombo_Record& record : g_BtlComboRecords) {
        const size_t n = BtlCombo_SaveRecord(record, out + used, room - used);
        if (n == 0) return 0;
        used += n;
    }
    return used;
}

size_t BtlHitState_Load(const uint8_t* in, size_t size) {
    const size_t fighters = kHitStateFighterBytes * kBtlPlayerCount;
    if (size < fighters + kComboRecordSnapshotBytes * kBtlSideCount) return 0;
    ByteReader r(in, fighters);
    BtlFrontOrder_Reset();
    for (int32_t slot = 0; slot < kBtlPlayerCount; ++slot) LoadFighter(r, g_BtlPlayerPool[slot], slot);
    size_t used = fighters;
    for (BtlCombo_Record& record : g_BtlComboRecords) used += BtlCombo_LoadRecord(record, in + used, size - used);
    return used;
}
