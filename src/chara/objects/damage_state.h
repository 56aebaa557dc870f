// What the damage formula keeps on battle objects between hits: the object's
// knocked-down flag and timed hit-scaling byte, and on the owner fighter the
// running hit-scaling percentage with its companion word and the hit latch
// taken from the fighter's two hold counters. Hit resolution and the scripts
// raise the inputs; the formula (battle/impact/damage_formula.h) reads them and
// writes the percentage and the latch.
#pragma once
#include <cstdint>

#include "chara/objects/object_records.h"

struct ObjDamageState {
    uint8_t knockedDown = 0;
    // Percent that the next hits keep (1 stands for 90) while the time runs.
    TimedFlagSlot hitScaling;
};

struct OwnerDamageState {
    int32_t hitScalingPercent = 0;  // 0: no scaling yet
    int32_t hitScalingWord = 0;
    int32_t holdCounters[2] = {};
    int32_t latchKind = 0;  // 1 first counter, 0 second, -1 none
    int32_t latchValue = 0;
    int32_t latched = 0;
};
