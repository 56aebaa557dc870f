/*
 * Runs the timed status slots of a battle object through one fixed walk over its 29 slot fields.
 * The per-frame step and the event clear both use that walk with their own test, and both empty a
 * slot through the same helper. A slot therefore ends in one of two ways: its time runs out, or an
 * event matches its option byte.
 */
#include "chara/objects/timed_slots.h"

#include "chara/objects/battle_object.h"

namespace {

// Calls visit(slot) for each of the 29 slots in their record order.
template <typename Visit>
void ForEachSlot(CHARA_DATA& o, Visit&& visit) {
    visit(o.moveableFlag);
    visit(o.moveableFlagB);
    visit(o.asStatusFlag);
    visit(o.asPosStatusFlag);
    visit(o.asFlag);
    visit(o.atkGuardFlag);
    visit(o.hitCheckFlag[0]);
    visit(o.hitCheckFlag[1]);
    visit(o.captureHitFlag);
    visit(o.noHoseiFlag);
    visit(o.noHoseiHitFlag);
    visit(o.noUkemiTimeLimitFlag);
    visit(o.hpSourceDamMode);
    visit(o.virtualGuardFlag);
    visit(o.aliveFlag);
    visit(o.counterHitFlag);
    visit(o.partnerFlag);
    visit(o.forceUkemiTimeLimitFlag);
    visit(o.superArmorFlag);
    visit(o.chipDamStatus);
    visit(o.kasanariValue);
    visit(o.drawAlpha);
    visit(o.vsValue);
    visit(o.vsAtkValue);
    visit(o.vsDefValue);
    visit(o.invAtkFlag);
    visit(o.invDefFlag);
    visit(o.sousaiFlag);
    visit(o.atkCatch);
}

// Compares addresses as untyped pointers, because the walk hands over slots of different value
// types.
template <typename Slot>
bool Is(const Slot& slot, const void* field) {
    return static_cast<const void*>(&slot) == field;
}

// Value, parameter, mask and time; the catch slot also loses the catch and
// success words kept beside it.
template <typename Slot>
void ClearTimedSlot(CHARA_DATA& object, Slot& slot) {
    slot = Slot{};
    if (Is(slot, &object.atkCatch)) object.atkCatchFlags = object.atkCatchSuccess = 0;
}

}  // namespace

void Chara_TimedSlotsStep(CHARA_DATA& object) {
    ForEachSlot(object, [&object](auto& slot) {
        if (slot.time <= 0) return;
        // With time 9999, option 0x01 holds the slot, while option 0x80 shares no bit with 0x67
        // and counts down to 9998.
        if (slot.time >= kTimedSlotHeldTime && (slot.option & kTimedSlotHeldMask)) return;
        if (--slot.time == 0) ClearTimedSlot(object, slot);
    });
}

void Chara_ClearTimedSlots(CHARA_DATA& object, uint8_t events) {
    ForEachSlot(object, [&object, events](auto& slot) {
        // Time plays no part here: option 0x41 with event 0x40 clears the slot whether it is held,
        // running or already at 0.
        if (!(slot.option & events)) return;
        ClearTimedSlot(object, slot);
        // Only an event zeroes counterHit; a counter-hit slot that runs out in the step leaves it.
        if (Is(slot, &object.counterHitFlag)) object.counterHit = 0;
    });
    if (events & kTimedEventMoveChange) object.tugLimit = 0;
}

int32_t Chara_TimedFlagWord(const CHARA_DATA& object) {
    const TimedValueSlot& slot = object.hitCheckFlag[1];
    return slot.Runs() ? slot.value : 0;
}
