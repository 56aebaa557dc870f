// The lobby data fuzz target's entry in the ordinary run: a whole room
// record and every cut of it go through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/rooms/room_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(RoomLobbyDataFuzz, WholeAndCutRecordsGoThrough) {
    const NetRoomInfo kept = g_NetRoomInfo;
    g_NetRoomInfo.Reset();
    g_NetRoomInfo.connectionLimit = 3;
    g_NetRoomInfo.lobbyFlag = 1;
    g_NetRoomInfo.avoidPreviousOpponent = 1;
    g_NetRoomInfo.previousOpponent = 42;
    std::vector<uint8_t> bytes = {0x29, 0x41};
    NetRoomInfo_Encode(&bytes);
    g_NetRoomInfo = kept;
    for (size_t size = 0; size <= bytes.size(); ++size) EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), size), 0);
}

}  // namespace
