/*
 * Carries the hit state of objects from frame to frame and packs the fighters' part of it for a
 * rollback. BtlHitState_StepAll walks the update list and steps each live object. BtlHitState_Save
 * and BtlHitState_Load run the same VisitHitState template, once with a writer and once with a
 * reader, so one list of fields sets both layouts.
 */
#include "chara/hits/hit_state.h"

#include <algorithm>

#include "chara/hits/attack_data.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/hits/push_apart.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/object_snapshot_archive.h"
#include "chara/objects/timed_slots.h"
#include "chara/objects/update_list.h"

namespace {

template <typename Slot>
void CountDownMask(Slot& slot) {
    if (slot.time <= 0) return;
    // A slot with the held option does not run down while its time is at or above the held time.
    if (slot.time >= kTimedSlotHeldTime && (slot.option & kTimedSlotHeldMask)) return;
    // The whole slot returns to its defaults at 0, so no value or option outlives its time.
    if (--slot.time == 0) slot = Slot{};
}

template <typename Ar, typename Slot>
void VisitHitSlot(Ar& ar, Slot& slot) {
    ar.Int(slot.value);
    ar.Int(slot.param);
    ar.Int(slot.option);
    ar.Int(slot.time);
}

// The order and width of these fields are the block's format. A field added or resized here
// changes kHitStateFighterBytes, which the size check in BtlHitState_Load relies on.
template <typename Ar, typename Object>
void VisitFighterHits(Ar& ar, Object& o) {
    ar.Int(o.armedSerial);
    ar.Int(o.remainingHits);
    ar.Int(o.remainingHitsStart);
    ar.Int(o.meterCharges);
    ar.Int(o.hitCount);
    ar.Int(o.hitThisFrame);
    ar.Int(o.catchResult);
    Snap_Link(ar, o.linkedTarget);
    VisitHitSlot(ar, o.attributeMask);
    VisitHitSlot(ar, o.catchMask);
    VisitHitSlot(ar, o.hitConditionOverride);
    VisitHitSlot(ar, o.pushWeight);
    ar.Int(o.reactionSecond);
    ar.Int(o.guardMode);
    ar.Int(o.guardLock);
    ar.Int(o.lifeRegenDelay);
}

// The pool's fighters cannot be copied, so the block is read in place: the
// fighters' fields, each with its screen-order place as a byte, then the
// combo records.
template <typename Ar>
void VisitHitState(Ar& ar) {
    for (int32_t slot = 0; slot < kBtlPlayerCount; ++slot) {
        VisitFighterHits(ar, g_BtlPlayerPool[slot]);
        if constexpr (Ar::kReading) {
            uint8_t place = 0;
            ar.Int(place);
            // Fills both directions of the order. The byte for no place is ignored, which leaves
            // such a fighter as the reset before the visit set it.
            BtlFrontOrder_SetPlace(slot, place);
        } else {
            ar.Int(uint8_t(g_BtlFrontOrder.place[slot]));
        }
    }
    for (BtlCombo_Record& record : g_BtlComboRecords) ar.Block(record, BtlCombo_SaveRecord, BtlCombo_LoadRecord);
}

}  // namespace

void BtlHitState_Step(CHARA_DATA& object) {
    const Kdx6AtRecord* attack = Chara_AttackData(object);
    // The serial is remembered, so an attack is armed once however many frames it lasts; serial 0
    // never arms.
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
    SnapWriter ar(out, room);
    VisitHitState(ar);
    // A result of 0 means the write failed, and whatever reached the buffer is not a usable block.
    return ar.Failed() ? 0 : ar.Position();
}

size_t BtlHitState_Load(const uint8_t* in, size_t size) {
    // A block cut short changes nothing; a handle outside the pools is
    // refused part-way, and BtlState_Load then puts the whole state back.
    if (size < kHitStateFighterBytes * kBtlPlayerCount + kComboRecordSnapshotBytes * kBtlSideCount) return 0;
    SnapReader ar(in, size);
    // Needed because the visit writes only places that exist; an old place would otherwise survive
    // the load.
    BtlFrontOrder_Reset();
    VisitHitState(ar);
    return ar.Failed() ? 0 : ar.Position();
}
