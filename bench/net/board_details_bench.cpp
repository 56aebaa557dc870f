// The leaderboard details readers: a board page decodes every row it shows
// once a frame, so 10,000 decodes over every layout (ranking kinds 0-6 and
// the replay board) stay well under 5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/postmatch/board_details.h"

static void BM_BoardDetailsDecode10000(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> blocks;
    RankingDetails ranking;
    ranking.name = "Fighter";
    for (int32_t kind = 0; kind < kRankingBoardKinds; ++kind) blocks.push_back(RankingDetails_Write(kind, ranking));
    ReplayDetails replay;
    replay.players[0].name = replay.players[1].name = "Fighter";
    blocks.push_back(ReplayDetails_Write(replay));
    for (auto _ : state) {
        for (int32_t i = 0; i < 10000; ++i) {
            const size_t layout = size_t(i) % blocks.size();
            const std::vector<uint8_t>& block = blocks[layout];
            if (layout < size_t(kRankingBoardKinds)) {
                RankingDetails out;
                benchmark::DoNotOptimize(RankingDetails_Read(int32_t(layout), block.data(), block.size(), &out));
            } else {
                ReplayDetails out;
                benchmark::DoNotOptimize(ReplayDetails_Read(block.data(), block.size(), &out));
            }
        }
    }
}
BENCHMARK(BM_BoardDetailsDecode10000)->Unit(benchmark::kMillisecond);
