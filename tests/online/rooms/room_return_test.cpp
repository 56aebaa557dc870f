// The room after a battle whose start the host cancelled, over machines in
// memory: a player lost while both players were ready closes the room's
// start on every machine, and the way back into the room ends that mark, so
// that the owner and the members who stayed go on in the room.
#include <gtest/gtest.h>

#include <vector>

#include "seated_room.h"

namespace {

using namespace lobby_machines;

TEST(RoomReturn, TheStartCancelledByALostPlayerEndsWithTheWayBackIntoTheRoom) {
    SeatedRoom seated;
    seated.Guest(0).SendEntryAction(1);
    seated.room.RunUntil([] { return false; }, 10);
    seated.Host().SendEntryAction(1);
    seated.room.RunUntil([] { return false; }, 10);
    ASSERT_TRUE(NetRoomQueue_BothReady(seated.Guest(1).PlayOrder()));
    // The ready guest's machine goes away; the host drops it and cancels.
    seated.room.Guest(0).lobby.reset();
    seated.room.filter = [](uint64_t from, uint64_t to, const NetRecvDatagram&) {
        return from != kGuests[0] && to != kGuests[0];
    };
    ASSERT_GT(seated.room.RunUntil([&] { return seated.Host().RoomClosed() && seated.Guest(1).RoomClosed(); }, 600),
              0);
    // The battle's end takes both who are left back into the room.
    seated.Host().EnterBattleReturn(kLobbyReturnToRoom);
    seated.Guest(1).EnterBattleReturn(kLobbyReturnToRoom);
    ASSERT_GT(seated.room.RunUntil(
                  [&] {
                      return seated.Host().Phase() == kLobbyInRoom && seated.Guest(1).Phase() == kLobbyInRoom;
                  },
                  600),
              0);
    EXPECT_FALSE(seated.Host().RoomClosed()) << "the owner would take its own room for lost";
    EXPECT_FALSE(seated.Guest(1).RoomClosed());
    EXPECT_EQ(Order(seated.Host()), (std::vector<int16_t>{0, 2}));
    EXPECT_EQ(Order(seated.Guest(1)), (std::vector<int16_t>{0, 2}));
}

}  // namespace
