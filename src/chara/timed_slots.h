// The timed status slots of a battle object: their per-frame countdown and
// their clearing by events. Each slot's option byte is its clear mask.
#pragma once
#include <cstdint>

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

// Counts every running slot down; a slot whose time runs out is cleared
// whole.
void Chara_TimedSlotsStep(CHARA_DATA& object);
// Clears every slot whose mask shares a bit with `events`. Clearing the
// counter-hit slot also clears counterHit, and the move-change event also
// clears tugLimit.
void Chara_ClearTimedSlots(CHARA_DATA& object, uint8_t events);
