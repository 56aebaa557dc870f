// The room info fuzz target's entry on settings that are trouble for the
// row and the window: the defaults, every rule and member at both ends of
// the 16-bit words the wire carries, a name filling its field with tags in
// it, no member at all, every cut of such a setting and bytes of every
// value.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/rooms/room_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Wire(const NetRoomSetting& setting) {
    std::vector<uint8_t> bytes;
    setting.Encode(kRoomSettingRules | kRoomSettingName, &bytes);
    return bytes;
}

NetRoomSetting AtEnd(int16_t value) {
    NetRoomSetting s;
    for (int32_t* rule : {&s.rule0, &s.rule1, &s.rule2, &s.rule3, &s.memberLimit, &s.rule5, &s.slotWord, &s.rule7,
                          &s.rule8, &s.rule9, &s.rule10, &s.rule11, &s.rule12, &s.rule13, &s.rule14, &s.rule18})
        *rule = value;
    s.rule15 = s.rule16 = s.rule17 = int8_t(value);
    s.flag = 1;
    s.slotIds.fill(value);
    for (NetMemberSlotParam& slot : s.slots) {
        slot.kind = value;
        for (int32_t& word : slot.values) word = value;
    }
    std::memset(s.name, '%', sizeof s.name);
    std::memcpy(s.name, "%RED%<kg_return>", 16);
    s.owner = NpAccountIdRecord_FromId(UINT64_MAX, 0);
    s.roomId = UINT64_MAX;
    return s;
}

TEST(RoomInfoFuzzSeeds, HostileSettingsGoThroughTheRowAndTheWindow) {
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back(Wire(NetRoomSetting()));
    for (const int16_t value : {int16_t(-32768), int16_t(-1), int16_t(0), int16_t(12), int16_t(200), int16_t(32767)})
        inputs.push_back(Wire(AtEnd(value)));
    NetRoomSetting empty;
    empty.memberLimit = 0;
    empty.roomId = 1;
    inputs.push_back(Wire(empty));
    const std::vector<uint8_t> full = Wire(AtEnd(32767));
    for (size_t cut = 0; cut < full.size(); cut += 7) inputs.emplace_back(full.begin(), full.begin() + long(cut));
    std::vector<uint8_t> everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(uint8_t(b));
    inputs.push_back(everyByte);
    for (const std::vector<uint8_t>& input : inputs)
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
    // The extreme settings decode: the seeds reach the row and the window.
    NetRoomSetting decoded;
    EXPECT_TRUE(decoded.Decode(full.data(), full.size()));
    EXPECT_EQ(decoded.rule1, 32767);
}

}  // namespace
