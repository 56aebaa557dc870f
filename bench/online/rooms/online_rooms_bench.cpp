// What the online rooms cost a frame while a room screen waits on them: the
// search counting down to its next pass, the room list over ten found rooms
// (one measurement running, the others measured), and the lobby busy test,
// over scripted managers so that only the rooms' own work is timed. The
// time of one iteration is one frame's; the goal is 5 microseconds.
#include <benchmark/benchmark.h>

#include "battle/records/net_session_state.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_list.h"
#include "online/rooms/room_search.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "scripted_managers.h"

extern int32_t g_NetVersion;

namespace {

constexpr int32_t kRooms = 10;
constexpr double kGoalNs = 5000.0;

// A measurement that answers every owner after 30 frames.
class SlowMeasure final : public NetLineMeasure {
public:
    void Start(uint64_t) override { frames = 30; }
    bool Running() override { return frames > 0 && --frames > 0; }
    bool Result(int32_t* value) override {
        *value = 4000;
        return true;
    }
    int32_t frames = 0;
};

void BM_RoomsFrame(benchmark::State& state) {
    g_NetVersion = 1;
    g_NetSession.modeKind = kNetModeRoom;
    ScriptedManagers managers;
    managers.searchCode = 1;
    NetRoomSetting setting;
    setting.rule18 = 1;
    std::vector<uint8_t> block1, block2;
    NetSessionData_Encode(setting, &block1, &block2);
    for (int32_t i = 0; i < kRooms; ++i) {
        GameSessionRecord room;
        room.sessionId = std::to_string(1000 + i);
        room.owner = 100 + uint64_t(i);
        room.maxMembers = 2;
        room.members = {{room.owner, ""}};
        std::copy(block1.begin(), block1.end(), room.customData1.begin());
        std::copy(block2.begin(), block2.end(), room.customData2.begin());
        room.customData1Size = uint16_t(block1.size());
        room.customData2Size = uint16_t(block2.size());
        managers.rooms.push_back(room);
    }
    NetRoomSearchCond_Current().words[3] = 3;  // a line requirement, so the filters run
    SlowMeasure measure;
    CNetworkRoomList list(measure);
    list.Begin(kRoomListRooms);
    for (int32_t i = 0; i < 200; ++i) list.Update();
    NetSessionSearch_Reset();
    NetSessionSearch_Get().state = kSearchWaiting;
    NetSessionSearch_Get().countdown = 1 << 30;
    int64_t busy = 0;
    for (auto _ : state) {
        NetSessionSearch_CountDown();
        NetSessionSearch_Update();
        list.Update();
        busy += NetLobby_IsBusy();
    }
    benchmark::DoNotOptimize(busy);
    // The goal beside the figure, to read it against.
    state.counters["goal_ns"] = kGoalNs;
    NetSessionSearch_Reset();
    NetRoomSearchCond_Current() = NetRoomSearchCond();
    g_NetSession.modeKind = kNetOffline;
}
BENCHMARK(BM_RoomsFrame);

}  // namespace
