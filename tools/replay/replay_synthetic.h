// Synthetic replays for the tool, the tests, the fuzz seeds and the
// benchmarks: a match of made-up but plausible inputs (held directions and
// button presses of varying length on the two fighters' slots, the other two
// slots idle), built through the game's own round records. It is a whole
// match: its rule asks for the round wins its rounds make, and each round
// starts from the wins of the rounds before it.
#pragma once
#include <cstdint>

#include "replay/replay_file.h"

struct ReplaySyntheticOptions {
    int32_t rounds = 1;
    int32_t framesPerRound = 60 * 99;
    uint32_t seed = 1;
    bool stateHashes = false;  // one made-up hash per 60 frames of each round
};

CReplayFile ReplaySynthetic_Make(const ReplaySyntheticOptions& options);
