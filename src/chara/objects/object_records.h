// Small records held inside every battle object: motion vectors and
// oscillators, hit-reaction records, timed status slots and contact entries.
// Positions and speeds are in 1/128 pixel.
#pragma once
#include <cstdint>

class CHARA_DATA;

// A speed with its per-frame addition; the accelerating form uses the same
// words and decays to zero. The last words keep the last integration result.
struct ObjVector {
    int32_t x = 0;
    int32_t xAdd = 0;
    int32_t y = 0;
    int32_t yAdd = 0;
    int32_t lastX = 0;
    int32_t lastY = 0;
};

// A sine movement along one axis.
struct ObjWave {
    uint8_t active = 0;
    int32_t amplitude = 0;
    int32_t phase = 0;
    int32_t period = 0;
    int32_t lastDelta = 0;
};

// Kinds of a reaction record.
enum ReactionKind : int32_t {
    kReactionNone = 0,
    kReactionPlain = 1,
    kReactionNamedStep = 2,
};

// One hit reaction being played or prepared (thirteen words).
struct ReactionRecord {
    int32_t active = 0;
    int32_t framesLeft = 0;        // frames left in the step
    int32_t stepFrames = 0;        // frames of the step
    int32_t framesInStep = 0;
    int32_t framesInReaction = 0;
    int32_t kind = kReactionNone;
    int32_t vectorSet = 0;         // vector set number
    int32_t step = 0;              // step within the set
    int32_t motion = 0;            // motion index; negative: capture motion
    int32_t guardReaction = 0;
    int32_t endMark = 0;
    int32_t flip = 0;              // 1: the step's x speed and x addition are negated
    int32_t hitFlags = 0;
};

// A timed status slot: its value counts only while `time` is above 0, so
// clearing the time clears the slot. Flag slots hold an 8-bit value, value
// slots a 32-bit value and status slots a 16-bit value (low byte normal,
// high byte special).
template <typename Value>
struct TimedSlot {
    Value value = 0;
    int32_t param = 0;
    uint8_t option = 0;
    int32_t time = 0;

    bool Runs() const { return time > 0; }
};
using TimedFlagSlot = TimedSlot<uint8_t>;
using TimedValueSlot = TimedSlot<int32_t>;
using TimedStatusSlot = TimedSlot<uint16_t>;

struct ContactRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One contact of an object with another: the other object, a value word
// naming the contact's record, and the rectangle of the contact.
struct ContactEntry {
    CHARA_DATA* object = nullptr;
    int32_t value = 0;
    ContactRect rect;
};
