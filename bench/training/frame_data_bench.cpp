// The frame-data display's update with 2000 live effect objects on the
// player's side (target: under 50 us a frame, probe and update together).
#include <benchmark/benchmark.h>

#include "chara/objects/object_pools.h"
#include "training/frame_data_display.h"
#include "training/training_mode.h"

namespace {

// Every effect of the pool attacks this frame: the measurement lists them
// all and tests each one for membership on every frame.
void BM_FrameDataUpdate2000Effects(benchmark::State& state) {
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 0);
    FrameDataProbe probe;
    for (uint32_t i = 0; i < kFrameDataEffectSlots; ++i) probe.effects.push_back({.index = i, .active = true});
    bool busy = false;
    for (auto _ : state) {
        probe.busy = busy;
        busy = !busy;
        BtlFrameDataDisp_Update(holder.disp, probe);
        benchmark::DoNotOptimize(holder.disp.counter);
    }
}
BENCHMARK(BM_FrameDataUpdate2000Effects)->Unit(benchmark::kMicrosecond);

// The probe of the running battle over a pool whose 2000 effects are all
// live on the player's side, with the update.
void BM_FrameDataProbeAndUpdate2000Effects(benchmark::State& state) {
    for (PL_EFFECT& effect : g_BtlEffectPool) {
        effect.inUse = 1;
        effect.side = 0;
        effect.hasAttackBox = 1;
    }
    BtlFrameDataDispHolder holder;
    BtlFrameDataDisp_Create(holder, 0);
    for (auto _ : state) {
        BtlFrameDataDisp_Update(holder.disp, TrainingMode_Probe(0));
        benchmark::DoNotOptimize(holder.disp.counter);
    }
    for (PL_EFFECT& effect : g_BtlEffectPool) effect.inUse = 0;
}
BENCHMARK(BM_FrameDataProbeAndUpdate2000Effects)->Unit(benchmark::kMicrosecond);

}  // namespace
