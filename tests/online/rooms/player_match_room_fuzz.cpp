// Feeds a found room's lobby data, as another machine could write it,
// through the player-match room list's entry decode: the first byte splits
// the rest into the texts of the room's two custom-data keys, which the
// search reads as hexadecimal as it does for a real lobby. A row is always
// built; a setting that does not read must be the reset one, and a read
// name always ends inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/matchmaking/session_search.h"
#include "online/rooms/player_match_room_list.h"
#include "services/lobby_data.h"

namespace {

bool ReadBlock(const std::string& text, std::array<uint8_t, kSessionCustomDataBytes>* block, uint16_t* size) {
    std::vector<uint8_t> bytes;
    const bool whole = Hex_DecodeExact(text, block->size(), &bytes);
    std::copy(bytes.begin(), bytes.end(), block->begin());
    *size = uint16_t(bytes.size());
    return whole;
}

std::vector<uint8_t> WireOf(const NetRoomSetting& setting) {
    std::vector<uint8_t> out;
    setting.Encode(kRoomSettingRules | kRoomSettingName, &out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = 1 + std::min<size_t>(size - 1, size_t(data[0]) * 8);
    const std::string first(reinterpret_cast<const char*>(data + 1), split - 1);
    const std::string second(reinterpret_cast<const char*>(data + split), size - split);
    GameSessionRecord room;
    room.owner = 42;
    room.customDataValid = ReadBlock(first, &room.customData1, &room.customData1Size);
    room.customDataValid &= ReadBlock(second, &room.customData2, &room.customData2Size);
    const NetPmRoomRow row = NetPmRoomRow_Build(3, &room, 42);
    if (row.resultIndex != 3 || !row.ownerIsLocal) abort();
    if (!row.settingRead && WireOf(row.setting) != WireOf(NetRoomSetting())) abort();
    if (strnlen(row.setting.name, kRoomNameBytes) == kRoomNameBytes) abort();
    if (strnlen(row.setting.comment, kRoomNameBytes) == kRoomNameBytes) abort();
    return 0;
}
