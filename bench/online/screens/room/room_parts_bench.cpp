// The room screen as one room frame runs it, on the recording backend (the
// CPU side only). BM_RoomPartsFrame: the member list browsing nine members,
// with its frame, cursor and nine rows drawn (platform mark, id and join
// time), and the two fighters' id plates stepped and copied.
// BM_RoomScreenProcessFrame: the whole room screen process over a room of
// nine members with both fighters and a full chat log: the member and
// fighter lines built from the room's view, the room member screen, the
// plates, the ready bursts and the chat window updated and drawn, with the
// member list open over the room. The room screen's goal is a frame within
// 100 microseconds and no heap allocation once it runs; the allocations a
// frame are reported as a counter.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

#include "flow/scene_fade.h"
#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/rooms/chat_log.h"
#include "online/screens/room/account_id_plate.h"
#include "online/screens/room/process/room_screen_process.h"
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

// Nine members in slot order, the first two the next match's fighters (the
// second ready), each with its own character and account.
NetRoomView NineMemberRoom() {
    NetRoomView view;
    for (int32_t slot = 0; slot < kNetRoomMemberRows; ++slot) {
        NetRoomLine& line = view.lines[size_t(slot)];
        line.kind = kRoomLineMember;
        line.slot = slot;
        line.chara = slot % 2;
        line.player = BenchPlayer(uint64_t(200 + slot));
        line.position = slot < 2 ? slot : slot + 1;
        line.order = slot;
        line.status = 3;
        line.statusLevel = 5;
    }
    view.fighters[0] = {1, 0, false};
    view.fighters[1] = {1, 1, true};
    std::snprintf(view.title.name, sizeof view.title.name, "%s", "Dusk Court");
    view.modeKind = 19;
    return view;
}

void BM_RoomScreenProcessFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-room-process-bench");
    NetFont_ResetState();
    SceneFade_Reset();
    CPaniData cursorPattern;
    NetMemberCursor::ActivateSet(&cursorPattern);
    NetChatLog_Clear();
    NetChatSender sender;
    sender.set = 1;
    for (int32_t line = 0; line < kNetChatLogEntries; ++line) {
        sender.accountId = uint64_t(200 + line % kNetRoomMemberRows);
        NetChatLog_AppendMember(NetChatStamp{1, 2026, 12, 20, 21, uint16_t(line % 60), 0}, sender, 0, line % 4, 0);
    }

    static const NetRoomView room = NineMemberRoom();
    NetRoomScreenProcess screen;
    NetRoomScreenServices services;
    services.view = []() -> const NetRoomView& { return room; };
    services.sessionBusy = [] { return false; };
    screen.SetServices(std::move(services));
    screen.Open(0, 1);
    for (int32_t frame = 0; frame < 60 && screen.state != kRoomProcInRoom; ++frame) {
        screen.Update();
        screen.Draw();
        DrawList_Reset(nullptr);
    }
    // The member list over the room, as its button opens it.
    screen.visual.memberList.RequestShow();
    screen.state = kRoomProcMemberList;
    for (int32_t frame = 0; frame < 40; ++frame) {
        screen.Update();
        screen.Draw();
        DrawList_Reset(nullptr);
    }

    const int64_t allocationsBefore = HeapCount_Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        screen.Update();
        screen.Draw();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(HeapCount_Allocations() - allocationsBefore) / double(frames);
    if (screen.state != kRoomProcMemberList || screen.visual.memberList.state != kMemberListBrowsing)
        state.SkipWithError("left the room's member list");
    screen.Reset();
    NetFloorReflection_Release();
    NetChatLog_Clear();
    NetMemberCursor::ReleaseSet();
    NetFont_ResetState();
}
BENCHMARK(BM_RoomScreenProcessFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
