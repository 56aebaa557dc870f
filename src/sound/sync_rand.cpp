/*
 * Owns a global random generator and a set of numbered ones, with draws, seeding and saved state
 * for them. SyncRand_Of checks the index for the numbered calls: outside the range a draw gives 0
 * and a seed is ignored.
 */
#include "sound/sync_rand.h"

#include <ctime>
#include <optional>

#include "platform/os/clock.h"

namespace {
constexpr double kUnitScale = 4.656612875028957e-10;  // a little under 1 / 2147483647

// The eleven generators: 0-9 numbered, then the global one.
SyncRand g_generators[kSyncRandCount + 1];
std::optional<int32_t> g_pinnedClockSeed;
}  // namespace

SyncRand& SyncRand_Global() { return g_generators[kSyncRandCount]; }

int32_t SyncRand_Raw() { return RandGen_Raw(SyncRand_Global()); }

int32_t SyncRand_Next(int32_t range) { return RandGen_Next(SyncRand_Global(), range); }

double SyncRand_NextUnit() { return double(SyncRand_Raw()) * kUnitScale; }

void SyncRand_SeedGlobal(int32_t seed) { SyncRand_Seed(SyncRand_Global(), seed); }

// Covers the global generator alone; the state of the numbered ones is not written.
size_t SyncRandGenerators_Save(uint8_t* out, size_t room) { return SyncRand_Save(SyncRand_Global(), out, room); }

size_t SyncRandGenerators_Load(const uint8_t* in, size_t size) { return SyncRand_Load(SyncRand_Global(), in, size); }

SyncRand* SyncRand_Of(int32_t i) { return i >= 0 && i < kSyncRandCount ? &g_generators[i] : nullptr; }

int32_t SyncRand_RawOf(int32_t i) {
    SyncRand* rand = SyncRand_Of(i);
    return rand ? RandGen_Raw(*rand) : 0;
}

int32_t SyncRand_NextOf(int32_t i, int32_t range) {
    SyncRand* rand = SyncRand_Of(i);
    return rand ? RandGen_Next(*rand, range) : 0;
}

void SyncRand_SeedOf(int32_t i, int32_t seed) {
    if (SyncRand* rand = SyncRand_Of(i)) SyncRand_Seed(*rand, seed);
}

void SyncRand_SeedAll(int32_t seed) {
    SyncRand_SeedGlobal(seed);
    // Each numbered generator is seeded with the next global draw, and the null past the last one
    // ends the loop.
    for (int32_t i = 0; SyncRand_Of(i); ++i) SyncRand_SeedOf(i, SyncRand_Raw());
    // Seeded again so that the global sequence starts from seed, not from the state the draws
    // left.
    SyncRand_SeedGlobal(seed);
}

int32_t SyncRand_ClockSeed() {
    // The mask keeps the low 31 bits, so a clock seed is never negative.
    return g_pinnedClockSeed ? *g_pinnedClockSeed : int32_t(Os_MonotonicNs() & 0x7FFFFFFF);
}

int32_t SyncRand_SecondsSeed() { return g_pinnedClockSeed ? *g_pinnedClockSeed : int32_t(std::time(nullptr)); }

// Overrides both clock seeds from now on; a later call replaces the value.
void SyncRand_PinClockSeed(int32_t seed) { g_pinnedClockSeed = seed; }
