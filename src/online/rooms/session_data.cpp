/*
 * Splits a room setting into a rules block and a name block, and joins them again for decoding.
 * Both blocks travel without the flags word, so joining has to put one back in front.
 */
#include "online/rooms/session_data.h"

namespace {
// The wire form leads with its flags word.
constexpr size_t kFlagsBytes = 2;
constexpr uint16_t kBothBlocks = kRoomSettingRules | kRoomSettingName;

// One part of the wire form without its flags word.
void PartOf(const NetRoomSetting& setting, uint16_t part, std::vector<uint8_t>* out) {
    std::vector<uint8_t> wire;
    out->clear();
    // A result of two bytes or fewer holds no content, and the block stays empty.
    if (setting.Encode(part, &wire) > kFlagsBytes) out->assign(wire.begin() + kFlagsBytes, wire.end());
}
}  // namespace

void NetSessionData_Encode(const NetRoomSetting& setting, std::vector<uint8_t>* settingBlock,
                           std::vector<uint8_t>* nameBlock) {
    PartOf(setting, kRoomSettingRules, settingBlock);
    PartOf(setting, kRoomSettingName, nameBlock);
}

bool NetSessionData_Decode(const uint8_t* settingBlock, size_t settingSize, const uint8_t* nameBlock,
                           size_t nameSize, NetRoomSetting* out) {
    // The flags go high byte first, and the rules must precede the name.
    std::vector<uint8_t> wire = {uint8_t(kBothBlocks >> 8), uint8_t(kBothBlocks & 0xFF)};
    wire.insert(wire.end(), settingBlock, settingBlock + settingSize);
    wire.insert(wire.end(), nameBlock, nameBlock + nameSize);
    return NetPlayerSession_ReadResponse(wire.data(), wire.size(), out);
}

bool NetPlayerSession_ReadResponse(const uint8_t* data, size_t size, NetRoomSetting* out) {
    // Decoding works on a copy, so a failure leaves the caller's setting untouched.
    NetRoomSetting read = *out;
    if (!data || !read.Decode(data, size)) return false;
    *out = read;
    return true;
}
