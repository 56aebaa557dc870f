// Which kind of match a session is in: none, a lobby's rank or casual
// match, or a room's.
#pragma once
#include <cstdint>

enum NetMatchKind : int32_t { kNetNoMatch = 0, kNetLobbyMatch = 1, kNetRoomMatch = 2 };
