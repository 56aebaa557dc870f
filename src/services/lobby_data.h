// Lobby and member data as the game's rooms read and write them, through the
// store's lobby client. Ids that are not lobby ids, or no lobby client, make
// every call a no-op answering "", -1, 0 or false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The id that stands for "no user".
constexpr uint64_t kLobbyEmptyId = 32;

std::string LobbyId_GetData(uint64_t lobby, const std::string& key);
bool LobbyId_SetData(uint64_t lobby, const std::string& key, const std::string& value);
// The value as a decimal integer; 0 when it is not one, -1 for no lobby.
int32_t LobbyId_GetDataInt(uint64_t lobby, const std::string& key);
bool LobbyId_SetDataInt(uint64_t lobby, const std::string& key, int32_t value);
// "RoomPropertyKey_OwnerId" read with its base taken from its text.
uint64_t LobbyId_GetOwnerId(uint64_t lobby);
bool LobbyId_SetOwnerId(uint64_t lobby, uint64_t owner);
int32_t LobbyId_GetMemberCount(uint64_t lobby);
int32_t LobbyId_GetMemberLimit(uint64_t lobby);
// kLobbyEmptyId when index is not below the member limit.
uint64_t LobbyId_GetMemberByIndex(uint64_t lobby, int32_t index);

// Reads text two hexadecimal digits at a time into out, at most capacity
// bytes: other users write this text, so whatever does not fit is ignored.
// The bytes written; a pair that is not hexadecimal ends the decode.
size_t Hex_Decode(uint8_t* out, size_t capacity, const std::string& text);
// The bytes of a room's custom-data text, which other machines write: an
// even number of hexadecimal digits standing for at most capacity bytes.
// Anything else is refused whole (false, out emptied).
bool Hex_DecodeExact(const std::string& text, size_t capacity, std::vector<uint8_t>* out);
