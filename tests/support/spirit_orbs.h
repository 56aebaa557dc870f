// Effects in flight for the battle-state tests and benchmarks: spirit orbs
// of the second sample fighter (side 1 of a BattleHarness whose side 1 is
// character 1), spread along the stage in front of it.
#pragma once
#include <cstdint>

#include "chara/effects/effect_create.h"
#include "chara/motion/chara_animation.h"
#include "support/battle_harness.h"

// The spirit orb's pattern in the second sample fighter's data.
inline constexpr int32_t kSpiritOrbPattern = 6;

// False when the pool refused one.
inline bool SpiritOrbs_Throw(int32_t count) {
    PLAYER_DATA& thrower = BattleHarness::Fighter(1);
    for (int32_t i = 0; i < count; ++i) {
        BtlEffectCreateRequest request;
        request.owner = &thrower;
        request.x = 40 + 12 * i;
        request.y = -60 - 3 * (i % 32);
        request.flags = kEffCreatePixels;
        request.moveName = "Mv_Shot";
        CHARA_DATA* orb = BtlEffect_Create(request);
        if (!orb) return false;
        Chara_SetActionFrame(*orb, kSpiritOrbPattern, -1);
    }
    return true;
}
