// What a player-match room publishes of itself and other machines read: its
// setting as two custom-data blocks (the setting block and the room-name
// block of net/rooms/room_setting.h's wire form, each a 16-bit length and
// its Base64 text), and the answer to a player-session read, the flags word
// 6 followed by those two blocks.
//
// The blocks come from other machines. Their text must be whole
// hexadecimal within a block (services/lobby_data.h); here every length
// must lie inside its buffer and every part must decode to its size, or the
// whole is refused and the setting left as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/rooms/room_setting.h"

// The room setting's two blocks, each at most 1024 bytes.
void NetSessionData_Encode(const NetRoomSetting& setting, std::vector<uint8_t>* settingBlock,
                           std::vector<uint8_t>* nameBlock);
// A found room's two blocks into a setting; false when either is broken.
bool NetSessionData_Decode(const uint8_t* settingBlock, size_t settingSize, const uint8_t* nameBlock,
                           size_t nameSize, NetRoomSetting* out);
// A player-session answer: the flags word, then the blocks it names.
bool NetPlayerSession_ReadResponse(const uint8_t* data, size_t size, NetRoomSetting* out);
