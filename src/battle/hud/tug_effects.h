// The TUG gauge's effect animations over "./grpdat/Cockpit/gauge_ef00.pat":
// the judge's result over the clock, a flash on each cell as it fills, the
// shards of a break and the astral surge's loops behind the plates. They only
// decorate. The HUD draw step watches the gauge's records and starts them
// when something happens there, so they are no part of the battle state, and
// the look of a break (one of two, picked at load by a generator seeded from
// the clock) never reaches the battle.
#pragma once
#include <cstdint>
#include <vector>

class DxDrawList;

// Builds the animations over the pattern file's bytes (none: the gauge draws
// without them); loaded and released with the cockpit.
void BtlTug_LoadGraphics(const std::vector<uint8_t>& pattern);
void BtlTug_ReleaseGraphics();
// Steps the animations by the gauge's frames run since the last draw,
// starts what the gauge's records changed since then at the last of them,
// and queues them (origin (640, 680 + yOffset)).
void BtlTug_DrawEffects(DxDrawList* list, int32_t yOffset);
// Whether the named effect animation is showing (tests).
bool BtlTug_EffectVisible(const char* name);
