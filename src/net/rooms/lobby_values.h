// The integer search values 7 to 13 that a lobby is made with, and the hand-
// over of the room searches' conditions (room_setting.h) to the session
// search: the values are written as the lobby's search attributes and read
// back with the lobby's data, the conditions become the lobby list's
// filters, both through the lobby service.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "net/matchmaking/session_search.h"
#include "net/rooms/room_setting.h"

// A session's integer attributes: number n at index n - 7.
using LobbyIntValues = std::array<SessionIntAttribute, kSessionAttributes>;
constexpr int32_t kLobbyFirstIntNumber = 7;

// What a matchmaking lobby is made with, each value marked set: 7 the
// version key, 8 the match value, 9 the search value, 10 low, 11 high, 12
// is 6 for mode word 0 or 1 with mode kind 5 and 0 otherwise, 13 the
// lobby's extra word.
LobbyIntValues NetLobby_CreationValues(bool ranked, int32_t k, bool beta, const NetLobbyMatchValues& values,
                                       int32_t modeWord, int32_t modeKind, int32_t extraWord);

// A player-match room's own values: 7 the version key (m is 2 for room mode
// 0 and 3 for room mode 1), then 8 to 11 the room's first four rule words,
// each 1 to 4 as it is and 5 for any other.
LobbyIntValues NetLobby_RoomValues(int32_t roomMode, int32_t k, bool beta, const NetRoomSetting& setting);

// Places the conditions in the request's list, replacing what it held;
// false, with the list left empty, when there are more than it takes.
bool NetLobby_SetSearchConditions(const std::vector<LobbyCondition>& conditions, SessionSearchRequest* request);
