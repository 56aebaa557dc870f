// The received room setting message's fuzz target in the ordinary run: the
// owner's message as the room sends it, and crafted ones (a body cut short,
// a rules part of the wrong length, a length beyond the message) go through
// it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/rooms/room_message.h"
#include "net/rooms/room_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> SettingMessage(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    RoomMessage_Build(RoomMessage(114, {0, 7}, {body}), &out);
    return out;
}

TEST(RoomSettingMessageFuzz, TheOwnersMessageAndCraftedOnesGoThrough) {
    NetRoomSetting setting;
    setting.SetName("Dusk Owner", "");
    setting.rule3 = 4;
    std::vector<uint8_t> body;
    setting.Encode(kRoomSettingRules | kRoomSettingName, &body);
    const std::vector<uint8_t> whole = SettingMessage(body);
    ASSERT_FALSE(whole.empty());
    RoomMessage read;
    ASSERT_TRUE(RoomMessage_Read(whole.data(), whole.size(), &read));
    NetRoomSetting decoded;
    ASSERT_TRUE(decoded.Decode(read.bytes[0].data(), read.bytes[0].size()));
    EXPECT_STREQ(decoded.name, "Dusk Owner");
    EXPECT_EQ(decoded.rule3, 4);

    std::vector<std::vector<uint8_t>> inputs = {whole};
    std::vector<uint8_t> cut(body.begin(), body.begin() + long(body.size() / 2));
    inputs.push_back(SettingMessage(cut));
    std::vector<uint8_t> shortRules = body;
    shortRules[3] = uint8_t(shortRules[3] - 4);  // the rules part's length four short
    inputs.push_back(SettingMessage(shortRules));
    std::vector<uint8_t> beyond = whole;
    beyond.resize(beyond.size() - 3);
    inputs.push_back(beyond);
    inputs.push_back({0, 114});
    for (const std::vector<uint8_t>& input : inputs) EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

}  // namespace
