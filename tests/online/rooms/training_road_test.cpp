// Training while waiting for a casual or rank match: the seek for a room
// that runs while the guest trains, and the host's room that waits on while
// the host trains, over scripted search, join, hosting and connect answers,
// as tables of what each step meets and where the seek goes; the banner the
// road asks for (the guest's or the host's training wait, a room member's
// room, none once training is left); and a lost link ending training.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_manager.h"
#include "net/rooms/room_setting.h"
#include "net/rooms/train_wait.h"
#include "online/rooms/training_road.h"
#include "online/screens/network_banner.h"
#include "services/online_status.h"

namespace {

// One scripted room on the service: its owner and its join rules.
struct FoundRoom {
    uint64_t owner = 0;
    NetRoomJoinRules rules;
};

struct Script {
    int32_t searchStatus = kNetRoomOpDone;
    std::vector<FoundRoom> rooms;
    int32_t joinStatus = kNetRoomOpDone;
    NetRoomConnectPoll connect;
    int32_t busyFrames = 0;
    std::vector<std::string> calls;
};
Script g_script;

constexpr uint64_t kOwnAccount = 7;

NetRoomProcessServices ScriptedServices() {
    NetRoomProcessServices services;
    services.list.beginSearch = [] { g_script.calls.push_back("search"); };
    services.list.stepSearch = [] { return g_script.searchStatus; };
    services.list.owner = [](int32_t index) {
        return size_t(index) < g_script.rooms.size() ? g_script.rooms[size_t(index)].owner : uint64_t(0);
    };
    services.list.rules = [](int32_t index) { return g_script.rooms[size_t(index)].rules; };
    services.list.ownAccount = [] { return kOwnAccount; };
    services.beginJoin = [](int32_t index) { g_script.calls.push_back("join " + std::to_string(index)); };
    services.beginHosting = [] { g_script.calls.push_back("host"); };
    services.stepOperation = [] { return g_script.joinStatus; };
    services.beginConnect = [](int32_t side) { g_script.calls.push_back("connect " + std::to_string(side)); };
    services.pollConnect = [] { return g_script.connect; };
    services.resetSession = [] {
        g_script.calls.push_back("reset");
        g_script.busyFrames = 2;
    };
    services.sessionIdle = [] { return g_script.busyFrames == 0 || --g_script.busyFrames < 0; };
    return services;
}

// A room that lets nobody in whose line is not measured.
FoundRoom LineLimited(uint64_t owner) {
    FoundRoom room{owner, {}};
    room.rules.connectionLimit = 1;
    return room;
}

TEST(TrainingSeek, EachAnswerLeadsTheSeekOn) {
    const NetRoomConnectPoll connected{kNetInMatch, 0, 0};
    const NetRoomConnectPoll stillSettingUp{kNetIdle, 0, 0};
    const NetRoomConnectPoll nobodyCame{kNetEnded, 0, 0};
    const struct {
        const char* what;
        Script script;
        int32_t frames;  // steps run
        int32_t state;   // where the seek stands after them
        bool matched;    // the last step's answer
        std::vector<std::string> calls;
    } cases[] = {
        {"no room yet: a pause before the next search", {kNetRoomOpDone, {}}, 3, kSeekPausing, false, {"search"}},
        {"a failed search pauses too", {kNetRoomOpFailed, {{5, {}}}}, 3, kSeekPausing, false, {"search"}},
        {"the pause ends with a new search", {kNetRoomOpDone, {}}, 2 + kSeekPauseFrames + 1, kSeekSearching, false,
         {"search", "search"}},
        {"the search runs on", {kNetRoomOpRunning, {{5, {}}}}, 5, kSeekSearching, false, {"search"}},
        {"a room that asks for a measured line is passed over", {kNetRoomOpDone, {LineLimited(5), {6, {}}}}, 2,
         kSeekJoining, false, {"search", "join 1"}},
        {"only rooms that shut the player out: a pause", {kNetRoomOpDone, {LineLimited(5)}}, 2, kSeekPausing, false,
         {"search"}},
        {"joined: the connect step as the guest", {kNetRoomOpDone, {{5, {}}}, kNetRoomOpDone, stillSettingUp}, 4,
         kSeekConnecting, false, {"search", "join 0", "connect 1"}},
        {"a failed join leaves the room", {kNetRoomOpDone, {{5, {}}}, kNetRoomOpFailed}, 3, kSeekLeaving, false,
         {"search", "join 0", "reset"}},
        {"left and settled: a pause", {kNetRoomOpDone, {{5, {}}}, kNetRoomOpFailed}, 7, kSeekPausing, false,
         {"search", "join 0", "reset"}},
        {"connected: the match is ready", {kNetRoomOpDone, {{5, {}}}, kNetRoomOpDone, connected}, 4, kSeekConnected,
         true, {"search", "join 0", "connect 1"}},
        {"nobody came: the room is left", {kNetRoomOpDone, {{5, {}}}, kNetRoomOpDone, nobodyCame}, 4, kSeekLeaving,
         false, {"search", "join 0", "connect 1", "reset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_script = c.script;
        const NetRoomProcessServices services = ScriptedServices();
        NetTrainingSeek seek;
        NetTrainingSeek_Begin(seek);
        bool matched = false;
        for (int32_t frame = 0; frame < c.frames; ++frame) matched = NetTrainingSeek_Step(seek, services);
        EXPECT_EQ(seek.state, c.state);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(g_script.calls, c.calls);
    }
}

// Connected, then the owner is lost before the player went on: the room is
// left and, once the session has settled, the seek looks again.
TEST(TrainingSeek, AnOwnerLostAfterConnectingIsLeftAndTheSeekGoesOn) {
    g_script = Script{kNetRoomOpDone, {{5, {}}}, kNetRoomOpDone, {kNetInMatch, 0, 0}};
    const NetRoomProcessServices services = ScriptedServices();
    NetTrainingSeek seek;
    NetTrainingSeek_Begin(seek);
    for (int32_t frame = 0; frame < 4; ++frame) NetTrainingSeek_Step(seek, services);
    ASSERT_EQ(seek.state, kSeekConnected);
    g_script.connect = {kNetEnded, 6, 0};
    EXPECT_FALSE(NetTrainingSeek_Step(seek, services));
    EXPECT_EQ(seek.state, kSeekLeaving);
    EXPECT_EQ(g_script.calls.back(), "reset");
    for (int32_t frame = 0; frame < 4 + kSeekPauseFrames; ++frame) NetTrainingSeek_Step(seek, services);
    EXPECT_EQ(seek.state, kSeekSearching);
}

// The host's room waits on while the host trains: connected it goes on;
// nobody came, and the room waits again once the session settled; a failed
// connection (an opponent lost on the way too) leaves the room, which is
// made anew after a pause.
TEST(TrainingSeek, TheHostsRoomWaitsAgainOrIsMadeAnew) {
    const NetRoomConnectPoll connected{kNetInMatch, 0, 0};
    const NetRoomConnectPoll nobodyCame{kNetEnded, 0, 0};
    const NetRoomConnectPoll failed{kNetFailed, 0, -5};
    const struct {
        const char* what;
        NetRoomConnectPoll connect;
        int32_t frames;
        int32_t state;
        bool matched;
        std::vector<std::string> calls;
    } cases[] = {
        {"still waiting", NetRoomConnectPoll{kNetIdle, 0, 0}, 5, kSeekHostWaiting, false, {}},
        {"connected: the match is ready", connected, 1, kSeekConnected, true, {}},
        {"nobody came: the room settles", nobodyCame, 1, kSeekHostSettling, false, {}},
        {"settled: it waits again", nobodyCame, 2, kSeekHostWaiting, false, {"connect 0"}},
        {"a failed connection leaves the room", failed, 1, kSeekLeaving, false, {"reset"}},
        {"left and settled: a pause", failed, 5, kSeekPausing, false, {"reset"}},
        {"the pause ends with the room made anew", failed, 5 + kSeekPauseFrames, kSeekHosting, false,
         {"reset", "host"}},
        {"made anew: it waits", failed, 5 + kSeekPauseFrames + 1, kSeekHostWaiting, false,
         {"reset", "host", "connect 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_script = Script{};
        g_script.connect = c.connect;
        const NetRoomProcessServices services = ScriptedServices();
        NetTrainingSeek seek;
        NetTrainingSeek_BeginHost(seek);
        bool matched = false;
        for (int32_t frame = 0; frame < c.frames; ++frame) {
            matched = NetTrainingSeek_Step(seek, services);
            // A room made anew waits for nobody yet.
            if (seek.state == kSeekHosting) g_script.connect = NetRoomConnectPoll{kNetIdle, 0, 0};
        }
        EXPECT_EQ(seek.state, c.state);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(g_script.calls, c.calls);
    }
}

// The banner while training: a visit's guest shows the guest's training
// wait, a room's member the room; none outside training, and none over an
// online battle.
TEST(TrainingRoad, TheBannerFollowsTheRoadWhileTrainingRuns) {
    const auto kindDue = [] {
        NetModeBannerInputs in;
        NetTrainingRoad_FillBanner(in);
        return NetModeBanner_KindDue(in);
    };
    NetTrainingRoad_Reset();
    EXPECT_EQ(kindDue(), -1);
    NetTrainingRoad_BeginRoom();
    EXPECT_TRUE(NetTrainingRoad_LeaveAsked());
    EXPECT_EQ(kindDue(), -1) << "not before the menus have left";
    NetTrainingRoad_Leaving();
    EXPECT_FALSE(NetTrainingRoad_LeaveAsked());
    EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadRoom);
    EXPECT_EQ(kindDue(), kBannerRoom);
    NetModeBannerInputs battle;
    battle.networkBattle = true;
    NetTrainingRoad_FillBanner(battle);
    EXPECT_EQ(NetModeBanner_KindDue(battle), -1);

    NetTrainingRoad_Reset();
    NetTrainingRoad_BeginVisit(kNetRoomMatchRank);
    NetTrainingRoad_Leaving();
    EXPECT_EQ(kindDue(), kBannerTrainingGuest);
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitSearching) << "the wait searches from its start";
    NetTrainingRoad_Reset();
}

// The wait's link check finds the link lost while the player trains:
// training ends and the online menus come back (their room visit then
// takes the error exit); the loss's code does not outlive the road.
TEST(TrainingRoad, ALostLinkEndsTrainingForTheOnlineMenus) {
    NetTrainingRoad_Reset();
    NetTrainingRoad_BeginVisit(kNetRoomMatchCasual);
    NetTrainingRoad_Leaving();
    NetOnlineStatus_Get().linkStatus |= kNetStatusLost;
    NetTrainWait_Step();
    NetOnlineStatus_Get().linkStatus &= ~kNetStatusLost;
    EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadOff);
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitOff);
    EXPECT_EQ(g_NetAbortCode, 0);
    const NetTrainingReturn back = NetTrainingRoad_TakeReturn();
    EXPECT_EQ(back.kind, kTrainingRoadVisit);
    EXPECT_FALSE(back.matched);
    NetTrainingRoad_Reset();
}

}  // namespace
