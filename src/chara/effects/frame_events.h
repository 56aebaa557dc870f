// Frame events: the records a frame of a fighter's or effect's pattern data
// carries (spawn an effect, turn or move the object, play a sound, ...).
// Entering a frame sets the object's event-pending byte; the event passes
// then hand the frame's events, in order, to the dispatcher.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

// Event kinds.
enum BtlEventKind : int32_t {
    kEventSpawn = 1,
    kEventGrab = 5,
    kEventSystem = 6,
    kEventSystemSpawn = 8,
    kEventSound = 9,
    kEventScatter = 11,
    kEventThrowFollow = 14,
    kEventSpawnRelative = 101,
    kEventSystemSpawnRelative = 108,
    kEventScatterRelative = 111,
};

// Word n of an event: w0 the kind, w1 the subkind, w2 to w13 its values.
inline int32_t BtlEvent_Word(const Kdx6EfRecord& event, int32_t n) {
    if (n == 0) return event.type;
    if (n == 1) return event.number;
    return event.parameters[size_t(n - 2)];
}

// Runs one event on the object; 1 when its kind is handled (a system event
// whose subkind does nothing here still counts), 0 for other kinds and for
// no event.
int32_t BtlEvent_Dispatch(CHARA_DATA& object, const Kdx6EfRecord* event);

// Runs the current frame's events of an object whose event-pending byte is
// set, then clears the byte; nothing while the object is held. An object
// without a current frame keeps the byte. The frame is looked up again after
// each event, since an event may change it.
void Chara_RunFrameEvents(CHARA_DATA& object);
// The same for every live effect of the effect list, in order.
void BtlEffect_EventPass();
// The same for every pool fighter in use.
void BtlFrame_EffectPass();
