// Feeds the whole battle-state loader whatever a damaged snapshot could hold,
// against a real frame of a CPU-versus-CPU fight of the sample fighters. A
// snapshot the loader refuses must leave the battle exactly as it was; one it
// reads must play on for a few frames without fault, after which the real
// snapshot must still read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rollback/btl_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFightFrames = 240;
constexpr int32_t kFramesAfterRead = 8;

struct Fight {
    BattleHarness battle{[] {
        BattleHarnessOptions options;
        options.chara[1] = 1;
        return options;
    }()};
    std::vector<uint8_t> snapshot;
    std::vector<uint8_t> reference;
    std::vector<uint8_t> fresh = std::vector<uint8_t>(kBtlStateBufferBytes);
};
// Never destroyed: the fight's release reaches the game's own globals, which
// exit may already have destroyed.
Fight* g_fight = nullptr;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Unchanged() {
    const size_t length = BtlState_Save(true, g_fight->fresh.data(), g_fight->fresh.size());
    return length == g_fight->reference.size() &&
           std::memcmp(g_fight->fresh.data(), g_fight->reference.data(), length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_fight = new Fight;
    Check(g_fight->battle.Ready() && g_fight->battle.StepIntoFight(kFightFrames));
    Check(g_fight->battle.Save(g_fight->snapshot));
    Check(g_fight->battle.Save(g_fight->reference));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so a read past it is seen.
    const std::vector<uint8_t> input(data, data + size);
    if (BtlState_Load(true, input.data(), input.size()) == 0) {
        Check(Unchanged());
        return 0;
    }
    for (int32_t frame = 0; frame < kFramesAfterRead; ++frame) g_fight->battle.Step();
    // The real snapshot, which leaves the effect lists as its save left them.
    Check(g_fight->battle.Load(g_fight->snapshot));
    Check(Unchanged());
    return 0;
}
