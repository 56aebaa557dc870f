// The player-match room fuzz target's entry in the ordinary run: a room as
// its owner publishes it, and crafted ones (text that is not hexadecimal, a
// rules part of the wrong length, a record cut short) go through it, each
// listing as a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "online/rooms/player_match_room_list.h"
#include "online/rooms/session_data.h"
#include "services/game_session_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The target's input: the split byte, then the two keys' texts.
std::vector<uint8_t> Input(const std::string& first, const std::string& second) {
    std::string padded = first;
    while (padded.size() % 8 != 0) padded.push_back(' ');
    std::vector<uint8_t> input = {uint8_t(padded.size() / 8)};
    input.insert(input.end(), first.begin(), first.end());
    input.insert(input.end(), padded.size() - first.size(), uint8_t(' '));
    input.insert(input.end(), second.begin(), second.end());
    return input;
}

std::string Hex(const std::vector<uint8_t>& bytes) { return Session_HexText(bytes.data(), bytes.size()); }

TEST(PlayerMatchRoomFuzz, PublishedAndCraftedRoomsEachListAsARow) {
    NetRoomSetting setting;
    setting.SetName("Alpha", "");
    setting.rule3 = 2;
    std::vector<uint8_t> block1, block2;
    NetSessionData_Encode(setting, &block1, &block2);
    // A rules part that reads to 201 bytes instead of 202.
    const NetRoomSetting other;
    std::vector<uint8_t> wrong;
    {
        std::string rules;
        other.EncodeParts(&rules, nullptr);
        rules.resize(rules.size() - 4);
        rules += "AAA=";
        wrong = {uint8_t(rules.size() >> 8), uint8_t(rules.size())};
        wrong.insert(wrong.end(), rules.begin(), rules.end());
    }
    std::vector<uint8_t> cut(block1.begin(), block1.begin() + long(block1.size() / 2));
    const std::vector<std::vector<uint8_t>> inputs = {
        Input(Hex(block1), Hex(block2)),
        Input("zz" + Hex(block1), Hex(block2)),
        Input(Hex(block1).substr(1), Hex(block2)),
        Input(Hex(wrong), Hex(block2)),
        Input(Hex(cut), Hex(block2)),
        Input("", ""),
    };
    for (const std::vector<uint8_t>& input : inputs) EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
}

}  // namespace
