// Reading a player session: the request needs its buffer, the two custom-data
// blocks another player wrote into the lobby follow the flags word, and text
// that is not whole hexadecimal or does not fit is no answer.
#include "net/matchmaking/player_session_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/game_session_requests.h"
#include "store_test_service.h"

namespace {

class PlayerSessionRead : public StoreServiceTest {};

TEST_F(PlayerSessionRead, NeedsItsBufferAndTakesOnlyWholeBlocksThatFit) {
    LobbyClient& owner = service_.Other(2);
    const uint64_t lobby = StoreMakeLobby(owner, 2);
    const auto read = [&](const std::string& first, const std::string& second, std::vector<uint8_t>* data) {
        EXPECT_TRUE(owner.SetLobbyData(lobby, "RoomSearchKey_CustomData1", first));
        EXPECT_TRUE(owner.SetLobbyData(lobby, "RoomSearchKey_CustomData2", second));
        EXPECT_TRUE(StoreRefreshLobby(owner, lobby));
        GetPlayerSessionRequest request;
        request.SetSessionId(std::to_string(lobby));
        request.AllocateData();
        const int32_t state = StoreRunRequest(request);
        if (data) *data = request.Data();
        request.Finish();
        return state;
    };
    {
        GetPlayerSessionRequest unready;
        unready.SetSessionId(std::to_string(lobby));
        EXPECT_EQ(StoreRunRequest(unready), kWebApiCannotStart) << "no buffer to read into";
    }
    std::vector<uint8_t> data;
    ASSERT_EQ(read("0102ab", "ff", &data), kWebApiSuccess);
    ASSERT_EQ(data.size(), kPlayerSessionDataBytes);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 7), (std::vector<uint8_t>{0, 6, 1, 2, 0xab, 0xff, 0}));
    struct Case {
        std::string first, second;
    };
    const Case refused[] = {
        {"012", "00"},                                                      // an odd number of digits
        {"01zz", "00"},                                                     // not hexadecimal
        {std::string(2 * kSessionCustomDataBytes + 2, 'c'), "00"},          // longer than a block
        {std::string(2 * 600, 'c'), std::string(2 * 600, 'd')},             // the two do not fit
    };
    for (const Case& c : refused) EXPECT_EQ(read(c.first, c.second, nullptr), kWebApiDataMissing) << c.first.size();
}

}  // namespace
