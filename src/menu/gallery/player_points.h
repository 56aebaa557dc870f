// The player's points (IP), which the gallery spends: the balance of the
// local player's result record, saved with the system save. Saves from
// before the profile kept the points in the last four bytes of the gallery
// block; a profile with a balance of 0 takes those over once (and the old
// place is cleared), so an older save keeps its points.
#pragma once
#include <cstdint>

constexpr uint32_t kPlayerPointsMax = 999999999u;

uint32_t PlayerPoints_Get();
// Stores the points (capped at 999,999,999); a change marks the save dirty.
void PlayerPoints_Set(uint32_t points);
