// Deterministic random numbers for everything that must come out the same on
// every machine and after every rollback: a subtractive (lagged-difference)
// generator over a table of 55 values with modulus 2147483647, seeded from
// the constant 161803398. Its whole state is a plain record, so its owner
// saves and loads it with the state it belongs to.
//
// The record and its operations sit low, so the shell, the battle and its
// scripts all draw from the same kind of generator; sound/sync_rand.h holds
// the program's instances.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kSyncRandModulus = 2147483647;
constexpr int32_t kSyncRandTableSize = 56;  // positions 1-55 are used
// index, the 56 table words and the draw count, big-endian.
constexpr size_t kSyncRandSnapshotBytes = 4 * (kSyncRandTableSize + 2);

struct SyncRand {
    int32_t index = 0;  // the last table position drawn, 1-55 once running
    int32_t table[kSyncRandTableSize] = {};
    int32_t drawCount = 0;  // draws since seeding
};

// Seeds from 161803398 - |seed| (so 5 and -5 give the same sequence); index
// and draw count 0.
void SyncRand_Seed(SyncRand& rand, int32_t seed);
// One step: a value in [0, 2147483647).
int32_t RandGen_Raw(SyncRand& rand);
// One step scaled to [0, range) for 0 < range < 2147483647; 0 for range 0.
int32_t RandGen_Next(SyncRand& rand, int32_t range);
// The snapshot's fields, for either direction of files/snapshot_archive.h.
template <typename Ar, typename Rand>
void SyncRand_Visit(Ar& ar, Rand& rand) {
    ar.Int(rand.index);
    ar.Ints(rand.table);
    ar.Int(rand.drawCount);
}
// Writes the snapshot into out (room bytes): kSyncRandSnapshotBytes, or 0
// with nothing written when it does not fit.
size_t SyncRand_Save(const SyncRand& rand, uint8_t* out, size_t room);
// Reads a snapshot: kSyncRandSnapshotBytes, or 0 with the generator
// unchanged when the input is shorter.
size_t SyncRand_Load(SyncRand& rand, const uint8_t* in, size_t size);
