// A room's published setting: its two blocks read back, and what another
// machine could publish instead is refused whole, through the decoder the
// join and the room list use (and the fuzz targets' entries over the same
// inputs).
#include "online/rooms/session_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/game_session_requests.h"
#include "services/lobby_data.h"

// Encodes a room setting into its two blocks, then damages copies of them one way at a time and
// expects the decoder to refuse each. The hexadecimal decoder for custom data is checked at its
// size limit. The last test hands raw inputs to the fuzz entry declared here, which by libFuzzer's
// convention returns 0, so the test mainly shows that none of these inputs crashes the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct Blocks {
    std::vector<uint8_t> setting, name;
};

Blocks Published(const char* roomName) {
    NetRoomSetting room;
    room.SetName(roomName, "");
    room.rule18 = 4;
    Blocks blocks;
    NetSessionData_Encode(room, &blocks.setting, &blocks.name);
    return blocks;
}

TEST(SessionData, ARoomsBlocksReadBackAndBrokenOnesAreRefusedWhole) {
    const Blocks good = Published("Room 1");
    ASSERT_FALSE(good.setting.empty());
    ASSERT_FALSE(good.name.empty());
    NetRoomSetting read;
    ASSERT_TRUE(NetSessionData_Decode(good.setting.data(), good.setting.size(), good.name.data(), good.name.size(),
                                      &read));
    EXPECT_STREQ(read.name, "Room 1");
    EXPECT_EQ(read.rule18, 4);

    struct Case {
        const char* what;
        std::vector<uint8_t> setting, name;
    };
    std::vector<uint8_t> longer = good.setting;
    longer[1] += 2;  // the length says more than the block holds
    std::vector<uint8_t> shortened = good.name;
    // Four Base64 characters carry three bytes, so the text still consists of whole groups and
    // only its decoded size is wrong: 30 bytes instead of 33.
    shortened[1] -= 4;  // a name part that decodes to fewer than 33 bytes
    std::vector<uint8_t> notBase64 = good.setting;
    notBase64[5] = '!';
    const Case cases[] = {
        {"no blocks", {}, {}},
        {"a length past the block", longer, good.name},
        {"a name of the wrong size", good.setting, shortened},
        {"not Base64", notBase64, good.name},
        {"only a length", {0xFF, 0xFF}, good.name},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a decoder that wrote the name before it had checked both
        // blocks would be caught: a refusal must leave "kept" in place.
        NetRoomSetting kept;
        kept.SetName("kept", "");
        EXPECT_FALSE(NetSessionData_Decode(c.setting.data(), c.setting.size(), c.name.data(), c.name.size(), &kept))
            << c.what;
        EXPECT_STREQ(kept.name, "kept") << c.what;
    }
}

TEST(SessionData, CustomDataTextIsWholeHexadecimalWithinABlock) {
    std::vector<uint8_t> bytes;
    struct Case {
        std::string text;
        bool whole;
        size_t size;
    };
    // 2048 digits make 1024 bytes, the limit, and 2050 would make 1025. One vector serves the
    // cases in turn, so a size of 0 after a refusal also shows that the bytes of the case before
    // were cleared.
    const Case cases[] = {
        {"", true, 0},          {"00ff", true, 2},        {"0aF", false, 0},
        {"0g", false, 0},       {std::string(2048, 'a'), true, 1024},
        {std::string(2050, 'a'), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex_DecodeExact(c.text, kSessionCustomDataBytes, &bytes), c.whole) << c.text.size();
        EXPECT_EQ(bytes.size(), c.size) << c.text.size();
    }
}

TEST(SessionData, TheDecoderFuzzEntryHoldsOnHostileTexts) {
    const Blocks good = Published("Room 1");
    const std::string hex1 = Session_HexText(good.setting.data(), good.setting.size());
    const std::string hex2 = Session_HexText(good.name.data(), good.name.size());
    std::vector<std::string> inputs;
    // The leading byte counts the text after it in units of 16 characters, which is why the text
    // is cut down to a multiple of 16.
    inputs.push_back(std::string(1, char(hex1.size() / 16)) + hex1.substr(0, hex1.size() / 16 * 16));
    inputs.push_back(std::string(1, char(255)) + std::string(5000, '0'));
    inputs.push_back(std::string(1, char(1)) + "ffff" + std::string(12, '0') + hex2);
    // Steps of 17 reach both 0 and 255, which makes 16 inputs with the same text behind a
    // different leading byte.
    for (int b = 0; b < 256; b += 17) inputs.push_back(std::string(1, char(b)) + hex1 + hex2);
    for (const std::string& input : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
}

}  // namespace
