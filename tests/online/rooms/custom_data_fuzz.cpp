// Feeds the room custom-data decoder what another machine could publish: the
// first byte splits the rest into the texts of the two custom-data blocks,
// which are decoded as hexadecimal and then read as a room setting. A text
// that is not whole hexadecimal, a block length beyond its buffer and a part
// of the wrong size must be refused without reading out of bounds; a setting
// that reads must encode to blocks that read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "online/rooms/session_data.h"
#include "services/game_session_requests.h"
#include "services/lobby_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t split = std::min<size_t>(data[0] * 16u, size - 1);
    const std::string first(reinterpret_cast<const char*>(data + 1), split);
    const std::string second(reinterpret_cast<const char*>(data + 1 + split), size - 1 - split);
    std::vector<uint8_t> block1, block2;
    const bool whole = Hex_DecodeExact(first, kSessionCustomDataBytes, &block1) &&
                       Hex_DecodeExact(second, kSessionCustomDataBytes, &block2);
    if (!whole) return 0;
    NetRoomSetting setting;
    if (!NetSessionData_Decode(block1.data(), block1.size(), block2.data(), block2.size(), &setting)) return 0;
    std::vector<uint8_t> again1, again2;
    NetSessionData_Encode(setting, &again1, &again2);
    NetRoomSetting reread;
    if (!NetSessionData_Decode(again1.data(), again1.size(), again2.data(), again2.size(), &reread)) std::abort();
    if (std::string(reread.name) != std::string(setting.name) || reread.rule18 != setting.rule18) std::abort();
    return 0;
}
