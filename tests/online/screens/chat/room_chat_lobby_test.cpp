// The room chat over a room of three lobby sessions in memory (a host and
// two guests, ../../rooms/seated_room.h): a member's chat message goes to
// every member as message 101 and reaches the room's chat log through each
// machine's chat queue, sent by the member's account, and asks for its chat
// sound on that member's row; a category another member made up shows the
// fallback text and asks for nothing.
#include <gtest/gtest.h>

#include "../../rooms/seated_room.h"
#include "chat_fixture.h"
#include "online/rooms/lobby_session.h"
#include "online/screens/chat/room_chat_window.h"

namespace {

using namespace lobby_machines;

class RoomChatLobbyTest : public ChatTest {
protected:
    // The member rows whose chat sound was asked for, with the sound.
    std::vector<std::pair<int32_t, int32_t>> Requested() const {
        std::vector<std::pair<int32_t, int32_t>> asked;
        for (int32_t place = 0; place < kNetChatSoundPlaces; ++place)
            if (window.memberSounds.Slot(place).pending)
                asked.push_back({place, window.memberSounds.Slot(place).pendingSound});
        return asked;
    }

    NetRoomChatWindow window;
};

TEST_F(RoomChatLobbyTest, AMembersMessageReachesTheLogWithItsAccountAndItsSound) {
    SeatedRoom seated;
    window.Open();
    NetChatLog_Clear();
    seated.Guest(0).SendStamp(0, 2);
    seated.room.RunUntil([] { return false; }, 10);
    const NetChatLog& log = NetChatLog_Get();
    ASSERT_EQ(log.count, 3) << "one line from each of the three machines' queues";
    for (int32_t i = 0; i < log.count; ++i) {
        EXPECT_EQ(log.entries[size_t(i)].sender.accountId, kGuests[0]) << i;
        EXPECT_EQ(log.entries[size_t(i)].category, 0) << i;
        EXPECT_EQ(log.entries[size_t(i)].message, 2) << i;
    }
    const auto asked = Requested();
    ASSERT_EQ(asked.size(), 1u) << "the sender's row";
    EXPECT_EQ(asked[0].second, 2) << "the message's sound";

    window.memberSounds.Enable();
    seated.Guest(0).SendStamp(40, 0);
    seated.room.RunUntil([] { return false; }, 10);
    ASSERT_EQ(log.count, 6);
    EXPECT_EQ(log.entries[5].category, 40);
    EXPECT_STREQ(NetChatLog_MessageText(log.entries[5].category, log.entries[5].message), kChatFallback);
    EXPECT_TRUE(Requested().empty()) << "a made-up category plays nothing";
    window.Reset();
}

TEST_F(RoomChatLobbyTest, TwoMembersChattingInOneFrameBothAskForTheirSounds) {
    SeatedRoom seated;
    window.Open();
    seated.Guest(0).SendStamp(0, 0);
    seated.Guest(1).SendStamp(0, 2);
    seated.room.RunUntil([] { return false; }, 10);
    const auto asked = Requested();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].first, asked[1].first);
    EXPECT_EQ(asked[0].second + asked[1].second, 1 + 2) << "each its own message's sound";
    window.Reset();
}

}  // namespace
