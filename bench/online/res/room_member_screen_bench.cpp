// One frame of the room member screen on the recording backend (the CPU
// side only): nine members in the room, seven in the line and the next
// match's two in their panels, one of them walking back and forth, the VS
// shown, the member list open, and the floor reflection's capture list
// filled, painted and queued. The goal is a frame within 0.3 ms and no heap
// allocation once the room runs; the allocations a frame are reported as a
// counter. The benchmark has no avatars loaded, so it measures the screen's
// own work and not the figures' drawing.
#include <benchmark/benchmark.h>

#include <array>

#include "flow/scene_fade.h"
#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_font.h"
#include "support/heap_count.h"

namespace {

void BM_RoomMemberScreenFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-room-member-screen-bench");
    NetFont_ResetState();
    SceneFade_Reset();
    CPaniData cursorPattern;
    NetMemberCursor::ActivateSet(&cursorPattern);

    const NetRoomInfoRecord room;
    std::array<bool, kNetRoomMemberRows> occupied;
    occupied.fill(true);
    NetRoomMemberScreen screen;
    screen.Open(0, NetEntryState(), 0, 1, 1);
    for (int32_t frame = 0; frame < 12; ++frame) screen.Update(room, "Room", occupied);
    NetMemberSlotParam colours;
    for (int32_t row = 0; row < kNetRoomMemberRows; ++row)
        screen.PlaceMember(row % 2, colours, row, row < 2 ? row : -1, row, false, row + 2 > 10 ? 10 : row + 2);
    screen.ShowVsEffect(true);
    screen.memberList.RequestShow();
    for (int32_t frame = 0; frame < 30; ++frame) {
        screen.Update(room, "Room", occupied);
        screen.Draw(room);
        DrawList_Reset(nullptr);
    }

    const int64_t allocationsBefore = HeapCount_Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        if (frames % 10 == 0) screen.MoveMember(4, -1, 0, (frames / 10) % 2 ? 6 : 3, false);
        screen.Update(room, "Room", occupied);
        screen.ShowVsEffect(true);
        screen.Draw(room);
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(HeapCount_Allocations() - allocationsBefore) / double(frames);
    if (screen.state != kRoomScreenShown) state.SkipWithError("left the room");
    screen.Reset();
    NetFloorReflection_Release();
    NetMemberCursor::ReleaseSet();
    NetFont_ResetState();
}
BENCHMARK(BM_RoomMemberScreenFrame)->Name("room_member_screen_frame")->Unit(benchmark::kMicrosecond);
}  // namespace
