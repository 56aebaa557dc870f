// The per-object frame steps of a battle frame with the sample fighter's
// scripts: 2 fighters and 64 effect objects, each running its move's
// "Update" and "FrameUpdate" every frame. One iteration is one frame.
#include <benchmark/benchmark.h>

#include "chara/loop/character_loop.h"
#include "chara/motion/object_pushes.h"
#include "chara/moves/object_frame_steps.h"
#include "sample_battle.h"

namespace {

// The steps alone, as the loop runs them for every listed object: the
// pre-update (with the move changes and "Update"), the pre-motion, the
// fighters' frame step, one "FrameUpdate" each, and both push passes.
void BM_PerObjectSteps(benchmark::State& state) {
    SampleBattle battle;
    for (auto _ : state) {
        for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
            CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
            if (object) Chara_PreUpdate(*object);
        }
        for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
            CHARA_DATA* object = BtlCharaUpdateList_LiveAt(i);
            if (!object) continue;
            Chara_PreMotion(*object);
            if (object->objectType == kObjectTypeFighter) BtlPlayer_FrameStep(*object, false);
            bool stop = false;
            CharaAnimEvents events;
            Chara_CallFrameUpdate(*object, events, stop);
        }
        BtlCharaUpdate_ApplyPushes(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kFighters + kEffects));
}
BENCHMARK(BM_PerObjectSteps)->Unit(benchmark::kMicrosecond);

// The whole character loop over the same objects.
void BM_CharacterLoop(benchmark::State& state) {
    SampleBattle battle;
    for (auto _ : state) benchmark::DoNotOptimize(BtlCharaUpdate_Loop());
    state.SetItemsProcessed(state.iterations() * (kFighters + kEffects));
}
BENCHMARK(BM_CharacterLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
