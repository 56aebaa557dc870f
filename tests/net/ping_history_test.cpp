// The ping history's statistics and its echo path through two network
// services, and the peer ping manager's queries and peer slots.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "loopback_peers.h"
#include "net/matchmaking/session_functions.h"
#include "net/net_ping.h"
#include "net/net_service.h"
#include "net/peer_ping_manager.h"

namespace {

// A history on a clock the test moves.
struct ClockedHistory {
    uint64_t now = 0;
    // The clock function holds this object's address, so a copy of the struct would go on reading
    // the clock of the object it was copied from.
    NetPingHistory history{[this] { return now; }};

    // One ping as the network service sends it: added, then counted.
    int32_t Ping(bool hold = false) {
        // The serial is what an echo carries back: a test hands it to OnReply to answer this very
        // ping.
        const int32_t serial = history.Add();
        history.Update(hold);
        return serial;
    }
};

TEST(PingHistory, LossIsUnknownUntilTheFirstRecomputeAndAnEmptyHistoryGivesNoFigures) {
    ClockedHistory h;
    // One ping short of the interval, so no recompute has run and the loss still reads -1.
    for (int i = 0; i < kNetPingRecomputeEvery - 1; ++i) h.Ping();
    EXPECT_EQ(h.history.Loss(), -1);
    EXPECT_EQ(h.history.Average(), -1);
    // 30 pings are all among the newest that a recompute leaves out.
    h.Ping();
    EXPECT_EQ(h.history.Average(), -1);
    EXPECT_EQ(h.history.Jitter(), -1);
    // The recompute had no ping to look at. It moves the loss from -1 to 0 but leaves average and
    // jitter at -1, so a loss of -1 means "not computed yet" and not "no data".
    EXPECT_EQ(h.history.Loss(), 0);
}

// The oldest 30 of 60 pings are the ones a recompute looks at (the newest
// 30 are left out). Each case gives those 30 round trips, oldest first; -1
// for a ping without echo, -2 for an echo that came no later than the ping.
TEST(PingHistory, StatisticsOfTheOlderThirtyPings) {
    struct Case {
        const char* what;
        std::vector<int64_t> trips;
        // Average and jitter are in microseconds, the loss in percent of the 30 pings.
        int32_t average, jitter, loss;
    };
    auto repeat = [](std::vector<int64_t> part, int times) {
        std::vector<int64_t> all;
        for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    std::vector<int64_t> answered_then_lost = repeat({1000}, 20);
    answered_then_lost.insert(answered_then_lost.end(), 10, -1);
    std::vector<int64_t> lost_then_answered(10, -1);
    lost_then_answered.insert(lost_then_answered.end(), 20, 1000);
    // Index 0 is the oldest ping, the last one the walk reaches. The 29 newer ones without echo
    // are passed before it, so they do not count and the expected loss is 0.
    std::vector<int64_t> one_answered(30, -1);
    one_answered[0] = 5000;
    std::vector<int64_t> one_long(30, -1);
    one_long[0] = 2000000;
    // With the oldest ten lost, the walk meets the 20 answered pings first and then counts the
    // lost ones: 10 * 100 / 30 gives 33, rounded down. Lost pings do not enter the average, which
    // stays 1000.
    const Case cases[] = {
        {"steady", repeat({1000}, 30), 1000, 0, 0},
        {"alternating", repeat({1000, 3000}, 15), 2000, 2000, 0},
        {"one answered: the jitter is its round trip", one_answered, 5000, 5000, 0},
        {"a round trip over 999999 us counts as 999999", one_long, 999999, 999999, 0},
        {"nothing answered: all lost", std::vector<int64_t>(30, -1), 0, 0, 100},
        // The walk goes from the newest to the oldest: pings lost before
        // an answered one is met do not count.
        {"the newest ten lost", answered_then_lost, 1000, 0, 0},
        {"the oldest ten lost", lost_then_answered, 1000, 0, 33},
        {"echoes no later than their pings", repeat({-2}, 30), 0, 0, 0},
    };
    for (const Case& c : cases) {
        ClockedHistory h;
        for (int64_t trip : c.trips) {
            // The first ping goes out at 100000, so the step back by 1 below cannot take the
            // unsigned clock under zero.
            h.now += 100000;
            const int32_t serial = h.history.Add();
            if (trip >= 0) {
                // The clock is ahead only while the echo is recorded. Put back afterwards, it
                // keeps the pings 100000 us apart whatever the round trip was.
                h.now += uint64_t(trip);
                h.history.OnReply(serial);
                h.now -= uint64_t(trip);
            } else if (trip == -2) {
                // The echo is stamped 1 us before its ping. The case expects it to count as
                // answered, with a round trip of 0 and not a huge wrapped difference.
                h.now -= 1;
                h.history.OnReply(serial);
                h.now += 1;
            }
            h.history.Update(false);
        }
        // These 30 bring the count to 60, where the next recompute falls, and are themselves the
        // newest 30. They get no echo, yet the expected losses hold because they are left out.
        for (int i = 0; i < 30; ++i) h.Ping();
        EXPECT_EQ(h.history.Average(), c.average) << c.what;
        EXPECT_EQ(h.history.Jitter(), c.jitter) << c.what;
        EXPECT_EQ(h.history.Loss(), c.loss) << c.what;
    }
}

TEST(PingHistory, AnEchoOfAPingWhoseSlotWasReusedFindsNoEntry) {
    ClockedHistory h;
    const int32_t first = h.Ping();
    // As many pings as there are entries: the last of them takes the entry the first ping had.
    for (int i = 0; i < kNetPingEntries; ++i) h.Ping();
    h.now = 500;
    h.history.OnReply(first);
    // The late echo must be matched by its serial. Matched by its entry alone, it would give a
    // round trip of 500 to the newer ping stored there.
    for (int i = 0; i < kNetPingEntries; ++i) EXPECT_EQ(h.history.EntryRoundTrip(i), -1) << i;
    // A recent one is found.
    const int32_t last = h.Ping();
    h.now = 900;
    h.history.OnReply(last);
    // WriteIndex is the entry written next, so the newest ping is one before it; adding
    // kNetPingEntries keeps the sum from going below zero at index 0. Sent at 500 and echoed at
    // 900, the ping took 400.
    EXPECT_EQ(h.history.EntryRoundTrip((h.history.WriteIndex() + kNetPingEntries - 1) % kNetPingEntries), 900 - 500);
}

TEST(PingHistory, FramesWithoutReplyCountUpToThreeHundredUnlessHeld) {
    ClockedHistory h;
    // Held updates add nothing to the count, though the pings themselves are still added to the
    // history.
    for (int i = 0; i < 10; ++i) h.Ping(true);
    EXPECT_EQ(h.history.FramesWithoutReply(), 0);
    for (int i = 0; i < 400; ++i) h.Ping(false);
    EXPECT_EQ(h.history.FramesWithoutReply(), kNetPingMaxNoReply);
    // The serial is a made-up number, not one kept from Ping: an echo sets the count back to 0
    // even so.
    h.history.OnReply(12345);
    EXPECT_EQ(h.history.FramesWithoutReply(), 0);
    // Switched off, nothing is counted.
    h.history.SetDisabled(true);
    h.Ping(false);
    EXPECT_EQ(h.history.FramesWithoutReply(), 0);
}

// ---- pings between two network services ----

struct Services {
    // Members are built in the order they are declared and destroyed in reverse, so the peers,
    // rooms and member lists exist before the services that are given them and outlive them. It
    // also makes b the service opened last.
    Services() : peers({1, 2}), a(peers[0], room_a, nullptr, members_a), b(peers[1], room_b, nullptr, members_b) {}
    LoopbackPeers peers;
    NetRoomState room_a, room_b;
    ConnectSessionMembers members_a{nullptr, nullptr}, members_b{nullptr, nullptr};
    NetService a, b;
};

// Takes the index of a history entry, not a serial. The entry is read under the receiver's send
// mutex because an echo can be recorded while the test polls.
bool Answered(NetService& service, int32_t index) {
    std::lock_guard hold(service.Receiver().SendMutex());
    return service.Pings().EntryRoundTrip(index) != -1;
}

TEST(PingHistory, APingIsEchoedByThePeersServiceAndItsEchoRecorded) {
    Services s;
    s.a.StartEndpoint();
    s.b.StartEndpoint();
    ConnectSessionMember peer;
    // Both ids are 2, the second loopback peer, so the pings of a go to b.
    peer.account_id = 2;
    peer.peer_address = NetPeerAddress{2};
    s.a.SendPing(peer);
    EXPECT_TRUE(WaitUntil([&] { return Answered(s.a, 0); }));
    // A service whose history is off answers no pings.
    s.b.DisablePing();
    s.a.SendPing(peer);
    s.a.SendPing(peer);
    // Three handled are the first ping and the two just sent. Without this wait the check below
    // could pass merely because b had not received them yet.
    EXPECT_TRUE(WaitUntil([&] { return s.b.Receiver().Stats().handled >= 3; }));
    EXPECT_FALSE(Answered(s.a, 1));
    // The session reset starts the history afresh.
    s.a.ResetAll();
    EXPECT_EQ(s.a.Pings().WriteIndex(), 0);
    EXPECT_EQ(s.a.Pings().Loss(), -1);
}

// ---- the peer ping manager ----

TEST(PeerPingManager, AServiceRegistersTheSessionsPingSignalingForItsLifetime) {
    // The signaling belongs to the one session manager of the process and outlives the services,
    // so a service that goes must take its manager off it.
    CSessionPingSignaling& signaling = SessionManager_Get().PingSignaling();
    {
        Services s;
        PeerPingManager& manager = s.b.PingManager();
        EXPECT_EQ(signaling.Following(), &manager) << "the service opened last";
        // Registered, the signaling takes a peer's address and the query
        // waits for its answer instead of failing on its first update.
        manager.StartQuery(PingPeerAddress_Of(5));
        manager.Update();
        EXPECT_FALSE(manager.IsQueryDone());
    }
    EXPECT_EQ(signaling.Following(), nullptr) << "the service is gone";
}

// Answers at once from its arguments: the first byte of an address is the peer's id, with 0 for
// nobody, and a location is its own estimate in milliseconds, with 0 for none. The tests report
// answers and connections to the manager themselves.
class FakeSignaling : public PeerPingSignaling {
public:
    bool PeerIdOfAddress(const PingPeerAddress& address, uint64_t* id) override {
        if (address[0] == 0) return false;
        *id = address[0];
        return true;
    }
    bool ConnectionInfo(uint64_t peer, uint64_t* id, int32_t* kind) override {
        *id = peer;
        *kind = 5;
        // The id and kind are filled in even when the connection is refused; only the returned
        // value tells.
        return connects;
    }
    bool EstimatePing(uint64_t location, int32_t* ms) override {
        *ms = int32_t(location);
        return location != 0;
    }
    bool RoomIsPeerToPeer() override { return true; }
    bool connects = true;
};

PingPeerAddress Address(uint8_t id) { return PingPeerAddress{id}; }

TEST(PeerPingManager, AQueryWithoutAConnectionTimesOutAfterThreeHundredFrames) {
    FakeSignaling signaling;
    PeerPingManager manager;
    manager.SetOwner(&signaling, nullptr);
    manager.StartQuery(Address(7));
    // The query is still waiting after kPingQueryFrames updates; it is the one after them that
    // gives up.
    for (int i = 0; i < kPingQueryFrames; ++i) manager.Update();
    EXPECT_FALSE(manager.IsQueryDone());
    manager.Update();
    EXPECT_TRUE(manager.IsQueryDone());
    const PeerPingManager::Query query = manager.QueryState();
    EXPECT_EQ(query.error, kPingQueryError);
    EXPECT_EQ(query.step_code, kPingStepTimedOut);
    // Starting from -1 shows that a failed query still writes both figures, as 0.
    int32_t ping = -1, quality = -1;
    manager.GetQueryResult(&ping, &quality);
    EXPECT_EQ(ping, 0);
    EXPECT_EQ(quality, 0);
}

TEST(PeerPingManager, QueriesEndByTheirConnection) {
    struct Case {
        const char* what;
        bool registered;
        bool connects;
        uint64_t location;
        int32_t error, ping, quality;
    };
    const Case cases[] = {
        {"answered and connected", true, true, 45, 0, 45, 100},
        {"no estimate for the location", true, true, 0, kPingQueryError, 0, 0},
        {"the connection refused", true, false, 45, kPingQueryConnectionFailed, 0, 0},
        {"no signaling registered: the address names nobody", false, true, 45, kPingQueryError, 0, 0},
    };
    for (const Case& c : cases) {
        FakeSignaling signaling;
        signaling.connects = c.connects;
        PeerPingManager manager;
        if (c.registered) manager.SetOwner(&signaling, nullptr);
        manager.StartQuery(Address(7));
        // The answer and the connection are both reported before the single Update, which then has
        // all it needs to end the query. Location 45 becomes a ping of 45 with quality 100.
        manager.OnPeerAnswered(7, c.location);
        manager.OnPeerConnected(7);
        manager.Update();
        EXPECT_TRUE(manager.IsQueryDone()) << c.what;
        EXPECT_EQ(manager.QueryState().error, c.error) << c.what;
        int32_t ping = -1, quality = -1;
        manager.GetQueryResult(&ping, &quality);
        EXPECT_EQ(ping, c.ping) << c.what;
        EXPECT_EQ(quality, c.quality) << c.what;
    }
}

TEST(PeerPingManager, PeersAreFreedWhenClosedOrAfterThreeHundredFrames) {
    FakeSignaling signaling;
    PeerPingManager manager;
    manager.SetOwner(&signaling, nullptr);
    manager.OnPeerAdded(Address(3));
    manager.OnPeerAdded(Address(4));
    manager.OnPeerAdded(Address(0));  // names nobody: the slot fails and is freed
    // Slots are taken in the order the peers are added: 3 gets slot 0, 4 gets slot 1 and the
    // address that names nobody gets slot 2.
    EXPECT_EQ(manager.Peer(0).id, 3u);
    EXPECT_EQ(manager.Peer(2).state, kPingPeerFailed);
    manager.OnPeerConnected(3);
    EXPECT_EQ(manager.Peer(0).state, kPingPeerConnected);
    manager.OnPeerClosed(4);
    // One update frees both the closed peer and the failed one, and it is also the first frame
    // counted for the connected peer.
    manager.Update();
    EXPECT_EQ(manager.Peer(1).state, kPingPeerNone);
    EXPECT_EQ(manager.Peer(2).state, kPingPeerNone);
    // Starts at 1 because the update above was the first: after kPingPeerFrames in all the peer is
    // still there, and the next one frees it, connected or not.
    for (int i = 1; i < kPingPeerFrames; ++i) manager.Update();
    EXPECT_EQ(manager.Peer(0).state, kPingPeerConnected);
    manager.Update();
    EXPECT_EQ(manager.Peer(0).state, kPingPeerNone);
    // A new owner starts from rest.
    manager.OnPeerAdded(Address(5));
    manager.SetOwner(nullptr, nullptr);
    EXPECT_EQ(manager.Peer(0).state, kPingPeerNone);
}

}  // namespace
