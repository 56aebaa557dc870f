// The pause menu over a playing replay: the kind it opens with (the round
// jumps and the take-over, or the take-over's own items while one runs) and
// what its choices do. Taking a side over plays the round again from its
// kept start with that side driven by its player's pad while the replay
// drives the other; the take-over can be retried from the round's start,
// widened to both sides, and ended, which plays the round from its start as
// recorded again.
#pragma once
#include <cstdint>

// Acts on a replay outcome of the pause menu (kPauseOutcomeReplayNextRound
// to kPauseOutcomeBothSidesRetry).
void ReplayPauseMenu_Act(int32_t outcome);
// Hands the pause menu its replay services and the take-over side it shows.
void ReplayPauseMenu_Install();
