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
