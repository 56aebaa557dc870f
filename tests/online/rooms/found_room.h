// A room as a room search finds it: its owner's session record with the
// setting's two blocks published, as the lobby service hands them over.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/matchmaking/session_search.h"
#include "online/rooms/session_data.h"

// The room of owner with setting, limit seats and members members (the
// owner first).
inline GameSessionRecord FoundRoom(uint64_t owner, const NetRoomSetting& setting, int32_t members = 1,
                                   int32_t limit = 2) {
    std::vector<uint8_t> block1, block2;
    NetSessionData_Encode(setting, &block1, &block2);
    GameSessionRecord room;
    room.sessionId = std::to_string(owner);
    room.owner = owner;
    room.maxMembers = limit;
    for (int32_t i = 0; i < members; ++i) room.members.push_back({owner + uint64_t(i), ""});
    std::copy(block1.begin(), block1.end(), room.customData1.begin());
    std::copy(block2.begin(), block2.end(), room.customData2.begin());
    room.customData1Size = uint16_t(block1.size());
    room.customData2Size = uint16_t(block2.size());
    room.filled = true;
    return room;
}
