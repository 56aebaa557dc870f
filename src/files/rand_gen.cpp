#include "files/rand_gen.h"

#include "files/snapshot_archive.h"

namespace {
constexpr int32_t kSeedBase = 161803398;
constexpr int32_t kLastPosition = 55;

constexpr auto kVisitSyncRand = [](auto& ar, auto& rand) { SyncRand_Visit(ar, rand); };

// The generator's subtraction wraps as 32-bit integers do, and then brings a
// negative result back by the modulus. Seeds above the seed base (times do)
// start the table with a negative value; the wrap keeps such seeds well
// defined and the same on every machine.
int32_t SubtractWrapped(int32_t a, int32_t b) {
    int32_t v = int32_t(uint32_t(a) - uint32_t(b));
    if (v < 0) v = int32_t(uint32_t(v) + uint32_t(kSyncRandModulus));
    return v;
}
}  // namespace

void SyncRand_Seed(SyncRand& rand, int32_t seed) {
    const uint32_t magnitude = seed < 0 ? 0u - uint32_t(seed) : uint32_t(seed);
    int32_t mj = int32_t(uint32_t(kSeedBase) - magnitude);
    int32_t mk = 1;
    rand.table[kLastPosition] = mj;
    for (int32_t i = 1; i < kLastPosition; ++i) {
        rand.table[(21 * i) % kLastPosition] = mk;
        const int32_t t = SubtractWrapped(mj, mk);
        mj = mk;
        mk = t;
    }
    for (int round = 0; round < 4; ++round)
        for (int32_t i = 1; i <= kLastPosition; ++i)
            rand.table[i] = SubtractWrapped(rand.table[i], rand.table[1 + (i + 30) % kLastPosition]);
    rand.index = 0;
    rand.drawCount = 0;
}

int32_t RandGen_Raw(SyncRand& rand) {
    // After position 55 comes 1 (so does any index a damaged state holds).
    const int32_t i = rand.index >= 0 && rand.index < kLastPosition ? rand.index + 1 : 1;
    const int32_t j = i <= 34 ? i + 21 : i - 34;
    const int32_t v = SubtractWrapped(rand.table[i], rand.table[j]);
    rand.table[i] = v;
    rand.index = i;
    ++rand.drawCount;
    return v;
}

int32_t RandGen_Next(SyncRand& rand, int32_t range) {
    const int64_t r = RandGen_Raw(rand);
    return int32_t(r * range / kSyncRandModulus % kSyncRandModulus);
}

size_t SyncRand_Save(const SyncRand& rand, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSyncRand, rand);
}

size_t SyncRand_Load(SyncRand& rand, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSyncRand, rand);
}
