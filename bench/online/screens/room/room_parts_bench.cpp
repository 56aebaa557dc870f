// The room screen's parts as one room frame runs them, on the recording
// backend (the CPU side only): the member list browsing nine members, with
// its frame, cursor and nine rows drawn (platform mark, id and join time),
// and the two fighters' id plates stepped and copied. The room screen's
// goal is a frame within 100 microseconds and no heap allocation once it
// runs; the allocations a frame are reported as a counter.
#include <benchmark/benchmark.h>

#include <array>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/screens/room/account_id_plate.h"
#include "online/screens/room/room_member_list.h"
#include "online/ui/net_font.h"
#include "online/ui/net_player_text.h"
#include "sprite/pani_anime.h"
#include "support/heap_count.h"

namespace {

NetPlayerRef BenchPlayer(uint64_t id) {
    NetPlayerRef player;
    player.present = true;
    player.platformKind = 0;
    player.platformType = 0;
    player.idRef.present = true;
    player.idRef.accountId = id;
    return player;
}

void BM_RoomPartsFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-room-parts-bench");
    NetFont_ResetState();
    CPaniData cursorPattern;
    NetMemberCursor::ActivateSet(&cursorPattern);

    std::array<bool, kNetRoomMemberRows> occupied;
    occupied.fill(true);
    std::array<NetRoomMemberRow, kNetRoomMemberRows> rows;
    for (int32_t r = 0; r < kNetRoomMemberRows; ++r) {
        rows[size_t(r)].row = r;
        rows[size_t(r)].player = BenchPlayer(uint64_t(100 + r));
        rows[size_t(r)].hasTimeStamp = true;
        rows[size_t(r)].timeStamp = {2026, 12, 20, 21, uint16_t(r), uint16_t(2 * r)};
    }
    NetRoomMemberList list;
    list.Open(nullptr, true);
    list.RequestShow();
    for (int32_t frame = 0; frame < 30; ++frame) list.Update(occupied);
    NetAccountIdPlate plates[2];
    plates[0].Open(kPlateLeft);
    plates[1].Open(kPlateRight);
    const NetPlayerRef fighters[2] = {BenchPlayer(100), BenchPlayer(101)};
    // Past the fade-in and the one painting of each plate.
    for (int32_t frame = 0; frame < 10; ++frame)
        for (int32_t side = 0; side < 2; ++side) {
            plates[side].Update(fighters[side]);
            plates[side].Draw(640);
        }
    DrawList_Reset(nullptr);

    const int64_t allocationsBefore = HeapCount_Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        list.Update(occupied);
        list.Draw(NetRoomMemberList::kFrameLayer);
        for (const NetRoomMemberRow& row : rows) list.DrawRow(row);
        for (int32_t side = 0; side < 2; ++side) {
            plates[side].Update(fighters[side]);
            plates[side].Draw(640);
        }
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(HeapCount_Allocations() - allocationsBefore) / double(frames);
    if (list.state != kMemberListBrowsing || plates[0].state != kPlateShown) state.SkipWithError("left the frame");
    plates[0].Release();
    plates[1].Release();
    list.Reset();
    NetMemberCursor::ReleaseSet();
    NetFont_ResetState();
}
BENCHMARK(BM_RoomPartsFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
