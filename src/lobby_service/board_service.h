// The lobby service's answer to a leaderboard or shared-file request
// (board_wire.h), made as the signed-in user.
#pragma once
#include <cstdint>
#include <string>

#include "lobby_service/board_storage.h"

// The reply's status; its payload goes to reply.
LobbyStatus BoardService_Handle(BoardStorage& boards, uint64_t user, const std::string& body, LobbyWriter* reply);
