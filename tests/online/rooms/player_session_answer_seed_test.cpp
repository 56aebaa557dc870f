// The player-session answer fuzz target's entry on answers that once were
// trouble: a flags word alone, lengths past the end, a good answer cut short
// at every byte.
#include <gtest/gtest.h>

#include <vector>

#include "online/rooms/session_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
TEST(PlayerSessionAnswerSeeds, ShortAndOverlongAnswersNeitherCrashNorOverwrite) {
    NetRoomSetting room;
    room.SetName("Room 1", "");
    std::vector<uint8_t> good;
    room.Encode(kRoomSettingRules | kRoomSettingName, &good);
    NetRoomSetting read;
    EXPECT_TRUE(NetPlayerSession_ReadResponse(good.data(), good.size(), &read));
    EXPECT_STREQ(read.name, "Room 1");
    for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_EQ(LLVMFuzzerTestOneInput(good.data(), cut), 0) << cut;
    const std::vector<uint8_t> hostile[] = {{0, 6}, {0, 6, 0xFF, 0xFF}, {0xFF, 0xFF, 0, 1, 'A'}, {0, 2, 0, 0}};
    for (const std::vector<uint8_t>& answer : hostile)
        EXPECT_EQ(LLVMFuzzerTestOneInput(answer.data(), answer.size()), 0);
}
}  // namespace
