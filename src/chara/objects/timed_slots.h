// The timed status slots of a battle object: their per-frame countdown and
// their clearing by events. Each slot's option byte is its clear mask.
#pragma once
#include <cstdint>

#include "chara/objects/object_records.h"

class CHARA_DATA;

// Events that clear the slots whose mask shares a bit with them.
enum TimedSlotEvent : uint8_t {
    kTimedEventMoveChange = 0x1,
    kTimedEventFrameEntry = 0x2,
    kTimedEventRestart = 0x4,
    kTimedEventLanding = 0x20,
    kTimedEventHit = 0x40,
};

// A slot whose time is at least this and whose mask has a bit of
// kTimedSlotHeldMask does not count down: it lasts until an event clears it.
constexpr int32_t kTimedSlotHeldTime = 9999;
constexpr uint8_t kTimedSlotHeldMask = 0x67;
// A set with this flag leaves a running slot as it is.
constexpr uint8_t kTimedSlotKeepRunning = 0x80;

// Gives the slot a value, its flags (the clear mask) and a time; 0 when it
// was refused. A time of -1 with a bit of kTimedSlotHeldMask makes a held
// slot.
template <typename Value>
int32_t TimedSlot_Set(TimedSlot<Value>& slot, Value value, uint8_t flags, int32_t time) {
    if ((flags & kTimedSlotKeepRunning) && slot.Runs()) return 0;
    if (time == -1 && (flags & kTimedSlotHeldMask)) time = kTimedSlotHeldTime;
    slot.value = value;
    slot.option = flags;
    slot.time = time;
    return 1;
}

// The value of the second hit-check slot while it runs, else 0.
int32_t Chara_TimedFlagWord(const CHARA_DATA& object);

// Counts every running slot down; a slot whose time runs out is cleared
// whole.
void Chara_TimedSlotsStep(CHARA_DATA& object);
// Clears every slot whose mask shares a bit with `events`. Clearing the
// counter-hit slot also clears counterHit, and the move-change event also
// clears tugLimit.
void Chara_ClearTimedSlots(CHARA_DATA& object, uint8_t events);
