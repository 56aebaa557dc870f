// Reading a player session: the request needs its buffer, and the custom
// data another player wrote into the lobby fills it no further than its end.
#include "net/matchmaking/player_session_requests.h"

#include <gtest/gtest.h>

#include <string>

#include "store_test_service.h"

namespace {

class PlayerSessionRead : public StoreServiceTest {};

TEST_F(PlayerSessionRead, NeedsItsBufferAndStopsAtItsEnd) {
    LobbyClient& owner = service_.Other(2);
    const uint64_t lobby = StoreMakeLobby(owner, 2);
    // Three times what the buffer holds, written by someone else.
    ASSERT_TRUE(owner.SetLobbyData(lobby, "RoomSearchKey_CustomData1", std::string(3 * kPlayerSessionDataBytes * 2, 'c')));
    ASSERT_TRUE(StoreRefreshLobby(owner, lobby));

    GetPlayerSessionRequest read;
    read.SetSessionId(std::to_string(lobby));
    EXPECT_EQ(StoreRunRequest(read), kWebApiCannotStart) << "no buffer to read into";

    read.AllocateData();
    ASSERT_EQ(StoreRunRequest(read), kWebApiSuccess);
    const std::vector<uint8_t>& data = read.Data();
    ASSERT_EQ(data.size(), kPlayerSessionDataBytes);
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[1], 0x06);
    for (size_t i = 2; i < data.size(); ++i) ASSERT_EQ(data[i], 0xcc) << i;
    read.Finish();
}

}  // namespace
