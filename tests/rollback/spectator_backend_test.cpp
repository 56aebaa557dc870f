/*
 * Plays matches between two players, with a spectator attached to player 0 as its host, and checks
 * what the spectator may see and when. The players advance through SessionMatch ticks on a clock
 * the tests control, while the spectator takes frames by calling SyncInput and then
 * IncrementFrame. The tests cover the handshake, confirmed frames arriving in order, falling too
 * far behind, and joining late. Inputs are a pure function of side and frame, so received frames
 * can be checked without a separate record.
 */
#include "rollback/backends/spectator_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "session_fixture.h"

namespace {

// Side 0 changes its value every 4 frames and side 1 every 5, offset by 100. At frame 20 they give
// 5 and 104. The result wraps at 256.
uint8_t SideInput(int32_t side, int32_t frame) { return uint8_t(frame / (4 + side) + side * 100); }

// Ticks in which the players play and the spectator only polls.
void PlayWithoutWatching(SessionMatch& match, int32_t ticks) {
    for (int32_t tick = 0; tick < ticks; ++tick) {
        // The inputs follow each player's own frame, not the tick, so a player that could not
        // advance offers the same value for that frame again.
        match.Tick(SideInput(0, match.players[0].state.frame), SideInput(1, match.players[1].state.frame));
    }
}

// Everything the spectator can take now: the frames' inputs, and the code
// that ended it.
GGPOErrorCode Watch(CounterGame& spectator, std::vector<std::array<uint8_t, 2 * kTestInputSize>>& watched) {
    for (;;) {
        std::array<uint8_t, 2 * kTestInputSize> inputs{};
        // Starts at -1 so that the check for 0 below proves the session wrote the flags.
        int32_t flags = -1;
        const GGPOErrorCode result = spectator.session->SyncInput(inputs.data(), int32_t(inputs.size()), &flags);
        if (result != GGPO_OK) return result;
        EXPECT_EQ(flags, 0);
        watched.push_back(inputs);
        // Moves the session to the next frame. The refused call that ends the loop does not get
        // here, so a later Watch goes on from the same frame.
        spectator.session->IncrementFrame();
    }
}

TEST(SpectatorBackend, TheHostStartsOnlyOnceItsSpectatorHasSynchronised) {
    SessionMatch match(true, false);
    // The spectator has not been started yet, so the host keeps waiting. Player 1 has only the
    // host to synchronise with and is already through.
    EXPECT_FALSE(match.RunUntilRunning(120));
    EXPECT_TRUE(match.players[0].session->IsSynchronizing());
    EXPECT_FALSE(match.players[1].session->IsSynchronizing());

    match.spectator.StartSpectator(match.pipe.End(kSpectatorId), kPlayerIds[0]);
    std::vector<uint8_t> unused(8);
    EXPECT_EQ(match.spectator.session->SyncInput(unused.data(), 8, nullptr), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    ASSERT_TRUE(match.RunUntilRunning());
    EXPECT_FALSE(match.spectator.session->IsSynchronizing());
    // Four progress events come before the synchronised one, which the last answered round trip
    // brings. RUNNING follows it.
    const std::vector<GGPOEventCode> expected = {
        GGPO_EVENTCODE_CONNECTED_TO_PEER,       GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER,
        GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER,
        GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER,
        GGPO_EVENTCODE_RUNNING,
    };
    EXPECT_EQ(match.spectator.EventCodes(), expected);
    const std::vector<GGPOEventCode> host = match.players[0].EventCodes();
    // One event for the other player and one for the spectator, but the host starts only once,
    // after both.
    EXPECT_EQ(std::count(host.begin(), host.end(), GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER), 2);
    EXPECT_EQ(std::count(host.begin(), host.end(), GGPO_EVENTCODE_RUNNING), 1);
}

TEST(SpectatorBackend, ASpectatorThatNeverAnswersIsDroppedAfterTheSyncTimeout) {
    SessionMatch match(true, false);
    CounterGame& host = match.players[0];
    EXPECT_EQ(host.session->SetSyncTimeout(3000), GGPO_OK);
    int32_t ticks = 0;
    // ticks counts the passes made, since the increment is skipped once synchronising has ended.
    // If the cap of 600 ends the loop, ticks is 601 and the upper bound below should fail.
    while (host.session->IsSynchronizing() && ticks++ < 600) {
        match.clock.AdvanceMs(kTickMs);
        match.Poll();
    }
    // Counted from the endpoint's first poll, in whole ticks.
    EXPECT_GT(ticks * kTickMs, 3000);
    EXPECT_LT(ticks * kTickMs, 3000 + 3 * kTickMs);
    const auto dropped = std::find_if(host.events.begin(), host.events.end(), [](const GGPOEvent& event) {
        return event.code == GGPO_EVENTCODE_DISCONNECTED_FROM_PEER;
    });
    ASSERT_NE(dropped, host.events.end());
    // The dropped party is the first spectator and not the other player, so the host can still
    // start, as the single RUNNING event shows.
    EXPECT_EQ(dropped->player, kGGPOSpectatorHandleBase);
    const std::vector<GGPOEventCode> codes = host.EventCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GGPO_EVENTCODE_RUNNING), 1);
}

// A slow line between the host and its spectator: round trips longer than
// the first retry of a sync request, replies overtaken by later ones, and a
// handshake that takes longer than the sync timeout while every round trip
// is answered. The spectator is taken all the same, by both sides.
TEST(SpectatorBackend, SynchronisesOverASlowOrReorderingLine) {
    // Delays apply in each direction. With 450 ms, one round trip takes at least 900 ms and five
    // take 4500 ms, well past the 3000 ms timeout, so the timeout must not cap the whole
    // handshake.
    const struct {
        const char* line;
        PipeFaults faults;
    } kLines[] = {
        {"round trips past the first retry", PipeFaults{.delay_ms = 300, .jitter_ms = 20}},
        {"round trips past the later retries", PipeFaults{.delay_ms = 1100}},
        {"late replies overtaken",
         PipeFaults{.delay_ms = 60, .jitter_ms = 10, .reorder_percent = 40, .reorder_hold_ms = 700}},
        {"five round trips beyond the sync timeout", PipeFaults{.delay_ms = 450, .jitter_ms = 40}},
    };
    for (const auto& [line, faults] : kLines) {
        SCOPED_TRACE(line);
        SessionMatch match(true);
        // Only the line between host and spectator is slowed. The players' own line keeps its
        // defaults.
        match.pipe.SetFaultsBothWays(kPlayerIds[0], kSpectatorId, faults);
        EXPECT_EQ(match.players[0].session->SetSyncTimeout(3000), GGPO_OK);
        EXPECT_EQ(match.spectator.session->SetSyncTimeout(3000), GGPO_OK);
        ASSERT_TRUE(match.RunUntilRunning(1800));
        for (const CounterGame* side : {&match.players[0], &match.spectator}) {
            const std::vector<GGPOEventCode> codes = side->EventCodes();
            EXPECT_EQ(std::count(codes.begin(), codes.end(), GGPO_EVENTCODE_DISCONNECTED_FROM_PEER), 0);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), GGPO_EVENTCODE_RUNNING), 1);
        }
    }
}

TEST(SpectatorBackend, GetsEveryConfirmedFrameOfBothPlayersInOrder) {
    SessionMatch match(true);
    // The delay makes the host run ahead of what it has confirmed, so a spectator that was sent
    // unconfirmed frames would be noticed.
    match.pipe.SetFaultsBothWays(kPlayerIds[0], kPlayerIds[1], PipeFaults{.delay_ms = 40});
    ASSERT_TRUE(match.RunUntilRunning());
    std::vector<std::array<uint8_t, 2 * kTestInputSize>> watched;
    for (int32_t round = 0; round < 20; ++round) {
        PlayWithoutWatching(match, 5);
        // Here the prediction threshold means the spectator has used up all it was sent and must
        // wait for more.
        EXPECT_EQ(Watch(match.spectator, watched), GGPO_ERRORCODE_PREDICTION_THRESHOLD);
        // Nothing beyond what the host had confirmed.
        EXPECT_LE(int32_t(watched.size()), match.players[0].peer->LastConfirmedFrame() + 1);
    }
    // Guards against the loop below passing on too few frames: 20 rounds of 5 ticks give about
    // 100.
    ASSERT_GT(watched.size(), 60u);
    const CounterGame& host = match.players[0];
    for (size_t frame = 0; frame < watched.size(); ++frame) {
        // Each frame is compared with what the host recorded and with the formula. Player 0's
        // bytes come first, and player 1's start at kTestInputSize.
        ASSERT_EQ(watched[frame], host.frame_inputs[frame]) << frame;
        EXPECT_EQ(watched[frame][0], SideInput(0, int32_t(frame)));
        EXPECT_EQ(watched[frame][kTestInputSize], SideInput(1, int32_t(frame)));
    }
}

TEST(SpectatorBackend, ASpectatorFurtherBehindThanItsBufferHasLostAFrame) {
    SessionMatch match(true);
    ASSERT_TRUE(match.RunUntilRunning());
    PlayWithoutWatching(match, SpectatorBackend::kFrameBufferSize + 16);
    // Frames count from 0, so a last confirmed frame above the buffer size means more frames were
    // confirmed than the buffer can hold.
    ASSERT_GT(match.players[0].peer->LastConfirmedFrame(), SpectatorBackend::kFrameBufferSize);
    std::vector<std::array<uint8_t, 2 * kTestInputSize>> watched;
    // The frames it held still run; the one that found no room never comes.
    EXPECT_EQ(Watch(match.spectator, watched), GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(int32_t(watched.size()), SpectatorBackend::kFrameBufferSize);
    // Room in the buffer is free again by now, but the next frame in order is the lost one, so
    // newer frames do not revive the spectator.
    PlayWithoutWatching(match, 5);
    EXPECT_EQ(Watch(match.spectator, watched), GGPO_ERRORCODE_GENERAL_FAILURE);
    EXPECT_EQ(int32_t(watched.size()), SpectatorBackend::kFrameBufferSize);
}

// The host takes the spectator ids it is asked to while the match runs.
std::vector<GGPOErrorCode> AddSpectators(CounterGame& host, const std::vector<uint64_t>& ids) {
    // The results are collected instead of asserted, because callers expect some requests to be
    // refused. The handles are not kept.
    std::vector<GGPOErrorCode> results;
    for (uint64_t id : ids) {
        GGPOPlayer spectator;
        spectator.type = GGPO_PLAYERTYPE_SPECTATOR;
        spectator.peer_id = id;
        int32_t handle = 0;
        results.push_back(host.session->AddPlayer(spectator, &handle));
    }
    return results;
}

// A watcher who comes in while the match runs holds nobody up, is sent the
// match from its first frame and, running a few frames more each tick than
// the players, catches up with them.
TEST(SpectatorBackend, ALateSpectatorRunsTheMatchFromItsFirstFrameAndCatchesUp) {
    SessionMatch match;
    match.pipe.SetFaultsBothWays(kPlayerIds[0], kPlayerIds[1], PipeFaults{.delay_ms = 30});
    ASSERT_TRUE(match.RunUntilRunning());
    PlayWithoutWatching(match, 400);
    CounterGame& host = match.players[0];
    GGPOPlayer late;
    late.type = GGPO_PLAYERTYPE_SPECTATOR;
    late.peer_id = kSpectatorId;
    int32_t handle = 0;
    ASSERT_EQ(host.session->AddPlayer(late, &handle), GGPO_OK);
    EXPECT_EQ(handle, kGGPOSpectatorHandleBase);
    // Taking a spectator in mid-match must not send the host back to synchronising, or the players
    // would stop.
    EXPECT_FALSE(host.session->IsSynchronizing());
    match.spectator.StartSpectator(match.pipe.End(kSpectatorId), kPlayerIds[0]);

    const int32_t joined_at = host.state.frame;
    int32_t caught_up_at = -1;
    for (int32_t tick = 0; tick < 600; ++tick) {
        match.Tick(SideInput(0, match.players[0].state.frame), SideInput(1, match.players[1].state.frame));
        // The body is empty because Advance does the work in the condition. The spectator runs up
        // to 5 frames a tick against the players' one, so it gains about 4 a tick: some 400 frames
        // of lag take roughly 100 ticks.
        for (int32_t frame = 0; frame < 5 && match.spectator.Advance() == GGPO_OK; ++frame) {
        }
        // Records only the first tick at which the spectator has caught up. -1 means it has not
        // yet.
        if (caught_up_at < 0 && match.spectator.state.frame >= host.peer->LastConfirmedFrame()) caught_up_at = tick;
    }
    // The players never waited for the watcher's handshake.
    EXPECT_GT(host.state.frame, joined_at + 590);
    ASSERT_GE(caught_up_at, 0);
    EXPECT_LT(caught_up_at, 200);
    const std::vector<std::array<uint8_t, 2 * kTestInputSize>>& watched = match.spectator.frame_inputs;
    ASSERT_GT(int32_t(watched.size()), joined_at + 500);
    for (size_t frame = 0; frame < watched.size(); ++frame) ASSERT_EQ(watched[frame], host.frame_inputs[frame]) << frame;
    const std::vector<GGPOEventCode> host_codes = host.EventCodes();
    EXPECT_EQ(std::count(host_codes.begin(), host_codes.end(), GGPO_EVENTCODE_RUNNING), 1);
    // The other player and the late spectator each synchronised, yet RUNNING came only once
    // because the match was already going.
    EXPECT_EQ(std::count(host_codes.begin(), host_codes.end(), GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER), 2);
}

TEST(SpectatorBackend, ARunningHostRefusesAPartyItHoldsAndSpectatorsPastItsLimit) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    PlayWithoutWatching(match, 30);
    CounterGame& host = match.players[0];
    std::vector<uint64_t> ids = {kPlayerIds[1], kSpectatorId, kSpectatorId};
    // With a limit of n this makes n + 3 ids. Index 1 is accepted, indexes 3 to n + 1 add n - 1
    // more and reach the limit, and the last id is one too many.
    for (uint64_t id = 10; ids.size() < size_t(kGGPOMaxSpectators) + 3; ++id) ids.push_back(id);
    const std::vector<GGPOErrorCode> results = AddSpectators(host, ids);
    EXPECT_EQ(results[0], GGPO_ERRORCODE_INVALID_REQUEST) << "the other player";
    EXPECT_EQ(results[1], GGPO_OK);
    EXPECT_EQ(results[2], GGPO_ERRORCODE_INVALID_REQUEST) << "the same spectator again";
    for (size_t i = 3; i < results.size() - 1; ++i) EXPECT_EQ(results[i], GGPO_OK) << i;
    EXPECT_EQ(results.back(), GGPO_ERRORCODE_TOO_MANY_SPECTATORS);
}

// A party the host never took gets nothing from it, however it asks.
TEST(SpectatorBackend, APartyTheHostNeverTookIsNeverSynchronisedNorSentAFrame) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    // The spectator calls the host, but the host never had AddPlayer called for it.
    match.spectator.StartSpectator(match.pipe.End(kSpectatorId), kPlayerIds[0]);
    PlayWithoutWatching(match, 300);
    EXPECT_TRUE(match.spectator.session->IsSynchronizing());
    EXPECT_EQ(match.spectator.Advance(), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    // Spectator handles start at kGGPOSpectatorHandleBase, so no event on the host may concern a
    // spectator.
    for (const GGPOEvent& event : match.players[0].events) EXPECT_LT(event.player, kGGPOSpectatorHandleBase);
}

// A late watcher runs the match from its start, so the host keeps the start
// only so long; past that, a watcher who comes in is refused.
TEST(SpectatorBackend, ASpectatorComingPastTheKeptFramesIsRefused) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    PlayWithoutWatching(match, Peer2PeerBackend::kLateSpectatorFrames + 8);
    // Makes sure the confirmed frames really are past the limit, so that the refusal below is not
    // for some other reason.
    ASSERT_GT(match.players[0].peer->LastConfirmedFrame(), Peer2PeerBackend::kLateSpectatorFrames);
    EXPECT_EQ(AddSpectators(match.players[0], {kSpectatorId}),
              std::vector<GGPOErrorCode>{GGPO_ERRORCODE_INVALID_REQUEST});
}

TEST(SpectatorBackend, TakesNoPlayersAndNoPlayerSettings) {
    SessionMatch match(true);
    GGPOSession& spectator = *match.spectator.session;
    GGPOPlayer player;
    player.player_num = 1;
    int32_t handle = 0;
    GGPONetworkStats stats;
    EXPECT_EQ(spectator.AddPlayer(player, &handle), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(spectator.DisconnectPlayer(1), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(spectator.GetNetworkStats(&stats, 1), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(spectator.SetFrameDelay(1, 2), GGPO_ERRORCODE_UNSUPPORTED);
    EXPECT_EQ(spectator.SetDisconnectNotifyStart(1000), GGPO_ERRORCODE_UNSUPPORTED);
    // Unlike the player settings above, this is accepted, since the spectator has a connection of
    // its own to the host.
    EXPECT_EQ(spectator.SetDisconnectTimeout(8000), GGPO_OK);
    // Accepted even with no data, so a game loop may make this call for a spectator too.
    EXPECT_EQ(spectator.AddLocalInput(0, nullptr, 0), GGPO_OK);
}

}  // namespace
