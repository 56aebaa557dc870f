// The program's deterministic random generators (files/rand_gen.h): ten
// numbered generators that their owners (menus, stage picks, the camera)
// seed and draw from, and the global generator that the battle draws every
// random decision from. The global one is battle state: the battle-state
// snapshot holds its 232 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "files/rand_gen.h"

constexpr int32_t kSyncRandCount = 10;  // numbered generators 0-9

// The global generator of the battle.
SyncRand& SyncRand_Global();
int32_t SyncRand_Raw();
int32_t SyncRand_Next(int32_t range);
// A step as a double in [0, 1).
double SyncRand_NextUnit();
void SyncRand_SeedGlobal(int32_t seed);
size_t SyncRandGenerators_Save(uint8_t* out, size_t room);
size_t SyncRandGenerators_Load(const uint8_t* in, size_t size);

// Numbered generator i (0-9); null for any other number.
SyncRand* SyncRand_Of(int32_t i);
// The operations above on generator i; a number outside 0-9 draws 0 and
// seeds nothing.
int32_t SyncRand_RawOf(int32_t i);
int32_t SyncRand_NextOf(int32_t i, int32_t range);
void SyncRand_SeedOf(int32_t i, int32_t seed);
// Every generator from one seed: the numbered ones from the global one's
// draws, then the global one from the seed again.
void SyncRand_SeedAll(int32_t seed);
// The seed of a generator its owner seeds from the clock: the clock's, or
// the run's pinned seed once one is pinned (--seed), so that a pinned run
// draws the same numbers however long its frames take.
int32_t SyncRand_ClockSeed();
// The same from the seconds clock, for generators seeded again each time a
// picture flashes: within one second they draw alike, as the clock has it.
int32_t SyncRand_SecondsSeed();
void SyncRand_PinClockSeed(int32_t seed);
