// The process's own random numbers, for what needs no determinism: the tags
// that tell one rollback connection from another, handshake nonces and the
// simulated network delays of test runs. Seeded once per process from the
// system's entropy; a test seeds it to replay a run. Battle state never draws
// from it (that is SyncRand's job).
#pragma once
#include <cstdint>

// The next number of the sequence, all 32 bits random.
uint32_t Os_Random();
// Restarts the sequence from seed.
void Os_SeedRandom(uint64_t seed);
