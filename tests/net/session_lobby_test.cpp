// A lobby match: the joiner finds the owner in the members table and asks
// it to take it; both exchange selections and profiles, decide the sides,
// accept each other and record the match before it starts.
#include <gtest/gtest.h>

#include "files/byte_writer.h"
#include "net/net_online_data.h"
#include "session_nodes.h"

namespace {

// Runs the setup of a lobby match between two network managers in one process, over the in-memory
// bus. StartSearch begins a session on a machine, Run steps frames and checks its predicate before
// each one, and the tests write to the managers directly to accept the opponent, choose the draws
// or cut the exchange. One test follows the whole path from join request to match; others stop it
// at a single step and check the end reason. Both managers share the global online records, so a
// test that fills the local record has to reset it.
constexpr uint64_t kOwner = 100, kJoiner = 200;

struct Lobby : SessionNodes {
    Lobby() : SessionNodes({kOwner, kJoiner}) {
        for (auto& [id, node] : nodes) {
            node->manager.match_kind = kNetLobbyMatch;
            node->manager.lobby_mode = 1;
            // Both machines count into the same field, so a finished setup leaves it at 2. The
            // hook captures this, so a Lobby must stay where it was built.
            node->manager.Hooks().start_match_record = [this] {
                ++records_started;
                return 0;
            };
            // Reads record_answers at each poll, so a test can still withhold the answer after
            // construction.
            node->manager.Hooks().poll_match_record = [this](int32_t* result) {
                *result = 0;
                return record_answers;
            };
        }
        // Only machine 100 owns the lobby, which gives the joiner's search one owner to pick.
        owner().owns_lobby = true;
    }
    void Start() {
        owner().StartSearch(true);
        joiner().StartSearch(true);
    }
    // The opponent dialog on both machines: accept.
    void Accept() {
        // Moves ready_step from 1 to 2 and leaves other values alone, so tests can call this
        // before every frame without knowing when the dialog opens.
        for (NetManager* manager : {&owner(), &joiner()})
            if (manager->state == kNetMatchSetup && manager->ready_step == 1) manager->ready_step = 2;
    }
    bool BothAt(int32_t state) { return owner().state == state && joiner().state == state; }
    NetManager& owner() { return (*this)[kOwner].manager; }
    NetManager& joiner() { return (*this)[kJoiner].manager; }
    int records_started = 0;
    bool record_answers = true;
};

TEST(SessionLobbyJoin, AnOwnerThatNeverAnswersIsAskedElevenTimes) {
    Lobby lobby;
    lobby.joiner().StartSearch(true);
    // The owner was never started, and the cut drops all traffic as well. Frame counts datagrams
    // before it drops them, so sent_by still sees the requests.
    lobby.cut = true;
    std::vector<int> request_frames;
    for (int frame = 1; frame <= 1000 && lobby.joiner().state != kNetEnded; ++frame) {
        const int before = lobby.sent_by[kJoiner][kNetJoinRequest];
        lobby.Frame();
        if (lobby.sent_by[kJoiner][kNetJoinRequest] != before) request_frames.push_back(frame);
    }
    ASSERT_EQ(request_frames.size(), 11u);
    for (size_t i = 1; i < request_frames.size(); ++i) EXPECT_EQ(request_frames[i] - request_frames[i - 1], 60);
    EXPECT_EQ(lobby.joiner().state, kNetEnded);
    EXPECT_EQ(lobby.joiner().end_reason, 2);
}

TEST(SessionLobbyJoin, AnswerTwoKeepsTheJoinerAsking) {
    Lobby lobby;
    lobby.joiner().StartSearch(true);
    lobby.Run([&] { return lobby.joiner().state == kNetJoinWait; }, 5);  // the search picks the owner and asks
    ASSERT_EQ(lobby.joiner().state, kNetJoinWait);
    for (int round = 0; round < 3; ++round) {
        lobby.bus.in_flight.clear();
        // A hand-built answer: the type in byte 0, the owner's id in bytes 1 to 8 and the answer
        // value in byte 9.
        std::vector<uint8_t> answer(kNetJoinAnswerBytes);
        ByteWriter w(answer.data(), answer.size());
        w.U8(kNetJoinAnswer);
        w.BeU64(kOwner);
        w.U8(2);
        NetRecvDatagram datagram = DatagramFrom(kOwner, answer);
        lobby.joiner().HandleJoinAnswer(datagram);
        EXPECT_EQ(lobby.joiner().state, kNetJoinWait);
        lobby.cut = true;
        // The count reaches 2 in the first round and 4 in the third, so answer 2 neither ends the
        // wait nor resets the retries. The limit of 100 frames leaves room for the 60 between two
        // requests.
        lobby.Run([&] { return lobby.joiner().retry_count > round + 1; }, 100);
        EXPECT_EQ(lobby.joiner().state, kNetJoinWait);
        EXPECT_EQ(lobby.joiner().retry_count, round + 2);
    }
}

TEST(SessionLobbyJoin, AMachineRefusesItsOwnRequest) {
    Lobby lobby;
    lobby.owner().StartSearch(true);
    lobby.owner().Update();
    std::vector<uint8_t> request = JoinRequestBytes(kOwner, kNetJoinRequestLobbyBytes);
    // The helper filled only bytes 0 to 8; this writes the owner's id once more, as eight bytes
    // from offset 21.
    ByteWriter w(request.data() + 11 + 10, 8);
    w.BeU64(kOwner);
    NetRecvDatagram datagram = DatagramFrom(kOwner, request);
    // Drops what the update sent, so the one datagram counted below is the answer.
    lobby.bus.in_flight.clear();
    lobby.owner().HandleJoinRequest(datagram);
    ASSERT_EQ(lobby.bus.in_flight.size(), 1u);
    EXPECT_EQ(lobby.bus.in_flight[0].bytes[9], 0);
    EXPECT_FALSE(lobby.owner().Relay().connected);
}

// Both side records are then the exchanged ones (as in a room match).
TEST(SessionLobbyJoin, BothReachTheMatchThroughEveryStep) {
    // Fills fields that the exchange carries and fields that it must not carry, so the side
    // records can be checked for both.
    SetPlayedLocalRecord();
    Lobby lobby;
    lobby.Start();
    lobby.Run([&] {
        lobby.Accept();
        return lobby.BothAt(kNetInMatch);
    }, 4000);
    ASSERT_TRUE(lobby.BothAt(kNetInMatch));
    EXPECT_EQ(lobby.records_started, 2);
    for (int32_t side = 0; side < 2; ++side) EXPECT_EQ(SideRecordProblem(g_NetOnlineSide[side]), "") << side;
    // The local record is global and outlives this test, so it is cleared for the next one.
    g_NetOnlineLocal.Reset();
    for (NetManager* manager : {&lobby.owner(), &lobby.joiner()}) {
        EXPECT_TRUE(manager->result_ready);
        EXPECT_TRUE(manager->setup_flags[0] && manager->setup_flags[1] && manager->setup_flags[2] &&
                    manager->setup_flags[3]);
        EXPECT_EQ(manager->Relay().local_side + manager->Relay().remote_side, 1);
    }
    EXPECT_NE(lobby.owner().Relay().local_side, lobby.joiner().Relay().local_side);
    // Equal serials: the greater id plays side 1.
    EXPECT_EQ(lobby.joiner().Relay().local_side, 1);
    EXPECT_EQ(lobby.owner().Relay().side0_serial, lobby.joiner().Relay().side0_serial);

    // The barrier: 1, 2 and 1 again each complete on both sides.
    for (int32_t n : {1, 2, 1}) {
        SCOPED_TRACE(n);
        bool owner_done = false, joiner_done = false;
        // Both barriers are stepped on every check and each result replaces the last, so a side
        // that finishes early has to go on reporting done until the other catches up.
        lobby.Run([&] {
            owner_done = lobby.owner().StepBarrier(n);
            joiner_done = lobby.joiner().StepBarrier(n);
            return owner_done && joiner_done;
        }, 200);
        EXPECT_TRUE(owner_done && joiner_done);
    }
}

// Unequal serials decide the sides, whatever the ids.
TEST(SessionLobbyJoin, TheGreaterSerialPlaysSideOne) {
    Lobby lobby;
    // The draws feed the random_draw hook. The owner's 9 beats the joiner's 8 although its id,
    // 100, is the lower one, so a choice by id would fail here.
    lobby[kOwner].draw = 9;
    lobby[kJoiner].draw = 8;
    lobby.Start();
    // Nobody accepts in this test; the sides are already decided when the owner reaches sub-state
    // 8.
    lobby.Run([&] { return lobby.owner().state == kNetMatchSetup && lobby.owner().sub_state == 8; }, 2000);
    EXPECT_EQ(lobby.owner().Relay().local_side, 1);
    EXPECT_EQ(lobby.owner().Relay().side0_serial, 8u);
}

// Cut at each step of the setup: each side ends with the reason of the wait
// it was in.
TEST(SessionLobbyJoin, AnExchangeCutAtAnyStepEndsWithItsReason) {
    struct Case {
        const char* step;
        std::function<bool(Lobby&)> cut_when;
        // An owner_reason of -1 leaves the owner out: its end is neither awaited nor checked.
        int32_t owner_reason, joiner_reason;
    };
    const Case cases[] = {
        {"before the join answer", [](Lobby& l) { return l.joiner().state == kNetJoinWait; }, -1, 2},
        {"before the selections", [](Lobby& l) { return l.joiner().Relay().connected; }, 2, 2},
        {"in the ready handshake", [](Lobby& l) { return l.owner().sub_state == 8 && l.joiner().sub_state == 8; }, 3, 3},
        {"in the final wait", [](Lobby& l) { return l.joiner().sub_state == 9; }, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Lobby lobby;
        lobby.Start();
        // The condition is tested between frames, so the cut takes effect before the next frame's
        // datagrams are delivered.
        lobby.Run([&] {
            lobby.Accept();
            return c.cut_when(lobby);
        }, 3000);
        lobby.cut = true;
        // Accepting goes on after the cut, so a dialog left open is not what ends the wait.
        lobby.Run([&] {
            lobby.Accept();
            return lobby.joiner().state == kNetEnded && (c.owner_reason < 0 || lobby.owner().state == kNetEnded);
        }, 3000);
        EXPECT_EQ(lobby.joiner().state, kNetEnded);
        EXPECT_EQ(lobby.joiner().end_reason, c.joiner_reason);
        if (c.owner_reason >= 0) {
            EXPECT_EQ(lobby.owner().state, kNetEnded);
            EXPECT_EQ(lobby.owner().end_reason, c.owner_reason);
        }
    }
}

TEST(SessionLobbyJoin, AMatchRecordThatNeverAnswersEndsWithReasonThree) {
    Lobby lobby;
    // The bus keeps delivering here; only the match record stays unanswered.
    lobby.record_answers = false;
    lobby.Start();
    lobby.Run([&] {
        lobby.Accept();
        return lobby.BothAt(kNetEnded);
    }, 6000);
    EXPECT_EQ(lobby.owner().end_reason, 3);
    EXPECT_EQ(lobby.joiner().end_reason, 3);
}

TEST(SessionLobbyJoin, PoorDisconnectRecords) {
    struct Case {
        uint64_t disconnects, matches;
        bool poor;
    };
    // The pairs sit on both sides of 20 percent: 39 of 200 is 19.5 percent and not poor, 40 of 200
    // is exactly 20 and poor. With 0 of 0 there is no ratio, and the result must be false.
    for (const Case& c : {Case{0, 0, false}, Case{19, 99, false}, Case{20, 99, true}, Case{19, 100, false},
                          Case{20, 100, true}, Case{39, 200, false}, Case{40, 200, true}}) {
        EXPECT_EQ(NetRecord_IsPoor(c.disconnects, c.matches), c.poor) << c.disconnects << "/" << c.matches;
    }
}

}  // namespace
