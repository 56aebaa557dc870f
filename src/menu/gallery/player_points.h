// The player's points, which the gallery spends. The player profile will
// own them; until it exists, this keeps them in the last four bytes of the
// system save's gallery block (a reserved part of the file), so bought items
// and the points left are saved together by the same auto-save.
#pragma once
#include <cstdint>

constexpr uint32_t kPlayerPointsMax = 999999999u;

uint32_t PlayerPoints_Get();
// Stores the points (capped at 999,999,999); a change marks the save dirty.
void PlayerPoints_Set(uint32_t points);
