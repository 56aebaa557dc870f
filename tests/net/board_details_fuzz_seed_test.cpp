// The details readers' fuzz target in the ordinary run: blocks written by
// every layout's writer, a name field without a NUL, and every cut of them.
#include <gtest/gtest.h>

#include <vector>

#include "net/postmatch/board_details.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(BoardDetailsFuzz, WrittenBlocksAndEveryCutOfThemReadOrAreRefused) {
    std::vector<std::vector<uint8_t>> seeds;
    RankingDetails ranking;
    ranking.name = std::string(48, 'x');
    for (int32_t kind = 0; kind < kRankingBoardKinds; ++kind) seeds.push_back(RankingDetails_Write(kind, ranking));
    ReplayDetails replay;
    replay.players[0].name = std::string(48, 'y');
    seeds.push_back(ReplayDetails_Write(replay));
    seeds.push_back(std::vector<uint8_t>(200, 0xFF));
    for (const std::vector<uint8_t>& seed : seeds)
        for (size_t length = 0; length <= seed.size(); ++length)
            EXPECT_EQ(LLVMFuzzerTestOneInput(seed.data(), length), 0);
}

}  // namespace
