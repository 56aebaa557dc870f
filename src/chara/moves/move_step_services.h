// What the move changes and the per-object frame steps call of parts of the
// battle that hand over their answers later: the animation, the camera, and
// the cancel test. Each owner's whole table is handed over in one call; an
// empty entry does nothing, and an empty query gives the answer written
// beside it.
#pragma once
#include <cstdint>

#include "chara/timing/anim_events.h"

class CHARA_DATA;
class PLAYER_DATA;

// How long a victim pinned at the screen edge passes its push back to its
// attacker, and how much of it (percent), for the reaction step it plays.
struct BtlReactionReturn {
    int32_t time = 0;
    int32_t rate = 100;
};

// The battle x range the camera shows, in 1/128 pixel.
struct BtlViewRange {
    int32_t left = 0;
    int32_t right = 0;
};

// A camera at the stage centre with zoom 1.0: 700 pixels either side.
inline constexpr BtlViewRange kBtlDefaultViewRange = {-89600, 89600};

struct CharaMoveStepServices {
    // Advances the object's animation one step, filling the events; answers
    // whether a step happened (none: no step).
    bool (*animStep)(CHARA_DATA& object, CharaAnimEvents& events) = nullptr;
    // The camera's visible x range (none: kBtlDefaultViewRange).
    BtlViewRange (*viewRange)() = nullptr;
    // At a move change: the cancel test for the bits (none: 0).
    uint8_t (*checkCancel)(CHARA_DATA& object, int32_t bits) = nullptr;
};

void CharaMoveSteps_SetServices(const CharaMoveStepServices& services);
const CharaMoveStepServices& CharaMoveSteps_Services();
