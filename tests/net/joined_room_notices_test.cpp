// Notices to members of the joined room, the owner's touch and the room
// notice that removes this machine.
#include <gtest/gtest.h>

#include "joined_room_fixture.h"
#include "net/matchmaking/lobby_layer.h"
#include "net/matchmaking/session_update_requests.h"
#include "net/net_room_state.h"
#include "services/lobby_data.h"

namespace {

class JoinedRoomNotices : public JoinedRoomTest {
protected:
    // Ticks the table until its line settles; the frames it waited between sends.
    std::vector<int32_t> RunLine(JoinedRoomNoticeTable& table, JoinedRoomMemberList& members, int32_t line) {
        // Only frames in kNoticeWaiting are counted, so the time a send spends on its worker does
        // not enter a gap. The line is read before Tick and again after it, and a gap closes on a
        // new send or on failure. The line has to be the one active line: the loop runs until
        // nothing is active, and a failed line would add a gap in each further frame.
        std::vector<int32_t> gaps;
        int32_t waited = 0;
        EXPECT_TRUE(StorePumpUntil([&] {
            const int32_t sends = table.Line(line).send_count;
            if (table.Line(line).state == kNoticeWaiting) ++waited;
            table.Tick(members);
            if (table.Line(line).send_count != sends || table.Line(line).state == kNoticeLineFailed) {
                gaps.push_back(waited);
                waited = 0;
            }
            return !table.AnyActive();
        }));
        return gaps;
    }
    NpAccountIdRecord Account(uint64_t id) { return NpAccountIdRecord_FromId(id, kJoinedRoomPlatform); }
};

TEST_F(JoinedRoomNotices, ANoticeToAMemberWhoStaysIsSentFiveTimesThenFails) {
    Create();
    LobbyClient& other = service_.Other(2);
    int32_t received = 0;
    other.SetEventHandlers(LobbyEventHandlers{nullptr, nullptr, [&](const LobbyChatMessage&) { ++received; },
                                              nullptr, nullptr});
    ASSERT_TRUE(StoreEnterLobby(other, GameSession_CurrentLobby()));
    JoinedRoomMemberList members;
    const int32_t index = members.Add(Account(other.UserId()));
    JoinedRoomNoticeTable table;
    EXPECT_EQ(table.Send(kOwner, room_.SessionId(), Account(other.UserId()), 0, 7, members), 0);
    // The same notice again while it runs sends nothing more.
    EXPECT_EQ(table.Send(kOwner, room_.SessionId(), Account(other.UserId()), 0, 7, members), 0);
    EXPECT_EQ(table.Active().size(), 1u);
    const int32_t line = table.Active().front();
    // Four gaps end in a resend and the fifth in the failure; with the first send that makes the
    // five messages awaited below.
    EXPECT_EQ(RunLine(table, members, line), (std::vector<int32_t>(5, kNoticeResendFrames)));
    EXPECT_EQ(table.Line(line).result, kNoticeFailed);
    EXPECT_EQ(members.Mark(index), kJoinedRoomMarkNoticeFailed);
    EXPECT_TRUE(StorePumpUntil([&] { return received == 5; }));
    // A member who leaves ends the line quietly.
    table.Send(kOwner, room_.SessionId(), Account(other.UserId()), 0, 8, members);
    const int32_t second = table.Active().front();
    // Removal comes before the line runs: a recipient missing from the list ends it as done with
    // result 0, where one still listed ends in failure.
    members.Remove(other.UserId());
    RunLine(table, members, second);
    EXPECT_EQ(table.Line(second).state, kNoticeDone);
    EXPECT_EQ(table.Line(second).result, 0);
    // The handler captures the local received by reference and the client outlives this test body,
    // so it has to be detached before returning.
    other.SetEventHandlers(LobbyEventHandlers{});
}

TEST_F(JoinedRoomNotices, TheSeventeenthNoticeTakesTheOldestLineAndTheRingKeepsThirty) {
    Create();
    JoinedRoomMemberList members;
    JoinedRoomNoticeTable table;
    // No Tick runs between the sends, so none of the lines finishes. Accounts 1 to 16 fill the
    // sixteen lines, and the seventeenth send replaces the line of account 1, which leaves 2 to
    // 17, oldest first.
    for (uint64_t n = 1; n <= 17; ++n) {
        members.Add(Account(n));
        table.Send(kOwner, room_.SessionId(), Account(n), 0, 0, members);
    }
    ASSERT_EQ(table.Active().size(), size_t(kNoticeLines));
    std::vector<uint64_t> recipients;
    for (int32_t line : table.Active()) recipients.push_back(table.Line(line).recipient.account_id);
    std::vector<uint64_t> expected;
    for (uint64_t n = 2; n <= 17; ++n) expected.push_back(n);
    EXPECT_EQ(recipients, expected);
    // The ring holds each value-0 recipient once; the 31st overwrites the first.
    table.Send(kOwner, room_.SessionId(), Account(5), 1, 0, members);
    // Seventeen value-0 recipients are in the ring already and these 14 bring it to 31, one more
    // than its 30 places, so account 1 drops out and 2 to 31 remain. The value-1 send to account 5
    // must not take a place, or account 2 would be gone as well.
    for (uint64_t n = 18; n <= 31; ++n) table.Send(kOwner, room_.SessionId(), Account(n), 0, 0, members);
    EXPECT_FALSE(table.InRing(Account(1)));
    EXPECT_TRUE(table.InRing(Account(2)));
    EXPECT_TRUE(table.InRing(Account(31)));
    table.ClearLines();
    // The cancelled sends' workers end before the store goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TEST_F(JoinedRoomNotices, TheOwnerTouchesEveryIntervalAndStopsAfterFiveFailures) {
    Create();
    std::vector<int32_t> starts;
    // Frames run without pause, except while a touch runs on its worker.
    for (int32_t frame = 1; frame < 10 * kRoomTouchFrames && room_.TouchError() == 0; ++frame) {
        const RoomTouchState before = room_.TouchState();
        room_.Tick();
        if (before == RoomTouchState::Armed && room_.TouchState() == RoomTouchState::Running) starts.push_back(frame);
        if (room_.TouchState() == RoomTouchState::Running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(room_.TouchError(), kRoomTouchStopped);
    EXPECT_EQ(room_.TouchState(), RoomTouchState::Off);
    ASSERT_EQ(starts.size(), 5u);
    // The first touch starts one frame after a full interval. Later gaps have just a lower bound,
    // since the number of frames a touch spends running is not fixed.
    EXPECT_EQ(starts[0], kRoomTouchFrames + 1);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], kRoomTouchFrames);
}

TEST_F(JoinedRoomNotices, OnlyTheOwnersNoticeForThisLobbyRemovesThisMachine) {
    LobbyClient& owner = service_.Other(2);
    LobbyClient& member = service_.Other(3);
    const uint64_t lobby = StoreMakeLobby(owner, 4);
    owner.SetLobbyData(lobby, "RoomSearchKey_MaxMemberNum", "4");
    owner.SetLobbyData(lobby, "RoomPropertyKey_OwnerId", std::to_string(owner.UserId()));
    ASSERT_TRUE(StoreRefreshLobby(owner, lobby));
    ASSERT_TRUE(StoreEnterLobby(member, lobby));
    NetRoomState netRoom;
    netRoom.state = kNetRoomJoined;
    room_.SetRoomState(&netRoom);
    ASSERT_TRUE(room_.PrepareJoin());
    room_.JoinRequest()->SetCaller(this);
    room_.JoinRequest()->SetSessionId(std::to_string(lobby));
    ASSERT_TRUE(room_.StartJoin());
    Settle();
    ASSERT_EQ(room_.State(), kJoinedRoomIn) << room_.Error();
    EXPECT_FALSE(room_.OwnsRoom());
    // The owner, the other member and this machine, each once.
    EXPECT_EQ(room_.Members().Count(), 3);
    EXPECT_EQ(heard_.owner, owner.UserId());
    const uint64_t own = StoreSdk_Lobby()->UserId();
    // Sends a notice and waits until this machine has taken it.
    const auto send = [&](LobbyClient& from, uint64_t lobbyField) {
        // The lobby written inside the notice can differ from the lobby it is sent through, which
        // is how a notice naming another lobby is made.
        const auto bytes = SessionNotice_Encode(lobbyField, own);
        bool taken = false;
        LobbyEvents_SubscribeChat(99, [&](const LobbyChatMessage& m) { taken = taken || m.sender == from.UserId(); });
        ASSERT_TRUE(from.SendLobbyChatMsg(lobby, bytes.data(), bytes.size()));
        ASSERT_TRUE(StorePumpUntil([&] { return taken; }));
        LobbyEvents_Unsubscribe(99);
    };
    // Each of these two breaks one condition: the first names the right lobby but comes from a
    // plain member, the second comes from the owner but names another lobby. They must precede the
    // valid notice, which ends the joined state they are checked against.
    send(member, lobby);
    send(owner, lobby + 1);
    EXPECT_EQ(netRoom.state, kNetRoomJoined);
    send(owner, lobby);
    EXPECT_EQ(netRoom.state, kNetRoomFailed);
    EXPECT_EQ(netRoom.error, kRoomRequestGone);
    // A member who did not make the room never touches it.
    for (int32_t frame = 0; frame < kRoomTouchFrames + 10; ++frame) room_.Tick();
    // An owner's first touch starts at frame kRoomTouchFrames + 1, so running 10 frames past the
    // interval is enough to show that none is armed here.
    EXPECT_EQ(room_.TouchState(), RoomTouchState::Off);
}

}  // namespace
