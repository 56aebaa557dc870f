// What the player-result record costs: its check word over the 16380 bytes
// it covers (goal: under 10 us; every change to a record stores it), and both
// sides' records saved into and loaded back from a rollback snapshot (goal:
// under 20 us together; every rollback save and load does it).
#include <benchmark/benchmark.h>

#include <vector>

#include "playercard/record/player_result.h"
#include "playercard/record/player_result_snapshot.h"

namespace {
void BM_CheckWord(benchmark::State& state) {
    PlayerResultRecord record;
    PlayerResult_Reset(record);
    for (size_t i = 4; i < record.block.size(); ++i) record.block[i] = uint8_t(i * 13);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerResult_CheckWordOf(record.block.data()));
}
BENCHMARK(BM_CheckWord)->Unit(benchmark::kMicrosecond);

void BM_SnapshotSidesSaveAndLoad(benchmark::State& state) {
    PlayerResult_InitAll();
    PlayerResult_Prepare(g_PlayerResultSides[0], true);
    PlayerResult_Prepare(g_PlayerResultSides[1], true);
    std::vector<uint8_t> image(2 * kPlayerResultSnapshotSideBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerResultSides_Save(image.data(), image.size()));
        benchmark::DoNotOptimize(PlayerResultSides_Load(image.data(), image.size()));
    }
}
BENCHMARK(BM_SnapshotSidesSaveAndLoad)->Unit(benchmark::kMicrosecond);
}  // namespace
