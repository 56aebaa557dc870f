// The online records' block of the rollback snapshot: the rollback session
// writes it with every frame's snapshot and reads it back (after writing the
// live state once more) on every load, so its cost adds to the snapshot's
// save-plus-load budget.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/net_record_codec.h"
#include "net/online_record_fixture.h"

static void BM_OnlineSnapshotSaveAndLoad(benchmark::State& state) {
    g_NetOnlineLocal = PopulatedRecord(1);
    g_NetOnlineSide[0] = PopulatedRecord(2);
    g_NetOnlineSide[1] = PopulatedRecord(3);
    std::vector<uint8_t> buffer(kNetOnlineSnapshotBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(NetOnlineData_SaveState(buffer.data(), buffer.size()));
        benchmark::DoNotOptimize(NetOnlineData_LoadState(buffer.data(), buffer.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * kNetOnlineSnapshotBytes));
}
BENCHMARK(BM_OnlineSnapshotSaveAndLoad);
