/*
 * Checks the room predicates twice over: first as plain functions on hand-filled values, then as
 * methods of one host's lobby state that is started, restarted with other flags and sent into
 * battle entry. The second half depends on its order, since each expectation reads the state the
 * calls before it left behind.
 */
#include "online/rooms/room_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "lobby_machines.h"

namespace {

TEST(RoomQueries, TheBattlePredicatesByStateRoleAndSubKind) {
    const struct {
        int32_t state, role, subKind;
        uint8_t flag;
        bool roleOne, subKindTwoThree;
    } cases[] = {
        {23, 1, 2, 1, false, false},  // a state outside the battle ones, whatever else
        {23, 0, 3, 0, false, false},
        {-2, 1, 2, 1, false, false},
        {10, 0, 2, 0, false, true},  // role 0: the sub-kind alone
        {10, 0, 1, 1, false, false},
        {19, 1, 0, 1, true, false},  // role 1 with the flag
        {26, 1, 3, 0, true, true},
        {27, 1, 1, 0, false, false},
    };
    // Role 1 needs the flag or a sub-kind of 2 or 3: state 19 passes with the flag and sub-kind 0,
    // 26 without the flag but sub-kind 3, and 27 has neither.
    for (const auto& c : cases) {
        NetRoomValues values;
        values.state = c.state, values.role = c.role, values.subKind = c.subKind, values.flagByte = c.flag;
        const std::string what = std::to_string(c.state) + " " + std::to_string(c.role) + " " + std::to_string(c.subKind);
        EXPECT_EQ(NetMode_HasRoleOne(values), c.roleOne) << what;
        EXPECT_EQ(NetMode_HasSubKindTwoThree(values), c.subKindTwoThree) << what;
    }
    // The argument is one above the sub-kind, so 1 means sub-kind 0 and gives false, while 2 is
    // the first true.
    for (int32_t plusOne = 0; plusOne <= 4; ++plusOne) EXPECT_EQ(NetRoom_SubKindAboveZero(plusOne), plusOne >= 2);
    NetRoomValues quiet;
    EXPECT_FALSE(NetRoom_IsBusy(quiet, false));
    EXPECT_TRUE(NetRoom_IsBusy(quiet, true));
    quiet.entryOffer = 1;
    EXPECT_TRUE(NetRoom_IsBusy(quiet, false));
    // Fresh values, so the battle phase alone has to make the room busy.
    NetRoomValues fighting;
    fighting.battlePhase = 4;
    EXPECT_TRUE(NetRoom_IsBusy(fighting, false));
}

TEST(RoomQueries, EntryHostAndOwnSlot) {
    using namespace lobby_machines;
    LobbyRoom room;
    NetLobbyState& lobby = room.Host().Lobby();
    EXPECT_FALSE(lobby.IsOwnSlot(kLobbyNoSlot)) << "even while this machine holds no slot";
    EXPECT_FALSE(lobby.IsEntryHost(false, false));
    lobby.Start(kLobbyStartHost, 0);
    EXPECT_TRUE(lobby.IsEntryHost(false, false));
    EXPECT_FALSE(lobby.IsEntryHost(true, false));
    EXPECT_FALSE(lobby.IsOwnSlot(kLobbyNoSlot));
    EXPECT_TRUE(lobby.IsOwnSlot(0));
    // Starting again on the same lobby replaces the first start's answer.
    lobby.Start(kLobbyStartHost | kLobbyStartEntryAsGuest, 0);
    EXPECT_FALSE(lobby.IsEntryHost(true, true));
    lobby.SendBattleEntry();
    EXPECT_EQ(lobby.StartFlags().bytes[4], 1) << "a host entering as a guest";
    EXPECT_FALSE(lobby.IsQuietOrLeft(9));
}

}  // namespace
