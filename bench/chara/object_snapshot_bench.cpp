// The battle objects' share of a rollback: saving and loading the fighter
// pool and 64 live effect objects of the sample battle. One iteration is one
// save plus one load; the goal is at most 0.2 ms, so that an 8-frame
// rollback fits inside a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "chara/objects/object_snapshot.h"
#include "chara/objects/player_snapshot.h"
#include "sample_battle.h"

namespace {

size_t SaveObjects(uint8_t* out, size_t room) {
    size_t used = BtlPlayerPool_Save(out, room);
    for (int32_t i = 0; i < kEffects && used; ++i) {
        const size_t n = CharaData_SaveBase(g_BtlEffectPool[i], out + used, room - used);
        used = n ? used + n : 0;
    }
    return used;
}

size_t LoadObjects(const uint8_t* in, size_t size) {
    size_t used = BtlPlayerPool_Load(in, size);
    for (int32_t i = 0; i < kEffects && used; ++i) {
        const size_t n = CharaData_LoadBase(g_BtlEffectPool[i], in + used, size - used);
        used = n ? used + n : 0;
    }
    return used;
}

void BM_ObjectSnapshotSaveLoad(benchmark::State& state) {
    SampleBattle battle;
    std::vector<uint8_t> buffer(size_t(1) << 20);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = SaveObjects(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(LoadObjects(buffer.data(), bytes));
        benchmark::ClobberMemory();
    }
    if (bytes == 0) state.SkipWithError("the snapshot was refused");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ObjectSnapshotSaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
