// How a game process reaches the lobby service and who it is there, read
// once from its settings (the environment, or a table in tests):
//   TALVORIN_LOBBY_SERVICE  "127.0.0.1:47800" (the default): numeric IPv4
//                           address and port
//   TALVORIN_USER_NUMBER    1..4294967295, the account number of the user id
//                           (default: taken from the store's own user id)
//   TALVORIN_PERSONA_NAME   the name other players see, at most 64 bytes
//                           (default "Player")
//   TALVORIN_BLOCKED_USERS  the account numbers of the players this user
//                           blocked, separated by commas (default none)
// The secret is the one kept in the user folder (made on first use); the
// UDP endpoint and ping location are the caller's, from its peer layer.
#pragma once
#include <string>

#include "net/lobby/lobby_client.h"
#include "platform/store/peer_config.h"

// false with the reason when a setting is malformed or the secret can be
// neither read nor made.
bool LobbyClientConfig_Read(const PeerSettingLookup& lookup, const std::string& userFolder, LobbyClientConfig* config,
                            std::string* error);
