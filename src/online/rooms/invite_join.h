// Joining a room from an invitation: the store's pending invitation (a
// lobby the player asked to join at launch, "+connect_lobby <id>", or by
// accepting an invitation) becomes the id text of the player session the
// lobby controller's join of kind 1 enters.
//
// Mode 1 takes the pending invitation at once (state 4, with the decimal id
// of the lobby the store last recorded); an id that names no lobby (none
// was ever recorded, or it is a user's or a forged one) ends it in state 5
// with result -1000 and an empty id. Any
// other mode opens the store overlay for the player to pick one and waits
// until it has closed (state 1, which keeps the lobby busy test busy), then
// ends in state 5; an invitation the player accepted there is taken later by
// a start in mode 1. This platform has no store overlay: it closes as soon
// as it opens.
//
// Game thread only; the network frame steps it.
#pragma once
#include <cstdint>

#include "net/matchmaking/session_manager.h"

enum NetInviteState : int32_t { kInviteIdle = 0, kInviteOverlay = 1, kInviteReady = 4, kInviteEnded = 5 };
constexpr int32_t kInviteTakePending = 1;

struct NetInviteJoin {
    int32_t state = kInviteIdle;
    int32_t result = 0;
    char sessionId[kJoinTargetBytes] = {};
};
NetInviteJoin& NetInviteJoin_Get();

void NetInviteJoin_Start(int32_t mode);
// A frame; true while the overlay is open (also on the frame that ends it).
bool NetInviteJoin_Update();
// The now-loading screen while the overlay covers the game.
void NetInviteJoin_Draw();
bool NetInviteJoin_IsActive();
bool NetInviteJoin_IsReady();
// 0 for result 0, 1 for -1000, 2 for any other.
int32_t NetInviteJoin_GetResultKind();
void NetInviteJoin_Reset();
