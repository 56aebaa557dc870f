// The training side of waiting for an online match: what the wait reads and
// steers of the training battle (the player's pad, the pause menu it may
// ask for, the lines of its message window), handed over at start-up, and
// the wait's frame step and draw, which run in the training overlay pass.
// While no online search has started the wait both do nothing.
#pragma once
#include <cstdint>

void TrainingMatchWait_Install();
// One overlay pass of the side the player trains: with update the wait's
// frame step, then its message window.
void TrainingMatchWait_Overlay(bool update, int32_t side);
