// Starting a hit-reaction vector on an object: the impact step and the
// scripts hand the victim a vector set and a step of the vector table
// (vector_table.h); the step's time is shortened by the victim's decay
// values, so long combos knock back for less time.
#pragma once
#include <cstdint>

#include "chara/objects/battle_object.h"

// Options of a vector start that the reaction keeps.
enum BtlVectorStartOption : uint32_t {
    kVecStartMirror = 0x1,
    kVecStartOption2 = 0x2,
    kVecStartKeep8000 = 0x8000,
    kVecStartFullTime = 0x10000,  // the step's time is not shortened
};

struct BtlVectorStartRecord {
    int32_t vector = 0;
    int32_t step = 0;
    uint32_t options = 0;
    int32_t facing = 0;
};

// The time `time` less the owner's decay value for `index` (kind 1 a ground
// reaction, kind 2 an airborne one), never below half of `time`; a time
// below 1, or an object without a status record, keeps its time.
int32_t BtlVector_ScaleTime(const CHARA_DATA& object, int32_t kind, int32_t time, int32_t index);

// Makes the step the object's reaction; false, with the object unchanged,
// when the table has no such step. `decayIndex` picks the decay value.
bool BtlVector_Start(const BtlVectorStartRecord& record, CHARA_DATA& object, int32_t decayIndex);
// The same step taken the other way round: the record's facing turned.
bool BtlVector_StartMirrored(const BtlVectorStartRecord& record, CHARA_DATA& object, int32_t decayIndex);
