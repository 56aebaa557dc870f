#include "platform/os/process_random.h"

#include <atomic>
#include <random>

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t EntropySeed() {
    std::random_device device;
    return uint64_t(device()) << 32 ^ device();
}

// SplitMix64: one atomic step per number, so callers on any thread get
// distinct numbers without a lock.
std::atomic<uint64_t> g_state{EntropySeed()};

}  // namespace

uint32_t Os_Random() {
    uint64_t z = g_state.fetch_add(kGolden, std::memory_order_relaxed) + kGolden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

void Os_SeedRandom(uint64_t seed) { g_state.store(seed, std::memory_order_relaxed); }
