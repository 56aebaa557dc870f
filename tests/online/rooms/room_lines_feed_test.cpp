// The room's member lines read from the lobby sessions of a host and two
// guests in memory: every member's line with its state and the ready mark
// of its place, a member that goes silent gone from the host's lines within
// its 480-frame time-out, and a guest whose host goes silent losing its
// room (which the player-match visit leaves with its message).
#include <gtest/gtest.h>

#include "online/rooms/room_lines_feed.h"
#include "seated_room.h"

namespace {

using namespace lobby_machines;

constexpr int32_t kMemberTimeOut = 480;

int32_t MemberLines(const NetLobbyState& lobby) {
    std::array<NetRoomBlink, 2> blinks{};
    int32_t members = 0;
    for (const NetRoomMemberLine& line : NetRoomLines_Build(NetRoomLines_FromLobby(lobby, nullptr), blinks).lines)
        members += line.kind == kMemberLineMember;
    return members;
}

TEST(RoomLinesFeed, EveryMembersLineThenASilentMemberGoesAndASilentHostEndsTheRoom) {
    SeatedRoom seated;
    for (int m = 0; m < 3; ++m) {
        const NetLobbyState& lobby = seated.room.machines[size_t(m)]->Lobby();
        std::array<NetRoomBlink, 2> blinks{};
        const NetRoomLines lines = NetRoomLines_Build(NetRoomLines_FromLobby(lobby, nullptr), blinks);
        for (int32_t at = 0; at < 3; ++at) {
            EXPECT_EQ(lines.lines[size_t(at)].kind, kMemberLineMember) << m << " " << at;
            EXPECT_EQ(lines.lines[size_t(at)].slot, at) << "the order of play 0 1 2";
            EXPECT_EQ(lines.lines[size_t(at)].local, at == m ? 1 : 0) << m << " " << at;
            EXPECT_EQ(lines.lines[size_t(at)].status, 3) << "in the room, not ready";
        }
        EXPECT_EQ(lines.fighters[0].member, 0);
        EXPECT_EQ(lines.fighters[1].member, 1);
    }

    // The second guest goes silent.
    seated.room.filter = [](uint64_t from, uint64_t, const NetRecvDatagram&) { return from != kGuests[1]; };
    const int32_t frames = seated.room.RunUntil(
        [&] { return MemberLines(seated.Host()) == 2 && MemberLines(seated.Guest(0)) == 2; }, kMemberTimeOut + 60);
    EXPECT_GT(frames, 0) << "its line stayed";

    // Then the host: the remaining guest loses its room.
    seated.room.filter = [](uint64_t from, uint64_t, const NetRecvDatagram&) {
        return from != kGuests[1] && from != kHost;
    };
    EXPECT_GT(seated.room.RunUntil([&] {
        return seated.Guest(0).LinkLossReason() != 0 || seated.Guest(0).Phase() == kLobbyError;
    }, kMemberTimeOut + 60), 0);
}

}  // namespace
