/*
 * Plays a two-player rollback session in one process and checks what each game sees of it. A match
 * joins two counter games through an in-memory pipe that can delay or cut messages, and the
 * time-outs follow a clock the tests advance by hand. Both sides must finish the handshake before
 * they take input, so the tests that play frames run the match until then first. After that they
 * feed inputs and compare what each game recorded: events, state loads, the inputs of each frame
 * and the result codes. The spectator limit needs only one host and no running match.
 */
#include "rollback/backends/p2p_backend.h"

#include <gtest/gtest.h>

#include "session_fixture.h"

namespace {

// The input player side plays at frame: changes every few frames, so the
// other side's predictions go wrong.
uint8_t InputAt(int32_t side, int32_t frame) { return uint8_t((frame / (5 + side * 3)) * (side + 7)); }

// Each side's input follows from its own frame number, read before the tick, so a side that could
// not advance offers the same input again for the same frame. Side 0 changes by 7 every 5 frames
// and side 1 by 8 every 8 frames; at frame 16 they play 21 and 16.
void Play(SessionMatch& match, int32_t ticks) {
    for (int32_t tick = 0; tick < ticks; ++tick) {
        match.Tick(InputAt(0, match.players[0].state.frame), InputAt(1, match.players[1].state.frame));
    }
}

TEST(Peer2PeerBackend, BothPlayersRunAfterFiveRoundTrips) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    for (int32_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const CounterGame& player = match.players[side];
        const std::vector<GGPOEventCode> expected = {
            GGPO_EVENTCODE_CONNECTED_TO_PEER,       GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER,
            GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER,
            GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER, GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER,
            GGPO_EVENTCODE_RUNNING,
        };
        EXPECT_EQ(player.EventCodes(), expected);
        // Handles start at 1, so side 0 knows its peer as 2 and side 1 knows its peer as 1.
        const int32_t remote_handle = 2 - side;
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(player.events[i].player, remote_handle);
        // Four of the five round trips are reported as progress, 1 to 4 of 5; the fifth shows up
        // as the synchronized event instead of a count of 5.
        for (int32_t count = 1; count <= 4; ++count) {
            EXPECT_EQ(player.events[size_t(count)].count, count);
            EXPECT_EQ(player.events[size_t(count)].total, 5);
        }
    }
}

TEST(Peer2PeerBackend, PlayersEndOnTheSameStateAfterRollbacks) {
    SessionMatch match;
    match.pipe.SetFaultsBothWays(kPlayerIds[0], kPlayerIds[1], PipeFaults{.delay_ms = 50});
    ASSERT_TRUE(match.RunUntilRunning());
    Play(match, 300);
    // Polls without playing new frames, so inputs still delayed in the pipe arrive and replace the
    // last predictions. Compared straight after play, the two sums could still rest on different
    // guesses.
    for (int32_t tick = 0; tick < 30; ++tick) {
        match.clock.AdvanceMs(kTickMs);
        match.Poll();
    }
    const CounterGame& a = match.players[0];
    const CounterGame& b = match.players[1];
    // Without a rollback on both sides the equal states below would prove nothing about correcting
    // predictions.
    EXPECT_FALSE(a.loads.empty());
    EXPECT_FALSE(b.loads.empty());
    ASSERT_EQ(a.state.frame, b.state.frame);
    EXPECT_EQ(a.state.sum, b.state.sum);
    EXPECT_EQ(a.frame_inputs, b.frame_inputs);
    // The state's frame is the next one to play, so the last frame played is one less, and the
    // peer's input for it has arrived.
    EXPECT_EQ(a.peer->LastConfirmedFrame(), a.state.frame - 1);
}

TEST(Peer2PeerBackend, RefusesWhatItCannotTake) {
    SessionMatch match;
    CounterGame& a = match.players[0];
    const uint8_t input[kTestInputSize] = {};
    uint8_t inputs[2 * kTestInputSize];
    // Before the handshake ends even valid local input is refused.
    EXPECT_EQ(a.session->AddLocalInput(1, input, kTestInputSize), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    EXPECT_EQ(a.session->SyncInput(inputs, sizeof inputs, nullptr), GGPO_ERRORCODE_NOT_SYNCHRONIZED);
    ASSERT_TRUE(match.RunUntilRunning());

    GGPOPlayer third;
    third.player_num = 3;
    int32_t handle = 0;
    GGPOPlayer second_remote;
    second_remote.player_num = 2;
    second_remote.type = GGPO_PLAYERTYPE_REMOTE;
    second_remote.peer_id = 7;
    GGPOPlayer other_player_watching;
    other_player_watching.type = GGPO_PLAYERTYPE_SPECTATOR;
    other_player_watching.peer_id = kPlayerIds[1];
    GGPONetworkStats stats;
    struct Case {
        const char* name;
        GGPOErrorCode result;
        GGPOErrorCode expected;
    };
    // The calls run in the order written while the array is built, and the loop below only
    // compares their results. The accepted input stands last, which shows that the refusals before
    // it left the session able to take input.
    const Case cases[] = {
        {"input for player 3", a.session->AddLocalInput(3, input, kTestInputSize),
         GGPO_ERRORCODE_INVALID_PLAYER_HANDLE},
        {"input for the remote player", a.session->AddLocalInput(2, input, kTestInputSize),
         GGPO_ERRORCODE_INVALID_PLAYER_HANDLE},
        {"input of another size", a.session->AddLocalInput(1, input, 2), GGPO_ERRORCODE_INVALID_REQUEST},
        {"player number 3", a.session->AddPlayer(third, &handle), GGPO_ERRORCODE_PLAYER_OUT_OF_RANGE},
        {"player 2 a second time", a.session->AddPlayer(second_remote, &handle), GGPO_ERRORCODE_INVALID_REQUEST},
        {"the other player as a spectator", a.session->AddPlayer(other_player_watching, &handle),
         GGPO_ERRORCODE_INVALID_REQUEST},
        {"statistics of handle 0", a.session->GetNetworkStats(&stats, 0), GGPO_ERRORCODE_INVALID_PLAYER_HANDLE},
        {"frame delay of handle 5", a.session->SetFrameDelay(5, 1), GGPO_ERRORCODE_INVALID_PLAYER_HANDLE},
        {"the local player's input", a.session->AddLocalInput(1, input, kTestInputSize), GGPO_OK},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(Peer2PeerBackend, TakesThirtyTwoSpectatorsAtMost) {
    FakeClock clock;
    MemoryPipe pipe;
    CounterGame host;
    std::vector<uint64_t> watching;
    // The ids run up from 10, so with 32 places they are 10 to 41. The extra spectator's 99 is not
    // among them, so it is refused for the count and not as a duplicate.
    for (uint64_t id = 10; id < 10 + kGGPOMaxSpectators; ++id) watching.push_back(id);
    host.StartPlayer(pipe.End(1), 1, 2, watching);
    GGPOPlayer one_more;
    one_more.type = GGPO_PLAYERTYPE_SPECTATOR;
    one_more.peer_id = 99;
    int32_t handle = 0;
    EXPECT_EQ(host.session->AddPlayer(one_more, &handle), GGPO_ERRORCODE_TOO_MANY_SPECTATORS);
}

TEST(Peer2PeerBackend, NoInputIsTakenAndNoPollRunsDuringARollback) {
    SessionMatch match;
    match.pipe.SetFaultsBothWays(kPlayerIds[0], kPlayerIds[1], PipeFaults{.delay_ms = 50});
    ASSERT_TRUE(match.RunUntilRunning());
    Play(match, 120);
    // The code checked next is recorded during a rollback, so at least one must have happened.
    ASSERT_FALSE(match.players[0].loads.empty());
    EXPECT_EQ(match.players[0].input_in_rollback, GGPO_ERRORCODE_IN_ROLLBACK);
}

TEST(Peer2PeerBackend, ASilentPeerHoldsTheGameFifteenFramesAhead) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    Play(match, 10);
    match.pipe.SetCut(kPlayerIds[1], kPlayerIds[0], true);
    CounterGame& a = match.players[0];
    a.session->DoPoll(0, 0);  // what was already on its way
    // Read after the poll, because messages already in the pipe could still raise it; from here on
    // it stays fixed.
    const int32_t confirmed = a.peer->LastConfirmedFrame();
    GGPOErrorCode result = GGPO_OK;
    int32_t frames = 0;
    // The cap of 40 frames ends the loop should the session never refuse, and the check of the
    // result then fails.
    while (result == GGPO_OK && frames < 40) {
        match.clock.AdvanceMs(kTickMs);
        a.session->DoPoll(0, 0);
        result = a.Frame(1);
        frames += result == GGPO_OK;
    }
    EXPECT_EQ(result, GGPO_ERRORCODE_PREDICTION_THRESHOLD);
    // With a limit of 15 and frame 9 confirmed, frames 10 to 23 run on predictions and frame 24 is
    // refused.
    EXPECT_EQ(a.state.frame, confirmed + kGGPOMaxPredictionFrames);
}

// The peer falls silent: after the notice time the game hears of it, after
// the time-out the player is dropped and the game rolled back to that
// player's last input, going on with zero input for it.
TEST(Peer2PeerBackend, ASilentPeerIsDroppedAndTheGameRolledBackToItsLastInput) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    Play(match, 30);
    match.pipe.SetCut(kPlayerIds[1], kPlayerIds[0], true);
    CounterGame& a = match.players[0];
    // Drops the handshake's events and earlier loads, so the counts below hold only what the
    // silence causes.
    a.events.clear();
    a.loads.clear();

    int32_t ticks = 0;
    // The result of each frame is ignored, since the game may reach its prediction limit before
    // the notice comes; the clock and the polls go on regardless.
    while (a.events.empty() && ticks++ < 200) {
        match.clock.AdvanceMs(kTickMs);
        a.session->DoPoll(0, 0);
        a.Frame(1);
    }
    ASSERT_EQ(a.events.size(), 1u);
    EXPECT_EQ(a.events[0].code, GGPO_EVENTCODE_CONNECTION_INTERRUPTED);
    EXPECT_EQ(a.events[0].player, 2);
    // The time left after the notice: it comes after 1000 ms of silence and the drop after 8000
    // ms.
    EXPECT_EQ(a.events[0].disconnect_timeout, 7000);
    // From the last message that arrived, in whole ticks.
    EXPECT_GT(ticks * kTickMs, 1000);
    EXPECT_LT(ticks * kTickMs, 1000 + 3 * kTickMs);

    // The tick count carries on from the first loop, so it still measures from the cut. No frames
    // are played here, so the drop and its rollback come from polling alone.
    while (a.EventCodes().size() < 2 && ticks++ < 1000) {
        match.clock.AdvanceMs(kTickMs);
        a.session->DoPoll(0, 0);
    }
    ASSERT_EQ(a.EventCodes(), (std::vector<GGPOEventCode>{GGPO_EVENTCODE_CONNECTION_INTERRUPTED,
                                                          GGPO_EVENTCODE_DISCONNECTED_FROM_PEER}));
    EXPECT_EQ(a.events[1].player, 2);
    EXPECT_GT(ticks * kTickMs, 8000);
    EXPECT_LT(ticks * kTickMs, 8000 + 3 * kTickMs);
    ASSERT_EQ(a.loads.size(), 1u);
    EXPECT_EQ(a.loads[0].cause, GGPO_ROLLBACK_DISCONNECT);
    // Back to the peer's last input, which still counts; zero after it.
    const int32_t last = a.state.frame - a.loads[0].frames_back;
    // From frame 20 on the peer's input is no longer zero: 20 / 8 * 8 gives 16. Had the game kept
    // repeating the last input, the frame after it would hold that value, so the zero found there
    // shows the change. Both players' inputs lie back to back in a frame, which puts the peer's
    // first byte at the offset of one input size.
    ASSERT_GE(last, 20);
    EXPECT_EQ(a.frame_inputs[size_t(last)][kTestInputSize], InputAt(1, last));
    EXPECT_NE(InputAt(1, last), 0);
    EXPECT_EQ(a.frame_inputs[size_t(last) + 1][kTestInputSize], 0);

    EXPECT_EQ(a.Frame(1), GGPO_OK);
    // Bit 1 stands for player 2, one less than its handle.
    EXPECT_EQ(a.disconnect_flags, 1 << 1);
    EXPECT_EQ(a.session->DisconnectPlayer(2), GGPO_ERRORCODE_PLAYER_DISCONNECTED);
}

TEST(Peer2PeerBackend, TheLocalPlayerLeavingDropsThePeerWhereTheGameStands) {
    SessionMatch match;
    ASSERT_TRUE(match.RunUntilRunning());
    Play(match, 20);
    CounterGame& a = match.players[0];
    a.events.clear();
    a.loads.clear();
    EXPECT_EQ(a.session->DisconnectPlayer(1), GGPO_OK);
    // No state is loaded: the peer is dropped at the current frame, unlike after a time-out, where
    // the game goes back to the peer's last input.
    EXPECT_TRUE(a.loads.empty());
    EXPECT_EQ(a.EventCodes(), std::vector<GGPOEventCode>{GGPO_EVENTCODE_DISCONNECTED_FROM_PEER});
    // Leaving as the local player has already dropped the peer, so dropping it again by its own
    // handle is refused.
    EXPECT_EQ(a.session->DisconnectPlayer(2), GGPO_ERRORCODE_PLAYER_DISCONNECTED);

    // The other side hears the request to leave with the next inputs.
    CounterGame& b = match.players[1];
    b.events.clear();
    Play(match, 5);
    EXPECT_EQ(b.EventCodes(), std::vector<GGPOEventCode>{GGPO_EVENTCODE_DISCONNECTED_FROM_PEER});
    EXPECT_EQ(b.events.at(0).player, 1);
}

}  // namespace
