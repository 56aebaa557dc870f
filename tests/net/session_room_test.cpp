// A room match: the guest asks the host named by the menus to take it, both
// exchange profiles and selections, and enter the match with one battle
// set-up; every wait ends in its documented state when the other side falls
// silent.
#include <gtest/gtest.h>

#include "files/byte_writer.h"
#include "net/net_online_data.h"
#include "session_nodes.h"

namespace {

constexpr uint64_t kHost = 100, kGuest = 200, kStranger = 300;

NetMatchSelection Selection(uint32_t character, bool carries_setup, uint32_t seed = 77) {
    NetMatchSelection selection;
    selection.words[kNetSelectionCharacter] = character;
    if (carries_setup) {
        selection.words[kNetSelectionFlags] = kNetSelectionCarriesSetup;
        selection.words[kNetSelectionSetupLast] = seed;
    }
    return selection;
}

struct Room : SessionNodes {
    Room() : SessionNodes({kHost, kGuest}) {
        for (auto& [id, node] : nodes) node->manager.match_kind = kNetRoomMatch;
        (*this)[kHost].manager.local_selection = Selection(3, true);
        (*this)[kGuest].manager.local_selection = Selection(5, false);
        (*this)[kHost].manager.room_serial = 4242;
        (*this)[kGuest].manager.room_serial = 4242;
    }
    void Start() {
        (*this)[kHost].manager.Start(0, kGuest);
        (*this)[kGuest].manager.Start(1, kHost);
    }
    NetManager& host() { return (*this)[kHost].manager; }
    NetManager& guest() { return (*this)[kGuest].manager; }
};

TEST(SessionRoomJoin, GuestAsksEvery31FramesUntilTheJoinTimeOut) {
    Room room;
    room.guest().Start(1, kHost);
    room.cut = true;
    std::vector<int> request_frames;
    for (int frame = 1; frame <= kNetRoomJoinFrames + 1; ++frame) {
        const int before = room.sent_by[kGuest][kNetJoinRequest];
        room.Frame();
        if (room.sent_by[kGuest][kNetJoinRequest] != before) request_frames.push_back(frame);
        if (frame <= kNetRoomJoinFrames) {
            EXPECT_EQ(room.guest().state, kNetRoomGuestJoins) << frame;
        }
    }
    ASSERT_GE(request_frames.size(), 19u);
    for (size_t i = 1; i < request_frames.size(); ++i) EXPECT_EQ(request_frames[i] - request_frames[i - 1], 31);
    EXPECT_EQ(room.guest().state, kNetFailed);
    EXPECT_EQ(room.guest().error_code, kNetErrJoinTimeout);
}

// A host answers only its join target; a request that repeats once the
// session stands is answered 1 again and changes nothing.
TEST(SessionRoomJoin, HostAnswersItsTargetOnly) {
    Room room;
    room.host().Start(0, kGuest);
    room.Frame();  // the target resolves
    auto answer_to = [&](uint64_t sender, size_t length) -> int {
        room.bus.in_flight.clear();
        NetRecvDatagram request = DatagramFrom(sender, JoinRequestBytes(sender, length));
        room.host().HandleJoinRequest(request);
        if (room.bus.in_flight.empty()) return -1;
        EXPECT_EQ(room.bus.in_flight.back().to, sender);
        return room.bus.in_flight.back().bytes[9];
    };
    EXPECT_EQ(answer_to(kStranger, kNetJoinRequestRoomBytes), 0);
    EXPECT_EQ(answer_to(kHost, kNetJoinRequestRoomBytes), 0) << "its own request";
    EXPECT_EQ(answer_to(kGuest, kNetJoinRequestLobbyBytes), -1) << "a lobby request in a room match";
    EXPECT_FALSE(room.host().Relay().connected);

    EXPECT_EQ(answer_to(kGuest, kNetJoinRequestRoomBytes), 1);
    ASSERT_TRUE(room.host().Relay().connected);
    EXPECT_EQ(room.host().state, kNetRoomSetup);
    const uint32_t serial = room.host().Relay().own_serial;
    const int32_t timer = room.host().timer;
    room.host().timer = timer - 5;
    EXPECT_EQ(answer_to(kGuest, kNetJoinRequestRoomBytes), 1);
    EXPECT_EQ(room.host().state, kNetRoomSetup);
    EXPECT_EQ(room.host().timer, timer - 5) << "not established again";
    EXPECT_EQ(room.host().Relay().own_serial, serial);
    EXPECT_EQ(answer_to(kStranger, kNetJoinRequestRoomBytes), 0);
}

// Each side's record is then the one the member exchange carries, this
// side's own too: the battle's snapshot holds both, and the local record
// holds what a match before this one counted in it alone.
TEST(SessionRoomJoin, BothReachTheMatchWithTheHostsBattle) {
    SetPlayedLocalRecord();
    Room room;
    room.Start();
    room.Run([&] { return room.host().state == kNetInMatch && room.guest().state == kNetInMatch; }, 3000);
    ASSERT_EQ(room.host().state, kNetInMatch);
    ASSERT_EQ(room.guest().state, kNetInMatch);
    EXPECT_EQ(room.host().Relay().local_side, 0);
    EXPECT_EQ(room.guest().Relay().local_side, 1);
    EXPECT_EQ(room.guest().Relay().side0_serial, 4242u);
    NetMatchSelection at_host, at_guest;
    ASSERT_TRUE(room.host().SetupRecord(&at_host));
    ASSERT_TRUE(room.guest().SetupRecord(&at_guest));
    EXPECT_EQ(at_host, at_guest);
    EXPECT_EQ(at_host, Selection(3, true));
    EXPECT_EQ(room.guest().peer_selection, Selection(3, true));
    EXPECT_EQ(room.host().peer_selection, Selection(5, false));
    for (NetManager* manager : {&room.host(), &room.guest()})
        EXPECT_TRUE(manager->setup_flags[0] && manager->setup_flags[1] && manager->setup_flags[2]);
    for (int32_t side = 0; side < 2; ++side) EXPECT_EQ(SideRecordProblem(g_NetOnlineSide[side]), "") << side;
    g_NetOnlineLocal.Reset();
}

// A session reset, or a new start, closes the last match's channels: the
// match channel has no peer to send to and acknowledges nothing more from
// it, the join channel rests.
TEST(SessionRoomJoin, AResetOrANewStartClosesTheMatchsChannels) {
    struct Case {
        const char* step;
        std::function<void(NetManager&)> apply;
    };
    const Case cases[] = {
        {"reset", [](NetManager& manager) { manager.Reset(); }},
        {"start", [](NetManager& manager) { manager.Start(0, kGuest); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Room room;
        room.Start();
        room.Run([&] { return room.host().state == kNetInMatch && room.guest().state == kNetInMatch; }, 3000);
        ASSERT_EQ(room.host().state, kNetInMatch);
        // The host's acknowledgements of one message of the guest's.
        const auto acksOfAGuestMessage = [&] {
            const int before = room.sent_by[kHost][kNetChannelAck];
            EXPECT_TRUE(room.guest().SendMatchValue(1));
            room.Frame();
            room.Frame();
            return room.sent_by[kHost][kNetChannelAck] - before;
        };
        ASSERT_GT(acksOfAGuestMessage(), 0) << "the open channel acknowledges";
        c.apply(room.host());
        const uint8_t byte = 0;
        EXPECT_FALSE(room[kHost].match.SendReliable(&byte, 1));
        EXPECT_EQ(room[kHost].join.SendState(), kJoinIdle);
        EXPECT_EQ(room[kHost].join.ReceiveState(), kJoinIdle);
        EXPECT_EQ(acksOfAGuestMessage(), 0);
    }
}

TEST(SessionRoomJoin, AGuestThatWantsAnotherBattleEndsTheSession) {
    Room room;
    room.guest().local_selection = Selection(5, true, 78);
    room.Start();
    room.Run([&] { return room.host().state == kNetFailed && room.guest().state == kNetFailed; }, 3000);
    for (NetManager* manager : {&room.host(), &room.guest()}) {
        EXPECT_EQ(manager->state, kNetFailed);
        EXPECT_EQ(manager->error_code, kNetErrSetupDiffers);
    }
}

// The exchange cut at each step: whoever still waits ends where its wait
// says.
TEST(SessionRoomJoin, AnExchangeCutAtAnyStepTimesOut) {
    struct Case {
        const char* step;
        std::function<bool(Room&)> cut_when;
    };
    const Case cases[] = {
        {"before the join answer", [](Room&) { return true; }},
        {"once the host took the guest", [](Room& r) { return r.host().Relay().connected; }},
        {"once both stand", [](Room& r) { return r.guest().Relay().connected; }},
        {"half way through the profiles",
         [](Room& r) { return r[kHost].join.ReceivedCount() >= kJoinBlockBytes / 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Room room;
        room.Start();
        room.Run([&] { return c.cut_when(room); }, 3000);
        room.cut = true;
        room.Run([&] { return room.host().state >= kNetEnded && room.guest().state >= kNetEnded; }, 3000);
        for (NetManager* manager : {&room.host(), &room.guest()}) {
            EXPECT_EQ(manager->state, kNetFailed);
            EXPECT_EQ(manager->error_code, kNetErrJoinTimeout);
        }
    }
}

}  // namespace
