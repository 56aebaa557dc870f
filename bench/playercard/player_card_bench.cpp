// What the player card costs: an online list's 32 cards of layouts 13 and 17
// with three info rows queued into a draw list on the recording backend
// (goal: under 300 us a frame, the CPU side only), and the 256 pictures of a
// full part table: loaded as the wake-up's loader loads them, and decoded as
// their first draws decode them (goal: under 1 s each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/image_pixels.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/card/player_board.h"

namespace {
constexpr int kCards = 32;

// The text bench's device, and the card's tables let go when it ends.
struct CardBench : BenchTextDevice {
    using BenchTextDevice::BenchTextDevice;
    ~CardBench() {
        PlayerBoardTables_ReleaseAll();
        PlayerInfoItems_Release();
    }
};

void BM_DrawListOf32Cards(benchmark::State& state) {
    CardBench bench("talvorin-card-bench");
    bench.folder.Write(kPlayerInfoItemsPath, "h\r\nNone,0,,\r\nRank,0,Rank,\r\nRecord,0,Record,%d %d (%.1f%%)\r\n"
                                             "Matches,0,Matches,%d\r\nWins,0,Wins,%d wins\r\n");
    PlayerInfoItems_Load();
    static CPlayerBoard cards[kCards];
    for (int i = 0; i < kCards; ++i) {
        CPlayerBoard& card = cards[i];
        card.layoutKind = i % 2 == 0 ? 13 : 17;
        card.posX = (i % 2) * 640;
        card.posY = (i / 2) * 44;
        card.matches = 100 + i;
        card.wins = 50 + i;
        card.score = 123456 + i;
        card.accountId = uint64_t(i + 1);
        card.rowKind = {2, 3, 4};
        for (auto& row : card.rowValues) row = {40 + i, 20 + i, 0};
    }
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        for (CPlayerBoard& card : cards) card.Draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_DrawListOf32Cards)->Unit(benchmark::kMicrosecond);

// A frame table of 256 pictures of 512 x 176 in the bench's game folder.
void WriteFrameTable(const TempFolder& folder) {
    std::string table = "id\r\n";
    for (int id = 0; id < kBoardTableRows; ++id) {
        ImagePixels picture;
        picture.width = 512;
        picture.height = 176;
        picture.argb.assign(size_t(picture.width) * size_t(picture.height), 0xFF000000u | uint32_t(id * 0x010203));
        for (size_t i = 0; i < picture.argb.size(); i += 97) picture.argb[i] ^= 0x00FFFFFFu;
        std::vector<uint8_t> png;
        Png_Encode(picture, &png, true);
        char name[64];
        std::snprintf(name, sizeof name, "grpdat/Customize/plate/fr_%04d.png", id);
        folder.Write(name, png);
        table += std::to_string(id) + "\r\n";
    }
    folder.Write(PlayerBoardTable_Path(kBoardTableFrame), table);
}

// The wake-up's load of the table: every file read, every texture made.
void BM_Load256PictureTable(benchmark::State& state) {
    CardBench bench("talvorin-card-picture-bench");
    WriteFrameTable(bench.folder);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerBoardTable_Load(kBoardTableFrame));
}
BENCHMARK(BM_Load256PictureTable)->Unit(benchmark::kMillisecond);

// What the first draws of all 256 cost on top: each picture decoded.
void BM_Decode256Pictures(benchmark::State& state) {
    CardBench bench("talvorin-card-decode-bench");
    WriteFrameTable(bench.folder);
    for (auto _ : state)
        for (int id = 0; id < kBoardTableRows; ++id) {
            char name[64];
            std::snprintf(name, sizeof name, "grpdat/Customize/plate/fr_%04d", id);
            ImagePixels pixels;
            benchmark::DoNotOptimize(DxImage_Decode(name, &pixels));
        }
}
BENCHMARK(BM_Decode256Pictures)->Unit(benchmark::kMillisecond);
}  // namespace
