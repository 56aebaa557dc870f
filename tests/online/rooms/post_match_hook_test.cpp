// The winner demo's view of the room's fighters over a room of machines in
// memory: a guest whose host fell silent during the battle counts its
// partner gone, whichever member fought beside it.
#include <gtest/gtest.h>

#include "lobby_machines.h"
#include "online/rooms/postmatch/post_match_hook.h"

namespace {

using namespace lobby_machines;

TEST(PostMatchHook, AGuestThatLostItsHostInTheBattleSeesBothFighterPlacesLeft) {
    LobbyRoom room;
    room.Host().Lobby().Start(kLobbyStartHost, 0);
    room.Enter(0, kLobbyStartGuest, 0);
    NetLobbyState& guest = room.Guest(0).Lobby();
    ASSERT_GT(room.RunUntil([&] { return guest.Phase() == kLobbyInRoom; }, 600), 0);
    guest.EnterBattleStarted();
    room.RunUntil([] { return false; }, 10);
    EXPECT_FALSE(NetPostMatch_FighterLeft(guest, 0)) << "the host still answers";
    room.filter = [](uint64_t from, uint64_t, const NetRecvDatagram&) { return from != kHost; };
    ASSERT_GT(room.RunUntil([&] { return guest.Phase() == kLobbyError; }, 600), 0);
    ASSERT_EQ(guest.ErrorCode(), kLobbyErrorHostLost);
    EXPECT_TRUE(NetPostMatch_FighterLeft(guest, 0));
    EXPECT_TRUE(NetPostMatch_FighterLeft(guest, 1));
}

}  // namespace
