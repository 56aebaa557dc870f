// In the match the manager reads the match channel, one message a frame;
// before the connection the player may cancel a lobby match.
#include <gtest/gtest.h>

#include "session_nodes.h"

namespace {

constexpr uint64_t kHost = 100, kGuest = 200;

struct InMatch : SessionNodes {
    InMatch() : SessionNodes({kHost, kGuest}) {
        for (auto& [id, node] : nodes) node->manager.match_kind = kNetRoomMatch;
        host().Start(0, kGuest);
        guest().Start(1, kHost);
        Run([&] { return host().state == kNetInMatch && guest().state == kNetInMatch; }, 3000);
    }
    NetManager& host() { return (*this)[kHost].manager; }
    NetManager& guest() { return (*this)[kGuest].manager; }
};

TEST(InMatchChannel, AMatchValueIsTakenAndAcknowledged) {
    InMatch match;
    ASSERT_EQ(match.host().state, kNetInMatch);
    ASSERT_TRUE(match.guest().SendInMatch(160, 7, true));
    match.Run([&] { return match.guest().match_value_ack; }, 20);
    EXPECT_EQ(match.host().match_value, 7);
    EXPECT_TRUE(match.guest().match_value_ack);
}

TEST(InMatchChannel, OneMessageAFrame) {
    InMatch match;
    // Five messages arrive in one delivery; the host works them off one a
    // frame. Only the guest steps so the host's reads can be counted.
    for (uint8_t kind : {176, 177, 178, 179, 163}) ASSERT_TRUE(match.guest().SendInMatch(kind, 0, false));
    match.bus.Deliver([&](uint64_t to, NetRecvDatagram& datagram) { match[to].Hand(datagram); });
    NetManager& host = match.host();
    auto read = [&] {
        return int(host.ready.received_one) + int(host.ready.received_two) + int(host.vs_ready[0]) +
               int(host.vs_ready[1]) + int(host.match_window_enabled);
    };
    for (int frame = 1; frame <= 5; ++frame) {
        host.Update();
        EXPECT_EQ(read(), frame);
    }
    EXPECT_EQ(match[kHost].sounds, std::vector<int32_t>{kNetMatchWindowSound});
}

TEST(InMatchChannel, CancelBeforeTheConnectionEndsALobbyMatch) {
    struct Case {
        const char* what;
        bool cancel_disabled, input_locked;
        int32_t state;
        std::vector<int32_t> sounds;
    };
    const Case cases[] = {
        {"cancel", false, false, kNetEnded, {kNetCancelSound}},
        {"cancel disabled", true, false, kNetSearch, {}},
        {"input locked", false, true, kNetSearch, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DatagramBus bus;
        SessionNode node(bus.Add(kHost));
        node.manager.match_kind = kNetLobbyMatch;
        node.manager.owns_lobby = true;
        node.manager.cancel_disabled = c.cancel_disabled;
        node.manager.input_locked = c.input_locked;
        node.manager.input_lock_override = true;
        node.manager.StartSearch(true);
        node.cancel = true;
        node.manager.Update();
        EXPECT_EQ(node.manager.state, c.state);
        if (c.state == kNetEnded) {
            EXPECT_EQ(node.manager.end_reason, 7);
        }
        EXPECT_EQ(node.sounds, c.sounds);
    }
}

}  // namespace

namespace {

// A running lobby match keeps the first disturbance it meets: the rollback
// session's lost peer, the service's state, a dead line; a later one does
// not replace it. A room match keeps none.
TEST(InMatchChannel, ARunningLobbyMatchKeepsItsFirstProblem) {
    struct Case {
        const char* what;
        int32_t match_kind;
        bool online_active;
        int32_t lost, service, members;
        int32_t first;
    };
    const Case cases[] = {
        {"nothing wrong", kNetLobbyMatch, true, 0, 0, 2, 0},
        {"lobby peer lost", kNetLobbyMatch, true, 1, 0, 2, kNetProblemPeerLost},
        {"room peer lost", kNetLobbyMatch, true, 2, 0, 2, kNetProblemRoomPeerLost},
        {"lost before the service", kNetLobbyMatch, true, 1, 3, 2, kNetProblemPeerLost},
        {"service down", kNetLobbyMatch, true, 0, 2, 2, 2},
        {"alone in the session", kNetLobbyMatch, true, 0, 0, 1, kNetProblemLink},
        {"battle not begun", kNetLobbyMatch, false, 1, 0, 2, 0},
        {"room match", kNetRoomMatch, true, 1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InMatch match;
        NetManager& host = match.host();
        ASSERT_EQ(host.state, kNetInMatch);
        host.match_kind = c.match_kind;
        host.Relay().online_active = c.online_active;
        int32_t lost = c.lost, service = c.service, members = c.members;
        host.Hooks().remote_lost = [&] { return lost; };
        host.Hooks().service_state = [&] { return service; };
        host.Hooks().member_count = [&] { return members; };
        host.Update();
        EXPECT_EQ(host.first_problem, c.first);
        EXPECT_EQ(host.state, kNetInMatch) << "a problem does not end the match by itself";
        lost = 2;
        service = 5;
        host.Update();
        if (c.first != 0) EXPECT_EQ(host.first_problem, c.first) << "the first one stays";
    }
}

// Leaving closes the match channel, stops the battle's running flag, asks
// the report to start, and a line that goes dead after it is no problem.
TEST(InMatchChannel, LeavingTheSessionClosesItsChannelAndStartsTheReport) {
    InMatch match;
    NetManager& host = match.host();
    host.match_kind = kNetLobbyMatch;
    host.Relay().online_active = true;
    host.Relay().battle_running = true;
    int32_t reports = 0, members = 2;
    host.Hooks().leave_report = [&] { ++reports; };
    host.Hooks().member_count = [&] { return members; };
    host.RequestLeave();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(host.leave_requested);
    EXPECT_FALSE(host.Relay().battle_running);
    EXPECT_FALSE(host.SendInMatch(160, 1, true)) << "the match channel is closed";
    members = 1;
    EXPECT_EQ(host.GetProblem(), 0);
    host.Reset();
    EXPECT_FALSE(host.leave_requested);
    EXPECT_EQ(host.first_problem, 0);
}

// The room stops a running session: the session is cleared and takes the
// room's match serial on every side; a disconnect also empties the second
// link, whose messages would otherwise still go to the old peer.
TEST(InMatchChannel, StopAndDisconnectClearTheSession) {
    InMatch match;
    ASSERT_EQ(match.host().state, kNetInMatch);
    NetManager& host = match.host();
    host.room_serial = 77;
    host.Stop();
    EXPECT_EQ(host.state, kNetInMatch) << "the menus read how it ended";
    EXPECT_EQ(host.join_target.account_id, 0u);
    EXPECT_FALSE(host.Relay().connected);
    EXPECT_EQ(host.Relay().side0_serial, 77u);
    EXPECT_EQ(host.Relay().own_serial, 77u);
    EXPECT_EQ(host.Relay().peer_serial, 77u);
    EXPECT_EQ(host.Relay().local_side, -1);
    EXPECT_EQ(host.Relay().remote_side, -1);

    NetDatagramLink& link = match[kHost].link;
    NetChannel send(link), receive(link);
    NetPeerAddress guest;
    guest.id = kGuest;
    const uint8_t message[] = {1, 2, 3};
    for (NetChannel* half : {&send, &receive}) {
        half->Init(kNetScopeSecondLink, 48, 6);
        half->Reset(guest);
        ASSERT_TRUE(half->SendReliable(message, sizeof message));
        ASSERT_EQ(half->PendingCount(), 1);
    }
    host.Disconnect(send, receive);
    EXPECT_EQ(host.state, kNetIdle);
    for (NetChannel* half : {&send, &receive}) {
        EXPECT_EQ(half->PendingCount(), 0);
        EXPECT_FALSE(half->SendReliable(message, sizeof message)) << "no peer any more";
    }
}

}  // namespace
