// Feeds a room message as another member could send it through the room
// message reader and, for the owner's new rules (kind 114), the room
// setting's decode: a setting that does not read stays as it was, one that
// reads has zero-terminated texts and reads back the same from its own wire
// form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/rooms/room_message.h"
#include "net/rooms/room_setting.h"

namespace {
constexpr uint16_t kSettingKind = 114;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoomMessage message;
    if (!RoomMessage_Read(data, size, &message) || message.kind != kSettingKind) return 0;
    if (message.bytes.size() != 1 || message.values.size() != 2) std::abort();
    const std::vector<uint8_t>& body = message.bytes[0];
    NetRoomSetting setting;
    setting.SetName("Before", "");
    const NetRoomSetting before = setting;
    size_t consumed = 0;
    if (!setting.Decode(body.data(), body.size(), &consumed)) {
        if (std::memcmp(setting.name, before.name, sizeof setting.name) != 0 || setting.rule0 != before.rule0) std::abort();
        return 0;
    }
    if (consumed > body.size()) std::abort();
    if (setting.name[kRoomNameBytes - 1] != 0 || setting.comment[kRoomNameBytes - 1] != 0) std::abort();
    std::vector<uint8_t> again;
    setting.Encode(kRoomSettingRules | kRoomSettingName, &again);
    NetRoomSetting copy;
    if (!copy.Decode(again.data(), again.size())) std::abort();
    if (std::memcmp(copy.name, setting.name, sizeof copy.name) != 0 || copy.rule15 != setting.rule15) std::abort();
    return 0;
}
